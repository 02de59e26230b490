#pragma once

// A cell's look composed from its masks: each fill's share of a pixel as Qt
// rounds it, blended in floating point in paint order and rounded once.

#include "PaintStore_p.h"

#include <QtGlobal>

#include <cstdint>

namespace SevenSegment::fw::qt {

// Composes Shape with each fill's premultiplied source (Sources, in the
// shape's fill order) into the Width x Height pixels at Dst, rows Stride
// bytes apart, a band of rows at a time in the store's scratch (St's lock
// held). False when the budget has no room for the scratch.
bool ComposeLook(const TShape& Shape, const std::uint32_t* Sources, std::uint8_t* Dst,
                 qsizetype Stride, TStore& St);

// The same for the pixels of Part alone (in the cell's pixels, cut to it),
// written where they lie in the cell at Dst: each pixel as the whole look
// has it. A shape with spans writes only within them, leaving the pixels of
// the cells it shares its rectangle with as they are.
bool ComposePart(const TShape& Shape, const std::uint32_t* Sources, const TRect& Part,
                 std::uint8_t* Dst, qsizetype Stride, TStore& St);

} // namespace SevenSegment::fw::qt
