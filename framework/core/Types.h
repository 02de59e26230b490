#pragma once

#include "SevenSegment/CoreExport.h"

#include <cstdint>
#include <span>
#include <vector>

namespace fw {

/// Lengths and coordinates are 32-bit floats in a control's local space:
/// origin top-left, x to the right, y downwards.
struct SEVSEG_CORE_EXPORT TPointF {
    float X = 0;
    float Y = 0;
    friend bool operator==(const TPointF&, const TPointF&) = default;
};

/// A polygon as owned storage; fills take a read-only view so a caller can hand
/// over a stack array without building one of these.
using TPolygon = std::vector<TPointF>;
using TPolygonView = std::span<const TPointF>;

/// Kept exactly as given: a rectangle whose Top lies below its Bottom is a
/// legitimate value here, and only a canvas decides how to cover it.
struct SEVSEG_CORE_EXPORT TRectF {
    float Left = 0;
    float Top = 0;
    float Right = 0;
    float Bottom = 0;

    static constexpr TRectF Create(float ALeft, float ATop, float ARight, float ABottom) {
        return TRectF{ALeft, ATop, ARight, ABottom};
    }
    constexpr float Width() const { return Right - Left; }
    constexpr float Height() const { return Bottom - Top; }
    friend bool operator==(const TRectF&, const TRectF&) = default;
};

/// 0xAARRGGBB, alpha in the top byte.
using TAlphaColor = std::uint32_t;

namespace TAlphaColors {
inline constexpr TAlphaColor Null = 0x00000000;
inline constexpr TAlphaColor Black = 0xFF000000;
inline constexpr TAlphaColor White = 0xFFFFFFFF;
inline constexpr TAlphaColor Green = 0xFF008000;
inline constexpr TAlphaColor Lime = 0xFF00FF00;
} // namespace TAlphaColors

inline constexpr TAlphaColor claNull = TAlphaColors::Null;
inline constexpr TAlphaColor claBlack = TAlphaColors::Black;
inline constexpr TAlphaColor claWhite = TAlphaColors::White;
inline constexpr TAlphaColor claGreen = TAlphaColors::Green;
inline constexpr TAlphaColor claLime = TAlphaColors::Lime;

} // namespace fw
