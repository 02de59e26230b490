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

void FillDot(fw::TCanvas& C, const fw::TRectF& Dot, TAlphaColor Color, float Opac) {
    C.Fill.Kind = fw::TBrushKind::Solid;
    C.Fill.Color = Color;
    C.FillRect(Dot, 0, 0, fw::AllCorners, Opac, fw::TCornerType::Round);
}

// A rectangle's ring of width W just inside its edge, as four rectangles
// that meet without overlapping: the top and bottom bands across the whole
// width, the sides between them. A rectangle too small for a hole is filled.
void FillDotOutline(fw::TCanvas& C, const fw::TRectF& Dot, float W, TAlphaColor Color, float Opac) {
    const Extended L = std::min(Dot.Left, Dot.Right), R = std::max(Dot.Left, Dot.Right);
    const Extended T = std::min(Dot.Top, Dot.Bottom), B = std::max(Dot.Top, Dot.Bottom);
    if (!(2 * Extended(W) < R - L && 2 * Extended(W) < B - T)) {
        FillDot(C, Dot, Color, Opac);
        return;
    }
    const float Li = ToSingle(L + W), Ri = ToSingle(R - W), Ti = ToSingle(T + W),
                Bi = ToSingle(B - W);
    const float Lo = ToSingle(L), Ro = ToSingle(R), To = ToSingle(T), Bo = ToSingle(B);
    FillDot(C, {Lo, To, Ro, Ti}, Color, Opac);
    FillDot(C, {Lo, Bi, Ro, Bo}, Color, Opac);
    FillDot(C, {Lo, Ti, Li, Bi}, Color, Opac);
    FillDot(C, {Ri, Ti, Ro, Bi}, Color, Opac);
}

// A convex polygon's ring of width W just inside its edge: for each edge, the
// quad between it and the same edge moved inwards by W, whose corners are
// where the moved edges meet. The quads tile the ring without overlapping.
// A polygon that is not convex, or too thin for the moved edges to keep
// their order, is filled whole. Computed on the stack.
void FillOutline(fw::TCanvas& C, std::span<const fw::TPointF, 6> Polygon, float W, float Opac) {
    std::array<fw::TPointF, 6> P;
    std::size_t N = 0;
    bool Finite = true;
    for (const fw::TPointF& V : Polygon) {
        Finite = Finite && std::isfinite(V.X) && std::isfinite(V.Y);
        if (N == 0 || V.X != P[N - 1].X || V.Y != P[N - 1].Y) P[N++] = V;
    }
    while (N > 1 && P[N - 1].X == P[0].X && P[N - 1].Y == P[0].Y)
        --N;
    auto Whole = [&] { C.FillPolygon(Polygon, Opac); };
    if (!Finite || N < 3) return Whole();
    auto X = [&](std::size_t i) { return Extended(P[i % N].X); };
    auto Y = [&](std::size_t i) { return Extended(P[i % N].Y); };
    Extended Area = 0;
    for (std::size_t i = 0; i < N; ++i)
        Area += X(i) * Y(i + 1) - X(i + 1) * Y(i);
    if (Area == 0) return Whole();
    const Extended Sign = Area > 0 ? 1 : -1;
    for (std::size_t i = 0; i < N; ++i) {
        const Extended Turn =
            (X(i + 1) - X(i)) * (Y(i + 2) - Y(i + 1)) - (Y(i + 1) - Y(i)) * (X(i + 2) - X(i + 1));
        if (Turn * Sign < 0) return Whole();
    }
    // Each edge moved inwards: a point on it and its direction.
    std::array<Extended, 6> Ax, Ay, Dx, Dy;
    for (std::size_t i = 0; i < N; ++i) {
        Dx[i] = X(i + 1) - X(i);
        Dy[i] = Y(i + 1) - Y(i);
        const Extended Length = std::hypot(Dx[i], Dy[i]);
        Ax[i] = X(i) - Sign * Dy[i] / Length * W;
        Ay[i] = Y(i) + Sign * Dx[i] / Length * W;
    }
    std::array<fw::TPointF, 6> Q;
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
        if (Along < 0) return Whole();
    }
    for (std::size_t i = 0; i < N; ++i) {
        const std::size_t j = (i + 1) % N;
        const std::array<fw::TPointF, 4> Quad{{P[i], P[j], Q[j], Q[i]}};
        C.FillPolygon(Quad, Opac);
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
    // Where any vertex of a cell can lie: across relative to the cell's left
    // edge, and down.
    TExtent Across, Down;

    TCellShape(float HInd, float WInd, float S, float T, float D, bool Points);
};

TSevSeg::TCellShape::TCellShape(float HInd, float AWInd, float S, float T, float D, bool APoints)
    : WInd(AWInd), Points(APoints) {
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
}

struct TSevSeg::TMarkShape {
    // The cell's width, a bar's thickness; the colon's dots and the
    // apostrophe's bar, down; where any of them can lie across.
    float W, UpperTop, UpperBottom, LowerTop, LowerBottom, TickBottom;
    TExtent Across;

    TMarkShape(float HInd, float T) : W(T) {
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
    Repaint();
}

void TSevSeg::SplitText() {
    FUnshown = SevenSegment::TextCells(FText, FTextCells, FNarrowMarks);
    FNarrowAt.clear();
    for (std::size_t I = 0; I < FTextCells.size() && FNarrowMarks; ++I)
        if (IsNarrowMark(FTextCells[I].Char)) FNarrowAt.push_back(static_cast<std::int32_t>(I));
    ++FTextStamp;
}

void TSevSeg::SetNarrowMarks(bool Value) {
    if (Value == FNarrowMarks) return;
    FNarrowMarks = Value;
    SplitText();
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
    if (ValF == '*' || ValF == '-') return CellCode(ValF);
    const std::int32_t Digit = fw::StrToInt(std::string_view(&ValF, 1));
    return Digit >= 0 && Digit <= 9 ? GlyphCode(U'0' + char32_t(Digit)) : CellCode('*');
}

void TSevSeg::CalcDraw() {
    // The padded text is never built, so a paint touches no heap.
    const TCellText Cells = CellText();
    // Narrow cells stand besides the digit cells, each with its gap.
    const Extended Narrow = Cells.NarrowCount;
    // With points the row ends with a gap too, for the last cell's point.
    const Extended Gaps =
        (FDecimalPoints ? Extended(FDigitCount) : Extended(FDigitCount) - 1) + Narrow;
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
    // A narrow cell is as wide as a bar is thick.
    FWidthInd = Cells.NarrowCount == 0
                    ? ToSingle((Extended(Width()) - Gaps * D) / Extended(FDigitCount))
                    : ToSingle((Extended(Width()) - Gaps * D - Narrow * T) / Extended(FDigitCount));
    if (FDigitCount < 1) return;

    const TCellShape Shape(Height(), FWidthInd, S, T, D, FDecimalPoints);
    const TMarkShape Mark(Height(), T);
    const Extended Stride = Extended(FWidthInd) + D;
    // Each narrow cell before a cell moves it back by this much.
    const Extended Shrink = Extended(FWidthInd) - T;
    auto Offset = [&](std::int64_t i) {
        if (Cells.NarrowCount == 0) return ToSingle(Stride * i);
        return ToSingle(Stride * i - Extended(Cells.NarrowBefore(i)) * Shrink);
    };

    // On a canvas that shows only part of the control, the cells that can
    // meet that part are found directly, so a paint costs what shows,
    // whatever the count and the lengths.
    const fw::TRectF Area = Canvas().VisibleArea();
    const TBand Across = BandOf(Area.Left, Area.Right);
    const TBand Down = BandOf(Area.Top, Area.Bottom);
    const bool Culled = Across.Limited() || Down.Limited();
    const std::int64_t Count = Cells.Count();
    // The cells to look at, one run or, where the offsets do not run one
    // way (narrow cells going the other way from digit cells), the padding
    // and the body apart: the body is no longer than the text.
    std::pair<std::int64_t, std::int64_t> Runs[2] = {{0, Count - 1}, {0, -1}};
    if (Culled) {
        if (Shape.Down.Empty() || !Down.Meets(Shape.Down.Lo, Shape.Down.Hi)) return;
        if (Cells.NarrowCount == 0) {
            Runs[0] = CellsMeeting(Across, Shape.Across, Stride, Count);
        } else {
            TExtent Any = Shape.Across;
            Any.Add(Mark.Across.Lo);
            Any.Add(Mark.Across.Hi);
            const Extended MarkStride = Extended(T) + D;
            if (!std::isfinite(Stride) || !std::isfinite(MarkStride)) return;
            if ((Stride >= 0 && MarkStride >= 0) || (Stride <= 0 && MarkStride <= 0)) {
                Runs[0] = CellsMeetingAt(Across, Any, Offset, Count, Stride + MarkStride >= 0);
            } else {
                const std::int64_t Plain = Count - Cells.BodyLength();
                Runs[0] = CellsMeeting(Across, Shape.Across, Stride, Plain);
                Runs[1] = {Plain, Count - 1};
            }
        }
    }

    // With no stride (a row of far more cells than its width holds, where
    // the cell width rounds to minus the gap) every cell lies on the first,
    // and a padding cell repeats the one before it fill for fill: drawn again
    // it adds nothing but the blending of a shape over itself. On a limited
    // canvas the padding is then drawn once, so such a row costs its text.
    const std::int64_t PadFirst = Cells.SignFirst ? 1 : 0;
    const std::int64_t PadLast = PadFirst + Cells.Pad - 1;
    const bool Stacked = Culled && Stride == 0;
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
        if (Culled && Stride != 0 && Last - First > DenseCells) {
            const Extended Cell = Extended(Shape.Across.Hi) - Shape.Across.Lo;
            const Extended View = Across.Hi - Across.Lo;
            Stretch = std::max<Extended>(
                {1, std::min(Cell, View) / DenseOverlap, Cell / (DenseOverlap * DenseOverlap)});
        }
        const bool Dense = Culled && Stride != 0 && Last - First > DenseCells &&
                           std::fabs(Stride) < Stretch && Run == 0;
        for (std::int64_t i = First; i <= Last; ++i) {
            if (Stacked && i > PadFirst && i <= PadLast) i = PadLast + 1;
            if (i > Last) break;
            if (Dense) i = LastInStretch(Offset, i, Last, Stride > 0, Stretch);
            const float OfsetI = Offset(i);
            const bool Narrowed = Cells.Narrow(i);
            const TExtent& Extent = Narrowed ? Mark.Across : Shape.Across;
            if (Culled && !Across.Meets(ToSingle(Extended(OfsetI) + Extent.Lo),
                                        ToSingle(Extended(OfsetI) + Extent.Hi)))
                continue;
            if (Narrowed)
                CalcMark(Mark, OfsetI, Cells.At(i));
            else
                CalcSeg(Shape, OfsetI, CellCode(Cells.At(i)), Cells.Point(i));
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
    return std::min(ByHeight, Extended(Width()) / Row);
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
    Cells.PadChar = Number && !FHideNonsign ? '0' : '*';
    Cells.SignFirst = FSignFirst && Cells.PadChar == '0' && Cells.Pad > 0 && First == '-';
    return Cells;
}

void TSevSeg::CalcSeg(const TCellShape& C, float X0, std::string_view Cod, bool Point) {
    // A width measured from the cell's left edge.
    auto X = [X0](float w) { return ToSingle(Extended(X0) + w); };

    // Only '0' leaves a segment unlit; a code cut short leaves the rest unlit.
    const float Opac = Opacity();
    const TAlphaColor On = LitColor();
    auto Segment = [&](std::size_t k, float x1, float y1, float x2, float y2, float x3, float y3,
                       float x4, float y4, float x5, float y5, float x6, float y6) {
        const bool Lit = k < Cod.size() && Cod[k] != '0';
        Draw(x1, y1, x2, y2, x3, y3, x4, y4, x5, y5, x6, y6, Lit ? On : FColorOff,
             Lit ? 1.0f : Opac);
    };

    Segment(0, X(C.w2), C.y15, X(C.w3), C.yHInd, X(C.w8), C.yHInd, X(C.w9), C.y15, X(C.w6), C.y12,
            X(C.w5), C.y12);
    Segment(1, X(C.w10), C.y14, X(C.WInd), C.y13, X(C.WInd), C.yRightUpperEnd, X(C.w8C),
            C.yUpperPoint, X(C.w7), C.yRightInnerEnd, X(C.w7), C.y11);
    Segment(2, X(C.w8C), C.yLowerPoint, X(C.WInd), C.yLowerEnd, X(C.WInd), C.yT2, X(C.w10), C.y2,
            X(C.w7), C.y5, X(C.w7), C.y6);
    Segment(3, X(C.w2), C.y1, X(C.w5), C.y4, X(C.w6), C.y4, X(C.w9), C.y1, X(C.w8), C.Y0, X(C.w3),
            C.Y0);
    Segment(4, X(C.w1), C.y2, X0, C.yT2, X0, C.yLowerEnd, X(C.w3C), C.yLowerPoint, X(C.w4), C.y6,
            X(C.w4), C.y5);
    Segment(5, X(C.w3C), C.yUpperPoint, X0, C.yLeftUpperEnd, X0, C.y13, X(C.w1), C.y14, X(C.w4),
            C.y11, X(C.w4), C.y10);
    Segment(6, X(C.w11), C.y8, X(C.w5), C.y9, X(C.w6), C.y9, X(C.w12), C.y8, X(C.w6), C.y7, X(C.w5),
            C.y7);
    if (C.Points)
        DrawPoint({X(C.pLeft), C.pTop, X(C.pRight), C.Y0}, Point ? On : FColorOff,
                  Point ? 1.0f : Opac);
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
    fw::TCanvas& C = Canvas();
    C.Fill.Kind = fw::TBrushKind::Solid;
    C.Fill.Color = pColor;
    if (FOutline > 0)
        FillOutline(C, MyPolygon, FOutline, Opac);
    else
        C.FillPolygon(MyPolygon, Opac);
}

void TSevSeg::DrawPoint(const fw::TRectF& Rect, TAlphaColor pColor, float Opac) {
    if (FOutline > 0)
        FillDotOutline(Canvas(), Rect, FOutline, pColor, Opac);
    else
        FillDot(Canvas(), Rect, pColor, Opac);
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
