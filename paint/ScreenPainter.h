#pragma once

#include "SevenSegment/PaintExport.h"

#include "SevenSegment/framework/core/Control.h"

#include <QPainter>

#include <cstddef>
#include <memory>

namespace SevenSegment::fw::qt {

/// The one way a control is painted on screen, shared by every host widget (the
/// form host and the Qt widgets) and the QML items on the software scene graph.
/// Whatever makes repeated paints cheap lives here, so all hosts get it at
/// once; a canvas that is not on screen (an image, an SVG writer, a recorder)
/// keeps the plain per-shape calls of TQtCanvas.
///
/// A host keeps one of these per control and tells it when the control's look
/// may have changed (Invalidate: from the control's repaint request, a size
/// change, a new host); everything else it may keep between paints.
///
/// On Qt's raster engine, with a painter that only translates and scales
/// uniformly, the control's finished look is kept: a paint after Invalidate
/// records the control's fills (those that can land on the device) and looks
/// up only what changed, and any paint then draws the kept pixels. Anything
/// else is painted plainly, each fill straight onto the painter: a control
/// with an OnPaint handler (it may draw what no recording keeps), a rotated or
/// sheared painter, another paint engine (a printer, an SVG generator),
/// another composition mode, or a fill the kept look cannot take. The
/// painter's opacity and clip hold either way. On a raster device the plain
/// paint too costs only what lands on it (see TQtCanvas). The logging category
/// `sevensegment.paint` tells when and why a control is painted plainly.
class SEVSEG_PAINT_EXPORT TScreenPainter {
public:
    /// Keeps nothing until the first paint.
    TScreenPainter();
    /// Gives back what it keeps.
    ~TScreenPainter();
    TScreenPainter(const TScreenPainter&) = delete;
    TScreenPainter& operator=(const TScreenPainter&) = delete;

    /// Paints AControl with APainter, whose origin is the control's top-left
    /// corner in the painter's device (a host translates first).
    void Paint(QPainter& APainter, TControl& AControl);

    /// The control's look may differ from the last paint.
    void Invalidate();

    /// Gives back the memory kept for repaints (a host calls it when its
    /// control is hidden); the next paint records anew.
    void Release();

    /// Bytes kept for this control's repaints alone, not counting what it
    /// shares with other controls.
    std::size_t OwnBytes() const;

    /// Bytes the paint engine keeps in the whole process for every control's
    /// repaints, shared and not.
    static std::size_t ProcessBytes();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace SevenSegment::fw::qt
