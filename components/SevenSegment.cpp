#include "SevenSegment/components/SevenSegment.h"

#include "SevenSegment/framework/core/RunTime.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <tuple>

namespace SevenSegment {

using fw::SameValue;

namespace {

// Right-hand sides are evaluated in x87 extended precision (64-bit significand)
// and rounded to float once, on assignment: the exact vertices depend on it.
using Extended = long double;

constexpr float ToSingle(Extended V) {
    return static_cast<float>(V);
}

// The part of the local space a fill must touch to be drawn: the canvas's
// visible area and a margin, so that rounding in our own arithmetic, or a
// canvas that smooths an edge over a pixel, never loses a fill that shows.
// Infinite sides stay infinite.
struct TBand {
    Extended Lo, Hi;
    bool Limited() const { return std::isfinite(Lo) || std::isfinite(Hi); }
    bool Meets(Extended A, Extended B) const { return B >= Lo && A <= Hi; }
};

Extended Margin(Extended A, Extended B) {
    Extended M = 0;
    for (const Extended V : {A, B})
        if (std::isfinite(V)) M = std::max(M, std::fabs(V));
    return 1 + M * 0x1p-20L;
}

// A canvas that cannot tell (NaN) sets no limit on that side.
TBand BandOf(float Lo, float Hi) {
    const Extended M = Margin(Lo, Hi);
    return {std::isnan(Lo) ? -HUGE_VALL : Extended(Lo) - M,
            std::isnan(Hi) ? HUGE_VALL : Extended(Hi) + M};
}

// The smallest and largest of the finite values given; empty (Lo > Hi) when
// none is finite. A fill with a coordinate that is not finite draws nothing,
// so only finite coordinates can place what shows.
struct TExtent {
    float Lo = std::numeric_limits<float>::infinity();
    float Hi = -std::numeric_limits<float>::infinity();
    void Add(float V) {
        if (!std::isfinite(V)) return;
        Lo = std::min(Lo, V);
        Hi = std::max(Hi, V);
    }
    bool Empty() const { return Lo > Hi; }
};

// Whether a dot (either way round) can show in the band pair.
bool MayShow(const TBand& Across, const TBand& Down, const fw::TRectF& Dot) {
    if (!Across.Limited() && !Down.Limited()) return true;
    TExtent X, Y;
    X.Add(Dot.Left);
    X.Add(Dot.Right);
    Y.Add(Dot.Top);
    Y.Add(Dot.Bottom);
    return !X.Empty() && !Y.Empty() && Across.Meets(X.Lo, X.Hi) && Down.Meets(Y.Lo, Y.Hi);
}

// The first and last index i, 0 <= i < Count, of cells placed at
// ToSingle(Stride * i) whose extent [X0 + Across.Lo, X0 + Across.Hi] can meet
// the band: worked out directly, a superset by a relative 2^-20 of every
// length involved (the rounding of an offset and of a vertex is at most
// 2^-22 of them), and by one index on each side. First > Last: none.
std::pair<std::int64_t, std::int64_t> CellsMeeting(const TBand& Band, const TExtent& Across,
                                                   Extended Stride, std::int64_t Count) {
    constexpr std::pair<std::int64_t, std::int64_t> None{0, -1};
    // Every offset is NaN or infinite, every vertex with it: nothing shows.
    if (!std::isfinite(Stride) || Across.Empty()) return None;
    Extended Size = std::fabs(Extended(Across.Lo)) + std::fabs(Extended(Across.Hi));
    for (const Extended V : {Band.Lo, Band.Hi})
        if (std::isfinite(V)) Size += std::fabs(V);
    const Extended Slack = Size * 0x1p-20L;
    // Stride * i must lie within [Lo, Hi].
    const Extended Lo = Band.Lo - Across.Hi - Slack;
    const Extended Hi = Band.Hi - Across.Lo + Slack;
    Extended First = 0, Last = Extended(Count - 1);
    if (Stride > 0) {
        First = std::ceil(Lo / Stride);
        Last = std::floor(Hi / Stride);
    } else if (Stride < 0) {
        First = std::ceil(Hi / Stride);
        Last = std::floor(Lo / Stride);
    } else if (!(Lo <= 0 && 0 <= Hi)) {
        return None;
    }
    First = std::max<Extended>(First - 1, 0);
    Last = std::min<Extended>(Last + 1, Extended(Count - 1));
    if (!(First <= Last)) return None;
    return {static_cast<std::int64_t>(First), static_cast<std::int64_t>(Last)};
}

// Below this many cells in view a row is drawn cell by cell whatever its
// stride: a few thousand fills cost little.
constexpr std::int64_t DenseCells = 1024;
// In a row denser than that, how many of its cells at most stack on one
// point of the area in view.
constexpr Extended DenseOverlap = 4;

// The last index from First on (up to Last) whose offset lies in the same
// stretch of Unit along x as First's: the offsets run monotonically with the
// index (up when Rising), so the cells of one stretch are a run, found by
// halving.
template <class F>
std::int64_t LastInStretch(const F& Offset, std::int64_t First, std::int64_t Last, bool Rising,
                           Extended Unit) {
    const Extended Start = std::floor(Extended(Offset(First)) / Unit) * Unit;
    auto Within = [&](std::int64_t i) {
        const Extended X = Offset(i);
        return Rising ? X < Start + Unit : X >= Start;
    };
    std::int64_t Lo = First, Hi = Last; // Within(Lo) holds
    while (Lo < Hi) {
        const std::int64_t Mid = Lo + (Hi - Lo + 1) / 2;
        if (Within(Mid))
            Lo = Mid;
        else
            Hi = Mid - 1;
    }
    return Lo;
}

// As CellsMeeting, for cells whose offsets run monotonically with the index
// but not at one stride (a row with narrow cells): the first and last cells
// that can meet are found by halving, and one index is added on each side for
// the rounding of the offsets.
template <class F>
std::pair<std::int64_t, std::int64_t> CellsMeetingAt(const TBand& Band, const TExtent& Across,
                                                     const F& Offset, std::int64_t Count,
                                                     bool Rising) {
    constexpr std::pair<std::int64_t, std::int64_t> None{0, -1};
    if (Across.Empty() || Count < 1) return None;
    // The first index in [0, Count] at which Test turns from false to true.
    auto FirstWhere = [Count](auto&& Test) {
        std::int64_t Lo = 0, Hi = Count;
        while (Lo < Hi) {
            const std::int64_t Mid = Lo + (Hi - Lo) / 2;
            if (Test(Mid))
                Hi = Mid;
            else
                Lo = Mid + 1;
        }
        return Lo;
    };
    // Past the band's low end, and not yet past its high end.
    auto ReachesLo = [&](std::int64_t i) { return Extended(Offset(i)) + Across.Hi >= Band.Lo; };
    auto PastHi = [&](std::int64_t i) { return Extended(Offset(i)) + Across.Lo > Band.Hi; };
    std::int64_t First = 0, Last = 0;
    if (Rising) {
        First = FirstWhere(ReachesLo);
        Last = FirstWhere(PastHi) - 1;
    } else {
        First = FirstWhere([&](std::int64_t i) { return !PastHi(i); });
        Last = FirstWhere([&](std::int64_t i) { return !ReachesLo(i); }) - 1;
    }
    First = std::max<std::int64_t>(First - 1, 0);
    Last = std::min<std::int64_t>(Last + 1, Count - 1);
    if (First > Last) return None;
    return {First, Last};
}

// Where a shape reaching Across and Down lies across once sheared: the
// shear moves a vertex across by an amount that runs linearly with its
// height, so the ends of the height bound it.
template <class S> TExtent Leaning(const TExtent& Across, const TExtent& Down, const S& Shear) {
    if (Across.Empty() || Down.Empty()) return Across;
    Extended Lo = HUGE_VALL, Hi = -HUGE_VALL;
    for (const float y : {Down.Lo, Down.Hi}) {
        const Extended Offset = (Shear.Y0 - y) * Shear.K + Shear.Shift;
        Lo = std::min(Lo, Offset);
        Hi = std::max(Hi, Offset);
    }
    TExtent Leant;
    Leant.Add(ToSingle(Across.Lo + Lo));
    Leant.Add(ToSingle(Across.Hi + Hi));
    return Leant;
}

void FillDot(fw::TCanvas& C, const fw::TRectF& Dot, TAlphaColor Color, float Opac) {
    C.Fill.Kind = fw::TBrushKind::Solid;
    C.Fill.Color = Color;
    C.FillRect(Dot, 0, 0, fw::AllCorners, Opac, fw::TCornerType::Round);
}

// A rectangle's ring of width W just inside its edge, as four rectangles
// that meet without overlapping: the top and bottom bands across the whole
// width, the sides between them. Each goes to Fill; a rectangle too small for
// a hole goes whole.
template <class F> void DotOutline(const fw::TRectF& Dot, float W, F&& Fill) {
    const Extended L = std::min(Dot.Left, Dot.Right), R = std::max(Dot.Left, Dot.Right);
    const Extended T = std::min(Dot.Top, Dot.Bottom), B = std::max(Dot.Top, Dot.Bottom);
    if (!(2 * Extended(W) < R - L && 2 * Extended(W) < B - T)) return Fill(Dot);
    const float Li = ToSingle(L + W), Ri = ToSingle(R - W), Ti = ToSingle(T + W),
                Bi = ToSingle(B - W);
    const float Lo = ToSingle(L), Ro = ToSingle(R), To = ToSingle(T), Bo = ToSingle(B);
    Fill(fw::TRectF{Lo, To, Ro, Ti});
    Fill(fw::TRectF{Lo, Bi, Ro, Bo});
    Fill(fw::TRectF{Lo, Ti, Li, Bi});
    Fill(fw::TRectF{Ri, Ti, Ro, Bi});
}

// Up to the most corners a segment has.
constexpr std::size_t MaxCorners = 8;

// A convex polygon's ring of width W just inside its edge: for each edge, the
// quad between it and the same edge moved inwards by W, whose corners are
// where the moved edges meet. The quads tile the ring without overlapping,
// and each goes to Fill. A polygon that is not convex, or too thin for the
// moved edges to keep their order, goes to Fill whole. On the stack.
template <class F> void PolygonOutline(fw::TPolygonView Polygon, float W, F&& Fill) {
    std::array<fw::TPointF, MaxCorners> P;
    std::size_t N = 0;
    bool Finite = Polygon.size() <= MaxCorners;
    for (std::size_t i = 0; Finite && i < Polygon.size(); ++i) {
        const fw::TPointF& V = Polygon[i];
        Finite = std::isfinite(V.X) && std::isfinite(V.Y);
        if (N == 0 || V.X != P[N - 1].X || V.Y != P[N - 1].Y) P[N++] = V;
    }
    while (N > 1 && P[N - 1].X == P[0].X && P[N - 1].Y == P[0].Y)
        --N;
    if (!Finite || N < 3) return Fill(Polygon);
    auto X = [&](std::size_t i) { return Extended(P[i % N].X); };
    auto Y = [&](std::size_t i) { return Extended(P[i % N].Y); };
    Extended Area = 0;
    for (std::size_t i = 0; i < N; ++i)
        Area += X(i) * Y(i + 1) - X(i + 1) * Y(i);
    if (Area == 0) return Fill(Polygon);
    const Extended Sign = Area > 0 ? 1 : -1;
    for (std::size_t i = 0; i < N; ++i) {
        const Extended Turn =
            (X(i + 1) - X(i)) * (Y(i + 2) - Y(i + 1)) - (Y(i + 1) - Y(i)) * (X(i + 2) - X(i + 1));
        if (Turn * Sign < 0) return Fill(Polygon);
    }
    // Each edge moved inwards: a point on it and its direction.
    std::array<Extended, MaxCorners> Ax, Ay, Dx, Dy;
    for (std::size_t i = 0; i < N; ++i) {
        Dx[i] = X(i + 1) - X(i);
        Dy[i] = Y(i + 1) - Y(i);
        const Extended Length = std::hypot(Dx[i], Dy[i]);
        Ax[i] = X(i) - Sign * Dy[i] / Length * W;
        Ay[i] = Y(i) + Sign * Dx[i] / Length * W;
    }
    std::array<fw::TPointF, MaxCorners> Q;
    for (std::size_t i = 0; i < N; ++i) {
        const std::size_t k = (i + N - 1) % N; // the edge that ends at vertex i
        const Extended Cross = Dx[k] * Dy[i] - Dy[k] * Dx[i];
        Extended Qx = Ax[i], Qy = Ay[i]; // edges in line: where the moved edge starts
        if (std::fabs(Cross) > 1e-12L * std::hypot(Dx[k], Dy[k]) * std::hypot(Dx[i], Dy[i])) {
            const Extended t = ((Ax[i] - Ax[k]) * Dy[i] - (Ay[i] - Ay[k]) * Dx[i]) / Cross;
            Qx = Ax[k] + t * Dx[k];
            Qy = Ay[k] + t * Dy[k];
        }
        Q[i] = {ToSingle(Qx), ToSingle(Qy)};
    }
    for (std::size_t i = 0; i < N; ++i) {
        const std::size_t j = (i + 1) % N;
        const Extended Along =
            (Extended(Q[j].X) - Q[i].X) * Dx[i] + (Extended(Q[j].Y) - Q[i].Y) * Dy[i];
        if (Along < 0) return Fill(Polygon);
    }
    for (std::size_t i = 0; i < N; ++i) {
        const std::size_t j = (i + 1) % N;
        const std::array<fw::TPointF, 4> Quad{{P[i], P[j], Q[j], Q[i]}};
        Fill(fw::TPolygonView(Quad));
    }
}

} // namespace

struct TSevSeg::TCellShape {
    // Lengths across the cell, measured from its left edge (X0 + w), and the
    // ordinates, each one right-hand side rounded once.
    float WInd, w1, w2, w3, w4, w5, w6, w7, w8, w9, w10, w11, w12, w3C, w8C;
    float Y0, yHInd, y1, y2, y4, y5, y6, y7, y8, y9, y10, y11, y12, y13, y14, y15, yT2;
    float yUpperPoint, yLowerPoint, yLowerEnd, yRightUpperEnd, yLeftUpperEnd, yRightInnerEnd;
    // The decimal point, when drawn: across from the cell's left edge, and its top.
    float pLeft, pRight, pTop;
    bool Points;
    // 7, 14 or 16 segments. The rest is worked out for 14 and 16 alone (see
    // the class): the middle verticals' lines and the points of the halves
    // across; the verticals' square ends (14) or points (16) down; the four
    // diagonals h, j, k, m, across from the cell's left edge and down.
    int Segments;
    float xM = 0, xIL = 0, xIR = 0, xL0 = 0, xL1 = 0, xR0 = 0, xR1 = 0;
    float yUpperTop = 0, yLowerBottom = 0;
    std::array<std::array<fw::TPointF, 6>, 4> Diagonals{};
    // Where any vertex of a cell can lie: across relative to the cell's left
    // edge (the lean included), and down.
    TExtent Across, Down;

    TCellShape(float HInd, float WInd, float S, float T, float D, bool Points, int Segments,
               const TShear& Shear);

private:
    void AddStarburst(float S, float T, float ds);
    void AddLean(const TShear& Shear);
};

namespace {

// The band of width T along the diagonal of the window x0…x1 by y0…y1 from
// (x0, y0) to (x1, y1) or, Rising, from (x0, y1) to (x1, y0), cut by the
// window's edges; in the order of the class's table, the outer corner
// first: Outer is 0 for the upper left, 1 upper right, 2 lower left, 3
// lower right.
std::array<fw::TPointF, 6> Diagonal(float x0, float x1, float y0, float y1, float T, int Outer) {
    using E = Extended;
    const E W = E(x1) - x0;
    const E V = E(y1) - y0;
    E F = 0;
    if (W > 0 && V > 0) {
        const E Fraction = E(T) * std::sqrt(W * W + V * V) / (2 * W * V);
        if (Fraction > 0) F = std::min<E>(Fraction, 1);
    }
    const float x0u = ToSingle(E(x0) + F * W), x1u = ToSingle(E(x1) - F * W);
    const float y0v = ToSingle(E(y0) + F * V), y1v = ToSingle(E(y1) - F * V);
    switch (Outer) {
    case 0: // h
        return {{{x0, y0}, {x0u, y0}, {x1, y1v}, {x1, y1}, {x1u, y1}, {x0, y0v}}};
    case 1: // j
        return {{{x1, y0}, {x1, y0v}, {x0u, y1}, {x0, y1}, {x0, y1v}, {x1u, y0}}};
    case 2: // k
        return {{{x0, y1}, {x0, y1v}, {x1u, y0}, {x1, y0}, {x1, y0v}, {x0u, y1}}};
    default: // m
        return {{{x1, y1}, {x1u, y1}, {x0, y0v}, {x0, y0}, {x0u, y0}, {x1, y1v}}};
    }
}

} // namespace

TSevSeg::TCellShape::TCellShape(float HInd, float AWInd, float S, float T, float D, bool APoints,
                                int ASegments, const TShear& Shear)
    : WInd(AWInd), Points(APoints), Segments(ASegments) {
    using E = Extended;
    constexpr E Sin45 = 0.7071067811865L;

    Y0 = HInd;
    const float T2 = ToSingle(E(T) / 2);
    const float T4 = ToSingle(E(T) / 4);
    const float ds = ToSingle(Sin45 * S);
    const float ds2 = ToSingle(E(ds) / 2);
    const float dT = ToSingle(E(T) - T4 + ds2);
    const float dT4 = ToSingle(E(T4) - ds2);
    const float h1 = ToSingle(E(T4) - ds2);
    const float h2 = ToSingle(E(h1) + ds);
    const float h4 = ToSingle(E(h1) + dT);
    const float h5 = ToSingle(E(h4) + ds);
    const float h8 = ToSingle(E(HInd) / 2);
    const float h7 = ToSingle(E(h8) - E(T) / 2);
    const float h6 = ToSingle(E(h7) - ds);
    const float h9 = ToSingle(E(T) / 2 + h8);
    const float h10 = ToSingle(E(h9) + ds);
    const float h15 = ToSingle(E(HInd) - T4 + ds2);
    const float h12 = ToSingle(E(h15) - dT);
    const float h11 = ToSingle(E(h12) - ds);
    const float h13 = ToSingle(E(HInd) - T2);
    const float h14 = ToSingle(E(h15) - ds);
    w2 = ToSingle(E(T4) + ds2);
    w3 = ToSingle(E(w2) + dT4);
    w1 = ToSingle(E(w2) - ds);
    w4 = ToSingle(E(w1) + dT);
    w3C = ToSingle(E(w4) - T2);
    w5 = ToSingle(E(w2) + dT);
    w9 = ToSingle(E(WInd) - T4 - ds2);
    w6 = ToSingle(E(w9) - dT);
    w7 = ToSingle(E(w6) + ds);
    w8 = ToSingle(E(w9) - dT4);
    w8C = ToSingle(E(w7) + T2);
    w10 = ToSingle(E(w9) + ds);
    w11 = ToSingle(E(w5) - T2);
    w12 = ToSingle(E(w6) + T2);
    const float T2B = ToSingle(E(WInd) - w7 - T2);

    // A height measured from the cell's bottom becomes y = Y0 - h.
    auto Y = [this](float h) { return ToSingle(E(Y0) - h); };
    yHInd = Y(HInd);
    y1 = Y(h1);
    y2 = Y(h2);
    y4 = Y(h4);
    y5 = Y(h5);
    y6 = Y(h6);
    y7 = Y(h7);
    y8 = Y(h8);
    y9 = Y(h9);
    y10 = Y(h10);
    y11 = Y(h11);
    y12 = Y(h12);
    y13 = Y(h13);
    y14 = Y(h14);
    y15 = Y(h15);
    yT2 = Y(T2);
    // The middle-joint ordinates, each one right-hand side rounded once; the
    // upper right and upper left bars end at the same height summed in
    // another order, which may round apart.
    yUpperPoint = ToSingle(E(Y0) - (E(h8) + ds));
    yLowerPoint = ToSingle(E(Y0) - (E(h8) - ds));
    yLowerEnd = ToSingle(E(Y0) - (E(h8) - T2B - ds));
    yRightUpperEnd = ToSingle(E(Y0) - (E(h8) + ds + T2B));
    yLeftUpperEnd = ToSingle(E(Y0) - (E(h8) + T2B + ds));
    yRightInnerEnd = ToSingle(E(Y0) - (E(h9) + ds));

    const float P = E(D) * 3 / 4 < E(T) ? ToSingle(E(D) * 3 / 4) : T;
    pLeft = ToSingle(E(WInd) + (E(D) - P) / 2);
    pRight = ToSingle(E(WInd) + (E(D) + P) / 2);
    pTop = Y(P);

    for (const float w : {0.0f, WInd, w1, w2, w3, w4, w5, w6, w7, w8, w9, w10, w11, w12, w3C, w8C})
        Across.Add(w);
    for (const float y : {Y0,
                          yHInd,
                          y1,
                          y2,
                          y4,
                          y5,
                          y6,
                          y7,
                          y8,
                          y9,
                          y10,
                          y11,
                          y12,
                          y13,
                          y14,
                          y15,
                          yT2,
                          yUpperPoint,
                          yLowerPoint,
                          yLowerEnd,
                          yRightUpperEnd,
                          yLeftUpperEnd,
                          yRightInnerEnd})
        Down.Add(y);
    if (Points) {
        Across.Add(pLeft);
        Across.Add(pRight);
        Down.Add(pTop);
    }
    if (Segments > 7) AddStarburst(S, T, ds);
    if (Shear.Active) AddLean(Shear);
}

void TSevSeg::TCellShape::AddStarburst(float S, float T, float ds) {
    using E = Extended;
    xM = ToSingle(E(WInd) / 2);
    xIL = ToSingle(E(WInd) / 2 - E(T) / 2);
    xIR = ToSingle(E(WInd) / 2 + E(T) / 2);
    xL0 = ToSingle(E(WInd) / 2 - ds);
    xR0 = ToSingle(E(WInd) / 2 + ds);
    xL1 = ToSingle(E(WInd) / 2 - ds - E(T) / 2);
    xR1 = ToSingle(E(WInd) / 2 + ds + E(T) / 2);
    // The verticals' far ends: square, S from a and d (14), or points ds
    // beyond the centre lines of a and d, whose halves point at them (16).
    if (Segments == 16) {
        yUpperTop = ToSingle(E(y13) + ds);
        yLowerBottom = ToSingle(E(yT2) - ds);
    } else {
        yUpperTop = ToSingle(E(y12) + S);
        yLowerBottom = ToSingle(E(y4) - S);
    }
    // The windows of the diagonals, S from every bar around them.
    const float Left0 = ToSingle(E(w4) + S), Left1 = ToSingle(E(xIL) - S);
    const float Right0 = ToSingle(E(xIR) + S), Right1 = ToSingle(E(w7) - S);
    const float Upper0 = ToSingle(E(y12) + S), Upper1 = ToSingle(E(y9) - S);
    const float Lower0 = ToSingle(E(y7) + S), Lower1 = ToSingle(E(y4) - S);
    Diagonals = {Diagonal(Left0, Left1, Upper0, Upper1, T, 0),
                 Diagonal(Right0, Right1, Upper0, Upper1, T, 1),
                 Diagonal(Left0, Left1, Lower0, Lower1, T, 2),
                 Diagonal(Right0, Right1, Lower0, Lower1, T, 3)};

    for (const float w : {xM, xIL, xIR, xL0, xL1, xR0, xR1})
        Across.Add(w);
    Down.Add(yUpperTop);
    Down.Add(yLowerBottom);
    for (const auto& Polygon : Diagonals)
        for (const fw::TPointF& P : Polygon) {
            Across.Add(P.X);
            Down.Add(P.Y);
        }
}

void TSevSeg::TCellShape::AddLean(const TShear& Shear) {
    Across = Leaning(Across, Down, Shear);
}

struct TSevSeg::TMarkShape {
    // The cell's width, a bar's thickness; the colon's dots and the
    // apostrophe's bar, down; where any of them can lie across (the lean
    // included) and down.
    float W, UpperTop, UpperBottom, LowerTop, LowerBottom, TickBottom;
    TExtent Across, Down;

    TMarkShape(float HInd, float T, const TShear& Shear) : W(T) {
        using E = Extended;
        // Each dot is centred in a half of the digit between its bars: the
        // upper one at H/4 + T/4, the lower one as far above the bottom.
        UpperTop = ToSingle(E(HInd) / 4 - E(T) / 4);
        UpperBottom = ToSingle(E(HInd) / 4 + E(T) * 3 / 4);
        LowerTop = ToSingle(E(HInd) - (E(HInd) / 4 + E(T) * 3 / 4));
        LowerBottom = ToSingle(E(HInd) - (E(HInd) / 4 - E(T) / 4));
        TickBottom = ToSingle(std::min(E(T) * 2, E(HInd) / 2));
        Across.Add(0);
        Across.Add(T);
        for (const float y : {0.0f, UpperTop, UpperBottom, LowerTop, LowerBottom, TickBottom})
            Down.Add(y);
        if (Shear.Active) Across = Leaning(Across, Down, Shear);
    }
};

// ---------------------------------------------------------------- TSevSeg

TSevSeg::TSevSeg(fw::TComponent* AOwner) : fw::TControl(AOwner) {
    SetCellSize(10);
    SetCellSpace(2);
    SetDigitCount(2);
    FValue = 0;
    SetDigitSpace(12);
    SetColorOff(fw::claGreen);
    SetColorOn(fw::claLime);
    SetOpacity(0.1f);
    SetWidth(90);
    SetHeight(80);
}

TSevSeg::~TSevSeg() = default;

void TSevSeg::SetCellSize(float Value) {
    if (SameValue(Value, FCellSize)) return;
    FCellSize = Value;
    if (SameValue(FCellSize, 0)) FCellSize = 1;
    Repaint();
}

void TSevSeg::SetCellSpace(float Value) {
    if (SameValue(Value, FCellSpace)) return;
    FCellSpace = Value;
    Repaint();
}

void TSevSeg::SetDigitSpace(float Value) {
    if (SameValue(Value, FDigitSpace)) return;
    FDigitSpace = Value;
    if (SameValue(FDigitSpace, 0)) FDigitSpace = 1;
    Repaint();
}

void TSevSeg::SetDigitCount(std::int32_t Value) {
    if (Value == FDigitCount) return;
    FDigitCount = Value;
    if (FDigitCount == 0) FDigitCount = 1;
    Repaint();
}

void TSevSeg::SetHideNonsign(bool Value) {
    if (Value == FHideNonsign) return;
    FHideNonsign = Value;
    Repaint();
}

void TSevSeg::SetValue(std::int32_t Value) {
    if (Value == FValue) return;
    FValue = Value;
    Repaint();
}

void TSevSeg::SetColorOff(TAlphaColor Value) {
    if (Value == FColorOff) return;
    FColorOff = Value;
    Repaint();
}

void TSevSeg::SetColorOn(TAlphaColor Value) {
    if (Value == FColorOn) return;
    FColorOn = Value;
    Repaint();
}

void TSevSeg::SetText(std::string_view Value) {
    if (Value == FText) return;
    // Both keep their storage: a new text no longer than any before takes no heap.
    FText.assign(Value);
    SplitText();
    ++FTextStamp;
    Repaint();
}

void TSevSeg::SplitText() {
    FUnshown = SevenSegment::TextCells(FText, FTextCells, FSegmentCount, FNarrowMarks);
    FNarrowAt.clear();
    for (std::size_t I = 0; I < FTextCells.size() && FNarrowMarks; ++I)
        if (IsNarrowMark(FTextCells[I].Char)) FNarrowAt.push_back(static_cast<std::int32_t>(I));
}

void TSevSeg::SetNarrowMarks(bool Value) {
    if (Value == FNarrowMarks) return;
    FNarrowMarks = Value;
    // Cells of other widths: a reader that knows the text by its stamp reads
    // it anew.
    SplitText();
    ++FTextStamp;
    Repaint();
}

void TSevSeg::SetOutline(float Value) {
    if (Value == FOutline || (std::isnan(Value) && std::isnan(FOutline))) return;
    FOutline = Value;
    Repaint();
}

void TSevSeg::SetContent(TSevSegContent Value) {
    if (Value == FContent) return;
    FContent = Value;
    Repaint();
}

void TSevSeg::SetDecimalPoints(bool Value) {
    if (Value == FDecimalPoints) return;
    FDecimalPoints = Value;
    Repaint();
}

void TSevSeg::SetSegmentCount(std::int32_t Value) {
    const std::int32_t Kind = CellSegments(Value);
    if (Kind == FSegmentCount) return;
    FSegmentCount = Kind;
    // A character may have a glyph on one kind of cell and none on another.
    SplitText();
    Repaint();
}

void TSevSeg::SetSlant(float Value) {
    constexpr float Most = 30;
    if (std::isnan(Value) || SameValue(Value, 0)) Value = 0;
    Value = std::clamp(Value, -Most, Most);
    if (SameValue(Value, FSlant)) return;
    FSlant = Value;
    Repaint();
}

void TSevSeg::SetSignFirst(bool Value) {
    if (Value == FSignFirst) return;
    FSignFirst = Value;
    Repaint();
}

void TSevSeg::SetReferenceHeight(float Value) {
    if (Value == FReferenceHeight || (std::isnan(Value) && std::isnan(FReferenceHeight))) return;
    FReferenceHeight = Value;
    Repaint();
}

void TSevSeg::SetColorOnOverride(std::optional<TAlphaColor> Value) {
    if (Value == FColorOnOverride) return;
    FColorOnOverride = Value;
    Repaint();
}

void TSevSeg::Paint() {
    fw::TControl::Paint();
    CalcDraw();
}

std::string_view TSevSeg::Encode(char ValF) {
    if (ValF == '*' || ValF == ' ' || ValF == '-') return CellCode(ValF);
    const std::int32_t Digit = fw::StrToInt(std::string_view(&ValF, 1));
    return Digit >= 0 && Digit <= 9 ? GlyphCode(U'0' + char32_t(Digit)) : CellCode('*');
}

TSevSeg::TShear TSevSeg::ShearOf(float Slant, float Height) {
    TShear Shear;
    if (Slant == 0 || std::isnan(Slant)) return Shear;
    constexpr Extended Pi = 3.141592653589793238462643383279502884L;
    Shear.Active = true;
    Shear.K = std::tan(Extended(Slant) * Pi / 180);
    Shear.Y0 = Height;
    const Extended Lean = Shear.Y0 * Shear.K;
    Shear.Lean = std::fabs(Lean);
    Shear.Shift = Lean < 0 ? -Lean : 0;
    return Shear;
}

// One paint's row: its cells, the shapes of a digit cell and of a narrow
// cell, and where each cell starts.
struct TSevSeg::TRow {
    const TCellText& Cells;
    const TCellShape& Shape;
    const TMarkShape& Mark;
    // From a digit cell to the next, and how far each narrow cell before a
    // cell moves it back (a narrow cell is a bar wide, not a digit).
    Extended Stride, Shrink;

    float Offset(std::int64_t i) const {
        if (Cells.NarrowCount == 0) return ToSingle(Stride * i);
        return ToSingle(Stride * i - Extended(Cells.NarrowBefore(i)) * Shrink);
    }
};

namespace {

// The cells of a row that can meet the band across: one run or, where the
// offsets do not run one way (narrow cells going the other way from digit
// cells), the padding and the body apart, the body being no longer than the
// text. False when nothing of the row can show.
template <class R>
bool CellRuns(const R& Row, const TBand& Across, std::pair<std::int64_t, std::int64_t> (&Runs)[2]) {
    const std::int64_t Count = Row.Cells.Count();
    if (Row.Cells.NarrowCount == 0) {
        Runs[0] = CellsMeeting(Across, Row.Shape.Across, Row.Stride, Count);
        return true;
    }
    TExtent Any = Row.Shape.Across;
    Any.Add(Row.Mark.Across.Lo);
    Any.Add(Row.Mark.Across.Hi);
    const Extended MarkStride = Row.Stride - Row.Shrink;
    if (!std::isfinite(Row.Stride) || !std::isfinite(MarkStride)) return false;
    if ((Row.Stride >= 0 && MarkStride >= 0) || (Row.Stride <= 0 && MarkStride <= 0)) {
        auto Offset = [&Row](std::int64_t i) { return Row.Offset(i); };
        Runs[0] = CellsMeetingAt(Across, Any, Offset, Count, Row.Stride + MarkStride >= 0);
    } else {
        const std::int64_t Plain = Count - Row.Cells.BodyLength();
        Runs[0] = CellsMeeting(Across, Row.Shape.Across, Row.Stride, Plain);
        Runs[1] = {Plain, Count - 1};
    }
    return true;
}

} // namespace

void TSevSeg::CalcDraw() {
    // The padded text is never built, so a paint touches no heap.
    const TCellText Cells = CellText();
    // Narrow cells stand besides the digit cells, each with its gap; with
    // points the row ends with a gap too, for the last cell's point.
    const Extended Narrow = Cells.NarrowCount;
    const Extended Gaps =
        (FDecimalPoints ? Extended(FDigitCount) : Extended(FDigitCount) - 1) + Narrow;
    FShear = ShearOf(FSlant, Height());
    float T = FCellSize;
    float S = FCellSpace;
    float D = FDigitSpace;
    if (FReferenceHeight > 0) {
        const Extended Scale = LengthScale(Gaps, Narrow);
        const auto Scaled = [Scale](float L) { return ToSingle(Extended(L) * Scale); };
        T = Scaled(T);
        S = Scaled(S);
        D = Scaled(D);
    }
    // The lean takes its room off the row, and each narrow cell a bar's
    // thickness, before the digit cells share the rest.
    const Extended Room = FShear.Active ? Extended(Width()) - FShear.Lean : Extended(Width());
    FWidthInd = Cells.NarrowCount == 0
                    ? ToSingle((Room - Gaps * D) / Extended(FDigitCount))
                    : ToSingle((Room - Gaps * D - Narrow * T) / Extended(FDigitCount));
    if (FDigitCount < 1) return;

    const TCellShape Shape(Height(), FWidthInd, S, T, D, FDecimalPoints, FSegmentCount, FShear);
    const TMarkShape Mark(Height(), T, FShear);
    DrawRow({Cells, Shape, Mark, Extended(FWidthInd) + D, Extended(FWidthInd) - T});
}

void TSevSeg::DrawRow(const TRow& Row) {
    const TCellText& Cells = Row.Cells;
    auto Offset = [&Row](std::int64_t i) { return Row.Offset(i); };
    // On a canvas that shows only part of the control, the cells that can
    // meet that part are found directly, so a paint costs what shows,
    // whatever the count and the lengths.
    const fw::TRectF Area = Canvas().VisibleArea();
    const TBand Across = BandOf(Area.Left, Area.Right);
    const TBand Down = BandOf(Area.Top, Area.Bottom);
    const bool Culled = Across.Limited() || Down.Limited();
    std::pair<std::int64_t, std::int64_t> Runs[2] = {{0, Cells.Count() - 1}, {0, -1}};
    if (Culled) {
        if (Row.Shape.Down.Empty() || !Down.Meets(Row.Shape.Down.Lo, Row.Shape.Down.Hi)) return;
        if (!CellRuns(Row, Across, Runs)) return;
    }

    // With no stride (a row of far more cells than its width holds, where
    // the cell width rounds to minus the gap) every cell lies on the first,
    // and a padding cell repeats the one before it fill for fill: drawn again
    // it adds nothing but the blending of a shape over itself. On a limited
    // canvas the padding is then drawn once, so such a row costs its text.
    const std::int64_t PadFirst = Cells.SignFirst ? 1 : 0;
    const std::int64_t PadLast = PadFirst + Cells.Pad - 1;
    const bool Stacked = Culled && Row.Stride == 0;
    for (std::size_t Run = 0; Run < std::size(Runs); ++Run) {
        const auto [First, Last] = Runs[Run];
        // A row of more cells in view than a screen has columns, or of cells
        // far wider than their pitch: drawn cell by cell, such a row would
        // cost its count, not what lands on the screen. Its cells are taken
        // in stretches of x as long as a unit, or a quarter of a cell (of the
        // area in view, for cells wider than that), and of each stretch only
        // the last cell is drawn, the one that lies on top: then at most a
        // few cells stack on any point, and a row of billions costs about its
        // width. Cells many times wider than the view (a huge negative width)
        // each cover all of it: their stretch is a share of the cell, or
        // every one of them would be drawn.
        Extended Stretch = 1;
        const bool Many = Culled && Row.Stride != 0 && Last - First > DenseCells;
        if (Many) {
            const Extended Cell = Extended(Row.Shape.Across.Hi) - Row.Shape.Across.Lo;
            const Extended View = Across.Hi - Across.Lo;
            Stretch = std::max<Extended>(
                {1, std::min(Cell, View) / DenseOverlap, Cell / (DenseOverlap * DenseOverlap)});
        }
        const bool Dense = Many && std::fabs(Row.Stride) < Stretch && Run == 0;
        for (std::int64_t i = First; i <= Last; ++i) {
            if (Stacked && i > PadFirst && i <= PadLast) i = PadLast + 1;
            if (i > Last) break;
            if (Dense) i = LastInStretch(Offset, i, Last, Row.Stride > 0, Stretch);
            const float OfsetI = Offset(i);
            const bool Narrowed = Cells.Narrow(i);
            const TExtent& Extent = Narrowed ? Row.Mark.Across : Row.Shape.Across;
            if (Culled && !Across.Meets(ToSingle(Extended(OfsetI) + Extent.Lo),
                                        ToSingle(Extended(OfsetI) + Extent.Hi)))
                continue;
            if (Narrowed)
                CalcMark(Row.Mark, OfsetI, Cells.At(i));
            else
                CalcSeg(Row.Shape, OfsetI, CellCode(Cells.At(i), Row.Shape.Segments),
                        Cells.Point(i));
        }
    }
}

Extended TSevSeg::LengthScale(Extended Gaps, Extended Narrow) const {
    // The row the lengths were given for: cells half as wide as the reference
    // height, narrow cells as wide as a bar, with their gaps. A control
    // narrower than that in proportion scales by its width, so that bars
    // never outgrow their cells.
    const Extended Reference = FReferenceHeight;
    const Extended ByHeight = Extended(Height()) / Reference;
    Extended Row = Extended(FDigitCount) * Reference / 2 + Gaps * FDigitSpace;
    if (Narrow > 0) Row += Narrow * FCellSize;
    if (!(FDigitCount > 0 && Row > 0)) return ByHeight;
    // What the lean leaves of the width is what the cells have.
    const Extended Room = FShear.Active ? Extended(Width()) - FShear.Lean : Extended(Width());
    return std::min(ByHeight, Room / Row);
}

TSevSeg::TCellText TSevSeg::CellText() const {
    TCellText Cells;
    if (FDigitCount < 1) return Cells;
    if (FContent == TSevSegContent::ctDashes) {
        Cells.Pad = FDigitCount;
        Cells.PadChar = '-';
        return Cells;
    }
    std::int64_t Length = 0;
    char First = 0;
    if (FContent == TSevSegContent::ctValue) {
        Cells.Chars = fw::IntToText(FValue);
        Length = Cells.Chars.Length;
        First = Cells.Chars.Chars[0];
    } else {
        Cells.ShowsText = true;
        Cells.Text = FTextCells.data();
        Cells.TextStamp = FTextStamp;
        Cells.NarrowAt = FNarrowAt.data();
        Length = static_cast<std::int64_t>(FTextCells.size());
        First = Length > 0 ? FTextCells[0].Char : 0;
    }
    // A text longer than the cells loses its right end; narrow cells come
    // besides the digit cells, as many as the cells kept hold.
    std::int64_t Narrow = 0;
    if (Cells.ShowsText && !FNarrowAt.empty()) {
        const auto NarrowIn = [&](std::int64_t L) {
            return std::lower_bound(FNarrowAt.begin(), FNarrowAt.end(), L) - FNarrowAt.begin();
        };
        // The longest start of the text with at most DigitCount digit cells.
        std::int64_t Lo = std::min<std::int64_t>(Length, FDigitCount), Hi = Length;
        while (Lo < Hi) {
            const std::int64_t Mid = Lo + (Hi - Lo + 1) / 2;
            if (Mid - NarrowIn(Mid) <= FDigitCount)
                Lo = Mid;
            else
                Hi = Mid - 1;
        }
        Length = Lo;
        Narrow = NarrowIn(Length);
        Cells.NarrowCount = static_cast<std::int32_t>(Narrow);
    } else {
        Length = std::min<std::int64_t>(Length, FDigitCount);
    }
    if (Cells.ShowsText)
        Cells.TextLength = static_cast<std::int32_t>(Length);
    else
        Cells.Chars.Length = static_cast<std::uint8_t>(Length);
    Cells.Pad = FDigitCount - static_cast<std::int32_t>(Length - Narrow);
    const bool Number = FContent != TSevSegContent::ctText;
    Cells.PadChar = Number && !FHideNonsign ? '0' : ' ';
    Cells.SignFirst = FSignFirst && Cells.PadChar == '0' && Cells.Pad > 0 && First == '-';
    return Cells;
}

void TSevSeg::CalcSeg(const TCellShape& C, float X0, std::string_view Cod, bool Point) {
    // A width measured from the cell's left edge.
    auto X = [X0](float w) { return ToSingle(Extended(X0) + w); };

    // Segments go in the order of the code; only '0' leaves one unlit, and a
    // code cut short leaves the rest unlit.
    const float Opac = Opacity();
    const TAlphaColor On = LitColor();
    std::size_t k = 0;
    auto Segment = [&](std::initializer_list<fw::TPointF> Corners) {
        const bool Lit = k < Cod.size() && Cod[k] != '0';
        ++k;
        const TAlphaColor Color = Lit ? On : FColorOff;
        const float SegOpac = Lit ? 1.0f : Opac;
        const fw::TPointF* P = Corners.begin();
        if (Corners.size() == 6)
            Draw(P[0].X, P[0].Y, P[1].X, P[1].Y, P[2].X, P[2].Y, P[3].X, P[3].Y, P[4].X, P[4].Y,
                 P[5].X, P[5].Y, Color, SegOpac);
        else
            DrawShape(fw::TPolygonView(P, Corners.size()), Color, SegOpac);
    };
    const bool Starburst = C.Segments > 7;
    const bool Halves = C.Segments == 16;

    if (Halves) {
        Segment({{X(C.w2), C.y15},
                 {X(C.w3), C.yHInd},
                 {X(C.xL1), C.yHInd},
                 {X(C.xL0), C.y13},
                 {X(C.xL1), C.y12},
                 {X(C.w5), C.y12}});
        Segment({{X(C.xR0), C.y13},
                 {X(C.xR1), C.yHInd},
                 {X(C.w8), C.yHInd},
                 {X(C.w9), C.y15},
                 {X(C.w6), C.y12},
                 {X(C.xR1), C.y12}});
    } else {
        Segment({{X(C.w2), C.y15},
                 {X(C.w3), C.yHInd},
                 {X(C.w8), C.yHInd},
                 {X(C.w9), C.y15},
                 {X(C.w6), C.y12},
                 {X(C.w5), C.y12}});
    }
    Segment({{X(C.w10), C.y14},
             {X(C.WInd), C.y13},
             {X(C.WInd), C.yRightUpperEnd},
             {X(C.w8C), C.yUpperPoint},
             {X(C.w7), C.yRightInnerEnd},
             {X(C.w7), C.y11}});
    Segment({{X(C.w8C), C.yLowerPoint},
             {X(C.WInd), C.yLowerEnd},
             {X(C.WInd), C.yT2},
             {X(C.w10), C.y2},
             {X(C.w7), C.y5},
             {X(C.w7), C.y6}});
    if (Halves) {
        Segment({{X(C.w2), C.y1},
                 {X(C.w5), C.y4},
                 {X(C.xL1), C.y4},
                 {X(C.xL0), C.yT2},
                 {X(C.xL1), C.Y0},
                 {X(C.w3), C.Y0}});
        Segment({{X(C.xR0), C.yT2},
                 {X(C.xR1), C.y4},
                 {X(C.w6), C.y4},
                 {X(C.w9), C.y1},
                 {X(C.w8), C.Y0},
                 {X(C.xR1), C.Y0}});
    } else {
        Segment({{X(C.w2), C.y1},
                 {X(C.w5), C.y4},
                 {X(C.w6), C.y4},
                 {X(C.w9), C.y1},
                 {X(C.w8), C.Y0},
                 {X(C.w3), C.Y0}});
    }
    Segment({{X(C.w1), C.y2},
             {X0, C.yT2},
             {X0, C.yLowerEnd},
             {X(C.w3C), C.yLowerPoint},
             {X(C.w4), C.y6},
             {X(C.w4), C.y5}});
    Segment({{X(C.w3C), C.yUpperPoint},
             {X0, C.yLeftUpperEnd},
             {X0, C.y13},
             {X(C.w1), C.y14},
             {X(C.w4), C.y11},
             {X(C.w4), C.y10}});
    if (Starburst) {
        Segment({{X(C.w11), C.y8},
                 {X(C.w5), C.y9},
                 {X(C.xL1), C.y9},
                 {X(C.xL0), C.y8},
                 {X(C.xL1), C.y7},
                 {X(C.w5), C.y7}});
        Segment({{X(C.xR0), C.y8},
                 {X(C.xR1), C.y9},
                 {X(C.w6), C.y9},
                 {X(C.w12), C.y8},
                 {X(C.w6), C.y7},
                 {X(C.xR1), C.y7}});
        CalcStarburst(C, X0, Segment);
    } else {
        Segment({{X(C.w11), C.y8},
                 {X(C.w5), C.y9},
                 {X(C.w6), C.y9},
                 {X(C.w12), C.y8},
                 {X(C.w6), C.y7},
                 {X(C.w5), C.y7}});
    }
    if (C.Points)
        DrawPoint({X(C.pLeft), C.pTop, X(C.pRight), C.Y0}, Point ? On : FColorOff,
                  Point ? 1.0f : Opac);
}

template <class F> void TSevSeg::CalcStarburst(const TCellShape& C, float X0, F& Segment) {
    auto X = [X0](float w) { return ToSingle(Extended(X0) + w); };
    auto Diagonal = [&](int Which) {
        const auto& D = C.Diagonals[std::size_t(Which)];
        Segment({{X(D[0].X), D[0].Y},
                 {X(D[1].X), D[1].Y},
                 {X(D[2].X), D[2].Y},
                 {X(D[3].X), D[3].Y},
                 {X(D[4].X), D[4].Y},
                 {X(D[5].X), D[5].Y}});
    };
    Diagonal(0);
    if (C.Segments == 16)
        Segment({{X(C.xM), C.yUpperTop},
                 {X(C.xIR), C.y11},
                 {X(C.xIR), C.y10},
                 {X(C.xM), C.yUpperPoint},
                 {X(C.xIL), C.y10},
                 {X(C.xIL), C.y11}});
    else
        Segment({{X(C.xM), C.yUpperPoint},
                 {X(C.xIL), C.y10},
                 {X(C.xIL), C.yUpperTop},
                 {X(C.xIR), C.yUpperTop},
                 {X(C.xIR), C.y10}});
    Diagonal(1);
    Diagonal(2);
    if (C.Segments == 16)
        Segment({{X(C.xM), C.yLowerPoint},
                 {X(C.xIR), C.y6},
                 {X(C.xIR), C.y5},
                 {X(C.xM), C.yLowerBottom},
                 {X(C.xIL), C.y5},
                 {X(C.xIL), C.y6}});
    else
        Segment({{X(C.xM), C.yLowerPoint},
                 {X(C.xIR), C.y6},
                 {X(C.xIR), C.yLowerBottom},
                 {X(C.xIL), C.yLowerBottom},
                 {X(C.xIL), C.y6}});
    Diagonal(3);
}

void TSevSeg::CalcMark(const TMarkShape& M, float X0, char Mark) {
    const float Left = X0;
    const float Right = ToSingle(Extended(X0) + M.W);
    const TAlphaColor On = LitColor();
    if (Mark == ':') {
        DrawPoint({Left, M.UpperTop, Right, M.UpperBottom}, On, 1);
        DrawPoint({Left, M.LowerTop, Right, M.LowerBottom}, On, 1);
    } else {
        DrawPoint({Left, 0, Right, M.TickBottom}, On, 1);
    }
}

void TSevSeg::Draw(float px1, float py1, float px2, float py2, float px3, float py3, float px4,
                   float py4, float px5, float py5, float px6, float py6, TAlphaColor pColor,
                   float Opac) {
    const std::array<fw::TPointF, 6> MyPolygon{{
        {px1, py1},
        {px2, py2},
        {px3, py3},
        {px4, py4},
        {px5, py5},
        {px6, py6},
    }};
    DrawShape(MyPolygon, pColor, Opac);
}

void TSevSeg::DrawShape(fw::TPolygonView Points, TAlphaColor pColor, float Opac) {
    fw::TCanvas& C = Canvas();
    C.Fill.Kind = fw::TBrushKind::Solid;
    C.Fill.Color = pColor;
    // Kept short, so that an upright filled paint inlines it.
    if (FOutline > 0) [[unlikely]]
        return PolygonOutline(Points, FOutline,
                              [&](fw::TPolygonView Piece) { FillShape(Piece, Opac); });
    if (FShear.Active) [[unlikely]]
        return FillShape(Points, Opac);
    C.FillPolygon(Points, Opac);
}

void TSevSeg::FillShape(fw::TPolygonView Points, float Opac) {
    if (!FShear.Active) return Canvas().FillPolygon(Points, Opac);
    std::array<fw::TPointF, MaxCorners> Leaning;
    const std::size_t N = std::min(Points.size(), Leaning.size());
    for (std::size_t I = 0; I < N; ++I)
        Leaning[I] = {
            ToSingle(Extended(Points[I].X) + (FShear.Y0 - Points[I].Y) * FShear.K + FShear.Shift),
            Points[I].Y};
    Canvas().FillPolygon(fw::TPolygonView(Leaning.data(), N), Opac);
}

void TSevSeg::DrawPoint(const fw::TRectF& Rect, TAlphaColor pColor, float Opac) {
    if (!FShear.Active && !(FOutline > 0)) return FillDot(Canvas(), Rect, pColor, Opac);
    auto Piece = [&](const fw::TRectF& R) {
        if (!FShear.Active) return FillDot(Canvas(), R, pColor, Opac);
        // A leaning square is no rectangle: its four corners, sheared.
        const std::array<fw::TPointF, 4> Corners{
            {{R.Left, R.Top}, {R.Right, R.Top}, {R.Right, R.Bottom}, {R.Left, R.Bottom}}};
        fw::TCanvas& C = Canvas();
        C.Fill.Kind = fw::TBrushKind::Solid;
        C.Fill.Color = pColor;
        FillShape(Corners, Opac);
    };
    if (FOutline > 0)
        DotOutline(Rect, FOutline, Piece);
    else
        Piece(Rect);
}

// ---------------------------------------------------------------- TSeparator

TSeparator::TSeparator(fw::TComponent* AOwner) : fw::TControl(AOwner) {
    SetColorOff(fw::claGreen);
    SetColorOn(fw::claLime);
    SetCountDot(2);
    SetIndOn(true);
    SetOpacity(0.1f);
    SetWidth(10);
    SetHeight(50);
}

TSeparator::~TSeparator() = default;

void TSeparator::SetColorOff(TAlphaColor Value) {
    if (Value == FColorOff) return;
    FColorOff = Value;
    Repaint();
}

void TSeparator::SetColorOn(TAlphaColor Value) {
    if (Value == FColorOn) return;
    FColorOn = Value;
    Repaint();
}

void TSeparator::SetCountDot(std::int32_t Value) {
    if (Value == FCountDot) return;
    FCountDot = Value;
    if (FCountDot == 0) FCountDot = 1;
    if (FCountDot > 2) FCountDot = 2;
    Repaint();
}

void TSeparator::SetIndOn(bool Value) {
    if (Value == FIndOn) return;
    FIndOn = Value;
    Repaint();
}

void TSeparator::SetColorOnOverride(std::optional<TAlphaColor> Value) {
    if (Value == FColorOnOverride) return;
    FColorOnOverride = Value;
    Repaint();
}

void TSeparator::Paint() {
    fw::TControl::Paint();
    CalcDraw();
}

void TSeparator::CalcDraw() {
    const TAlphaColor iColor = FIndOn ? FColorOnOverride.value_or(FColorOn) : FColorOff;
    const float SegOpac = FIndOn ? 1.0f : Opacity();
    const float Y0 = Height();
    const float W = Width();

    // A dot that cannot meet what the canvas shows is left out.
    const fw::TRectF Area = Canvas().VisibleArea();
    const TBand Across = BandOf(Area.Left, Area.Right);
    const TBand Down = BandOf(Area.Top, Area.Bottom);
    // Each dot goes over bottom edge first; the canvas covers it either way.
    const float Lower[] = {0, Y0, ToSingle(Extended(0) + W), ToSingle(Extended(Y0) - W)};
    if (MayShow(Across, Down, fw::TRectF::Create(Lower[0], Lower[1], Lower[2], Lower[3])))
        Draw(Lower[0], Lower[1], Lower[2], Lower[3], iColor, SegOpac);
    if (FCountDot == 2 && MayShow(Across, Down, fw::TRectF::Create(0, W, W, 0)))
        Draw(0, W, W, 0, iColor, SegOpac);
}

void TSeparator::Draw(float px1, float py1, float px2, float py2, TAlphaColor pColor, float Opac) {
    FillDot(Canvas(), fw::TRectF::Create(px1, py1, px2, py2), pColor, Opac);
}

} // namespace SevenSegment
