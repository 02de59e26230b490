#pragma once

#include "framework/core/Canvas.h"

#include <QBrush>
#include <QPainter>

#include <array>

namespace fw::qt {

// A TCanvas over a QPainter that someone else has begun. Fills are
// antialiased. Brushes are cached per colour and the painter's opacity and
// brush are changed only when a fill needs other ones, so steady painting
// builds no Qt objects.
class TQtCanvas final : public TCanvas {
public:
    explicit TQtCanvas(QPainter& APainter);
    ~TQtCanvas() override;

    void FillPolygon(TPolygonView Points, float AOpacity) override;
    void FillRect(const TRectF& ARect, float XRadius, float YRadius, TCorners ACorners,
                  float AOpacity, TCornerType ACornerType = TCornerType::Round) override;

private:
    // False when the fill would draw nothing; otherwise the painter is ready.
    bool Prepare(float AOpacity);
    const QBrush& BrushFor(TAlphaColor Color);

    QPainter& FPainter;
    qreal FOpacity = -1;
    TAlphaColor FBrushColor = 0;
    bool FBrushSet = false;
    std::array<QBrush, 8> FBrushes;
    std::array<TAlphaColor, 8> FBrushColors{};
    std::size_t FBrushCount = 0;
    std::size_t FNextSlot = 0;
    QPainter::RenderHints FSavedHints;
    qreal FSavedOpacity;
    QBrush FSavedBrush;
    QPen FSavedPen;
};

} // namespace fw::qt
