#pragma once

// A fill's polygon as the coverage shader takes it: pieces whose insides
// together are exactly what QPainter fills, even-odd, and overlap nowhere.
// The shader takes any outline that does not cross itself, bent inwards or
// not (the area inside it, by the integral along its edges), of up to
// MaxCorners corners. So almost every fill of a control is one piece as it
// is. A polygon that crosses itself is split into the faces between its
// edges, which touch only at the crossings (a bowtie is two triangles); a
// face around a hole takes the hole in as a second run of its outline, by a
// bridge there and back. Only an outline of more corners than MaxCorners
// (which no control of ours draws: a rounded rectangle of a paint handler)
// is cut along chords, where the pieces' antialiasing meets.

#include "SevenSegment/framework/core/Types.h"

#include <QPointF>

#include <array>
#include <span>
#include <vector>

namespace SevenSegment::quick {

struct FillPiece {
    // The most corners a piece has: the largest of the shader's variants.
    static constexpr int MaxCorners = 12;
    // Corners in item units; a closed outline that does not cross itself
    // (bridged runs may meet at points).
    std::array<QPointF, MaxCorners> Corners{};
    int Count = 0;
};

// Appends the pieces of Polygon, filled even-odd, to Into.
void AppendFillPieces(std::span<const fw::TPointF> Polygon, std::vector<FillPiece>& Into);

} // namespace SevenSegment::quick
