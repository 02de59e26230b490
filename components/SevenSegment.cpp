#include "SevenSegment/components/SevenSegment.h"

#include "SevenSegment/framework/core/RunTime.h"

#include <array>

namespace SevenSegment {

using fw::SameValue;

namespace {

// Right-hand sides are evaluated in x87 extended precision (64-bit significand)
// and rounded to float once, on assignment: the exact vertices depend on it.
using Extended = long double;

constexpr float ToSingle(Extended V) {
    return static_cast<float>(V);
}

// Segments a to g, '1' lit.
constexpr std::array<std::string_view, 10> DigitCodes = {
    "1111110", "0110000", "1101101", "1111001", "0110011",
    "1011011", "1011111", "1110000", "1111111", "1111011",
};
constexpr std::string_view MinusCode = "0000001";
constexpr std::string_view BlankCode = "0000000";

} // namespace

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

void TSevSeg::Paint() {
    fw::TControl::Paint();
    CalcDraw();
}

std::string_view TSevSeg::Encode(char ValF) {
    if (ValF == '*') return BlankCode;
    if (ValF == '-') return MinusCode;
    const std::int32_t Digit = fw::StrToInt(std::string_view(&ValF, 1));
    return Digit >= 0 && Digit <= 9 ? DigitCodes[static_cast<std::size_t>(Digit)] : BlankCode;
}

void TSevSeg::CalcDraw() {
    FWidthInd = ToSingle((Extended(Width()) - (Extended(FDigitCount) - 1) * FDigitSpace) /
                         Extended(FDigitCount));

    // The padded text is never built, so a paint touches no heap.
    const TCellText Cells = CellText();
    for (std::int32_t i = 0; i < FDigitCount; ++i) {
        const float OfsetI = ToSingle((Extended(FWidthInd) + FDigitSpace) * i);
        const char Val1 = Cells.At(i);
        CalcSeg(OfsetI, Encode(Val1));
    }
}

TSevSeg::TCellText TSevSeg::CellText() const {
    TCellText Cells;
    if (FDigitCount < 1) return Cells;
    Cells.Chars = fw::IntToText(FValue);
    // A text longer than the cells loses its right end.
    if (Cells.Chars.Length > FDigitCount)
        Cells.Chars.Length = static_cast<std::uint8_t>(FDigitCount);
    Cells.Pad = FDigitCount - Cells.Chars.Length;
    Cells.PadChar = FHideNonsign ? '*' : '0';
    return Cells;
}

void TSevSeg::CalcSeg(float X0, std::string_view Cod) {
    using E = Extended;
    constexpr E Sin45 = 0.7071067811865L;

    const float HInd = Height();
    const float WInd = FWidthInd;
    const float S = FCellSpace;
    const float T = FCellSize;
    const float Y0 = Height();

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
    const float w2 = ToSingle(E(T4) + ds2);
    const float w3 = ToSingle(E(w2) + dT4);
    const float w1 = ToSingle(E(w2) - ds);
    const float w4 = ToSingle(E(w1) + dT);
    const float w3C = ToSingle(E(w4) - T2);
    const float w5 = ToSingle(E(w2) + dT);
    const float w9 = ToSingle(E(WInd) - T4 - ds2);
    const float w6 = ToSingle(E(w9) - dT);
    const float w7 = ToSingle(E(w6) + ds);
    const float w8 = ToSingle(E(w9) - dT4);
    const float w8C = ToSingle(E(w7) + T2);
    const float w10 = ToSingle(E(w9) + ds);
    const float w11 = ToSingle(E(w5) - T2);
    const float w12 = ToSingle(E(w6) + T2);
    const float T2B = ToSingle(E(WInd) - w7 - T2);

    // A width measured from the cell's left edge, a height from its bottom.
    auto X = [X0](float w) { return ToSingle(E(X0) + w); };
    auto Y = [Y0](float h) { return ToSingle(E(Y0) - h); };

    // The middle-joint ordinates, each one right-hand side rounded once.
    const float yUpperPoint = ToSingle(E(Y0) - (E(h8) + ds));
    const float yLowerPoint = ToSingle(E(Y0) - (E(h8) - ds));
    const float yLowerEnd = ToSingle(E(Y0) - (E(h8) - T2B - ds));

    // Only '0' leaves a segment unlit; a code cut short leaves the rest unlit.
    const float Opac = Opacity();
    auto Segment = [&](std::size_t k, float x1, float y1, float x2, float y2, float x3, float y3,
                       float x4, float y4, float x5, float y5, float x6, float y6) {
        const bool Lit = k < Cod.size() && Cod[k] != '0';
        Draw(x1, y1, x2, y2, x3, y3, x4, y4, x5, y5, x6, y6, Lit ? FColorOn : FColorOff,
             Lit ? 1.0f : Opac);
    };

    Segment(0, X(w2), Y(h15), X(w3), Y(HInd), X(w8), Y(HInd), X(w9), Y(h15), X(w6), Y(h12), X(w5),
            Y(h12));
    Segment(1, X(w10), Y(h14), X(WInd), Y(h13), X(WInd), ToSingle(E(Y0) - (E(h8) + ds + T2B)),
            X(w8C), yUpperPoint, X(w7), ToSingle(E(Y0) - (E(h9) + ds)), X(w7), Y(h11));
    Segment(2, X(w8C), yLowerPoint, X(WInd), yLowerEnd, X(WInd), Y(T2), X(w10), Y(h2), X(w7), Y(h5),
            X(w7), Y(h6));
    Segment(3, X(w2), Y(h1), X(w5), Y(h4), X(w6), Y(h4), X(w9), Y(h1), X(w8), Y0, X(w3), Y0);
    Segment(4, X(w1), Y(h2), X0, Y(T2), X0, yLowerEnd, X(w3C), yLowerPoint, X(w4), Y(h6), X(w4),
            Y(h5));
    Segment(5, X(w3C), yUpperPoint, X0, ToSingle(E(Y0) - (E(h8) + T2B + ds)), X0, Y(h13), X(w1),
            Y(h14), X(w4), Y(h11), X(w4), Y(h10));
    Segment(6, X(w11), Y(h8), X(w5), Y(h9), X(w6), Y(h9), X(w12), Y(h8), X(w6), Y(h7), X(w5),
            Y(h7));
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
    C.FillPolygon(MyPolygon, Opac);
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

void TSeparator::Paint() {
    fw::TControl::Paint();
    CalcDraw();
}

void TSeparator::CalcDraw() {
    const TAlphaColor iColor = FIndOn ? FColorOn : FColorOff;
    const float SegOpac = FIndOn ? 1.0f : Opacity();
    const float Y0 = Height();
    const float W = Width();

    // Each dot goes over bottom edge first; the canvas covers it either way.
    Draw(0, Y0, ToSingle(Extended(0) + W), ToSingle(Extended(Y0) - W), iColor, SegOpac);
    if (FCountDot == 2) Draw(0, W, W, 0, iColor, SegOpac);
}

void TSeparator::Draw(float px1, float py1, float px2, float py2, TAlphaColor pColor, float Opac) {
    const fw::TRectF MyRect = fw::TRectF::Create(px1, py1, px2, py2);
    fw::TCanvas& C = Canvas();
    C.Fill.Kind = fw::TBrushKind::Solid;
    C.Fill.Color = pColor;
    C.FillRect(MyRect, 0, 0, fw::AllCorners, Opac, fw::TCornerType::Round);
}

} // namespace SevenSegment
