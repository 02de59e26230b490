// How the Qt faces write numbers, without Qt: integers in a mode, real
// values with decimals rounded as they read in decimal, nearest integers.

#include "SevenSegment/components/NumberText.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

using SevenSegment::TNumberMode;

namespace {

// Wide enough for 17 digits times 10^20.
__extension__ typedef __int128 Wide;

const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();

std::string Real(double V, int Decimals) {
    SevenSegment::TRealText Text;
    return SevenSegment::WriteReal(V, Decimals, Text) ? std::string(Text.View()) : "(none)";
}

// Half away from zero on the shortest decimal of V, by integer arithmetic:
// V's shortest digits D and exponent E (V = D * 10^E) give
// round(D * 10^(E + Decimals)), written with Decimals digits after a point.
std::string ReferenceReal(double V, int Decimals) {
    char Buffer[64];
    const auto End =
        std::to_chars(Buffer, Buffer + sizeof Buffer, V, std::chars_format::scientific).ptr;
    std::string S(Buffer, End);
    const bool Negative = S[0] == '-';
    if (Negative) S.erase(0, 1);
    const std::size_t E = S.find('e');
    std::string Digits = S.substr(0, E);
    int Exponent = std::atoi(S.c_str() + E + 1);
    if (const std::size_t Point = Digits.find('.'); Point != std::string::npos) {
        Exponent -= int(Digits.size() - Point - 1);
        Digits.erase(Point, 1);
    }
    Wide N = 0;
    for (const char C : Digits)
        N = N * 10 + (C - '0');
    int Shift = Exponent + Decimals;
    for (; Shift > 0; --Shift)
        N *= 10;
    if (Shift < 0) {
        Wide Divisor = 1;
        for (; Shift < 0; ++Shift)
            Divisor *= 10;
        const Wide Rest = N % Divisor;
        N = N / Divisor + (2 * Rest >= Divisor ? 1 : 0);
    }
    std::string Out;
    for (Wide M = N; M > 0 || int(Out.size()) <= Decimals; M /= 10)
        Out.insert(Out.begin(), char('0' + int(M % 10)));
    if (Decimals > 0) Out.insert(Out.end() - Decimals, '.');
    return (Negative && N != 0 ? "-" : "") + Out;
}

} // namespace

// ------------------------------------------------------------ writing

TEST(NumberText, IntegersAreWrittenAsSignAndMagnitude) {
    struct Case {
        std::int32_t Value;
        TNumberMode Mode;
        const char* Text;
    };
    using M = TNumberMode;
    const Case Cases[] = {
        {0, M::Dec, "0"},
        {0, M::Hex, "0"},
        {0, M::Bin, "0"},
        {-31, M::Dec, "-31"},
        {-31, M::Hex, "-1F"},
        {-31, M::Oct, "-37"},
        {-31, M::Bin, "-11111"},
        {255, M::Hex, "FF"},
        {INT_MAX, M::Hex, "7FFFFFFF"},
        {INT_MIN, M::Dec, "-2147483648"},
        {INT_MIN, M::Hex, "-80000000"},
        {INT_MIN, M::Oct, "-20000000000"},
        {INT_MIN, M::Bin, "-10000000000000000000000000000000"},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(SevenSegment::WriteInteger(C.Value, C.Mode).View(), C.Text) << C.Value;

    // Random values (fixed seed) against the standard library's digits.
    std::mt19937 Random(31337);
    std::uniform_int_distribution<std::int32_t> Any(INT_MIN, INT_MAX);
    for (int Run = 0; Run < 20000; ++Run) {
        const std::int32_t V = Any(Random);
        const auto Mode = static_cast<TNumberMode>(Run % 4);
        const int Base[] = {16, 10, 8, 2}; // in the modes' order
        char Buffer[40];
        const auto End = std::to_chars(Buffer, Buffer + 40, std::int64_t(V), Base[Run % 4]).ptr;
        std::string Expected(Buffer, End);
        for (char& C : Expected)
            C = char(std::toupper(static_cast<unsigned char>(C)));
        ASSERT_EQ(SevenSegment::WriteInteger(V, Mode).View(), Expected) << V;
    }
}

TEST(NumberText, RealsAreRoundedHalfAwayFromZeroAsTheyReadInDecimal) {
    struct Case {
        double Value;
        int Decimals;
        std::string Text;
    };
    const Case Cases[] = {
        {23.456, 1, "23.5"},
        {2.675, 2, "2.68"}, // 2.67499999… in binary; it reads 2.675
        {1.005, 2, "1.01"},
        {0.125, 2, "0.13"},
        {0.15, 1, "0.2"},
        {2.5, 0, "3"},
        {-2.5, 0, "-3"},
        {9.995, 2, "10.00"},
        {999.5, 0, "1000"},
        {-0.04, 1, "0.0"}, // a zero has no sign
        {-0.0, 2, "0.00"},
        {12, 2, "12.00"},
        {0.5e-7, 7, "0.0000001"},
        {123.456, -5, "123"},                      // decimals below 0 are 0
        {1.5, 1000, "1.5" + std::string(98, '0')}, // above 99 are 99
        {1e300, 0, "1" + std::string(300, '0')},
        {1e-300, 3, "0.000"},
        {DBL_MAX, 99, "17976931348623157" + std::string(292, '0') + "." + std::string(99, '0')},
        {NaN, 1, "(none)"},
        {Inf, 1, "(none)"},
        {-Inf, 0, "(none)"},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(Real(C.Value, C.Decimals), C.Text) << C.Value << " with " << C.Decimals;
}

// Random values of every size up to 1e12 (fixed seed): the text agrees with
// the integer reference and reads back within half a unit of its last digit.
TEST(NumberText, RandomRealsAgreeWithAnIntegerReference) {
    std::mt19937_64 Random(8128);
    std::uniform_real_distribution<double> Mantissa(-10, 10);
    std::uniform_int_distribution<int> Exponent(-9, 11), Decimals(0, 8);
    for (int Run = 0; Run < 50000; ++Run) {
        double V = Mantissa(Random) * std::pow(10.0, Exponent(Random));
        if (Run % 5 == 0) V = std::round(V * 1000) / 1000; // ties and near-ties
        const int D = Decimals(Random);
        const std::string Text = Real(V, D);
        ASSERT_EQ(Text, ReferenceReal(V, D)) << std::to_string(V) << " with " << D;
        const double Back = std::strtod(Text.c_str(), nullptr);
        EXPECT_LE(std::fabs(Back - V), 0.5 * std::pow(10.0, -D) * (1 + 1e-9) + std::fabs(V) * 1e-15)
            << Text;
    }
}

TEST(NumberText, NearestIntegers) {
    struct Rounding {
        double Value;
        bool Rounds;
        std::int32_t Nearest;
    };
    const Rounding Cases[] = {
        {2.5, true, 3},
        {-2.5, true, -3},
        {2147483647.49, true, INT_MAX},
        {2147483647.5, false, INT_MAX},
        {-2147483648.49, true, INT_MIN},
        {-2147483648.5, false, INT_MIN},
        {1e300, false, INT_MAX},
        {-Inf, false, INT_MIN},
        {NaN, false, 0},
    };
    for (const Rounding& C : Cases) {
        EXPECT_EQ(SevenSegment::RoundsToInt32(C.Value), C.Rounds) << C.Value;
        EXPECT_EQ(SevenSegment::NearestInt32(C.Value), C.Nearest) << C.Value;
    }
}
