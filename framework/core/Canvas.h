#pragma once

#include "framework/core/Types.h"

#include <cstdint>

namespace fw {

enum class TBrushKind : std::uint8_t { None, Solid };

// The fill brush is plain data: controls set it right before each fill, and a
// canvas reads it at fill time, so setting it costs nothing.
struct TBrush {
    TBrushKind Kind = TBrushKind::Solid;
    TAlphaColor Color = claBlack;
};

enum class TCorner : std::uint8_t { TopLeft = 1, TopRight = 2, BottomLeft = 4, BottomRight = 8 };
using TCorners = std::uint8_t;
inline constexpr TCorners AllCorners = 0x0F;

enum class TCornerType : std::uint8_t { Round, Bevel, InnerRound, InnerLine };

// The contract every canvas keeps:
// - Coordinates are the painted control's local space (see TPointF).
// - A fill uses the current Fill brush; with Kind None it draws nothing.
// - AOpacity runs from 0 (transparent) to 1 (opaque) and multiplies the
//   colour's own alpha; values outside that range are taken at the nearer end.
//   The painted control's Opacity is NOT applied on top: controls pass the
//   opacity each shape needs.
// - FillPolygon closes the polygon; a self-crossing one is filled even-odd.
// - FillRect covers the area between the two horizontal and the two vertical
//   edges whichever way round they are given.
// - Non-finite coordinates make a fill draw nothing rather than fail.
class TCanvas {
public:
    virtual ~TCanvas() = default;

    TBrush Fill;

    virtual void FillPolygon(TPolygonView Points, float AOpacity) = 0;
    virtual void FillRect(const TRectF& ARect, float XRadius, float YRadius, TCorners ACorners,
                          float AOpacity, TCornerType ACornerType = TCornerType::Round) = 0;
};

} // namespace fw
