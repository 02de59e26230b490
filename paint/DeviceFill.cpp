// A recorded fill placed on the device, as the plain paint would hand it to
// Qt: the same corners under the same transform, cut where it reaches far
// past what shows.

#include "DeviceFill_p.h"

#include <QPointF>

#include <algorithm>
#include <cmath>

namespace SevenSegment::fw::qt {

bool TPlacement::Bounded() const {
    return std::isfinite(VisibleLeft) && std::isfinite(VisibleRight) && std::isfinite(VisibleTop) &&
           std::isfinite(VisibleBottom);
}

namespace {

void Bounds(TDeviceFill& D) {
    D.MinX = D.MinY = INFINITY, D.MaxX = D.MaxY = -INFINITY;
    for (int K = 0; K < D.Count; ++K) {
        D.MinX = std::min(D.MinX, D.Points[K].X), D.MaxX = std::max(D.MaxX, D.Points[K].X);
        D.MinY = std::min(D.MinY, D.Points[K].Y), D.MaxY = std::max(D.MaxY, D.Points[K].Y);
    }
}

// Qt fills a rectangle its own way, not as the polygon of its corners: it
// stays a rectangle, cut in the control's space where it reaches far past
// the device.
bool RectToDevice(const TRecordedFill& F, const TPlacement& P, const TRectF64& Clip,
                  TDeviceFill& D) {
    D.Local = QRectF(QPointF(F.Points[0].X, F.Points[0].Y), QPointF(F.Points[2].X, F.Points[2].Y))
                  .normalized();
    const QRectF Keep(
        QPointF((Clip.Left - P.FractionX) / P.Scale, (Clip.Top - P.FractionY) / P.Scale),
        QPointF((Clip.Right - P.FractionX) / P.Scale, (Clip.Bottom - P.FractionY) / P.Scale));
    if (std::isfinite(Keep.width()) && std::isfinite(Keep.height()) && !Keep.contains(D.Local)) {
        D.Local &= Keep;
        D.Clipped = true;
        if (D.Local.isEmpty()) return false;
    }
    const double L = D.Local.left(), T = D.Local.top(), R = D.Local.right(), B = D.Local.bottom();
    D.Count = 4;
    D.Points[0] = {P.Scale * L + P.FractionX, P.Scale * T + P.FractionY};
    D.Points[1] = {P.Scale * R + P.FractionX, P.Scale * T + P.FractionY};
    D.Points[2] = {P.Scale * R + P.FractionX, P.Scale * B + P.FractionY};
    D.Points[3] = {P.Scale * L + P.FractionX, P.Scale * B + P.FractionY};
    Bounds(D);
    return std::isfinite(D.MinX + D.MaxX + D.MinY + D.MaxY);
}

} // namespace

bool ToDevice(const TRecordedFill& F, const TPlacement& P, TDeviceFill& D) {
    D.Count = F.Count;
    D.Clipped = false;
    const TRectF64 Clip{P.VisibleLeft - CutMargin, P.VisibleTop - CutMargin,
                        P.VisibleRight + CutMargin, P.VisibleBottom + CutMargin};
    if (F.IsRect) return RectToDevice(F, P, Clip, D);
    for (std::size_t K = 0; K < F.Count; ++K)
        D.Points[K] = {P.Scale * double(F.Points[K].X) + P.FractionX,
                       P.Scale * double(F.Points[K].Y) + P.FractionY};
    Bounds(D);
    if (D.MinX >= Clip.Left && D.MaxX <= Clip.Right && D.MinY >= Clip.Top && D.MaxY <= Clip.Bottom)
        return std::isfinite(D.MinX + D.MaxX + D.MinY + D.MaxY);
    D.Count = ClipPolygon({D.Points.data(), std::size_t(D.Count)}, Clip, D.Points);
    D.Clipped = true;
    if (D.Count < 3) return false;
    Bounds(D);
    return true;
}

} // namespace SevenSegment::fw::qt
