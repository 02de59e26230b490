#pragma once

#include "SevenSegment/CoreExport.h"

#include <cstdint>
#include <span>
#include <vector>

namespace SevenSegment::fw {

/// A point. Lengths and coordinates are 32-bit floats in a control's local
/// space: origin top-left, x to the right, y downwards.
///
/// \code
/// const fw::TPointF Corner{16.5f, 8};
/// \endcode
struct SEVSEG_CORE_EXPORT TPointF {
    float X = 0; ///< Distance from the left edge.
    float Y = 0; ///< Distance from the top edge.
    friend bool operator==(const TPointF&, const TPointF&) = default;
};

/// A polygon as owned storage; fills take a read-only view so a caller can hand
/// over a stack array without building one of these.
using TPolygon = std::vector<TPointF>;
/// The points of a polygon as a fill reads them: a TPolygon, an array or a
/// stack buffer.
using TPolygonView = std::span<const TPointF>;

/// A rectangle by its four edges, kept exactly as given: a rectangle whose Top
/// lies below its Bottom is a legitimate value here, and only a canvas decides
/// how to cover it.
///
/// \code
/// const auto Cell = fw::TRectF::Create(0, 0, 40, 80);   // Width() 40, Height() 80
/// \endcode
struct SEVSEG_CORE_EXPORT TRectF {
    float Left = 0;   ///< x of the left edge.
    float Top = 0;    ///< y of the top edge.
    float Right = 0;  ///< x of the right edge.
    float Bottom = 0; ///< y of the bottom edge.

    /// The rectangle with these edges, in this order.
    static constexpr TRectF Create(float ALeft, float ATop, float ARight, float ABottom) {
        return TRectF{ALeft, ATop, ARight, ABottom};
    }
    /// Right - Left; negative when the edges are given the other way round.
    constexpr float Width() const { return Right - Left; }
    /// Bottom - Top; negative when the edges are given the other way round.
    constexpr float Height() const { return Bottom - Top; }
    friend bool operator==(const TRectF&, const TRectF&) = default;
};

/// A colour as 0xAARRGGBB, alpha in the top byte (not premultiplied).
using TAlphaColor = std::uint32_t;

/// The colours the framework itself names; NamedColors() has all web colours.
namespace TAlphaColors {
inline constexpr TAlphaColor Null = 0x00000000;  ///< Transparent black: no colour.
inline constexpr TAlphaColor Black = 0xFF000000; ///< Opaque black.
inline constexpr TAlphaColor White = 0xFFFFFFFF; ///< Opaque white.
inline constexpr TAlphaColor Green = 0xFF008000; ///< The web's green (half intensity).
inline constexpr TAlphaColor Lime = 0xFF00FF00;  ///< Full-intensity green.
} // namespace TAlphaColors

/// \name The same colours by the names stored form descriptions use
///@{
inline constexpr TAlphaColor claNull = TAlphaColors::Null;   ///< TAlphaColors::Null.
inline constexpr TAlphaColor claBlack = TAlphaColors::Black; ///< TAlphaColors::Black.
inline constexpr TAlphaColor claWhite = TAlphaColors::White; ///< TAlphaColors::White.
inline constexpr TAlphaColor claGreen = TAlphaColors::Green; ///< TAlphaColors::Green.
inline constexpr TAlphaColor claLime = TAlphaColors::Lime;   ///< TAlphaColors::Lime.
///@}

} // namespace SevenSegment::fw
