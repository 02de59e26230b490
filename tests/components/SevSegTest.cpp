/*
 * Checks what a seven-segment indicator control paints by running it against a recording canvas
 * and inspecting the fills it leaves there. Tests configure a control through its setters, paint
 * it with PaintOf, then compare the fills as exact vertices, as colours and opacities, or as
 * lit/unlit strings built by CodesOf. They all rely on one layout: cells left to right, seven
 * fills per cell, in the order top, upper right, lower right, bottom, lower left, upper left,
 * middle. Cell c therefore starts at fill 7 * c, and "0110000" is the digit 1. Cell width is read
 * after a paint, because a new control reports 0.
 */
#include "SevenSegment/components/SevenSegment.h"
#include "SevenSegment/framework/core/RunTime.h"
#include "support/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace fw = SevenSegment::fw;

using SevenSegment::TSevSeg;
using testing_support::Bits;
using testing_support::RecordingCanvas;

namespace {

using Hexagon = std::array<fw::TPointF, 6>;

// One paint of a control as the canvas saw it.
RecordingCanvas PaintOf(fw::TControl& Control) {
    // A new canvas for each call keeps the fills of one paint apart from those of another, so fill
    // indexes start at 0 each time.
    RecordingCanvas Canvas;
    Control.PaintTo(Canvas);
    return Canvas;
}

// Compares coordinates through Bits instead of with a tolerance, so a vertex that is off by one
// rounding step fails: 28.999998 is not accepted for 29. The caller's label and the 1-based vertex
// number identify the mismatch.
void ExpectHexagon(const RecordingCanvas::Fill& Fill, const Hexagon& Expected,
                   const std::string& What) {
    // Ends this helper before the loop can index past a short point list. It does not end the
    // calling test, which goes on to its next statement.
    ASSERT_EQ(Fill.Points.size(), 6u) << What;
    for (std::size_t I = 0; I < 6; ++I) {
        EXPECT_EQ(Bits(Fill.Points[I].X), Bits(Expected[I].X))
            << What << " vertex " << I + 1 << " x: " << Fill.Points[I].X << " vs " << Expected[I].X;
        EXPECT_EQ(Bits(Fill.Points[I].Y), Bits(Expected[I].Y))
            << What << " vertex " << I + 1 << " y: " << Fill.Points[I].Y << " vs " << Expected[I].Y;
    }
}

// The demonstration indicator: T = 10, S = 2, two cells in 100 x 80, gap 12.
struct DemoIndicator : ::testing::Test {
    TSevSeg SevSeg{nullptr};
    // Width 100 replaces the default 90, so each of the two cells is (100 - 12) / 2 = 44 wide and
    // the second starts at x = 44 + 12 = 56.
    void SetUp() override { SevSeg.SetWidth(100); }
};

// Segment codes per cell, read back from which fills were lit.
std::vector<std::string> CodesOf(TSevSeg& SevSeg) {
    RecordingCanvas Canvas = PaintOf(SevSeg);
    std::vector<std::string> Codes;
    for (std::size_t I = 0; I < Canvas.Fills.size(); ++I) {
        // Opens a new string at fills 0, 7, 14 and so on. Fill 0 opens the first one, so back()
        // below has an element to append to, and a paint without fills returns an empty vector.
        if (I % 7 == 0) Codes.emplace_back();
        const auto& F = Canvas.Fills[I];
        // Both conditions must hold: a fill in the lit colour at reduced opacity counts as unlit.
        // This still separates the states when both colours are equal, provided the unlit opacity
        // is not 1.
        const bool Lit = F.Color == SevSeg.ColorOn() && F.Opacity == 1.0f;
        Codes.back() += Lit ? '1' : '0';
    }
    return Codes;
}

} // namespace

TEST(SevSeg, ConstructorDefaults) {
    TSevSeg S(nullptr);
    EXPECT_EQ(S.CellSize(), 10);
    EXPECT_EQ(S.CellSpace(), 2);
    EXPECT_EQ(S.DigitCount(), 2);
    EXPECT_EQ(S.Value(), 0);
    EXPECT_EQ(S.DigitSpace(), 12);
    EXPECT_EQ(S.ColorOff(), 0xFF008000u);
    EXPECT_EQ(S.ColorOn(), 0xFF00FF00u);
    EXPECT_EQ(S.Opacity(), 0.1f);
    EXPECT_FALSE(S.HideNonsign());
    EXPECT_EQ(S.Width(), 90);
    EXPECT_EQ(S.Height(), 80);
    // Has to be read before CodesOf below, whose paint stores the computed cell width.
    EXPECT_EQ(S.WidthInd(), 0);
    EXPECT_FALSE(S.OnChange);
    EXPECT_EQ(CodesOf(S), (std::vector<std::string>{"1111110", "1111110"}));
}

TEST(SevSeg, SettersStoreClampAndRepaintOnlyOnChange) {
    // One assignment per row: the state to start from, the setter call, the getter widened to
    // double, the value it must return and the number of repaint requests the call must add.
    struct Case {
        const char* What;
        std::function<void(TSevSeg&)> Prepare; // runs before counting repaints
        std::function<void(TSevSeg&)> Assign;
        std::function<double(const TSevSeg&)> Read;
        double Stored;
        int Repaints;
    };
    auto None = [](TSevSeg&) {};
    auto CellSize = [](const TSevSeg& S) { return double(S.CellSize()); };
    auto DigitSpace = [](const TSevSeg& S) { return double(S.DigitSpace()); };
    auto DigitCount = [](const TSevSeg& S) { return double(S.DigitCount()); };
    // Zero and near-zero sizes, spaces and counts are stored as 1, yet -3 is kept as is, so this
    // is a guard around zero and not a lower bound. CellSpace may be 0. Size changes are compared
    // with a tolerance: from 10, assigning 10.0005 changes nothing while 10.002 is stored. The "0
    // again" rows show that the incoming value is compared before it is replaced: 0 differs from
    // the stored 1, so a repaint is requested although the result is 1 once more. Assigning 1 at
    // that point requests none.
    const Case Cases[] = {
        {"CellSize 0", None, [](TSevSeg& S) { S.SetCellSize(0); }, CellSize, 1, 1},
        {"CellSize 0.00005", None, [](TSevSeg& S) { S.SetCellSize(0.00005f); }, CellSize, 1, 1},
        {"CellSize -0.00005", None, [](TSevSeg& S) { S.SetCellSize(-0.00005f); }, CellSize, 1, 1},
        {"CellSize -3", None, [](TSevSeg& S) { S.SetCellSize(-3); }, CellSize, -3, 1},
        {"CellSize 10.0005", None, [](TSevSeg& S) { S.SetCellSize(10.0005f); }, CellSize, 10, 0},
        {"CellSize 10.002", None, [](TSevSeg& S) { S.SetCellSize(10.002f); }, CellSize,
         double(10.002f), 1},
        {"CellSize 0 again", [](TSevSeg& S) { S.SetCellSize(0); },
         [](TSevSeg& S) { S.SetCellSize(0); }, CellSize, 1, 1},
        {"CellSize 1 after clamp", [](TSevSeg& S) { S.SetCellSize(0); },
         [](TSevSeg& S) { S.SetCellSize(1); }, CellSize, 1, 0},
        {"DigitSpace 0", None, [](TSevSeg& S) { S.SetDigitSpace(0); }, DigitSpace, 1, 1},
        {"DigitSpace 0.00005", None, [](TSevSeg& S) { S.SetDigitSpace(0.00005f); }, DigitSpace, 1, 1},
        {"DigitSpace -3", None, [](TSevSeg& S) { S.SetDigitSpace(-3); }, DigitSpace, -3, 1},
        {"DigitSpace 0 again", [](TSevSeg& S) { S.SetDigitSpace(0); },
         [](TSevSeg& S) { S.SetDigitSpace(0); }, DigitSpace, 1, 1},
        {"CellSpace 0", None, [](TSevSeg& S) { S.SetCellSpace(0); },
         [](const TSevSeg& S) { return double(S.CellSpace()); }, 0, 1},
        {"CellSpace 2", None, [](TSevSeg& S) { S.SetCellSpace(2); },
         [](const TSevSeg& S) { return double(S.CellSpace()); }, 2, 0},
        {"DigitCount 0", None, [](TSevSeg& S) { S.SetDigitCount(0); }, DigitCount, 1, 1},
        {"DigitCount -2", None, [](TSevSeg& S) { S.SetDigitCount(-2); }, DigitCount, -2, 1},
        {"DigitCount 2", None, [](TSevSeg& S) { S.SetDigitCount(2); }, DigitCount, 2, 0},
        {"DigitCount 0 again", [](TSevSeg& S) { S.SetDigitCount(0); },
         [](TSevSeg& S) { S.SetDigitCount(0); }, DigitCount, 1, 1},
        {"Value 0", None, [](TSevSeg& S) { S.SetValue(0); },
         [](const TSevSeg& S) { return double(S.Value()); }, 0, 0},
        {"Value min", None, [](TSevSeg& S) { S.SetValue(INT_MIN); },
         [](const TSevSeg& S) { return double(S.Value()); }, INT_MIN, 1},
        {"HideNonsign", None, [](TSevSeg& S) { S.SetHideNonsign(true); },
         [](const TSevSeg& S) { return double(S.HideNonsign()); }, 1, 1},
        {"HideNonsign same", None, [](TSevSeg& S) { S.SetHideNonsign(false); },
         [](const TSevSeg& S) { return double(S.HideNonsign()); }, 0, 0},
        {"ColorOn", None, [](TSevSeg& S) { S.SetColorOn(0xFF244024); },
         [](const TSevSeg& S) { return double(S.ColorOn()); }, 0xFF244024u, 1},
        {"ColorOn same", None, [](TSevSeg& S) { S.SetColorOn(0xFF00FF00); },
         [](const TSevSeg& S) { return double(S.ColorOn()); }, 0xFF00FF00u, 0},
        {"ColorOff 0", None, [](TSevSeg& S) { S.SetColorOff(0); },
         [](const TSevSeg& S) { return double(S.ColorOff()); }, 0, 1},
        {"ColorOff same", None, [](TSevSeg& S) { S.SetColorOff(0xFF008000); },
         [](const TSevSeg& S) { return double(S.ColorOff()); }, 0xFF008000u, 0},
    };
    for (const Case& C : Cases) {
        TSevSeg S(nullptr);
        C.Prepare(S);
        // Taken after Prepare, so requests made by the constructor or by the preparation are left
        // out of the difference.
        const auto Before = S.RepaintRequests();
        C.Assign(S);
        EXPECT_EQ(C.Read(S), C.Stored) << C.What;
        EXPECT_EQ(int(S.RepaintRequests() - Before), C.Repaints) << C.What;
    }
}

TEST(SevSeg, OnChangeIsNeverRaised) {
    TSevSeg S(nullptr);
    int Calls = 0;
    // The handler counts calls while three setters each store a new value and a paint runs; the
    // count must stay 0.
    S.OnChange = [&](fw::TObject*) { ++Calls; };
    S.SetValue(5);
    S.SetCellSize(3);
    S.SetDigitCount(4);
    PaintOf(S);
    EXPECT_EQ(Calls, 0);
}

TEST_F(DemoIndicator, FirstDigitHasTheExactVertices) {
    SevSeg.SetValue(88);
    const RecordingCanvas C = PaintOf(SevSeg);
    // Two cells of seven fills. Stopping here on a mismatch keeps the indexing below within range.
    ASSERT_EQ(C.Fills.size(), 14u);
    // The gap S = 2 comes from shifting the diagonal ends. Without a gap the top segment's first
    // vertex is (2.5, 2.5); here it moves by S / (2 * sqrt 2) = 0.7071 in each axis to (3.2071,
    // 1.7929). Its neighbour, the upper left segment, has the mirrored point (1.7929, 3.2071), and
    // the two lie exactly 2 apart. Inner corners shift by S / sqrt 2 = 1.4142, from 10 to 11.4142.
    const Hexagon Expected[7] = {
        {{{3.2071068f, 1.7928925f}, {5, 0}, {39, 0}, {40.792892f, 1.7928925f}, {32.585785f, 10},
          {11.414213f, 10}}},
        {{{42.207108f, 3.2071075f}, {44, 5}, {44, 33.585785f}, {39, 38.585785f},
          {34, 33.585785f}, {34, 11.414215f}}},
        {{{39, 41.414215f}, {44, 46.414215f}, {44, 75}, {42.207108f, 76.79289f},
          {34, 68.585785f}, {34, 46.414215f}}},
        {{{3.2071068f, 78.20711f}, {11.414213f, 70}, {32.585785f, 70}, {40.792892f, 78.20711f},
          {39, 80}, {5, 80}}},
        {{{1.7928933f, 76.79289f}, {0, 75}, {0, 46.414215f}, {5, 41.414215f}, {10, 46.414215f},
          {10, 68.585785f}}},
        {{{5, 38.585785f}, {0, 33.585785f}, {0, 5}, {1.7928933f, 3.2071075f}, {10, 11.414215f},
          {10, 33.585785f}}},
        {{{6.414213f, 40}, {11.414213f, 35}, {32.585785f, 35}, {37.585785f, 40},
          {32.585785f, 45}, {11.414213f, 45}}},
    };
    for (int K = 0; K < 7; ++K) ExpectHexagon(C.Fills[K], Expected[K], "segment " + std::to_string(K + 1));
}

TEST_F(DemoIndicator, SecondDigitRoundsEachXOnce) {
    const RecordingCanvas C = PaintOf(SevSeg);
    // Fill 7 is the top segment of the second cell: the first cell's x values plus 56, with y
    // unchanged. For example 3.2071068 + 56 must come out as 59.207108, the float nearest to the
    // sum.
    ExpectHexagon(C.Fills[7],
                  {{{59.207108f, 1.7928925f}, {61, 0}, {95, 0}, {96.79289f, 1.7928925f},
                    {88.585785f, 10}, {67.414215f, 10}}},
                  "second digit, top");
}

TEST(SevSegGeometry, SpecialInputsGiveTheirExactVertices) {
    struct Case {
        const char* What;
        std::function<void(TSevSeg&)> Setup;
        std::size_t Fill;
        Hexagon Expected;
    };
    // The last row has T = 1 and S = 2, so the shift exceeds the bar's own bevel. The first vertex
    // is x = 0.25 + 0.7071 = 0.9571, right of the second vertex at 0.5, and y = 0.25 - 0.7071 =
    // -0.4571, above the control's top edge. That crossed outline is the expected result and is
    // not clipped or corrected.
    const Case Cases[] = {
        {"defaults: upper right with 28.999998", [](TSevSeg&) {}, 1,
         {{{37.207108f, 3.2071075f}, {39, 5}, {39, 33.585785f}, {34, 38.585785f},
           {28.999998f, 33.585785f}, {28.999998f, 11.414215f}}}},
        {"no gap: top", [](TSevSeg& S) { S.SetWidth(100); S.SetCellSpace(0); }, 0,
         {{{2.5f, 2.5f}, {5, 0}, {39, 0}, {41.5f, 2.5f}, {34, 10}, {10, 10}}}},
        {"no gap: middle", [](TSevSeg& S) { S.SetWidth(100); S.SetCellSpace(0); }, 6,
         {{{5, 40}, {10, 35}, {34, 35}, {39, 40}, {34, 45}, {10, 45}}}},
        {"thin bars, wide gap: top crosses itself",
         [](TSevSeg& S) { S.SetWidth(100); S.SetCellSize(1); }, 0,
         {{{0.95710677f, -0.45710754f}, {0.5f, 0}, {43.5f, 0}, {43.042892f, -0.45710754f},
           {41.585785f, 1}, {2.4142137f, 1}}}},
    };
    for (const Case& C : Cases) {
        TSevSeg S(nullptr);
        C.Setup(S);
        const RecordingCanvas Canvas = PaintOf(S);
        // at() throws on a missing fill, which fails the test instead of reading outside the list.
        ExpectHexagon(Canvas.Fills.at(C.Fill), C.Expected, C.What);
    }
}

TEST(SevSegGeometry, CellWidthAndOffsets) {
    struct Case {
        float Width;
        int Cells;
        float WidthInd;
        std::vector<float> Offsets;
    };
    // Cell width is (Width - (Cells - 1) * 12) / Cells, and each offset adds one width plus one
    // gap. Three cells in 100 give (100 - 24) / 3 = 25.3333, so they start at 0, 37.3333 and
    // 74.6667.
    const Case Cases[] = {
        {100, 1, 100, {0}},
        {100, 2, 44, {0, 56}},
        {90, 2, 39, {0, 51}},
        {100, 3, 25.333334f, {0, 37.333336f, 74.66667f}},
    };
    for (const Case& C : Cases) {
        TSevSeg S(nullptr);
        S.SetWidth(C.Width);
        S.SetDigitCount(C.Cells);
        const RecordingCanvas Canvas = PaintOf(S);
        EXPECT_EQ(Bits(S.WidthInd()), Bits(C.WidthInd)) << C.Cells << " cells";
        ASSERT_EQ(Canvas.Fills.size(), 7u * C.Offsets.size());
        for (std::size_t I = 0; I < C.Offsets.size(); ++I) {
            // Vertex 2 of the lower left segment lies exactly on the cell's left edge.
            EXPECT_EQ(Bits(Canvas.Fills[7 * I + 4].Points[1].X), Bits(C.Offsets[I]))
                << C.Cells << " cells, cell " << I;
        }
    }
}

TEST(SevSegText, CellsShowTheValueAsTheCodesSay) {
    const char* Zero = "1111110";
    const char* Minus = "0000001";
    const char* Blank = "0000000";
    struct Case {
        std::int32_t Value;
        int Cells;
        bool Hide;
        std::vector<std::string> Codes;
    };
    // Text is right-aligned and padded on the left with zeros, or with blanks when hiding is on;
    // the minus sign stays directly before the digits, so -5 on three cells reads 0, -, 5. Text
    // that is too long keeps its leading characters: 123 on two cells shows 12, and -12 shows -1.
    // INT_MIN needs 11 cells, one for the sign and ten for digits. A value of 0 keeps its own
    // digit when hiding is on, and a negative count gives no cells.
    const Case Cases[] = {
        {7, 2, false, {Zero, "1110000"}},
        {7, 2, true, {Blank, "1110000"}},
        {0, 2, true, {Blank, Zero}},
        {-5, 3, false, {Zero, Minus, "1011011"}},
        {-5, 3, true, {Blank, Minus, "1011011"}},
        {-5, 2, false, {Minus, "1011011"}},
        {-5, 2, true, {Minus, "1011011"}},
        {-5, 1, false, {Minus}},
        {123, 2, false, {"0110000", "1101101"}},
        {-12, 2, false, {Minus, "0110000"}},
        {10, 1, false, {"0110000"}},
        {12, 2, false, {"0110000", "1101101"}},
        {INT_MIN, 11, false,
         {Minus, "1101101", "0110000", "0110011", "1110000", "0110011", "1111111", "1111001",
          "1011111", "0110011", "1111111"}},
        {3, -2, false, {}},
        {3456789, 7, false, {"1111001", "0110011", "1011011", "1011111", "1110000", "1111111", "1111011"}},
    };
    for (const Case& C : Cases) {
        TSevSeg S(nullptr);
        S.SetValue(C.Value);
        S.SetDigitCount(C.Cells);
        S.SetHideNonsign(C.Hide);
        EXPECT_EQ(CodesOf(S), C.Codes) << C.Value << " on " << C.Cells << (C.Hide ? " hidden" : "");
        // What the cells are said to show is what they are painted with.
        const TSevSeg::TCellText Cells = S.CellText();
        std::vector<std::string> Said;
        // Encodes the control's reported characters one by one, so the text from CellText and the
        // painted segments are held to the same expected codes. A count of zero or less leaves
        // Said empty.
        for (std::int64_t I = 0; I < Cells.Count(); ++I)
            Said.emplace_back(TSevSeg::Encode(Cells.At(I)));
        EXPECT_EQ(Said, C.Codes);
    }
}

TEST(SevSegText, EncodeTable) {
    // '*' encodes to the all-off pattern, the same code that hidden padding cells show when
    // painted.
    EXPECT_EQ(TSevSeg::Encode('*'), "0000000");
    EXPECT_EQ(TSevSeg::Encode('-'), "0000001");
    EXPECT_EQ(TSevSeg::Encode('6'), "1011111");
    EXPECT_EQ(TSevSeg::Encode('9'), "1111011");
    EXPECT_THROW(TSevSeg::Encode('a'), fw::EConvertError);
}

TEST(SevSegText, NegativeCountStillStoresTheCellWidth) {
    TSevSeg S(nullptr);
    S.SetDigitCount(-2);
    // The paint comes first because the width below is read as a result of it, even though a count
    // of -2 draws nothing.
    EXPECT_TRUE(PaintOf(S).Fills.empty());
    // (90 - (-3) * 12) / -2
    EXPECT_EQ(S.WidthInd(), -63);
}

TEST(SevSegPaint, LitAndUnlitColoursAndOpacities) {
    TSevSeg S(nullptr);
    S.SetWidth(100);
    S.SetColorOn(0xFF244024);
    S.SetValue(1);
    S.SetOpacity(0.25f);
    const RecordingCanvas C = PaintOf(S);
    ASSERT_EQ(C.Fills.size(), 14u);
    // Value 1 on two cells shows 01, so the second cell, fills 7 to 13, holds the digit 1. Its lit
    // segments are the second and third, fills 8 and 9. The control's opacity of 0.25 applies to
    // the unlit segments, while lit ones stay at 1.
    for (std::size_t I = 7; I < 14; ++I) {
        const bool Lit = I == 8 || I == 9; // "0110000"
        EXPECT_EQ(C.Fills[I].Kind, fw::TBrushKind::Solid);
        EXPECT_EQ(C.Fills[I].Color, Lit ? 0xFF244024u : 0xFF008000u) << I;
        EXPECT_EQ(C.Fills[I].Opacity, Lit ? 1.0f : 0.25f) << I;
    }
}

TEST(SevSegPaint, NoInputMakesAPaintFail) {
    // Zero, negative, tiny, huge, infinite and NaN values are each given to all the size
    // properties at once. Only completion and the number of fills are checked, not the
    // coordinates.
    const float Odd[] = {0, -1, 1e-30f, 1e30f, -1e30f, INFINITY, -INFINITY, std::nanf("")};
    for (float V : Odd) {
        TSevSeg S(nullptr);
        S.SetCellSize(V);
        S.SetCellSpace(V);
        S.SetDigitSpace(V);
        S.SetWidth(V);
        S.SetHeight(V);
        S.SetValue(INT_MIN);
        // Thirteen cells are two more than the 11 characters of INT_MIN, so padding, sign and
        // digits are all painted, giving 7 * 13 = 91 fills.
        S.SetDigitCount(13);
        EXPECT_EQ(PaintOf(S).Fills.size(), 7u * 13) << V;
    }
}
