#pragma once

// A fill's polygon as the coverage shader takes it: convex pieces of a few
// edges each that together cover exactly what QPainter fills, even-odd, and
// overlap nowhere. Almost every fill of a control is one such piece already.
// A polygon that crosses itself is split where it crosses (a bowtie is two
// triangles touching at a point), one that bends inwards into trapezoids, and
// one with many corners (a segment clipped at the item's edge) along chords.
// Where pieces meet, their shared edge is internal: the shader neither
// antialiases it nor lets the piece reach past it. So that a pixel at the end
// of such an edge is covered as by the whole polygon, a piece also carries the
// polygon's edges that meet its corners there (where the polygon is convex),
// as lines that bound its coverage without being its own.

#include "SevenSegment/framework/core/Types.h"

#include <QPointF>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace SevenSegment::quick {

struct ConvexPiece {
    // The edges the shader takes: the piece's own and the lines it carries.
    static constexpr int MaxEdges = 8;
    // A line through two points, the inside to the side of (-dy, dx).
    struct Line {
        QPointF From, To;
    };
    // Corners in item units, turning so that the shoelace sum is positive
    // (the inside lies on the side of (-dy, dx) of every edge).
    std::array<QPointF, MaxEdges> Corners{};
    int Count = 0;
    // Bit I: the edge from corner I to the next is internal.
    std::uint8_t Internal = 0;
    // The polygon's edges at the piece's corners that are not its own; Count
    // + Lines never exceeds MaxEdges.
    std::array<Line, MaxEdges> Context{};
    int Lines = 0;
};

// Appends the pieces of Polygon, filled even-odd, to Into.
void AppendConvexPieces(std::span<const fw::TPointF> Polygon, std::vector<ConvexPiece>& Into);

} // namespace SevenSegment::quick
