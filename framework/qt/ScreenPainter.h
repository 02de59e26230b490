#pragma once

#include "framework/core/Control.h"
#include "framework/qt/QtCanvas.h"

#include <QPainter>

namespace fw::qt {

// The one way a control is painted on screen, shared by every host widget (the
// form host and the Qt widgets). Whatever makes repeated paints cheap lives
// here, so all hosts get it at once; a canvas that is not on screen (an image,
// an SVG writer, a recorder) keeps the plain per-shape calls of TQtCanvas.
//
// A host keeps one of these per control and tells it when the control's look
// may have changed (Invalidate: from the control's repaint request, a size
// change, a new host); everything else it may keep between paints.
class TScreenPainter {
public:
    // Paints AControl with APainter, whose origin is the control's top-left
    // corner in the painter's device (a host translates first).
    void Paint(QPainter& APainter, TControl& AControl);

    // The control's look may differ from the last paint.
    void Invalidate();

private:
    // Outlives each paint's canvas, so that repainting makes no brushes.
    TQtBrushCache FBrushes;
};

} // namespace fw::qt
