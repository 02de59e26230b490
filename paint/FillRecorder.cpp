// The recording canvas: a paint's fills, kept as the screen painter needs
// them, without drawing them.

#include "SevenSegment/paint/FillRecorder.h"

#include <algorithm>
#include <cmath>

namespace SevenSegment::fw::qt {

bool TRecordedFill::SameShape(const TRecordedFill& Other) const {
    return Count == Other.Count && IsRect == Other.IsRect &&
           std::equal(Points.begin(), Points.begin() + Count, Other.Points.begin());
}

bool TFillRecorder::Accepts(float AOpacity) {
    // A paint of more fills is left to the plain path, so that a row of
    // millions of cells does not first fill the memory with its recording;
    // and a fill's index fits 16 bits.
    if (FInto.size() >= MaxFills) FSupported = false;
    // The same fills TQtCanvas leaves out, and none once the paint is given up.
    return FSupported && Fill.Kind == TBrushKind::Solid && AOpacity > 0;
}

bool TFillRecorder::Visible(float Left, float Top, float Right, float Bottom) const {
    return Right >= FVisible.Left && Left <= FVisible.Right && Bottom >= FVisible.Top &&
           Top <= FVisible.Bottom;
}

void TFillRecorder::FillPolygon(TPolygonView Points, float AOpacity) {
    if (Points.size() < 3) return;
    float Left = INFINITY, Top = INFINITY, Right = -INFINITY, Bottom = -INFINITY;
    for (const TPointF& P : Points) {
        if (!std::isfinite(P.X) || !std::isfinite(P.Y)) return;
        Left = std::min(Left, P.X), Right = std::max(Right, P.X);
        Top = std::min(Top, P.Y), Bottom = std::max(Bottom, P.Y);
    }
    if (!Visible(Left, Top, Right, Bottom) || !Accepts(AOpacity)) return;
    if (Points.size() > TRecordedFill::MaxCorners) {
        FSupported = false;
        return;
    }
    TRecordedFill& F = FInto.emplace_back();
    std::copy(Points.begin(), Points.end(), F.Points.begin());
    F.Count = static_cast<std::uint8_t>(Points.size());
    F.Color = Fill.Color;
    F.Opacity = std::min(AOpacity, 1.0f);
}

void TFillRecorder::FillRect(const TRectF& ARect, float XRadius, float YRadius, TCorners ACorners,
                             float AOpacity, TCornerType) {
    const bool Finite = std::isfinite(ARect.Left) && std::isfinite(ARect.Top) &&
                        std::isfinite(ARect.Right) && std::isfinite(ARect.Bottom);
    if (!Finite ||
        !Visible(std::min(ARect.Left, ARect.Right), std::min(ARect.Top, ARect.Bottom),
                 std::max(ARect.Left, ARect.Right), std::max(ARect.Top, ARect.Bottom)) ||
        !Accepts(AOpacity))
        return;
    if (XRadius > 0 && YRadius > 0 && ACorners != 0) {
        FSupported = false;
        return;
    }
    TRecordedFill& F = FInto.emplace_back();
    F.Points[0] = {ARect.Left, ARect.Top};
    F.Points[1] = {ARect.Right, ARect.Top};
    F.Points[2] = {ARect.Right, ARect.Bottom};
    F.Points[3] = {ARect.Left, ARect.Bottom};
    F.Count = 4;
    F.IsRect = true;
    F.Color = Fill.Color;
    F.Opacity = std::min(AOpacity, 1.0f);
}

} // namespace SevenSegment::fw::qt
