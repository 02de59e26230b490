#pragma once

// What the Qt canvas knows of a painter's device, for the screen painter too.

#include "SevenSegment/paint/FillRecorder.h"
#include "SevenSegment/paint/QtCanvas.h"

#include <span>

namespace SevenSegment::fw::qt {

// VisibleRect, within the painter's clip or not: the screen painter keeps a
// look for the whole device, which serves any clip.
TRectF64 DeviceRect(const QPainter& APainter, double Margin, bool WithinClip);

// Recorded fills onto the canvas, as the control handed them out.
void Replay(TQtCanvas& Canvas, std::span<const TRecordedFill> Fills);

} // namespace SevenSegment::fw::qt
