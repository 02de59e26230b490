#pragma once

#include "SevenSegment/PaintExport.h"

#include "SevenSegment/framework/core/Canvas.h"

#include <QBrush>
#include <QPainter>

#include <array>
#include <optional>

namespace fw::qt {

/// Solid brushes by colour. A canvas lives for one paint, and a QBrush costs a
/// heap block to make, so whoever paints again and again (a host widget) keeps
/// one of these and lends it to each canvas.
class SEVSEG_PAINT_EXPORT TQtBrushCache {
public:
    const QBrush& For(TAlphaColor Color);

private:
    std::array<QBrush, 8> FBrushes;
    std::array<TAlphaColor, 8> FColors{};
    std::size_t FCount = 0;
    std::size_t FNextSlot = 0;
};

/// A TCanvas over a QPainter that someone else has begun. Fills are
/// antialiased. The painter's opacity and brush are changed only when a fill
/// needs other ones, and brushes come from a cache, so steady painting builds
/// no Qt objects.
class SEVSEG_PAINT_EXPORT TQtCanvas final : public TCanvas {
public:
    /// Without a cache of the caller's the canvas makes one of its own.
    explicit TQtCanvas(QPainter& APainter, TQtBrushCache* ABrushes = nullptr);
    ~TQtCanvas() override;

    void FillPolygon(TPolygonView Points, float AOpacity) override;
    void FillRect(const TRectF& ARect, float XRadius, float YRadius, TCorners ACorners,
                  float AOpacity, TCornerType ACornerType = TCornerType::Round) override;

private:
    /// False when the fill would draw nothing; otherwise the painter is ready.
    bool Prepare(float AOpacity);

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
};

} // namespace fw::qt
