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
/// uniformly, the control's finished picture is kept: a paint after
/// Invalidate records the control's fills (those that can land on the
/// device) and redraws in the picture only the cells that changed, from cell
/// looks shared by every control in the process, and any paint is then one
/// blit of the picture. What is kept counts against one process-wide budget
/// (SetMemoryBudget); Release, a hidden host or the painter's end gives it
/// back. Anything
/// else is painted plainly, each fill straight onto the painter: a control
/// with an OnPaint handler (it may draw what no recording keeps), a rotated or
/// sheared painter, another paint engine (a printer, an SVG generator),
/// another composition mode, or a fill the kept look cannot take. The
/// painter's opacity and clip hold either way. On a raster device the plain
/// paint too costs only what lands on it (see TQtCanvas). Either way, fills
/// hidden under later ones are left out first, and a pile of fills too deep
/// to paint within a frame is thinned. The logging category
/// `sevensegment.paint` tells when and why a control is painted plainly or
/// thinned.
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

    /// Bytes kept for this control's repaints alone (its picture and its
    /// cells), not counting what it shares with other controls.
    std::size_t OwnBytes() const;

    /// Bytes the paint engine keeps in the whole process for every control's
    /// repaints, shared and not: never more than MemoryBudget().
    static std::size_t ProcessBytes();

    /// The one budget for everything the paint engine keeps in the process:
    /// every control's picture, the shapes' coverage masks, the cell looks
    /// kept for values to come and the scratch they are composed in. 48 MiB
    /// unless set.
    static std::size_t MemoryBudget();
    /// Sets the budget. Past it, looks kept for values to come go first (the
    /// least recently used on), then the pictures of controls not painted for
    /// a while; a control whose picture still does not fit is painted plainly
    /// (the log says so) and keeps nothing. A smaller budget holds from the
    /// next paint on; 0 keeps nothing at all.
    static void SetMemoryBudget(std::size_t Bytes);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace SevenSegment::fw::qt
