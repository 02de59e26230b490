// The recording canvas: a paint's fills, kept as the screen painter needs
// them, without drawing them.

#include "SevenSegment/paint/FillRecorder.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

void TFillRecorder::Cover(float Left, float Top, float Right, float Bottom) {
    const double W =
        std::min<double>(Right, FVisible.Right) - std::max<double>(Left, FVisible.Left);
    const double H =
        std::min<double>(Bottom, FVisible.Bottom) - std::max<double>(Top, FVisible.Top);
    if (W > 0 && H > 0) FCovered += W * H;
}

namespace {

// The bounds of Points (at least one), and whether every coordinate is
// finite: the exponent bits of each are gathered aside, with no chain of
// float operations to wait on; two points at a time where SSE2 is.
bool BoundsOf(TPolygonView Points, float& Left, float& Top, float& Right, float& Bottom) {
    std::size_t I = 0;
#if defined(__SSE2__)
    static_assert(sizeof(TPointF) == 2 * sizeof(float));
    if (Points.size() >= 2) {
        const float* At = &Points[0].X;
        __m128 Lo = _mm_loadu_ps(At), Hi = Lo;
        const __m128 Exponent = _mm_castsi128_ps(_mm_set1_epi32(0x7f800000));
        __m128i Bad =
            _mm_cmpeq_epi32(_mm_castps_si128(_mm_and_ps(Lo, Exponent)), _mm_castps_si128(Exponent));
        for (I = 2; I + 2 <= Points.size(); I += 2) {
            const __m128 P = _mm_loadu_ps(At + 2 * I);
            Lo = _mm_min_ps(Lo, P), Hi = _mm_max_ps(Hi, P);
            Bad = _mm_or_si128(Bad, _mm_cmpeq_epi32(_mm_castps_si128(_mm_and_ps(P, Exponent)),
                                                    _mm_castps_si128(Exponent)));
        }
        // Lanes: X, Y of one point and X, Y of the other.
        Lo = _mm_min_ps(Lo, _mm_movehl_ps(Lo, Lo));
        Hi = _mm_max_ps(Hi, _mm_movehl_ps(Hi, Hi));
        Left = _mm_cvtss_f32(Lo), Top = _mm_cvtss_f32(_mm_shuffle_ps(Lo, Lo, 1));
        Right = _mm_cvtss_f32(Hi), Bottom = _mm_cvtss_f32(_mm_shuffle_ps(Hi, Hi, 1));
        if (_mm_movemask_epi8(Bad) != 0) return false;
    } else
#endif
    {
        Left = Right = Points[0].X, Top = Bottom = Points[0].Y;
    }
    std::uint32_t Worst = 0;
    for (; I < Points.size(); ++I) {
        const TPointF& P = Points[I];
        Left = std::min(Left, P.X), Right = std::max(Right, P.X);
        Top = std::min(Top, P.Y), Bottom = std::max(Bottom, P.Y);
        Worst = std::max(Worst, std::bit_cast<std::uint32_t>(P.X) & 0x7f800000u);
        Worst = std::max(Worst, std::bit_cast<std::uint32_t>(P.Y) & 0x7f800000u);
    }
    return Worst != 0x7f800000u;
}

} // namespace

void TFillRecorder::FillPolygon(TPolygonView Points, float AOpacity) {
    const std::size_t N = Points.size();
    if (N < 3) return;
    float Left = 0, Top = 0, Right = 0, Bottom = 0;
    if (!BoundsOf(Points, Left, Top, Right, Bottom) || !Visible(Left, Top, Right, Bottom) ||
        !Accepts(AOpacity))
        return;
    if (N > TRecordedFill::MaxCorners) {
        FSupported = false;
        return;
    }
    Cover(Left, Top, Right, Bottom);
    TRecordedFill& F = FInto.emplace_back();
    std::copy(Points.begin(), Points.end(), F.Points.begin());
    F.Count = static_cast<std::uint8_t>(N);
    F.Color = Fill.Color;
    F.Opacity = std::min(AOpacity, 1.0f);
}

void TFillRecorder::FillRect(const TRectF& ARect, float XRadius, float YRadius, TCorners ACorners,
                             float AOpacity, TCornerType) {
    const bool Finite = std::isfinite(ARect.Left) && std::isfinite(ARect.Top) &&
                        std::isfinite(ARect.Right) && std::isfinite(ARect.Bottom);
    const float Left = std::min(ARect.Left, ARect.Right), Right = std::max(ARect.Left, ARect.Right);
    const float Top = std::min(ARect.Top, ARect.Bottom), Bottom = std::max(ARect.Top, ARect.Bottom);
    if (!Finite || !Visible(Left, Top, Right, Bottom) || !Accepts(AOpacity)) return;
    if (XRadius > 0 && YRadius > 0 && ACorners != 0) {
        FSupported = false;
        return;
    }
    Cover(Left, Top, Right, Bottom);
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
