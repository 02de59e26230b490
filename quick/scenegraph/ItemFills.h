#pragma once

// A paint's fills as an item shows them: each clipped to the item's rectangle
// (and to the part of it the window can show) in double precision, so that
// whatever lengths the control was given, nothing reaches the scene graph from
// beyond the item, and no far-out coordinate reaches it at all.

#include "SevenSegment/framework/core/Canvas.h"
#include "SevenSegment/framework/core/Control.h"

#include <QRectF>

#include <cstdint>
#include <vector>

namespace SevenSegment::quick {

class ItemFills final : public fw::TCanvas {
public:
    // One fill: Count corners from First in Points, filled even-odd in Color
    // at Opacity (0 to 1). A fill that draws nothing on a QPainter canvas (no
    // brush, no opacity) is kept with Opacity 0, so that a new value, which
    // only changes colours, leaves the shapes as they were.
    struct Polygon {
        std::uint32_t First = 0;
        std::uint32_t Count = 0;
        fw::TAlphaColor Color = 0;
        float Opacity = 0;
        // An axis-parallel rectangle (its corners top-left, top-right,
        // bottom-right, bottom-left), given as one: so it is painted again.
        bool Rect = false;
    };

    // Records AControl's paint, clipped to Clip (item units; an empty or
    // invalid Clip records nothing). The capacity of earlier recordings is
    // reused.
    void Record(fw::TControl& AControl, const QRectF& Clip);

    const std::vector<Polygon>& Fills() const { return FFills; }
    const std::vector<fw::TPointF>& Points() const { return FPoints; }

    // Whether fill I covers the same points as fill J of Other.
    bool SameShape(std::size_t I, const ItemFills& Other, std::size_t J) const;

    void FillPolygon(fw::TPolygonView Points, float AOpacity) override;
    void FillRect(const fw::TRectF& ARect, float XRadius, float YRadius, fw::TCorners ACorners,
                  float AOpacity, fw::TCornerType ACornerType = fw::TCornerType::Round) override;
    fw::TRectF VisibleArea() const override { return FVisible; }

private:
    void Add(const double* Xs, const double* Ys, std::size_t Count, float AOpacity);

    std::vector<Polygon> FFills;
    std::vector<fw::TPointF> FPoints;
    double FLeft = 0, FTop = 0, FRight = 0, FBottom = 0;
    fw::TRectF FVisible;
    // Scratch of the clip, kept for its capacity.
    std::vector<double> FInX, FInY, FX, FY, FNextX, FNextY;
};

} // namespace SevenSegment::quick
