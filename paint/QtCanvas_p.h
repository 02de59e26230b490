#pragma once

// What the Qt canvas knows of a painter's device, for the screen painter too.

#include "SevenSegment/paint/QtCanvas.h"

namespace SevenSegment::fw::qt {

// VisibleRect, within the painter's clip or not: the screen painter keeps a
// look for the whole device, which serves any clip.
TRectF64 DeviceRect(const QPainter& APainter, double Margin, bool WithinClip);

} // namespace SevenSegment::fw::qt
