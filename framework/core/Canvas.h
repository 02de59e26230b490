#pragma once

#include "SevenSegment/CoreExport.h"

#include "SevenSegment/framework/core/Types.h"

#include <cstdint>
#include <limits>

namespace SevenSegment::fw {

/// How a brush fills.
enum class TBrushKind : std::uint8_t {
    None, ///< Fills draw nothing.
    Solid ///< Fills cover the shape in the brush's colour.
};

/// The fill brush is plain data: controls set it right before each fill, and a
/// canvas reads it at fill time, so setting it costs nothing.
///
/// \code
/// Canvas.Fill.Kind = fw::TBrushKind::Solid;
/// Canvas.Fill.Color = fw::claLime;
/// Canvas.FillPolygon(Points, 1);
/// \endcode
struct SEVSEG_CORE_EXPORT TBrush {
    TBrushKind Kind = TBrushKind::Solid; ///< Solid, or None to draw nothing.
    TAlphaColor Color = claBlack;        ///< The fill colour, with its own alpha.
};

/// One corner of a rectangle, as a bit of a TCorners set.
enum class TCorner : std::uint8_t {
    TopLeft = 1,    ///< The top-left corner.
    TopRight = 2,   ///< The top-right corner.
    BottomLeft = 4, ///< The bottom-left corner.
    BottomRight = 8 ///< The bottom-right corner.
};
/// The corners FillRect rounds, as TCorner bits.
using TCorners = std::uint8_t;
/// Every corner.
inline constexpr TCorners AllCorners = 0x0F;

/// The shape FillRect gives to the corners it rounds.
enum class TCornerType : std::uint8_t {
    Round,      ///< A quarter ellipse bulging outwards.
    Bevel,      ///< A straight cut.
    InnerRound, ///< A quarter ellipse cut inwards.
    InnerLine   ///< A notch of two straight lines.
};

/// What a control paints on: a widget, an image, a file, a recorder in a test.
/// A control never paints on anything else, so one paint routine serves them
/// all; to paint somewhere new, implement the two fills.
///
/// \code
/// class TCountingCanvas : public fw::TCanvas {
/// public:
///     int Fills = 0;
///     void FillPolygon(fw::TPolygonView, float) override { ++Fills; }
///     void FillRect(const fw::TRectF&, float, float, fw::TCorners, float,
///                   fw::TCornerType) override { ++Fills; }
/// };
///
/// TCountingCanvas Canvas;
/// Digits.PaintTo(Canvas);   // any fw::TControl
/// \endcode
///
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

    /// The brush the next fill uses.
    TBrush Fill;

    /// Fills the polygon through Points, closed, at AOpacity times the brush
    /// colour's alpha.
    virtual void FillPolygon(TPolygonView Points, float AOpacity) = 0;
    /// Fills ARect, the corners in ACorners rounded with radii XRadius and
    /// YRadius in the shape ACornerType, at AOpacity.
    virtual void FillRect(const TRectF& ARect, float XRadius, float YRadius, TCorners ACorners,
                          float AOpacity, TCornerType ACornerType = TCornerType::Round) = 0;

    /// The part of the local space that can show on the target, as Left <=
    /// Right and Top <= Bottom; a canvas that keeps every call (a recorder, a
    /// file writer) answers with no limit, the default. A control may leave
    /// out a fill that lies wholly outside it, and only then: a screen costs
    /// what lands on it, whatever lengths and counts the control was given.
    virtual TRectF VisibleArea() const { return Unlimited(); }
    /// The whole plane: infinite edges.
    static constexpr TRectF Unlimited() {
        return {-std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()};
    }
};

} // namespace SevenSegment::fw
