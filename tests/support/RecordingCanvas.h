#pragma once

#include "SevenSegment/framework/core/Canvas.h"

#include <bit>
#include <cstdint>
#include <vector>

namespace fw = SevenSegment::fw;

namespace testing_support {

// Keeps every fill as it arrived, with the brush it was made with.
class RecordingCanvas : public fw::TCanvas {
public:
    struct Fill {
        std::vector<fw::TPointF> Points; // empty for rectangles
        fw::TRectF Rect{};
        fw::TBrushKind Kind{};
        fw::TAlphaColor Color = 0;
        float Opacity = 0;
        // Rectangles only; a polygon keeps these values, which no rectangle
        // call of ours passes.
        float XRadius = -1, YRadius = -1;
        fw::TCorners Corners = 0;
        fw::TCornerType CornerType = fw::TCornerType::InnerLine;
    };
    std::vector<Fill> Fills;
    // What the canvas says it shows; a recorder keeps everything by default.
    fw::TRectF Visible = fw::TCanvas::Unlimited();

    fw::TRectF VisibleArea() const override { return Visible; }

    void FillPolygon(fw::TPolygonView Points, float AOpacity) override {
        Fills.push_back({{Points.begin(), Points.end()}, {}, TCanvas::Fill.Kind,
                         TCanvas::Fill.Color, AOpacity});
    }
    void FillRect(const fw::TRectF& ARect, float XRadius, float YRadius, fw::TCorners ACorners,
                  float AOpacity, fw::TCornerType ACornerType) override {
        Fills.push_back({{}, ARect, TCanvas::Fill.Kind, TCanvas::Fill.Color, AOpacity, XRadius,
                         YRadius, ACorners, ACornerType});
    }
};

inline std::uint32_t Bits(float V) { return std::bit_cast<std::uint32_t>(V); }

} // namespace testing_support
