#include "SevenSegment/paint/QtCanvas.h"

#include <QPointF>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>

namespace fw::qt {

TQtCanvas::TQtCanvas(QPainter& APainter, TQtBrushCache* ABrushes)
    : FPainter(APainter), FBrushes(ABrushes), FSavedHints(APainter.renderHints()),
      FSavedOpacity(APainter.opacity()), FSavedBrush(APainter.brush()), FSavedPen(APainter.pen()) {
    if (!FBrushes) FBrushes = &FOwnBrushes.emplace();
    FPainter.setRenderHint(QPainter::Antialiasing, true);
    FPainter.setPen(Qt::NoPen);
}

TQtCanvas::~TQtCanvas() {
    // Hand the painter back as we found it.
    FPainter.setRenderHints(FSavedHints, true);
    FPainter.setRenderHints(~FSavedHints, false);
    FPainter.setOpacity(FSavedOpacity);
    FPainter.setBrush(FSavedBrush);
    FPainter.setPen(FSavedPen);
}

const QBrush& TQtBrushCache::For(TAlphaColor Color) {
    for (std::size_t I = 0; I < FCount; ++I)
        if (FColors[I] == Color) return FBrushes[I];
    const std::size_t Slot = FCount < FBrushes.size() ? FCount++ : FNextSlot++ % FBrushes.size();
    FColors[Slot] = Color;
    FBrushes[Slot] = QBrush(QColor::fromRgba(Color));
    return FBrushes[Slot];
}

bool TQtCanvas::Prepare(float AOpacity) {
    if (Fill.Kind != TBrushKind::Solid) return false;
    if (!(AOpacity > 0)) return false; // NaN and non-positive draw nothing
    const qreal Opacity = std::min(AOpacity, 1.0f);
    if (Opacity != FOpacity) {
        FPainter.setOpacity(Opacity);
        FOpacity = Opacity;
    }
    if (!FBrushSet || Fill.Color != FBrushColor) {
        FPainter.setBrush(FBrushes->For(Fill.Color));
        FBrushColor = Fill.Color;
        FBrushSet = true;
    }
    return true;
}

void TQtCanvas::FillPolygon(TPolygonView Points, float AOpacity) {
    if (Points.size() < 3) return;
    const bool Finite = std::all_of(Points.begin(), Points.end(), [](const TPointF& P) {
        return std::isfinite(P.X) && std::isfinite(P.Y);
    });
    if (!Finite || !Prepare(AOpacity)) return;
    QVarLengthArray<QPointF, 16> QtPoints(static_cast<qsizetype>(Points.size()));
    for (std::size_t I = 0; I < Points.size(); ++I)
        QtPoints[static_cast<qsizetype>(I)] = QPointF(Points[I].X, Points[I].Y);
    FPainter.drawPolygon(QtPoints.constData(), static_cast<int>(QtPoints.size()), Qt::OddEvenFill);
}

void TQtCanvas::FillRect(const TRectF& ARect, float XRadius, float YRadius, TCorners ACorners,
                         float AOpacity, TCornerType ACornerType) {
    (void)ACornerType; // only rounded corners are drawn; bevels are not needed yet
    const bool Finite = std::isfinite(ARect.Left) && std::isfinite(ARect.Top) &&
                        std::isfinite(ARect.Right) && std::isfinite(ARect.Bottom);
    if (!Finite || !Prepare(AOpacity)) return;
    const QRectF R = QRectF(QPointF(ARect.Left, ARect.Top), QPointF(ARect.Right, ARect.Bottom))
                         .normalized();
    if (XRadius > 0 && YRadius > 0 && ACorners != 0)
        FPainter.drawRoundedRect(R, XRadius, YRadius);
    else
        FPainter.drawRect(R);
}

} // namespace fw::qt
