#pragma once

#include "SevenSegment/PaintExport.h"

#include "SevenSegment/framework/core/Canvas.h"

#include <QBrush>
#include <QPainter>

#include <array>
#include <optional>
#include <span>

namespace SevenSegment::fw::qt {

/// A point in double precision, for geometry that must not lose what a float
/// would (a fill clipped far from its corners).
struct SEVSEG_PAINT_EXPORT TPointF64 {
    double X = 0; ///< Across.
    double Y = 0; ///< Down.
};

/// An axis-parallel rectangle in double precision, Left <= Right, Top <= Bottom.
struct SEVSEG_PAINT_EXPORT TRectF64 {
    double Left = 0;   ///< Smallest X.
    double Top = 0;    ///< Smallest Y.
    double Right = 0;  ///< Largest X.
    double Bottom = 0; ///< Largest Y.
};

/// How far past the device, in device pixels, a fill may reach before the
/// screen paint cuts it; a fill inside reaches Qt exactly as it was given.
inline constexpr double CutMargin = 64;

/// The most corners ClipPolygon returns for a polygon of up to eight.
inline constexpr std::size_t MaxClippedCorners = 128;

/// Clips a polygon of at most 8 corners (more are ignored) to a rectangle, one
/// edge of the rectangle at a time. Inside the rectangle the result covers the
/// same points as the polygon, filled even-odd, self-crossing or not: what is
/// cut off is replaced by runs along the rectangle's edges, which wind around
/// no point inside it. Returns the number of corners written to Out (fewer
/// than 3: nothing is left). Out may hold In. Crossings are found in double
/// precision: corners up to about 1e9 away still place an edge exactly to far
/// below a pixel; from 1e30 away only an edge along an axis keeps its place.
SEVSEG_PAINT_EXPORT int ClipPolygon(std::span<const TPointF64> In, const TRectF64& R,
                                    std::array<TPointF64, MaxClippedCorners>& Out);

/// Solid brushes by colour. A canvas lives for one paint, and a QBrush costs a
/// heap block to make, so whoever paints again and again (a host widget) keeps
/// one of these and lends it to each canvas.
class SEVSEG_PAINT_EXPORT TQtBrushCache {
public:
    /// A solid brush of Color; made once, then lent again while it is among
    /// the last eight colours asked for.
    const QBrush& For(TAlphaColor Color);

private:
    std::array<QBrush, 8> FBrushes;
    std::array<TAlphaColor, 8> FColors{};
    std::size_t FCount = 0;
    std::size_t FNextSlot = 0;
};

/// A TCanvas over a QPainter that someone else has begun. Fills are
/// antialiased, each at its own opacity times the painter's (as the painter
/// had it when the canvas was made). The painter's opacity and brush are
/// changed only when a fill needs other ones, and brushes come from a cache,
/// so steady painting builds no Qt objects.
///
/// On a raster device (a screen, an image) a paint costs what lands on it:
/// VisibleArea is the device's rectangle (within the painter's clip) in the
/// control's local space, fills wholly outside it are left out, and a fill
/// reaching far past it is clipped first, so that Qt never rasterises a
/// polygon millions of pixels long. Other paint engines (a printer, an SVG
/// generator) get every fill as it was given.
class SEVSEG_PAINT_EXPORT TQtCanvas final : public TCanvas {
public:
    /// Without a cache of the caller's the canvas makes one of its own.
    explicit TQtCanvas(QPainter& APainter, TQtBrushCache* ABrushes = nullptr);
    ~TQtCanvas() override;

    void FillPolygon(TPolygonView Points, float AOpacity) override;
    void FillRect(const TRectF& ARect, float XRadius, float YRadius, TCorners ACorners,
                  float AOpacity, TCornerType ACornerType = TCornerType::Round) override;
    /// The part of the local space that lands on the device (see the class).
    TRectF VisibleArea() const override { return FVisible; }

private:
    /// False when the fill would draw nothing; otherwise the painter is ready.
    bool Prepare(float AOpacity);
    /// False when a fill of these bounds lands nowhere on the device.
    bool Lands(double Left, double Top, double Right, double Bottom) const;

    QPainter& FPainter;
    std::optional<TQtBrushCache> FOwnBrushes; // made only when none is lent
    TQtBrushCache* FBrushes;
    qreal FOpacity = -1;
    TAlphaColor FBrushColor = 0;
    bool FBrushSet = false;
    QPainter::RenderHints FSavedHints;
    qreal FSavedOpacity;
    QBrush FSavedBrush;
    QPen FSavedPen;
    TRectF FVisible = Unlimited();
    TRectF64 FLands;     // fills wholly outside are left out
    TRectF64 FUnclipped; // fills reaching past are clipped
    bool FBounded = false;
};

/// The part of APainter's device, within its clip, in the painter's current
/// local coordinates, a device pixel wider on every side; unlimited for paint
/// engines that keep every call (a printer, an SVG generator). Margin widens it
/// by that many device pixels more.
SEVSEG_PAINT_EXPORT TRectF64 VisibleRect(const QPainter& APainter, double Margin = 0);

} // namespace SevenSegment::fw::qt
