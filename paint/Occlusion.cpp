// Culling by occlusion, on a grid of tiles over the device, from the last
// fill painted to the first.

#include "Occlusion_p.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace SevenSegment::fw::qt {

namespace {

// At most this many tiles a side, of at least MinTile device pixels.
constexpr int MaxTiles = 64;
constexpr double MinTile = 8;
// A tile lets through less than this: nothing beneath moves a channel by a
// quarter of a level.
constexpr float Opaque = 1.0f / 1024;

std::uint64_t Columns(int C0, int C1) {
    const std::uint64_t High = C1 >= 63 ? ~std::uint64_t(0) : (std::uint64_t(2) << C1) - 1;
    return High & ~((std::uint64_t(1) << C0) - 1);
}

// Fills of the very same corners on the device, stacked: Qt covers each
// pixel of every copy alike, so beneath enough copies even the pixels their
// edges cover in part cannot move by a quarter of a level, and a copy
// further down is left out however its edges fall on the tiles.
class TStacks {
public:
    // Whether a fill with these corners can show under the copies given
    // before (if any); if it can, its Alpha counts from then on.
    bool Shows(const TPointF64* Points, int Count, double Alpha) {
        std::uint64_t Hash = std::uint64_t(Count) * 0x9E3779B97F4A7C15ULL;
        for (int K = 0; K < Count; ++K)
            for (const double V : {Points[K].X, Points[K].Y})
                Hash = (Hash ^ std::bit_cast<std::uint64_t>(V)) * 0xFF51AFD7ED558CCDULL;
        Hash ^= Hash >> 32;
        std::vector<std::uint32_t>& Same = FByHash[Hash];
        TStack* Stack = nullptr;
        for (const std::uint32_t S : Same)
            if (FStacks[S].Count == Count &&
                std::equal(Points, Points + Count, FPoints.begin() + std::ptrdiff_t(FStacks[S].First),
                           [](const TPointF64& A, const TPointF64& B) {
                               return A.X == B.X && A.Y == B.Y;
                           }))
                Stack = &FStacks[S];
        if (Stack) {
            // A copy beneath shows at most its coverage c times what the
            // copies above let through at c, for every coverage it has.
            if (255 * Stack->MostShown() < 0.25) return false;
        } else {
            Same.push_back(std::uint32_t(FStacks.size()));
            Stack = &FStacks.emplace_back();
            Stack->First = FPoints.size();
            Stack->Count = Count;
            FPoints.insert(FPoints.end(), Points, Points + Count);
            Stack->Cover(Points, Count);
        }
        for (std::size_t I = 0; I < Stack->Coverages; ++I)
            Stack->Through[I] *= float(1 - Stack->Coverage[I] * Alpha);
        return true;
    }

private:
    static constexpr std::size_t MaxCoverages = 17;
    struct TStack {
        std::size_t First = 0;
        int Count = 0;
        // The coverages a pixel of the fill can have: of a rectangle along
        // the axes, the few its edges give, exactly; of any other shape
        // samples 1, 2^-1/2, 2^-1, ... 2^-8 (below that Qt covers nothing).
        bool Sampled = false;
        std::size_t Coverages = 0;
        std::array<double, MaxCoverages> Coverage{};
        std::array<float, MaxCoverages> Through{};

        void Cover(const TPointF64* P, int N) {
            Through.fill(1);
            const bool AlongAxes =
                N == 4 && ((P[0].Y == P[1].Y && P[1].X == P[2].X && P[2].Y == P[3].Y &&
                            P[3].X == P[0].X) ||
                           (P[0].X == P[1].X && P[1].Y == P[2].Y && P[2].X == P[3].X &&
                            P[3].Y == P[0].Y));
            if (!AlongAxes) {
                Sampled = true;
                Coverages = MaxCoverages;
                for (std::size_t I = 0; I < MaxCoverages; ++I)
                    Coverage[I] = std::exp2(-0.5 * double(I));
                return;
            }
            // The coverages of the columns (and rows) the sides pass
            // through: the first, the last, and whole ones between.
            auto Along = [](double A, double B) {
                const double Lo = std::min(A, B), Hi = std::max(A, B);
                const double First = std::min(Hi, std::floor(Lo) + 1) - Lo;
                const double Last = Hi - std::max(Lo, std::ceil(Hi) - 1);
                return std::array<double, 3>{First, Last, 1};
            };
            const auto X = Along(P[0].X, P[2].X), Y = Along(P[0].Y, P[2].Y);
            for (const double CX : X)
                for (const double CY : Y)
                    if (CX * CY > 0) Coverage[Coverages++] = CX * CY;
        }
        double MostShown() const {
            double Most = 0;
            // Between two samples, c times what lets c through is at most the
            // larger c times what lets the smaller through.
            if (Sampled)
                for (std::size_t I = 0; I + 1 < Coverages; ++I)
                    Most = std::max(Most, Coverage[I] * double(Through[I + 1]));
            else
                for (std::size_t I = 0; I < Coverages; ++I)
                    Most = std::max(Most, Coverage[I] * double(Through[I]));
            return Most;
        }
    };
    std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> FByHash;
    std::vector<TStack> FStacks;
    std::vector<TPointF64> FPoints;
};

} // namespace

TOcclusion::TOcclusion(const TRectF64& Device, double Partial)
    : FDevice(Device), FPartial(Partial) {
    const double W = std::max(0.0, Device.Right - Device.Left);
    const double H = std::max(0.0, Device.Bottom - Device.Top);
    FTileWidth = std::max(MinTile, std::ceil(W / MaxTiles));
    FTileHeight = std::max(MinTile, std::ceil(H / MaxTiles));
    FColumns = std::max(1, int(std::ceil(W / FTileWidth)));
    FRows = std::max(1, int(std::ceil(H / FTileHeight)));
    FHidden.assign(std::size_t(FRows), 0);
    FThrough.assign(std::size_t(FRows) * std::size_t(FColumns), 1.0f);
}

bool TOcclusion::Shows(const TPointF64* Points, int Count, double Alpha) {
    if (Count < 3) return false;
    double L = INFINITY, T = INFINITY, R = -INFINITY, B = -INFINITY;
    for (int K = 0; K < Count; ++K) {
        L = std::min(L, Points[K].X), R = std::max(R, Points[K].X);
        T = std::min(T, Points[K].Y), B = std::max(B, Points[K].Y);
    }
    // A pixel more on every side: an edge's coverage reaches that far.
    L = std::max(L - 1, FDevice.Left), R = std::min(R + 1, FDevice.Right);
    T = std::max(T - 1, FDevice.Top), B = std::min(B + 1, FDevice.Bottom);
    if (!(L < R && T < B)) return false;
    const int C0 = std::clamp(int((L - FDevice.Left) / FTileWidth), 0, FColumns - 1);
    const int C1 = std::clamp(int((R - FDevice.Left) / FTileWidth), 0, FColumns - 1);
    const int R0 = std::clamp(int((T - FDevice.Top) / FTileHeight), 0, FRows - 1);
    const int R1 = std::clamp(int((B - FDevice.Top) / FTileHeight), 0, FRows - 1);
    const std::uint64_t Mask = Columns(C0, C1);
    bool Open = false;
    for (int Row = R0; Row <= R1 && !Open; ++Row)
        Open = (~FHidden[std::size_t(Row)] & Mask) != 0;
    if (!Open) return false;
    if (Alpha > 0) Cover(Points, Count, Alpha, C0, C1, R0, R1);
    return true;
}

void TOcclusion::Cover(const TPointF64* P, int N, double Alpha, int C0, int C1, int R0, int R1) {
    // For each band of tiles: the x-ranges where an edge passes through the
    // band are unsure; between them the polygon is wholly in or wholly out
    // across the band, as one point tells (even-odd).
    const float Keep = float(1 - std::min(Alpha, 1.0));
    const float KeepAtEdges = float(1 - std::min(Alpha, 1.0) * FPartial);
    for (int Row = R0; Row <= R1; ++Row) {
        std::uint64_t& Hidden = FHidden[std::size_t(Row)];
        if ((~Hidden & Columns(C0, C1)) == 0) continue;
        const double Y0 = FDevice.Top + Row * FTileHeight;
        const double Y1 = std::min(Y0 + FTileHeight, FDevice.Bottom);
        Unsure(P, N, Y0, Y1);
        // The clean stretches between the unsure ones, tile by tile.
        double From = -INFINITY;
        std::size_t Next = 0;
        for (int Column = C0; Column <= C1; ++Column) {
            const std::uint64_t Bit = std::uint64_t(1) << Column;
            if (Hidden & Bit) continue;
            const double X0 = FDevice.Left + Column * FTileWidth;
            const double X1 = std::min(X0 + FTileWidth, FDevice.Right);
            // The unsure ranges up to this tile's right edge.
            while (Next < FDirty.size() && FDirty[Next].first <= X1)
                From = std::max(From, FDirty[Next++].second);
            const bool Edge = From >= X0;
            if ((Edge && FPartial == 0) || (!Edge && !Inside(P, N, (X0 + X1) / 2, (Y0 + Y1) / 2)))
                continue;
            float& Through =
                FThrough[std::size_t(Row) * std::size_t(FColumns) + std::size_t(Column)];
            Through *= Edge ? KeepAtEdges : Keep;
            if (Through <= Opaque) Hidden |= Bit;
        }
    }
}

void TOcclusion::Unsure(const TPointF64* P, int N, double Y0, double Y1) {
    // Each edge's x-range within the band [Y0, Y1], a hair wider, in order.
    FDirty.clear();
    for (int K = 0; K < N; ++K) {
        const TPointF64& A = P[K];
        const TPointF64& E = P[(K + 1) % N];
        if (std::max(A.Y, E.Y) < Y0 || std::min(A.Y, E.Y) > Y1) continue;
        auto XAt = [&](double Y) {
            if (A.Y == E.Y) return A.X;
            return A.X + (E.X - A.X) * std::clamp((Y - A.Y) / (E.Y - A.Y), 0.0, 1.0);
        };
        double X0 = XAt(Y0), X1 = XAt(Y1);
        if (A.Y >= Y0 && A.Y <= Y1) X0 = std::min(X0, A.X), X1 = std::max(X1, A.X);
        if (E.Y >= Y0 && E.Y <= Y1) X0 = std::min(X0, E.X), X1 = std::max(X1, E.X);
        FDirty.emplace_back(std::min(X0, X1) - 1e-6, std::max(X0, X1) + 1e-6);
    }
    std::sort(FDirty.begin(), FDirty.end());
}

bool TOcclusion::Inside(const TPointF64* P, int N, double X, double Y) {
    // Even-odd: the crossings of a ray to the right.
    bool In = false;
    for (int I = 0, J = N - 1; I < N; J = I++)
        if ((P[I].Y > Y) != (P[J].Y > Y) &&
            X < P[J].X + (P[I].X - P[J].X) * ((Y - P[J].Y) / (P[I].Y - P[J].Y)))
            In = !In;
    return In;
}

bool WorthCulling(double Covered, std::size_t Count, const TRectF& Visible) {
    const double W = double(Visible.Right) - Visible.Left, H = double(Visible.Bottom) - Visible.Top;
    if (!(W > 0 && H > 0) || !std::isfinite(W * H)) return Count > 64;
    return Covered > std::min(4 * W * H, StallPixels);
}

std::size_t CullHidden(std::vector<TRecordedFill>& Fills, const QTransform& ToDevice,
                       const TRectF64& Device, double Opacity) {
    const TRectF64 Clip{Device.Left - CutMargin, Device.Top - CutMargin, Device.Right + CutMargin,
                        Device.Bottom + CutMargin};
    // Each fill on the device, cut to it, as the occlusion takes it.
    struct TOnDevice {
        std::array<TPointF64, MaxClippedCorners> Points;
        int Count = 0;
        double Alpha = 0;
        double Pixels = 0; // what it covers on the device, and its edges
    };
    auto Place = [&](const TRecordedFill& F, TOnDevice& D) {
        std::array<TPointF64, TRecordedFill::MaxCorners> In;
        for (std::size_t K = 0; K < F.Count; ++K) {
            const QPointF P = ToDevice.map(QPointF(F.Points[K].X, F.Points[K].Y));
            In[K] = {P.x(), P.y()};
        }
        D.Count = ClipPolygon({In.data(), F.Count}, Clip, D.Points);
        // A fill of an opaque colour at full opacity covers to the bit; of any
        // other, a little less than its alpha is counted, for Qt's rounding,
        // and one of a level or two hides nothing.
        const double Alpha = double(F.Color >> 24) / 255 * double(F.Opacity) * Opacity;
        D.Alpha = Alpha >= 1 ? 1 : Alpha >= 2.0 / 255 ? Alpha * 0.995 : 0;
        // Its area (a fan of triangles, each counted whole, so that a
        // self-crossing fill is not taken for an empty one) and its edges'
        // length: what Qt's rasteriser touches.
        D.Pixels = 0;
        const auto& P = D.Points;
        for (int K = 0; K < D.Count; ++K) {
            const TPointF64& A = P[std::size_t(K)];
            const TPointF64& E = P[std::size_t((K + 1) % D.Count)];
            D.Pixels += std::hypot(E.X - A.X, E.Y - A.Y);
            D.Pixels += std::abs((A.X - P[0].X) * (E.Y - P[0].Y) - (E.X - P[0].X) * (A.Y - P[0].Y)) / 2;
        }
    };
    // One pass from the last fill to the first; the pixels of what is kept.
    // Past Cap pixels, every fill further down goes.
    std::vector<bool> Keep(Fills.size());
    TOnDevice D;
    auto Pass = [&](double Partial, double Cap = INFINITY) {
        TOcclusion Occlusion(Device, Partial);
        TStacks Stacks;
        double Pixels = 0;
        for (std::size_t I = Fills.size(); I-- > 0;) {
            Place(Fills[I], D);
            Keep[I] = Pixels <= Cap && Stacks.Shows(D.Points.data(), D.Count, D.Alpha) &&
                      Occlusion.Shows(D.Points.data(), D.Count, D.Alpha);
            if (Keep[I]) Pixels += D.Pixels;
        }
        std::size_t Out = 0;
        for (std::size_t I = 0; I < Fills.size(); ++I)
            if (Keep[I]) Fills[Out++] = Fills[I];
        Fills.resize(Out);
        return Pixels;
    };
    if (Pass(0) <= StallPixels) return 0;
    const std::size_t Culled = Fills.size();
    double Pixels = INFINITY;
    for (const double Partial : {0.5, 1.0})
        if ((Pixels = Pass(Partial)) <= StallPixels) break;
    // Still several frames' worth (fills crossing themselves all over the
    // device, whose pixels no tile holds): only the top of the pile.
    if (Pixels > DeepestPile * StallPixels) Pass(1.0, DeepestPile * StallPixels);
    return Culled - Fills.size();
}

} // namespace SevenSegment::fw::qt
