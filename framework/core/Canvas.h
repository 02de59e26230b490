#pragma once

#include "SevenSegment/CoreExport.h"

#include "SevenSegment/framework/core/Types.h"

#include <cstdint>
#include <limits>

namespace fw {

enum class TBrushKind : std::uint8_t { None, Solid };

/// The fill brush is plain data: controls set it right before each fill, and a
/// canvas reads it at fill time, so setting it costs nothing.
struct SEVSEG_CORE_EXPORT TBrush {
    TBrushKind Kind = TBrushKind::Solid;
    TAlphaColor Color = claBlack;
};

enum class TCorner : std::uint8_t { TopLeft = 1, TopRight = 2, BottomLeft = 4, BottomRight = 8 };
using TCorners = std::uint8_t;
inline constexpr TCorners AllCorners = 0x0F;

enum class TCornerType : std::uint8_t { Round, Bevel, InnerRound, InnerLine };

/// The contract every canvas keeps:
/// - Coordinates are the painted control's local space (see TPointF).
/// - A fill uses the current Fill brush; with Kind None it draws nothing.
/// - AOpacity runs from 0 (transparent) to 1 (opaque) and multiplies the
///   colour's own alpha; values outside that range are taken at the nearer end.
///   The painted control's Opacity is NOT applied on top: controls pass the
///   opacity each shape needs.
/// - FillPolygon closes the polygon; a self-crossing one is filled even-odd.
/// - FillRect covers the area between the two horizontal and the two vertical
///   edges whichever way round they are given.
/// - Non-finite coordinates make a fill draw nothing rather than fail.
class SEVSEG_CORE_EXPORT TCanvas {
public:
    virtual ~TCanvas() = default;

    TBrush Fill;

    virtual void FillPolygon(TPolygonView Points, float AOpacity) = 0;
    virtual void FillRect(const TRectF& ARect, float XRadius, float YRadius, TCorners ACorners,
                          float AOpacity, TCornerType ACornerType = TCornerType::Round) = 0;

    /// The part of the local space that can show on the target, as Left <=
    /// Right and Top <= Bottom; a canvas that keeps every call (a recorder, a
    /// file writer) answers with no limit, the default. A control may leave
    /// out a fill that lies wholly outside it, and only then: a screen costs
    /// what lands on it, whatever lengths and counts the control was given.
    virtual TRectF VisibleArea() const { return Unlimited(); }
    static constexpr TRectF Unlimited() {
        return {-std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()};
    }
};

} // namespace fw
