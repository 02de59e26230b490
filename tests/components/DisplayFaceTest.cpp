// The Qt faces' rules, without Qt: the lengths a face takes, the room the
// digits ask for, what a screen reader hears, and the face that shows a
// number or a text on a TSevSeg (overflow, no reading, points).

#include "SevenSegment/components/DisplayFace.h"

#include <gtest/gtest.h>

#include <charconv>
#include <climits>
#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <string>

using SevenSegment::TDisplayFace;
using SevenSegment::TNumberMode;
using SevenSegment::TSevSeg;
using SevenSegment::TSevSegContent;

namespace {

const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();

// Goes through the cells of the control rather than the string the face holds, so an expectation
// on it covers what is really lit.
std::string Reading(const TSevSeg& S) {
    return SevenSegment::ReadCells(S.CellText());
}

} // namespace

TEST(DisplayFace, LengthsAFaceTakes) {
    struct Length {
        double Given;
        std::optional<float> Taken;
    };
    // Finite lengths pass through with their sign, and 16777215 (2^24 - 1) is the limit on both
    // sides, so 1e30 and infinity end at the same value. NaN gives no length at all instead of a
    // substitute. The expected floats are exact, which is why EXPECT_EQ can compare them without a
    // tolerance.
    const Length Lengths[] = {
        {5.5, 5.5f},        {-3, -3.0f},          {0, 0.0f},           {1e30, 16777215.0f},
        {Inf, 16777215.0f}, {-Inf, -16777215.0f}, {NaN, std::nullopt},
    };
    for (const Length& C : Lengths)
        EXPECT_EQ(SevenSegment::FaceLength(C.Given), C.Taken) << C.Given;
}

// ------------------------------------------------------------ room

TEST(DisplayFace, TheRoomAskedForIsBounded) {
    struct Case {
        const char* What;
        std::int32_t Cells;
        float Gap;
        bool Points;
        SevenSegment::TFaceSize Preferred, Minimum;
    };
    const float NaNf = std::numeric_limits<float>::quiet_NaN();
    // The widths follow from cells and gaps: a cell asks for 40 by 80, or 12 by 24 at the least,
    // and a gap is counted between cells. Two cells give 2 * 40 + 12 = 92 and 2 * 12 + 12 = 36;
    // eight give 320 + 7 * 12 = 404. With points one more gap follows the last cell, so 92 becomes
    // 104. Widths stop at 4096 and 1024, while the heights stay as they are.
    const Case Cases[] = {
        {"a new control", 2, 12, false, {92, 80}, {36, 24}},
        {"with points, a gap after the last cell", 2, 12, true, {104, 80}, {48, 24}},
        {"eight cells", 8, 12, false, {404, 80}, {180, 24}},
        {"no cells still take one", -3, 12, false, {40, 80}, {12, 24}},
        {"a negative gap takes none", 2, -5, false, {80, 80}, {24, 24}},
        {"a NaN gap takes none", 2, NaNf, false, {80, 80}, {24, 24}},
        {"an infinite gap", 2, INFINITY, false, {4096, 80}, {1024, 24}},
        {"100,000 cells", 100000, 12, false, {4096, 80}, {1024, 24}},
        {"2^31 - 1 cells", INT_MAX, 16777215, true, {4096, 80}, {1024, 24}},
    };
    for (const Case& C : Cases) {
        TSevSeg S(nullptr);
        S.SetDigitCount(C.Cells);
        S.SetDigitSpace(C.Gap);
        S.SetDecimalPoints(C.Points);
        EXPECT_EQ(SevenSegment::PreferredDigitsSize(S), C.Preferred) << C.What;
        EXPECT_EQ(SevenSegment::MinimumDigitsSize(S), C.Minimum) << C.What;
    }

    // An untouched control has the proportions of the first row above, 92 by 80, so a width of 184
    // doubles the height to 160. Widths of zero or less still give a height of 1.
    TSevSeg S(nullptr);
    EXPECT_EQ(SevenSegment::DigitsHeightForWidth(S, 184), 160);
    EXPECT_EQ(SevenSegment::DigitsHeightForWidth(S, 0), 1);
    EXPECT_EQ(SevenSegment::DigitsHeightForWidth(S, -50), 1);
    S.SetDigitCount(100000); // the true proportions, not the bounded ones
    // 100,000 * 40 + 99,999 * 12 = 5,199,988 is the unbounded width at scale 1, hence a height of
    // 80. A result worked out from the capped 4096 would be far taller.
    EXPECT_EQ(SevenSegment::DigitsHeightForWidth(S, 5'199'988), 80);

    struct Separator {
        bool Scaled;
        int Height, Width;
    };
    // A scaled separator takes 12 * height / 80: 160 gives 24. A height of 10 would give 1.5 and
    // is raised to 4, one of 1,000,000 is cut to 1024, and a height of 0 falls back to the
    // unscaled 12. Without scaling the height plays no part.
    const Separator Separators[] = {{false, 200, 12}, {true, 80, 12}, {true, 160, 24},
                                    {true, 10, 4},    {true, 0, 12},  {true, 1'000'000, 1024}};
    for (const Separator& C : Separators)
        EXPECT_EQ(SevenSegment::SeparatorPreferredWidth(C.Scaled, C.Height), C.Width) << C.Height;
}

// ------------------------------------------------------------ reading

TEST(DisplayFace, CellsReadAsTheyShow) {
    struct Case {
        const char* What;
        std::function<void(TSevSeg&)> Set;
        std::string Reads;
    };
    // The returned function copies only the pointer, so T has to outlive it; the string literals
    // passed below do.
    auto Text = [](const char* T, int Cells) {
        return [=](TSevSeg& S) {
            S.SetText(T);
            S.SetContent(TSevSegContent::ctText);
            S.SetDigitCount(Cells);
        };
    };
    // These rows set the control directly, with no face in between. That is why a text too long is
    // simply cut here ("HELLO" on two cells reads "HE"), where a face would show dashes. For huge
    // cell counts the reading is bounded by its padding: 4096 zeros, with the sign and the digits
    // of -12 on top, make 4099 characters.
    const Case Cases[] = {
        {"zeros are read", [](TSevSeg& S) { S.SetDigitCount(3), S.SetValue(7); }, "007"},
        {"blank cells are not",
         [](TSevSeg& S) { S.SetDigitCount(3), S.SetValue(7), S.SetHideNonsign(true); }, "7"},
        {"the sign first",
         [](TSevSeg& S) { S.SetDigitCount(3), S.SetValue(-5), S.SetSignFirst(true); }, "-05"},
        {"dashes", [](TSevSeg& S) { S.SetDigitCount(4), S.SetContent(TSevSegContent::ctDashes); },
         "----"},
        {"a word", Text("Err", 5), "Err"},
        {"points and the degree sign", Text("23.5\u00B0C", 6), "23.5\u00B0C"},
        {"a point alone", Text(".5", 3), ".5"},
        {"a character without a glyph reads blank", Text("E#r", 3), "E r"},
        {"a text cut to its cells", Text("HELLO", 2), "HE"},
        {"no cells", Text("Err", -1), ""},
        // append, not "-" + std::string: see RandomIntegersShowTheirDigitsOrDashes.
        {"2^31 - 1 zeros: 4096 of them",
         [](TSevSeg& S) { S.SetDigitCount(INT_MAX), S.SetValue(-12), S.SetSignFirst(true); },
         std::string("-").append(4096, '0').append("12")},
        {"2^31 - 1 dashes: 4096 of them",
         [](TSevSeg& S) { S.SetDigitCount(INT_MAX), S.SetContent(TSevSegContent::ctDashes); },
         std::string(4096, '-')},
    };
    for (const Case& C : Cases) {
        TSevSeg S(nullptr);
        C.Set(S);
        EXPECT_EQ(Reading(S), C.Reads) << C.What;
    }
}

// ------------------------------------------------------------ the face

TEST(DisplayFace, ShowsWhatIsAskedOrTellsWhyNot) {
    struct Case {
        const char* What;
        int Cells;
        std::function<bool(TDisplayFace&)> Ask; // the overflow it reports
        std::string Reads;
        bool Overflow;
        std::string Text;
        TSevSegContent Content;
    };
    using C = TSevSegContent;
    // Then(F) stands first because || stops at a true left side: the other way round, an overflow
    // on changing the mode would skip the request itself. An overflow reported by either step
    // counts.
    auto Mode = [](TNumberMode M, auto Then) {
        return [=](TDisplayFace& F) {
            const bool Before = F.SetMode(M);
            return Then(F) || Before;
        };
    };
    auto Decimals = [](int D, auto Then) {
        return [=](TDisplayFace& F) {
            const bool Before = F.SetDecimals(D);
            return Then(F) || Before;
        };
    };
    auto Value = [](std::int32_t V) { return [=](TDisplayFace& F) { return F.SetValue(V); }; };
    auto RealV = [](double V) { return [=](TDisplayFace& F) { return F.SetRealValue(V); }; };
    auto TextV = [](const char* T) { return [=](TDisplayFace& F) { return F.SetText(T); }; };
    // A point shares the cell of the digit before it, so "-01.50" fills five cells and "-0.5"
    // needs two. Halves round away from zero: -2.5 shows 3 after its sign, and 254.5 becomes 255,
    // FF. Text keeps the full number when the cells show dashes, but is empty for NaN, the
    // infinities and a hexadecimal request beyond 32 bits; 3e9 overflows there although its eight
    // digits would fit on twelve cells. The content tells dashes that stand for a missing reading
    // (ctDashes) from dashes given as a text (ctText).
    const Case Cases[] = {
        {"an integer", 4, Value(42), "0042", false, "42", C::ctValue},
        {"a negative integer, sign first", 3, Value(-5), "-05", false, "-5", C::ctValue},
        {"too many digits", 3, Value(12345), "---", true, "12345", C::ctDashes},
        {"a minus sign too many", 2, Value(-12), "--", true, "-12", C::ctDashes},
        {"hexadecimal", 4, Mode(TNumberMode::Hex, Value(-31)), "-01F", false, "-1F", C::ctNumber},
        {"the most negative in hexadecimal", 9, Mode(TNumberMode::Hex, Value(INT_MIN)), "-80000000",
         false, "-80000000", C::ctNumber},
        {"… one cell short", 8, Mode(TNumberMode::Hex, Value(INT_MIN)), "--------", true,
         "-80000000", C::ctDashes},
        {"the most negative in binary", 33, Mode(TNumberMode::Bin, Value(INT_MIN)),
         std::string("-1").append(31, '0'), false, std::string("-1").append(31, '0'), C::ctNumber},
        {"a real value", 3, Decimals(1, RealV(23.456)), "23.5", false, "23.5", C::ctNumber},
        {"a real value padded", 5, Decimals(2, RealV(-1.5)), "-01.50", false, "-1.50", C::ctNumber},
        {"an integer with decimals", 4, Decimals(2, Value(7)), "07.00", false, "7.00", C::ctNumber},
        {"a real value rounded to an integer", 3, RealV(-2.5), "-03", false, "-3", C::ctValue},
        {"sign, point and digit on one cell", 1, Decimals(1, RealV(-0.5)), "-", true, "-0.5",
         C::ctDashes},
        {"1e300", 8, RealV(1e300), "--------", true, std::string("1").append(300, '0'), C::ctDashes},
        {"1e300 on 301 cells", 301, RealV(1e300), std::string("1").append(300, '0'), false,
         std::string("1").append(300, '0'), C::ctNumber},
        {"NaN: no reading, no overflow", 4, RealV(NaN), "----", false, "", C::ctDashes},
        {"infinity overflows", 4, RealV(Inf), "----", true, "", C::ctDashes},
        {"minus infinity overflows", 4, RealV(-Inf), "----", true, "", C::ctDashes},
        {"a real value in hexadecimal: its nearest integer", 2,
         Mode(TNumberMode::Hex, RealV(254.5)), "FF", false, "FF", C::ctNumber},
        {"beyond 32 bits in hexadecimal", 12, Mode(TNumberMode::Hex, RealV(3e9)), "------------",
         true, "", C::ctDashes},
        {"a word", 4, TextV("Err"), "Err", false, "Err", C::ctText},
        {"a text too long", 3, TextV("HELLO"), "---", true, "HELLO", C::ctDashes},
        {"an empty text", 3, TextV(""), "", false, "", C::ctText},
        {"dashes and a point", 4, TextV("--.-"), "--.-", false, "--.-", C::ctText},
        {"a text on no cells", -1, TextV("5"), "", true, "5", C::ctDashes},
    };
    for (const Case& K : Cases) {
        TSevSeg S(nullptr);
        // Set before the face is built, so the face starts from the right cell count and needs no
        // Resync.
        S.SetDigitCount(K.Cells);
        TDisplayFace Face(S);
        EXPECT_EQ(K.Ask(Face), K.Overflow) << K.What;
        EXPECT_EQ(Face.Overflowing(), K.Overflow) << K.What;
        EXPECT_EQ(Reading(S), K.Reads) << K.What;
        EXPECT_EQ(Face.Text(), K.Text) << K.What;
        EXPECT_EQ(S.Content(), K.Content) << K.What;
    }
}

TEST(DisplayFace, PointsAppearWhereRealValuesOrPointsNeedThem) {
    // One face goes through all the steps, so each expectation depends on the requests before it.
    TSevSeg S(nullptr);
    TDisplayFace Face(S);
    EXPECT_FALSE(S.DecimalPoints()) << "an integer display looks as it always has";
    Face.SetText("1.5");
    EXPECT_TRUE(S.DecimalPoints());
    Face.SetText("Err");
    EXPECT_FALSE(S.DecimalPoints());
    // The face still shows "Err", which has no point; the decimals alone turn the points on.
    Face.SetDecimals(1);
    EXPECT_TRUE(S.DecimalPoints()) << "a real-valued display keeps its layout";
    Face.SetMode(TNumberMode::Hex);
    EXPECT_FALSE(S.DecimalPoints()) << "decimals are for decimal numbers";
    // Holds even in hexadecimal mode, where the decimals no longer count.
    Face.SetAllPoints(true);
    EXPECT_TRUE(S.DecimalPoints());
}

TEST(DisplayFace, AskingAgainChangesNothing) {
    TSevSeg S(nullptr);
    TDisplayFace Face(S);
    EXPECT_EQ(S.ReferenceHeight(), 80) << "lengths scale with the size";
    EXPECT_TRUE(S.SignFirst());
    // False from a setter only means no overflow, so this count is what shows whether a repeated
    // request had any effect.
    const auto Repaints = [&] { return S.RepaintRequests(); };
    Face.SetValue(5);
    auto Before = Repaints();
    EXPECT_FALSE(Face.SetValue(5));
    // With no decimals 5.0 is the same request as the integer 5.
    EXPECT_FALSE(Face.SetRealValue(5.0));
    EXPECT_EQ(Repaints(), Before);
    Face.SetRealValue(NaN);
    Before = Repaints();
    const auto Stamp = Face.TextStamp();
    // NaN is unequal to itself, so a plain comparison with the last value would take each repeat
    // for a change and repaint.
    EXPECT_FALSE(Face.SetRealValue(NaN));
    EXPECT_EQ(Repaints(), Before);
    Face.SetText("Err");
    EXPECT_NE(Face.TextStamp(), Stamp);
    Before = Repaints();
    EXPECT_FALSE(Face.SetText("Err"));
    EXPECT_FALSE(Face.SetDecimals(-4)) << "taken as 0, as it is";
    EXPECT_EQ(Repaints(), Before);
    // A number after the text is a change even when it equals the last one.
    EXPECT_FALSE(Face.SetRealValue(NaN)) << "no overflow";
    EXPECT_GT(Repaints(), Before);
    EXPECT_FALSE(Face.AsksText());
    Face.SetScaleWithSize(false);
    EXPECT_EQ(S.ReferenceHeight(), 0);
}

TEST(DisplayFace, ChangesMadeToTheControlAreTakenAsRequests) {
    TSevSeg S(nullptr);
    S.SetDigitCount(3);
    TDisplayFace Face(S);
    EXPECT_FALSE(Face.Resync()) << "nothing changed";

    // Set on the control behind the face's back; Resync adopts it as the request and returns
    // whether it overflows, as the face's own setters do.
    S.SetValue(12345);
    EXPECT_TRUE(Face.Resync());
    EXPECT_EQ(Reading(S), "---");
    EXPECT_EQ(Face.Text(), "12345");
    // The face remembers the request and not the dashes it put up, so the digits come back once
    // there is room.
    S.SetDigitCount(5);
    EXPECT_FALSE(Face.Resync());
    EXPECT_EQ(Reading(S), "12345");

    S.SetText("Err");
    EXPECT_FALSE(Face.Resync());
    EXPECT_TRUE(Face.AsksText());
    EXPECT_EQ(Reading(S), "Err");

    // Dashes set from outside count as a request for no reading, which the face holds as NaN.
    S.SetContent(TSevSegContent::ctDashes);
    Face.Resync();
    EXPECT_TRUE(std::isnan(Face.RealValue()));
    // The control kept its value under the text and the dashes, so switching the content back
    // brings 12345 again.
    S.SetContent(TSevSegContent::ctValue);
    Face.Resync();
    EXPECT_EQ(Face.RealValue(), 12345);
    EXPECT_EQ(Reading(S), "12345");
    S.SetHideNonsign(true); // no request: nothing to do
    EXPECT_FALSE(Face.Resync());
}

TEST(DisplayFace, FitsTellsBeforeAsking) {
    TSevSeg S(nullptr);
    S.SetDigitCount(3);
    TDisplayFace Face(S);
    EXPECT_TRUE(Face.Fits(999));
    EXPECT_FALSE(Face.Fits(1000));
    EXPECT_FALSE(Face.Fits(-100));
    // NaN shows dashes by request, not for lack of room, so it fits any such display; infinity
    // does not.
    EXPECT_TRUE(Face.Fits(NaN));
    EXPECT_FALSE(Face.Fits(Inf));
    // Six characters on three cells, as each point lights on the cell of its letter.
    EXPECT_TRUE(Face.Fits(std::string_view("E.r.r.")));
    EXPECT_FALSE(Face.Fits(std::string_view("Erro")));
    Face.SetDecimals(1);
    EXPECT_TRUE(Face.Fits(99.94));
    EXPECT_FALSE(Face.Fits(99.95)) << "rounds to 100.0";
    // The one decimal set above is ignored in binary: 7 is 111 on three cells, 8 is 1000 and needs
    // four.
    Face.SetMode(TNumberMode::Bin);
    EXPECT_TRUE(Face.Fits(7));
    EXPECT_FALSE(Face.Fits(8));
    EXPECT_EQ(Reading(S), "000") << "asking Fits shows nothing";
}

// Random integers, modes and cell counts (fixed seed) against a reading
// worked out here: the digits from the standard library, the sign first,
// zeros in front, or a dash in every cell when they do not fit.
TEST(DisplayFace, RandomIntegersShowTheirDigitsOrDashes) {
    std::mt19937 Random(6174);
    std::uniform_int_distribution<std::int32_t> Any(INT_MIN, INT_MAX), Small(-300, 300);
    // Up to 34 cells, one more than the longest reading: INT_MIN in binary takes a sign and 32
    // digits.
    std::uniform_int_distribution<int> Cells(1, 34);
    // The control and the face live through all runs, so each request also starts from whatever
    // the last one left, dashes included.
    TSevSeg S(nullptr);
    TDisplayFace Face(S);
    for (int Run = 0; Run < 5000; ++Run) {
        const std::int32_t V = Run % 2 ? Any(Random) : Small(Random);
        const int Base[] = {16, 10, 8, 2}; // in the modes' order
        const int Pick = Run % 4;
        S.SetDigitCount(Cells(Random));
        // The cell count was changed on the control, so the face has to be told before it judges
        // what fits.
        Face.Resync();
        Face.SetMode(static_cast<TNumberMode>(Pick));
        const bool Reported = Face.SetValue(V);
        char Buffer[40];
        // Widened to 64 bits before the sign is dropped, since INT_MIN has no positive counterpart
        // in 32. The result is not terminated by a NUL, so End marks where the digits stop.
        const auto End =
            std::to_chars(Buffer, Buffer + 40,
                          std::int64_t(V) < 0 ? -std::int64_t(V) : std::int64_t(V), Base[Pick])
                .ptr;
        std::string Digits(Buffer, End);
        // to_chars writes a to f in lower case, the face shows capitals. The cast keeps toupper
        // within its valid range.
        for (char& C : Digits)
            C = char(std::toupper(static_cast<unsigned char>(C)));
        // The sign takes a cell of its own. For -31 in hexadecimal the digits are "1F" and Need is
        // 3: five cells read "-001F", two read "--".
        const std::size_t Need = Digits.size() + (V < 0);
        const std::size_t Have = std::size_t(S.DigitCount());
        // Written front to back with append: g++ 12 at -O3 takes a literal put
        // in front of a std::string for an overlapping copy (-Wrestrict, GCC
        // bug 105651).
        const std::string Expected =
            Need > Have ? std::string(Have, '-')
                        : std::string(V < 0 ? "-" : "").append(Have - Need, '0').append(Digits);
        ASSERT_EQ(Reading(S), Expected) << V << " base " << Base[Pick] << " on " << Have;
        EXPECT_EQ(Face.Overflowing(), Need > Have);
        // On bools this says that a report implies an overflow. The reverse is not required,
        // because an overflow may already stand from Resync or SetMode.
        EXPECT_LE(Reported, Face.Overflowing()) << "reported only when asked";
    }
}
