#include "SevenSegment/framework/core/RunTime.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace SevenSegment::fw {

TIntText IntToText(std::int64_t Value) noexcept {
    TIntText Text;
    auto Result = std::to_chars(Text.Chars, Text.Chars + sizeof Text.Chars, Value);
    Text.Length = static_cast<std::uint8_t>(Result.ptr - Text.Chars);
    return Text;
}

std::string IntToStr(std::int64_t Value) { return std::string(IntToText(Value).View()); }

void ThrowNotAnInteger(std::string_view S) {
    std::string Message;
    Message.reserve(S.size() + 32);
    Message += '\'';
    Message += S;
    Message += "' is not a valid integer value";
    throw EConvertError(Message);
}

namespace {

int HexDigit(char C) {
    if (C >= '0' && C <= '9') return C - '0';
    if (C >= 'a' && C <= 'f') return C - 'a' + 10;
    if (C >= 'A' && C <= 'F') return C - 'A' + 10;
    return -1;
}

} // namespace

std::int32_t StrToInt(std::string_view S) {
    std::size_t I = 0;
    const std::size_t N = S.size();
    while (I < N && S[I] == ' ') ++I;

    bool Negative = false;
    if (I < N && (S[I] == '+' || S[I] == '-')) {
        Negative = S[I] == '-';
        ++I;
    }

    bool Hex = false;
    if (I < N && (S[I] == '$' || S[I] == 'x' || S[I] == 'X')) {
        Hex = true;
        ++I;
    } else if (I + 1 < N && S[I] == '0' && (S[I + 1] == 'x' || S[I + 1] == 'X')) {
        Hex = true;
        I += 2;
    }

    if (I == N) ThrowNotAnInteger(S); // nothing, blanks, a sign or a prefix alone

    // Accumulate in 64 bits and stop as soon as the value leaves the range, so
    // that any number of digits is read without overflow.
    std::uint64_t Magnitude = 0;
    const std::uint64_t Limit = Hex ? 0xFFFFFFFFull : (Negative ? 2147483648ull : 2147483647ull);
    for (; I < N; ++I) {
        int Digit = Hex ? HexDigit(S[I]) : (S[I] >= '0' && S[I] <= '9' ? S[I] - '0' : -1);
        if (Digit < 0) ThrowNotAnInteger(S);
        Magnitude = Magnitude * (Hex ? 16 : 10) + static_cast<std::uint64_t>(Digit);
        if (Magnitude > Limit) ThrowNotAnInteger(S);
    }

    // Hexadecimal is a 32-bit pattern; a minus sign negates that pattern.
    auto Bits = static_cast<std::uint32_t>(Magnitude);
    if (Negative) Bits = 0u - Bits;
    return static_cast<std::int32_t>(Bits);
}

std::string StringOfChar(char Ch, std::int64_t Count) {
    return Count > 0 ? std::string(static_cast<std::size_t>(Count), Ch) : std::string();
}

bool SameValue(float A, float B, float Epsilon) noexcept {
    if (Epsilon == 0) {
        const long double Smaller = std::min(std::fabs(static_cast<long double>(A)),
                                             std::fabs(static_cast<long double>(B)));
        Epsilon = static_cast<float>(std::max(Smaller * 1E-4L, 1E-4L));
    }
    const long double Difference = A > B ? static_cast<long double>(A) - B
                                         : static_cast<long double>(B) - A;
    return Difference <= Epsilon;
}

std::int64_t Round(double Value) {
    // int64 is [-2^63, 2^63): -2^63 itself is a double with a result, 2^63 is
    // the first double beyond. Written so that NaN fails both tests.
    if (!(Value >= -9223372036854775808.0 && Value < 9223372036854775808.0))
        throw EInvalidOp("Invalid floating point operation: " + std::to_string(Value) +
                         " has no nearest 64-bit integer");
    const double Floor = std::floor(Value);
    const double Fraction = Value - Floor; // exact for every finite double
    double Result = Floor;
    if (Fraction > 0.5 || (Fraction == 0.5 && std::fmod(Floor, 2.0) != 0)) Result = Floor + 1;
    return static_cast<std::int64_t>(Result);
}

} // namespace SevenSegment::fw
