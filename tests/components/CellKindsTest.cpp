// Cells of 14 and 16 segments and the slant: the drawing rules written in
// SevenSegment.h, checked bit for bit against values worked out by hand from
// those rules; the setters' clamps; what the cells show.

#include "SevenSegment/components/SevenSegment.h"
#include "support/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace fw = SevenSegment::fw;

using SevenSegment::TSevSeg;
using testing_support::Bits;
using testing_support::RecordingCanvas;

namespace {

using Corners = std::vector<fw::TPointF>;

RecordingCanvas PaintOf(fw::TControl& Control) {
    RecordingCanvas Canvas;
    Control.PaintTo(Canvas);
    return Canvas;
}

void ExpectCorners(const RecordingCanvas::Fill& Fill, const Corners& Expected,
                   const std::string& What) {
    ASSERT_EQ(Fill.Points.size(), Expected.size()) << What;
    for (std::size_t I = 0; I < Expected.size(); ++I) {
        EXPECT_EQ(Bits(Fill.Points[I].X), Bits(Expected[I].X))
            << What << " vertex " << I + 1 << " x: " << Fill.Points[I].X << " vs " << Expected[I].X;
        EXPECT_EQ(Bits(Fill.Points[I].Y), Bits(Expected[I].Y))
            << What << " vertex " << I + 1 << " y: " << Fill.Points[I].Y << " vs " << Expected[I].Y;
    }
}

// One cell 68 wide and 80 high, T = 8, S = 2: its diagonals' windows are
// 18 by 24 (a diagonal 30 long), so F = 8 * 30 / (2 * 18 * 24) = 5/18,
// u = 5 and v = 20/3.
void SetUpWideCell(TSevSeg& S, std::int32_t Segments) {
    S.SetSegmentCount(Segments);
    S.SetDigitCount(1);
    S.SetSize(68, 80);
    S.SetCellSize(8);
    S.SetCellSpace(2);
    S.SetContent(SevenSegment::TSevSegContent::ctText);
    S.SetText(" ");
}

// The values below, worked out by hand for that cell: ds = 2 * Sin45 rounded
// is 1.4142135; a.5's y (yA) is 8, g's edges 36 and 44, d's upper edge 72,
// the side bars' inner edges 8 and 60; f.1, f.5, f.6 lie at y 38.585785,
// 9.414215, 34.585785; e.4, e.5, e.6 at 41.414215, 45.414215, 70.58578.
constexpr float xM = 34, xIL = 30, xIR = 38;
constexpr float xL0 = 32.585784912109375f, xR0 = 35.414215087890625f;
constexpr float xL1 = 28.585786819458008f, xR1 = 39.414215087890625f;       // not 34 - ds - 4 twice
constexpr float Third = 27.33333396911621f, TwoThirds = 16.66666603088379f; // 34 - 20/3, 10 + 20/3
constexpr float LowThird = 52.66666793823242f, LowTwoThirds = 63.33333206176758f;

// The diagonals of that cell; the same on 14 and 16 segments.
const Corners H = {{10, 10}, {15, 10}, {28, Third}, {28, 34}, {23, 34}, {10, TwoThirds}};
const Corners J = {{58, 10}, {58, TwoThirds}, {45, 34}, {40, 34}, {40, Third}, {53, 10}};
const Corners K = {{10, 70}, {10, LowTwoThirds}, {23, 46}, {28, 46}, {28, LowThird}, {15, 70}};
const Corners M = {{58, 70}, {53, 70}, {40, LowThird}, {40, 46}, {45, 46}, {58, LowTwoThirds}};

// The same cell with seven segments, whose fills the others reuse.
std::vector<Corners> SevenOf(float Width, float Height, float T, float S) {
    TSevSeg Seven(nullptr);
    Seven.SetDigitCount(1);
    Seven.SetSize(Width, Height);
    Seven.SetCellSize(T);
    Seven.SetCellSpace(S);
    std::vector<Corners> Out;
    for (const auto& F : PaintOf(Seven).Fills)
        Out.push_back(F.Points);
    return Out;
}

} // namespace

TEST(CellKinds, FourteenSegmentsAreTheSevenSegmentBarsWithTheStarburstInside) {
    TSevSeg S(nullptr);
    SetUpWideCell(S, 14);
    const RecordingCanvas Canvas = PaintOf(S);
    ASSERT_EQ(Canvas.Fills.size(), 14u);
    const std::vector<Corners> Seven = SevenOf(68, 80, 8, 2);
    const auto& g = Seven[6];
    const char* Names[] = {"a", "b", "c", "d", "e", "f"};
    for (std::size_t I = 0; I < 6; ++I)
        ExpectCorners(Canvas.Fills[I], Seven[I], Names[I]);
    ExpectCorners(Canvas.Fills[6], {g[0], g[1], {xL1, 36}, {xL0, 40}, {xL1, 44}, g[5]}, "g1");
    ExpectCorners(Canvas.Fills[7], {{xR0, 40}, {xR1, 36}, g[2], g[3], g[4], {xR1, 44}}, "g2");
    ExpectCorners(Canvas.Fills[8], H, "h");
    ExpectCorners(Canvas.Fills[9],
                  {{xM, 38.585784912109375f},
                   {xIL, 34.585784912109375f},
                   {xIL, 10},
                   {xIR, 10},
                   {xIR, 34.585784912109375f}},
                  "i");
    ExpectCorners(Canvas.Fills[10], J, "j");
    ExpectCorners(Canvas.Fills[11], K, "k");
    ExpectCorners(Canvas.Fills[12],
                  {{xM, 41.414215087890625f},
                   {xIR, 45.414215087890625f},
                   {xIR, 70},
                   {xIL, 70},
                   {xIL, 45.414215087890625f}},
                  "l");
    ExpectCorners(Canvas.Fills[13], M, "m");
}

TEST(CellKinds, SixteenSegmentsSplitTheTopAndBottomBarsToo) {
    TSevSeg S(nullptr);
    SetUpWideCell(S, 16);
    const RecordingCanvas Canvas = PaintOf(S);
    ASSERT_EQ(Canvas.Fills.size(), 16u);
    const std::vector<Corners> Seven = SevenOf(68, 80, 8, 2);
    const auto &a = Seven[0], &d = Seven[3], &g = Seven[6];
    ExpectCorners(Canvas.Fills[0], {a[0], a[1], {xL1, 0}, {xL0, 4}, {xL1, 8}, a[5]}, "a1");
    ExpectCorners(Canvas.Fills[1], {{xR0, 4}, {xR1, 0}, a[2], a[3], a[4], {xR1, 8}}, "a2");
    ExpectCorners(Canvas.Fills[2], Seven[1], "b");
    ExpectCorners(Canvas.Fills[3], Seven[2], "c");
    ExpectCorners(Canvas.Fills[4], {d[0], d[1], {xL1, 72}, {xL0, 76}, {xL1, 80}, d[5]}, "d1");
    ExpectCorners(Canvas.Fills[5], {{xR0, 76}, {xR1, 72}, d[2], d[3], d[4], {xR1, 80}}, "d2");
    ExpectCorners(Canvas.Fills[6], Seven[4], "e");
    ExpectCorners(Canvas.Fills[7], Seven[5], "f");
    ExpectCorners(Canvas.Fills[8], {g[0], g[1], {xL1, 36}, {xL0, 40}, {xL1, 44}, g[5]}, "g1");
    ExpectCorners(Canvas.Fills[9], {{xR0, 40}, {xR1, 36}, g[2], g[3], g[4], {xR1, 44}}, "g2");
    ExpectCorners(Canvas.Fills[10], H, "h");
    ExpectCorners(Canvas.Fills[11],
                  {{xM, 5.41421365737915f}, // 4 + ds
                   {xIR, 9.414215087890625f},
                   {xIR, 34.585784912109375f},
                   {xM, 38.585784912109375f},
                   {xIL, 34.585784912109375f},
                   {xIL, 9.414215087890625f}},
                  "i");
    ExpectCorners(Canvas.Fills[12], J, "j");
    ExpectCorners(Canvas.Fills[13], K, "k");
    ExpectCorners(Canvas.Fills[14],
                  {{xM, 41.414215087890625f},
                   {xIR, 45.414215087890625f},
                   {xIR, 70.58578491210938f},
                   {xM, 74.58578491210938f}, // 76 - ds
                   {xIL, 70.58578491210938f},
                   {xIL, 45.414215087890625f}},
                  "l");
    ExpectCorners(Canvas.Fills[15], M, "m");
}

// A second cell lies at X0 = WidthInd + D and every x of it is X0 + x rounded
// once; the point follows the segments.
TEST(CellKinds, EveryCellIsTheFirstMovedAcrossWithItsPointLast) {
    for (const std::int32_t Segments : {14, 16}) {
        SCOPED_TRACE(Segments);
        TSevSeg One(nullptr), Two(nullptr);
        SetUpWideCell(One, Segments);
        SetUpWideCell(Two, Segments);
        for (TSevSeg* S : {&One, &Two})
            S->SetDecimalPoints(true);
        One.SetWidth(68 + 12);
        Two.SetDigitCount(2);
        Two.SetWidth(2 * (68 + 12));
        Two.SetText("  ");
        const RecordingCanvas A = PaintOf(One), B = PaintOf(Two);
        const std::size_t Cell = std::size_t(Segments) + 1;
        ASSERT_EQ(A.Fills.size(), Cell);
        ASSERT_EQ(B.Fills.size(), 2 * Cell);
        EXPECT_TRUE(A.Fills.back().Points.empty()) << "the point is a rectangle, drawn last";
        const float X0 = 80; // 68 + 12, exact
        for (std::size_t I = 0; I + 1 < Cell; ++I) {
            Corners Moved = A.Fills[I].Points;
            for (fw::TPointF& P : Moved)
                P.X = float(double(X0) + P.X); // exact here: both are whole or short
            ExpectCorners(B.Fills[Cell + I], Moved, "second cell, fill " + std::to_string(I));
        }
    }
}

// The glyph's segments are the ones the paint lights, in the code's order.
TEST(CellKinds, CellsLightTheirGlyphsAndPadWithBlankCells) {
    for (const std::int32_t Segments : {14, 16}) {
        SCOPED_TRACE(Segments);
        TSevSeg S(nullptr);
        S.SetSegmentCount(Segments);
        S.SetWidth(600);
        S.SetDigitCount(12);
        S.SetContent(SevenSegment::TSevSegContent::ctText);
        S.SetText("HELLO WORLD");
        EXPECT_EQ(S.UnshownCount(), 0u);
        const RecordingCanvas Canvas = PaintOf(S);
        ASSERT_EQ(Canvas.Fills.size(), 12u * std::size_t(Segments));
        const std::string Shown = " HELLO WORLD"; // one blank cell in front, never an asterisk
        for (std::size_t Cell = 0; Cell < Shown.size(); ++Cell) {
            std::string Lit;
            for (std::size_t I = 0; I < std::size_t(Segments); ++I) {
                const auto& F = Canvas.Fills[Cell * std::size_t(Segments) + I];
                Lit += F.Color == S.ColorOn() && F.Opacity == 1.0f ? '1' : '0';
            }
            EXPECT_EQ(Lit, SevenSegment::GlyphCode(char32_t(Shown[Cell]), Segments))
                << "cell " << Cell;
        }
    }
}

TEST(CellKinds, SegmentCountTakesTheKindsOnlyAndRetellsTheText) {
    struct Case {
        std::int32_t Asked, Stored;
    };
    const Case Cases[] = {{7, 7},   {0, 7},   {-16, 7}, {8, 7},          {13, 7},       {14, 14},
                          {15, 14}, {16, 16}, {17, 16}, {INT32_MAX, 16}, {INT32_MIN, 7}};
    for (const Case& C : Cases) {
        TSevSeg S(nullptr);
        const auto Before = S.RepaintRequests();
        S.SetSegmentCount(C.Asked);
        EXPECT_EQ(S.SegmentCount(), C.Stored) << C.Asked;
        EXPECT_EQ(S.RepaintRequests() - Before, C.Stored == 7 ? 0u : 1u) << C.Asked;
    }
    // A character with a glyph on one kind only shows, or not, as the kind
    // changes; the text and its stamp stay.
    TSevSeg S(nullptr);
    S.SetText("WAIT");
    const std::uint64_t Stamp = S.TextStamp();
    EXPECT_EQ(S.UnshownCount(), 1u);
    EXPECT_EQ(S.TextCells()[0].Char, ' ');
    S.SetSegmentCount(16);
    EXPECT_EQ(S.UnshownCount(), 0u);
    EXPECT_EQ(S.TextCells()[0].Char, 'W');
    S.SetSegmentCount(7);
    EXPECT_EQ(S.UnshownCount(), 1u);
    EXPECT_EQ(S.TextStamp(), Stamp);
    EXPECT_EQ(S.Text(), "WAIT");
}

TEST(CellKinds, SlantIsClampedAndNaNIsUpright) {
    struct Case {
        float Asked, Stored;
        unsigned Repaints;
    };
    const float NaN = std::nanf("");
    const Case Cases[] = {
        {10, 10, 1},       {-12.5f, -12.5f, 1}, {30, 30, 1}, {45, 30, 1},
        {-1e30f, -30, 1},  {INFINITY, 30, 1},   {NaN, 0, 0}, {0.00005f, 0, 0},
        {-0.00005f, 0, 0}, {0, 0, 0},
    };
    for (const Case& C : Cases) {
        TSevSeg S(nullptr);
        const auto Before = S.RepaintRequests();
        S.SetSlant(C.Asked);
        EXPECT_EQ(S.Slant(), C.Stored) << C.Asked;
        EXPECT_EQ(S.RepaintRequests() - Before, C.Repaints) << C.Asked;
    }
    TSevSeg S(nullptr);
    S.SetSlant(30);
    const auto Before = S.RepaintRequests();
    S.SetSlant(40);      // clamped onto what is stored
    S.SetSlant(30.001f); // the same within SameValue
    EXPECT_EQ(S.RepaintRequests(), Before);
    S.SetSlant(NaN);
    EXPECT_EQ(S.Slant(), 0);
}

// A slant and back leaves every fill as it was, the points' rectangles included.
TEST(CellKinds, UprightAgainIsTheUprightPaint) {
    TSevSeg S(nullptr);
    S.SetDecimalPoints(true);
    S.SetSegmentCount(16);
    const RecordingCanvas Before = PaintOf(S);
    S.SetSlant(12);
    S.SetSlant(0);
    const RecordingCanvas After = PaintOf(S);
    ASSERT_EQ(After.Fills.size(), Before.Fills.size());
    for (std::size_t I = 0; I < After.Fills.size(); ++I) {
        ExpectCorners(After.Fills[I], Before.Fills[I].Points, "fill " + std::to_string(I));
        EXPECT_EQ(Bits(After.Fills[I].Rect.Left), Bits(Before.Fills[I].Rect.Left));
        EXPECT_EQ(Bits(After.Fills[I].Rect.Right), Bits(Before.Fills[I].Rect.Right));
    }
}

// Two cells with points, 100 by 80, T 10, S 2, D 12, leaning 10 degrees
// either way: the lean 80 * tan(10°) = 14.106… leaves (100 - 14.106… - 24) / 2
// = 30.946920 for each cell. Worked out by hand from the rules: the top bar
// of the second cell (X0 = 42.94692) starts at w2 = 3.2071068, y 1.7928925
// and ends at w8 = WInd - 5; the first cell's point is 9 square, 1.5 right
// of the cell, from y 71 to 80.
TEST(CellKinds, ASlantedRowIsShearedAboutItsBaseline) {
    struct Case {
        float Slant;
        float a1, a3;   // the second cell's top bar, vertices 1 and 3
        float Point[4]; // the first cell's point: top left, top right, bottom right, bottom left
    };
    const Case Cases[] = {
        // x + (80 - y) tan 10°: the top moves right, the bottom stays.
        {10,
         59.944053649902344f,
         83, // the top bar ends 7 short of the width, as upright
         {34.03386688232422f, 43.03386688232422f, 41.446922302246094f, 32.446922302246094f}},
        // Leaning left, the row moves right by the lean: x + y tan 10°.
        {-10,
         46.47016525268555f,
         68.89384460449219f,
         {44.96613693237305f, 53.96613693237305f, 55.55308151245117f, 46.55308151245117f}},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Slant);
        TSevSeg S(nullptr);
        S.SetWidth(100);
        S.SetDecimalPoints(true);
        S.SetSlant(C.Slant);
        const RecordingCanvas Canvas = PaintOf(S);
        EXPECT_EQ(Bits(S.WidthInd()), Bits(30.94692039489746f));
        ASSERT_EQ(Canvas.Fills.size(), 16u);
        const auto& Top = Canvas.Fills[8].Points;
        ASSERT_EQ(Top.size(), 6u);
        EXPECT_EQ(Bits(Top[0].X), Bits(C.a1));
        EXPECT_EQ(Bits(Top[0].Y), Bits(1.7928924560546875f));
        EXPECT_EQ(Bits(Top[2].X), Bits(C.a3));
        EXPECT_EQ(Top[2].Y, 0);
        ExpectCorners(Canvas.Fills[7],
                      {{C.Point[0], 71}, {C.Point[1], 71}, {C.Point[2], 80}, {C.Point[3], 80}},
                      "point");
    }
}

// Every vertex of a slanted row is the upright row's vertex (cells of the same
// width) moved across by (H - y) tan(A) + max(0, -H tan(A)), rounded once;
// the y stays. Kinds, slants and heights from a table.
TEST(CellKinds, EveryVertexOfASlantedRowIsShearedOnce) {
    struct Case {
        std::int32_t Segments;
        float Slant, Height;
        bool Points;
    };
    const Case Cases[] = {{7, 10, 80, true},
                          {7, -30, 50, false},
                          {14, 7.5f, 120, true},
                          {16, 30, 80, true},
                          {16, -4, 33, false}};
    for (const Case& C : Cases) {
        SCOPED_TRACE(std::to_string(C.Segments) + " at " + std::to_string(C.Slant));
        TSevSeg Slanted(nullptr), Upright(nullptr);
        for (TSevSeg* S : {&Slanted, &Upright}) {
            S->SetSegmentCount(C.Segments);
            S->SetDigitCount(2);
            S->SetHeight(C.Height);
            S->SetDecimalPoints(C.Points);
        }
        Slanted.SetWidth(100 + C.Height * std::fabs(std::tan(C.Slant * 0.0174533f)));
        Slanted.SetSlant(C.Slant);
        PaintOf(Slanted);
        // Upright cells as wide: the width without the lean. Cells 32 to 64
        // wide make that width exact.
        Upright.SetWidth(2 * Slanted.WidthInd() + (C.Points ? 24 : 12));
        const RecordingCanvas A = PaintOf(Slanted), B = PaintOf(Upright);
        ASSERT_EQ(Bits(Upright.WidthInd()), Bits(Slanted.WidthInd()));
        ASSERT_EQ(A.Fills.size(), B.Fills.size());
        const long double Tan = std::tan(static_cast<long double>(C.Slant) *
                                         3.141592653589793238462643383279502884L / 180);
        const long double Shift = Tan < 0 ? -C.Height * Tan : 0;
        for (std::size_t I = 0; I < A.Fills.size(); ++I) {
            Corners Expected = B.Fills[I].Points;
            if (Expected.empty()) { // a point: its rectangle's corners
                const fw::TRectF& R = B.Fills[I].Rect;
                Expected = {
                    {R.Left, R.Top}, {R.Right, R.Top}, {R.Right, R.Bottom}, {R.Left, R.Bottom}};
            }
            for (fw::TPointF& P : Expected)
                P.X = static_cast<float>(P.X + (C.Height - static_cast<long double>(P.Y)) * Tan +
                                         Shift);
            ExpectCorners(A.Fills[I], Expected, "fill " + std::to_string(I));
        }
    }
}

// On a canvas that shows only part of the row, a cell whose lean reaches
// into that part is drawn: here the upper right corner of the first cell,
// which leans over the gap into the second cell's columns.
TEST(CellKinds, CullingIncludesTheLean) {
    TSevSeg S(nullptr);
    S.SetWidth(200);
    S.SetSlant(30);
    const RecordingCanvas All = PaintOf(S);
    RecordingCanvas Part;
    const float Right = S.WidthInd() + 12; // the second cell's left edge, upright
    Part.Visible = fw::TRectF::Create(Right + 2, 0, Right + 6, 4);
    S.PaintTo(Part);
    // The first cell's top bar leans 46 to the right at its top: it is there.
    std::size_t FromFirst = 0;
    for (const auto& F : Part.Fills)
        for (std::size_t I = 0; I < 7; ++I)
            FromFirst += F.Points == All.Fills[I].Points;
    EXPECT_GE(FromFirst, 1u);
}

// Every polygon of every kind has at most eight corners (what the screen
// cache takes) and, at ordinary settings, is convex and runs clockwise on
// the screen, slanted or not: random ordinary settings from a fixed seed.
TEST(CellKinds, PolygonsAreSmallConvexAndClockwise) {
    std::mt19937 Random(1614);
    std::uniform_real_distribution<float> Height(30, 300), Aspect(0.45f, 0.9f), Thick(0.04f, 0.12f),
        Gap(0, 0.02f), Slant(-30, 30);
    const std::int32_t Kinds[] = {7, 14, 16};
    for (int Run = 0; Run < 300; ++Run) {
        TSevSeg S(nullptr);
        const float H = Height(Random);
        S.SetSegmentCount(Kinds[Run % 3]);
        S.SetDigitCount(2);
        S.SetHeight(H);
        S.SetWidth(H * (2 * Aspect(Random) + 0.6f) + 24); // room for the lean
        S.SetCellSize(H * Thick(Random));
        S.SetCellSpace(H * Gap(Random));
        S.SetDecimalPoints(Run % 2 == 0);
        if (Run % 4 != 0) S.SetSlant(Slant(Random));
        for (const auto& F : PaintOf(S).Fills) {
            if (F.Points.empty()) continue; // an upright point
            ASSERT_LE(F.Points.size(), 8u);
            const std::size_t N = F.Points.size();
            for (std::size_t I = 0; I < N; ++I) {
                const fw::TPointF &A = F.Points[I], &B = F.Points[(I + 1) % N],
                                  &C = F.Points[(I + 2) % N];
                const double Cross = (double(B.X) - A.X) * (double(C.Y) - B.Y) -
                                     (double(B.Y) - A.Y) * (double(C.X) - B.X);
                // y down: a clockwise turn on the screen is a positive cross product.
                ASSERT_GE(Cross, -1e-3 * H)
                    << "run " << Run << ", " << S.SegmentCount() << " segments, corner " << I;
            }
        }
    }
}

// Settings far out, slanted either way, on a canvas that shows a screen's
// worth: every paint returns, stays within what the screen can show, and
// hands over no polygon of more than eight corners.
TEST(CellKinds, FarOutSettingsPaintWithinReason) {
    const float Inf = INFINITY, NaN = std::nanf("");
    const float Lengths[] = {0, 1e-30f, 80, 1e30f, -500, Inf, NaN};
    const std::int32_t Counts[] = {1, 3, 100000, INT32_MAX};
    int Paints = 0;
    for (const std::int32_t Segments : {14, 16})
        for (const float Slant : {-30.0f, 30.0f})
            for (const float Height : Lengths)
                for (const float Width : Lengths)
                    for (const std::int32_t Count : Counts) {
                        TSevSeg S(nullptr);
                        S.SetSegmentCount(Segments);
                        S.SetSlant(Slant);
                        S.SetSize(Width, Height);
                        S.SetDigitCount(Count);
                        S.SetDecimalPoints(Count % 2 == 1);
                        RecordingCanvas Canvas;
                        Canvas.Visible = fw::TRectF::Create(0, 0, 3840, 2160);
                        S.PaintTo(Canvas);
                        ++Paints;
                        ASSERT_LE(Canvas.Fills.size(), 2'000'000u)
                            << Width << " x " << Height << ", " << Count << " cells";
                        for (const auto& F : Canvas.Fills)
                            ASSERT_LE(F.Points.size(), 8u);
                    }
    EXPECT_EQ(Paints, 2 * 2 * 7 * 7 * 4);
}
