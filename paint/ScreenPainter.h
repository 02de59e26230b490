#pragma once

#include "SevenSegment/PaintExport.h"

#include "SevenSegment/framework/core/Control.h"
#include "SevenSegment/paint/PaintCache.h"
#include "SevenSegment/paint/QtCanvas.h"

#include <QPainter>

#include <vector>

namespace SevenSegment::fw::qt {

/// The one way a control is painted on screen, shared by every host widget (the
/// form host and the Qt widgets). Whatever makes repeated paints cheap lives
/// here, so all hosts get it at once; a canvas that is not on screen (an image,
/// an SVG writer, a recorder) keeps the plain per-shape calls of TQtCanvas.
///
/// A host keeps one of these per control and tells it when the control's look
/// may have changed (Invalidate: from the control's repaint request, a size
/// change, a new host); everything else it may keep between paints.
///
/// On Qt's raster engine, with a painter that only translates and scales
/// uniformly, the control's finished look is kept (see TPaintCache): a paint
/// after Invalidate records the control's fills (those that can land on the
/// device: the recording's VisibleArea is the device's rectangle) and looks up
/// only what changed, and any paint then draws one finished image per cell.
/// Anything else is painted plainly, each fill straight onto the painter: a
/// control with an OnPaint handler (it may draw what no recording keeps), a
/// rotated or sheared painter, another paint engine (a printer, an SVG
/// generator), another composition mode, or a fill the kept look cannot take.
/// On a raster device the plain paint too costs only what lands on it (see
/// TQtCanvas).
class SEVSEG_PAINT_EXPORT TScreenPainter {
public:
    /// Paints AControl with APainter, whose origin is the control's top-left
    /// corner in the painter's device (a host translates first).
    void Paint(QPainter& APainter, TControl& AControl);

    /// The control's look may differ from the last paint.
    void Invalidate();

    /// Gives back the memory kept for repaints (a host calls it when its
    /// control is hidden); the next paint records anew.
    void Release();

    /// The kept look, for hosts that want to know what it holds.
    const TPaintCache& Cache() const { return FCache; }

private:
    void PaintPlain(QPainter& APainter, TControl& AControl);

    /// Outlives each paint's canvas, so that repainting makes no brushes.
    TQtBrushCache FBrushes;
    TPaintCache FCache;
    bool FInvalid = true;
};

} // namespace SevenSegment::fw::qt
