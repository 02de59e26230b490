/*
 * Pins down the edge behaviour of the number and text helpers: which texts StrToInt takes, how
 * integers are written, how close two floats must be to count as the same, and how Round treats
 * halves and values outside int64. Most tests run a table of inputs with expected results, so a
 * new edge case is one more row. Rejected input is expected as an exception, EConvertError for
 * text and EInvalidOp for numbers.
 */
#include "SevenSegment/framework/core/RunTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace SevenSegment::fw;

TEST(StrToInt, AcceptsEveryFormOfItsGrammar) {
    struct Case {
        std::string Text;
        std::int32_t Expected;
    };
    // Hexadecimal digits give a 32-bit pattern, so "$FFFFFFFF" is -1 and "-$FFFFFFFF" negates that
    // to 1. Decimal digits must fit the signed range. Leading zeros do not count towards the
    // length in either form.
    const Case Cases[] = {
        {"1", 1},
        {"12", 12},
        {" 12", 12},
        {"    7", 7},
        {"+5", 5},
        {"-5", -5},
        {"-0", 0},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"000000000000000000042", 42},
        {"$1F", 31},
        {"x1F", 31},
        {"X1f", 31},
        {"0x1F", 31},
        {"0X1f", 31},
        {"$0", 0},
        {"$7FFFFFFF", INT32_MAX},
        {"$80000000", INT32_MIN},
        {"$FFFFFFFF", -1},
        {"0xffffffff", -1},
        {"$00000000FFFFFFFF", -1},
        {"-$1F", -31},
        {"-$FFFFFFFF", 1},
        {"-$80000000", INT32_MIN},
        {"+0x10", 16},
        {" -x10", -16},
        {"0", 0},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(StrToInt(C.Text), C.Expected) << '"' << C.Text << '"';
}

TEST(StrToInt, RejectsEverythingElseNamingTheWholeText) {
    // The text with a zero byte is built with an explicit length of 3, or it would end at that
    // byte. Its literal is split because "\02" would be read as one octal escape.
    const std::string Rejected[] = {
        "",
        " ",
        "   ",
        "+",
        "-",
        "$",
        "x",
        "0x",
        "-$",
        "+-1",
        "--1",
        "- 1",
        "1 ",
        "12 ",
        "1.5",
        "1e3",
        "2147483648",
        "-2147483649",
        "99999999999999999999999",
        "$100000000",
        "0x1FFFFFFFF",
        "$G",
        "0x-1",
        "00x1F",
        "\t1",
        "1\n",
        "١",
        "１",
        "12abc",
        "abc",
        std::string("1\0"
                    "2",
                    3),
        std::string(100000, '9'),
        "\xff\xfe",
        "0b101",
    };
    for (const std::string& Text : Rejected) {
        try {
            StrToInt(Text);
            // ADD_FAILURE records the miss and goes on, so the remaining texts are still tried.
            ADD_FAILURE() << "accepted \"" << Text << '"';
        } catch (const EConvertError& E) {
            // The message must quote the text unshortened, including the zero byte and the 100000
            // nines.
            EXPECT_EQ(E.Message(), "'" + Text + "' is not a valid integer value");
        }
    }
}

TEST(IntToStr, PlainDecimal) {
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(-5), "-5");
    // The lowest values have no positive counterpart in their own type, so negating them first
    // would overflow.
    EXPECT_EQ(IntToStr(INT32_MIN), "-2147483648");
    EXPECT_EQ(IntToStr(INT64_MIN), "-9223372036854775808");
}

TEST(StringOfChar, RepeatsOrGivesNothing) {
    EXPECT_EQ(StringOfChar('*', 3), "***");
    EXPECT_EQ(StringOfChar('0', 0), "");
    EXPECT_EQ(StringOfChar('0', -4), "");
}

TEST(SameValue, ToleranceAtItsBoundaries) {
    struct Case {
        float A, B;
        bool Same;
    };
    const float Eps = 1E-4f;
    // The tolerance scales with the values but does not shrink to nothing near zero. For 1e30 and
    // 1.00005e30 the difference is about 5e25, within 1e30 * 1E-4 = 1e26.
    const Case Cases[] = {
        {0, 0, true},
        {0, 0.00005f, true},
        {0, -0.00005f, true},
        {0, Eps, true},                        // exactly the tolerance
        {0, std::nextafter(Eps, 1.0f), false}, // just beyond it
        {10, 10.0005f, true},                  // relative: 10 * 1E-4 = 1E-3
        {10, 10.002f, false},
        {-3, -3, true},
        {1, -1, false},
        {1e30f, 1.00005e30f, true},
        {std::nanf(""), 0, false},
        {std::nanf(""), std::nanf(""), false},
        {INFINITY, INFINITY, false}, // inf - inf is NaN
    };
    for (const Case& C : Cases) {
        EXPECT_EQ(SameValue(C.A, C.B), C.Same) << C.A << " vs " << C.B;
        // Swapping the arguments must not change the answer.
        EXPECT_EQ(SameValue(C.B, C.A), C.Same) << C.B << " vs " << C.A;
    }
}

TEST(Round, HalvesGoToTheEvenNeighbour) {
    struct Case {
        double In;
        std::int64_t Out;
    };
    // 4503599627370495.5 is 2^52 - 0.5, the largest double with a half; its even neighbour is
    // 2^52. 9223372036854774784 is 2^63 - 1024, the last double below 2^63.
    const Case Cases[] = {
        {16.5, 16},
        {17.5, 18},
        {0.5, 0},
        {1.5, 2},
        {2.5, 2},
        {-0.5, 0},
        {-1.5, -2},
        {-2.5, -2},
        {16.49999, 16},
        {16.50001, 17},
        {-16.7, -17},
        {0, 0},
        {-0.0, 0},
        {4503599627370495.5, 4503599627370496},
        {9.2233720368547748e18, 9223372036854774784},
        {-9.2233720368547748e18, -9223372036854774784},
        // -2^63 is a double and the most negative int64, so it has a result.
        {-9223372036854775808.0, std::numeric_limits<std::int64_t>::min()},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(Round(C.In), C.Out) << C.In;
}

TEST(Round, RejectsWhatHasNoIntegerResult) {
    // 2^63 is one more than the largest int64, and -9223372036854777856 is the next double below
    // -2^63, so both limits are tested at the first double outside them.
    for (double V : {std::nan(""), double(INFINITY), -double(INFINITY), 9223372036854775808.0,
                     -9223372036854777856.0, 9.3e18, -1e300})
        EXPECT_THROW(Round(V), EInvalidOp) << V;
}
