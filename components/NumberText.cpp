#include "SevenSegment/components/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace SevenSegment {

TNumberText WriteInteger(std::int32_t Value, TNumberMode Mode) noexcept {
    constexpr char Digits[] = "0123456789ABCDEF";
    const unsigned Radix = Mode == TNumberMode::Hex   ? 16
                           : Mode == TNumberMode::Oct ? 8
                           : Mode == TNumberMode::Bin ? 2
                                                      : 10;
    // The magnitude in 32 unsigned bits, so that the most negative value has one.
    std::uint32_t Magnitude =
        Value < 0 ? 0u - static_cast<std::uint32_t>(Value) : static_cast<std::uint32_t>(Value);
    char Reversed[32];
    int N = 0;
    do {
        Reversed[N++] = Digits[Magnitude % Radix];
        Magnitude /= Radix;
    } while (Magnitude != 0);
    TNumberText Text;
    if (Value < 0) Text.Chars[Text.Length++] = '-';
    while (N > 0)
        Text.Chars[Text.Length++] = Reversed[--N];
    return Text;
}

int ClampDecimals(int Decimals) noexcept {
    return std::clamp(Decimals, 0, MaxDecimals);
}

bool WriteReal(double Value, int Decimals, TRealText& Out) noexcept {
    Out.Length = 0;
    if (!std::isfinite(Value)) return false;
    Decimals = ClampDecimals(Decimals);

    // The shortest digits that read back as Value, and the power of ten of
    // the first: Value = ±D0.D1D2… × 10^Exponent.
    char Scientific[40];
    const auto End = std::to_chars(Scientific, Scientific + sizeof Scientific, Value,
                                   std::chars_format::scientific)
                         .ptr;
    const char* P = Scientific;
    const bool Negative = *P == '-';
    if (Negative) ++P;
    char Mantissa[24];
    int Digits = 0;
    for (; *P != 'e'; ++P)
        if (*P != '.') Mantissa[Digits++] = *P;
    ++P;
    if (*P == '+') ++P;
    int Exponent = 0;
    std::from_chars(P, End, Exponent);

    // Every digit of the result, Whole before the point and Decimals after;
    // digit J stands for 10^(Whole - 1 - J), mantissa digit K for
    // 10^(Exponent - K).
    const int Whole = std::max(Exponent + 1, 1);
    const int Length = Whole + Decimals;
    char Fixed[sizeof Out.Chars];
    std::fill(Fixed, Fixed + Length, '0');
    const int Shift = Whole - 1 - Exponent; // J = K + Shift
    bool Up = false;
    for (int K = 0; K < Digits; ++K) {
        const int J = K + Shift;
        if (J < Length) {
            Fixed[J] = Mantissa[K];
        } else {
            // The first digit left out decides: 5 or more (a half, or more
            // than one with the digits after it) goes away from zero.
            Up = J == Length && Mantissa[K] >= '5';
            break;
        }
    }
    bool Carry = Up;
    for (int J = Length - 1; Carry && J >= 0; --J) {
        Carry = Fixed[J] == '9';
        Fixed[J] = Carry ? '0' : static_cast<char>(Fixed[J] + 1);
    }
    const bool Zero = !Carry && std::all_of(Fixed, Fixed + Length, [](char C) { return C == '0'; });

    if (Negative && !Zero) Out.Chars[Out.Length++] = '-';
    if (Carry) Out.Chars[Out.Length++] = '1';
    for (int J = 0; J < Length; ++J) {
        if (J == Whole) Out.Chars[Out.Length++] = '.';
        Out.Chars[Out.Length++] = Fixed[J];
    }
    return true;
}

bool RoundsToInt32(double Value) noexcept {
    return Value > -2147483648.5 && Value < 2147483647.5;
}

std::int32_t NearestInt32(double Value) noexcept {
    if (std::isnan(Value)) return 0;
    if (!RoundsToInt32(Value))
        return Value < 0 ? std::numeric_limits<std::int32_t>::min()
                         : std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::round(Value));
}

} // namespace SevenSegment
