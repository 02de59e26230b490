#pragma once

// Where a control's look sits on the device, and its fills placed there: in
// device pixels from the control's whole-pixel origin, clipped where they
// reach far past what shows.

#include "SevenSegment/paint/FillRecorder.h"
#include "SevenSegment/paint/QtCanvas.h"

#include <QRectF>

#include <array>
#include <limits>

namespace SevenSegment::fw::qt {

// Where the look sits on the device: a uniform scale (world scale times
// device pixel ratio) and the fractional part of the control's origin. The
// whole-pixel part may change freely between paints. The visible rectangle,
// in device pixels from the whole pixel at or left of and above the
// control's origin, bounds what is kept: a fill reaching far past it is kept
// clipped (unlimited by default). The painter's clip is no part of it: it
// holds for the blit, and a look kept for the whole device serves any clip.
struct TPlacement {
    // Device pixels per local unit.
    double Scale = 0;
    // The fractional part of the control's origin on the device, 0 <= F < 1.
    double FractionX = 0, FractionY = 0;
    // The device's visible rectangle (see above).
    double VisibleLeft = -std::numeric_limits<double>::infinity();
    double VisibleTop = -std::numeric_limits<double>::infinity();
    double VisibleRight = std::numeric_limits<double>::infinity();
    double VisibleBottom = std::numeric_limits<double>::infinity();
    // The painter's opacity: each fill's is multiplied by it, as on a plain
    // paint.
    double Opacity = 1;

    bool Bounded() const;
    // Equal placements keep the same look.
    friend bool operator==(const TPlacement&, const TPlacement&) = default;
};

// A fill in device pixels from the control's whole-pixel origin, clipped
// when it reaches far past the visible rectangle.
struct TDeviceFill {
    std::array<TPointF64, MaxClippedCorners> Points;
    int Count = 0;
    bool Clipped = false;
    double MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;
    QRectF Local; // a rectangle, in the control's space, cut as the plain paint cuts it
};

// F placed at P into D; false when nothing of it is left to draw.
bool ToDevice(const TRecordedFill& F, const TPlacement& P, TDeviceFill& D);

} // namespace SevenSegment::fw::qt
