#pragma once

// A fill's polygon as the coverage shader takes it: convex pieces of a few
// corners each that together cover exactly what QPainter fills, even-odd,
// and overlap nowhere. Almost every fill of a control is one such piece
// already; a polygon that crosses itself or bends inwards (lengths far out of
// the ordinary), or one with many corners (a segment clipped at the item's
// edge), is split. Where pieces meet, their shared edge is internal: the
// shader neither antialiases it nor lets the piece reach past it.

#include "SevenSegment/framework/core/Types.h"

#include <QPointF>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace SevenSegment::quick {

struct ConvexPiece {
    // The most corners a piece has: the shader's edges.
    static constexpr int MaxCorners = 8;
    // Corners in item units, turning so that the shoelace sum is positive
    // (the inside lies on the side of (-dy, dx) of every edge).
    std::array<QPointF, MaxCorners> Corners{};
    int Count = 0;
    // Bit I: the edge from corner I to the next is internal.
    std::uint8_t Internal = 0;
};

// Appends the pieces of Polygon, filled even-odd, to Into.
void AppendConvexPieces(std::span<const fw::TPointF> Polygon, std::vector<ConvexPiece>& Into);

} // namespace SevenSegment::quick
