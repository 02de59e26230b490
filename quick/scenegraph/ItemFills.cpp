#include "ItemFills.h"

#include "SevenSegment/framework/core/Events.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace SevenSegment::quick {

namespace {

// Corners of a quarter of a rounded rectangle's corner: close enough to the
// curve QPainter draws for any radius a display would use.
constexpr int ArcSteps = 8;

float ToFloat(double V) {
    return static_cast<float>(V);
}

} // namespace

void ItemFills::Record(fw::TControl& AControl, const QRectF& Clip) {
    FFills.clear();
    FPoints.clear();
    if (!Clip.isValid() || Clip.isEmpty() || !std::isfinite(Clip.left()) ||
        !std::isfinite(Clip.right()) || !std::isfinite(Clip.top()) || !std::isfinite(Clip.bottom()))
        return;
    FLeft = Clip.left(), FTop = Clip.top(), FRight = Clip.right(), FBottom = Clip.bottom();
    // Outwards to whole floats, so that the control leaves out only what
    // cannot reach the clip.
    FVisible = {std::nextafter(ToFloat(FLeft), -INFINITY), std::nextafter(ToFloat(FTop), -INFINITY),
                std::nextafter(ToFloat(FRight), INFINITY),
                std::nextafter(ToFloat(FBottom), INFINITY)};
    Fill = {};
    fw::Dispatch([&] { AControl.PaintTo(*this); });
}

bool ItemFills::SameShape(std::size_t I, const ItemFills& Other, std::size_t J) const {
    const Polygon& A = FFills[I];
    const Polygon& B = Other.FFills[J];
    return A.Count == B.Count &&
           std::equal(FPoints.begin() + A.First, FPoints.begin() + A.First + A.Count,
                      Other.FPoints.begin() + B.First);
}

void ItemFills::FillPolygon(fw::TPolygonView Points, float AOpacity) {
    if (Points.size() < 3) return;
    // Stack storage for the control's own polygons; longer ones (a handler's)
    // go through the scratch.
    constexpr std::size_t Small = 16;
    double Xs[Small], Ys[Small];
    double* X = Xs;
    double* Y = Ys;
    if (Points.size() > Small) {
        FInX.resize(Points.size());
        FInY.resize(Points.size());
        X = FInX.data(), Y = FInY.data();
    }
    for (std::size_t I = 0; I < Points.size(); ++I) {
        if (!std::isfinite(Points[I].X) || !std::isfinite(Points[I].Y)) return;
        X[I] = Points[I].X, Y[I] = Points[I].Y;
    }
    Add(X, Y, Points.size(), AOpacity);
}

void ItemFills::FillRect(const fw::TRectF& ARect, float XRadius, float YRadius,
                         fw::TCorners ACorners, float AOpacity, fw::TCornerType) {
    if (!std::isfinite(ARect.Left) || !std::isfinite(ARect.Top) || !std::isfinite(ARect.Right) ||
        !std::isfinite(ARect.Bottom))
        return;
    const double L = std::min(ARect.Left, ARect.Right), R = std::max(ARect.Left, ARect.Right);
    const double T = std::min(ARect.Top, ARect.Bottom), B = std::max(ARect.Top, ARect.Bottom);
    if (!(XRadius > 0 && YRadius > 0 && ACorners != 0)) {
        // Clipped, it stays a rectangle.
        if (R < FLeft || L > FRight || B < FTop || T > FBottom) return;
        const double CL = std::max(L, FLeft), CR = std::min(R, FRight);
        const double CT = std::max(T, FTop), CB = std::min(B, FBottom);
        const double X[] = {CL, CR, CR, CL}, Y[] = {CT, CT, CB, CB};
        Add(X, Y, 4, AOpacity);
        FFills.back().Rect = true;
        return;
    }
    // As the Qt canvas draws it: every corner rounded, the radii at most half
    // the sides.
    const double RX = std::min<double>(XRadius, (R - L) / 2);
    const double RY = std::min<double>(YRadius, (B - T) / 2);
    constexpr int Count = 4 * (ArcSteps + 1);
    double X[Count], Y[Count];
    const double Centres[4][2] = {
        {R - RX, T + RY}, {R - RX, B - RY}, {L + RX, B - RY}, {L + RX, T + RY}};
    int N = 0;
    for (int Corner = 0; Corner < 4; ++Corner)
        for (int Step = 0; Step <= ArcSteps; ++Step) {
            const double A = (Corner - 1 + double(Step) / ArcSteps) * std::numbers::pi / 2;
            X[N] = Centres[Corner][0] + RX * std::cos(A);
            Y[N] = Centres[Corner][1] + RY * std::sin(A);
            ++N;
        }
    Add(X, Y, Count, AOpacity);
}

void ItemFills::Add(const double* Xs, const double* Ys, std::size_t Count, float AOpacity) {
    double Left = Xs[0], Right = Xs[0], Top = Ys[0], Bottom = Ys[0];
    for (std::size_t I = 1; I < Count; ++I) {
        Left = std::min(Left, Xs[I]), Right = std::max(Right, Xs[I]);
        Top = std::min(Top, Ys[I]), Bottom = std::max(Bottom, Ys[I]);
    }
    if (Right < FLeft || Left > FRight || Bottom < FTop || Top > FBottom) return;
    Polygon F;
    F.First = static_cast<std::uint32_t>(FPoints.size());
    F.Color = Fill.Color;
    F.Opacity = Fill.Kind == fw::TBrushKind::Solid && AOpacity > 0 ? std::min(AOpacity, 1.0f) : 0;
    if (Left >= FLeft && Right <= FRight && Top >= FTop && Bottom <= FBottom) {
        for (std::size_t I = 0; I < Count; ++I)
            FPoints.push_back({ToFloat(Xs[I]), ToFloat(Ys[I])});
    } else {
        // One edge of the clip at a time. What is cut off is replaced by runs
        // along the clip's edges, which wind around no point inside it: the
        // even-odd fill inside stays as it was, self-crossing or not. Each
        // crossing is measured from the corner nearer to the edge, so that a
        // corner far out costs the least precision.
        FX.assign(Xs, Xs + Count);
        FY.assign(Ys, Ys + Count);
        auto Stage = [this](auto Inside, auto Cross) {
            FNextX.clear(), FNextY.clear();
            const std::size_t N = FX.size();
            for (std::size_t I = 0; I < N; ++I) {
                const std::size_t P = (I + N - 1) % N;
                const bool CIn = Inside(FX[I], FY[I]), PIn = Inside(FX[P], FY[P]);
                if (CIn != PIn) {
                    const bool FromP = !PIn;
                    const std::size_t In = FromP ? I : P, Out = FromP ? P : I;
                    Cross(FX[In], FY[In], FX[Out], FY[Out]);
                }
                if (CIn) FNextX.push_back(FX[I]), FNextY.push_back(FY[I]);
            }
            FX.swap(FNextX), FY.swap(FNextY);
        };
        auto AtX = [this](double Edge) {
            return [this, Edge](double X0, double Y0, double X1, double Y1) {
                const bool From0 = std::abs(Edge - X0) <= std::abs(Edge - X1);
                const double SX = From0 ? X0 : X1, SY = From0 ? Y0 : Y1;
                const double EX = From0 ? X1 : X0, EY = From0 ? Y1 : Y0;
                FNextX.push_back(Edge);
                FNextY.push_back(SY + (EY - SY) * ((Edge - SX) / (EX - SX)));
            };
        };
        auto AtY = [this](double Edge) {
            return [this, Edge](double X0, double Y0, double X1, double Y1) {
                const bool From0 = std::abs(Edge - Y0) <= std::abs(Edge - Y1);
                const double SX = From0 ? X0 : X1, SY = From0 ? Y0 : Y1;
                const double EX = From0 ? X1 : X0, EY = From0 ? Y1 : Y0;
                FNextX.push_back(SX + (EX - SX) * ((Edge - SY) / (EY - SY)));
                FNextY.push_back(Edge);
            };
        };
        Stage([this](double X, double) { return X >= FLeft; }, AtX(FLeft));
        Stage([this](double X, double) { return X <= FRight; }, AtX(FRight));
        Stage([this](double, double Y) { return Y >= FTop; }, AtY(FTop));
        Stage([this](double, double Y) { return Y <= FBottom; }, AtY(FBottom));
        if (FX.size() < 3) return;
        for (std::size_t I = 0; I < FX.size(); ++I)
            FPoints.push_back({ToFloat(std::clamp(FX[I], FLeft, FRight)),
                               ToFloat(std::clamp(FY[I], FTop, FBottom))});
    }
    F.Count = static_cast<std::uint32_t>(FPoints.size() - F.First);
    FFills.push_back(F);
}

} // namespace SevenSegment::quick
