// The narrow cells of ':' and '\'' a face turns on, the outline look, and the
// rules a face keeps its cells' proportions by: where the marks stand, how
// they read, what fits, the cells a paint leaves out of view, and that at
// the defaults nothing changes.

#include "SevenSegment/components/DisplayFace.h"
#include "SevenSegment/components/SevenSegment.h"
#include "support/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace fw = SevenSegment::fw;

using SevenSegment::TDisplayFace;
using SevenSegment::TSevSeg;
using SevenSegment::TSevSegContent;
using SevenSegment::TTextCell;
using testing_support::Bits;
using testing_support::RecordingCanvas;

namespace {

RecordingCanvas PaintOf(fw::TControl& Control, fw::TRectF Visible = fw::TCanvas::Unlimited()) {
    RecordingCanvas Canvas;
    Canvas.Visible = Visible;
    Control.PaintTo(Canvas);
    return Canvas;
}

bool SameFill(const RecordingCanvas::Fill& A, const RecordingCanvas::Fill& B) {
    if (A.Points.size() != B.Points.size() || A.Color != B.Color ||
        Bits(A.Opacity) != Bits(B.Opacity))
        return false;
    for (std::size_t I = 0; I < A.Points.size(); ++I)
        if (Bits(A.Points[I].X) != Bits(B.Points[I].X) ||
            Bits(A.Points[I].Y) != Bits(B.Points[I].Y))
            return false;
    return Bits(A.Rect.Left) == Bits(B.Rect.Left) && Bits(A.Rect.Top) == Bits(B.Rect.Top) &&
           Bits(A.Rect.Right) == Bits(B.Rect.Right) && Bits(A.Rect.Bottom) == Bits(B.Rect.Bottom);
}

std::string CellsOf(std::string_view Text, bool Marks) {
    std::vector<TTextCell> Cells;
    SevenSegment::TextCells(Text, Cells, 7, Marks);
    std::string Out;
    for (const TTextCell& C : Cells) {
        Out += C.Char;
        if (C.Point) Out += '.';
        Out += '|';
    }
    return Out;
}

// The smallest box around a fill, x and y.
fw::TRectF BoxOf(const RecordingCanvas::Fill& F) {
    if (F.Points.empty()) return F.Rect;
    fw::TRectF B{INFINITY, INFINITY, -INFINITY, -INFINITY};
    for (const fw::TPointF& P : F.Points) {
        B.Left = std::min(B.Left, P.X);
        B.Right = std::max(B.Right, P.X);
        B.Top = std::min(B.Top, P.Y);
        B.Bottom = std::max(B.Bottom, P.Y);
    }
    return B;
}

double Area(const std::vector<fw::TPointF>& P) {
    double A = 0;
    for (std::size_t I = 0; I < P.size(); ++I) {
        const fw::TPointF& U = P[I];
        const fw::TPointF& V = P[(I + 1) % P.size()];
        A += double(U.X) * V.Y - double(V.X) * U.Y;
    }
    return A / 2;
}

double Area(const RecordingCanvas::Fill& F) {
    if (!F.Points.empty()) return std::fabs(Area(F.Points));
    return std::fabs(double(F.Rect.Right) - F.Rect.Left) *
           std::fabs(double(F.Rect.Bottom) - F.Rect.Top);
}

} // namespace

// ------------------------------------------------------------ the cells

TEST(MarkCells, TextsSplitWithAndWithoutMarks) {
    struct Case {
        const char* Text;
        const char* Without; // ':' and '\'' are characters without a glyph
        const char* With;    // each is a narrow cell, whose point a '.' never lights
    };
    const Case Cases[] = {
        {"12:30", "1|2| |3|0|", "1|2|:|3|0|"},
        {"12'30", "1|2| |3|0|", "1|2|'|3|0|"},
        {"1.:.2", "1.| .|2|", "1.|:| .|2|"},
        {"::", " | |", ":|:|"},
        {"'", " |", "'|"},
    };
    for (const Case& C : Cases) {
        EXPECT_EQ(CellsOf(C.Text, false), C.Without) << C.Text;
        EXPECT_EQ(CellsOf(C.Text, true), C.With) << C.Text;
    }
    const auto Count = SevenSegment::CountTextCells("12:30:45", true);
    EXPECT_EQ(Count.Wide, 6u);
    EXPECT_EQ(Count.Narrow, 2u);
    EXPECT_EQ(SevenSegment::CountTextCells("12:30", false).Wide, 5u);
    EXPECT_EQ(SevenSegment::UnshownCharacters("1:2'x", 7, true), U"x");
    EXPECT_EQ(SevenSegment::UnshownCharacters("1:2'x", 7, false), U":'x");
}

// The digit count counts digit cells; the narrow ones come besides, as many
// as the digit cells kept hold; the reading spells them.
TEST(MarkCells, DigitCellsCountAndMarksComeBesides) {
    struct Case {
        const char* Text;
        std::int32_t Digits;
        int Pad, Narrow;
        const char* Reading;
    };
    const Case Cases[] = {
        {"12:30", 4, 0, 1, "12:30"}, {"12:30", 6, 2, 1, "12:30"}, {"12:30", 2, 0, 1, "12:"},
        {"12:30", 1, 0, 0, "1"},     {"1:2:3", 3, 0, 2, "1:2:3"}, {"12'30\"", 5, 0, 1, "12'30"},
        {":", 2, 2, 1, ":"},         {"::1", 1, 0, 2, "::1"},     {"12:30:45", 6, 0, 2, "12:30:45"},
    };
    for (const Case& C : Cases) {
        TSevSeg S(nullptr);
        S.SetNarrowMarks(true);
        S.SetContent(TSevSegContent::ctText);
        S.SetDigitCount(C.Digits);
        S.SetText(C.Text);
        const TSevSeg::TCellText Cells = S.CellText();
        EXPECT_EQ(Cells.Pad, C.Pad) << C.Text << " on " << C.Digits;
        EXPECT_EQ(Cells.NarrowCount, C.Narrow) << C.Text << " on " << C.Digits;
        EXPECT_EQ(Cells.Count() - Cells.NarrowCount, C.Digits) << C.Text << " on " << C.Digits;
        EXPECT_EQ(SevenSegment::ReadCells(Cells), C.Reading) << C.Text << " on " << C.Digits;
    }
}

TEST(MarkCells, TurningMarksOnOrOffSplitsTheTextAnew) {
    TSevSeg S(nullptr);
    S.SetContent(TSevSegContent::ctText);
    S.SetDigitCount(5);
    S.SetText("12:30");
    const auto Before = S.RepaintRequests();
    const auto Stamp = S.TextStamp();
    EXPECT_EQ(SevenSegment::ReadCells(S.CellText()), "12 30");
    EXPECT_EQ(S.UnshownCount(), 1u);
    S.SetNarrowMarks(true);
    EXPECT_EQ(SevenSegment::ReadCells(S.CellText()), "12:30");
    EXPECT_EQ(S.UnshownCount(), 0u);
    EXPECT_NE(S.TextStamp(), Stamp);
    S.SetNarrowMarks(true);
    EXPECT_EQ(S.RepaintRequests() - Before, 1u);
}

// ------------------------------------------------------------ the layout

// "12:30" on four digit cells: the cells are as wide as each other, the
// colon's cell as wide as a bar with a gap on either side, the row as wide
// as the control; the colon's dots are squares of a bar's side, centred in
// the cell and lying evenly about the digits' centre line, always lit.
TEST(MarkCells, TheColonStandsInItsNarrowCell) {
    TSevSeg S(nullptr);
    S.SetNarrowMarks(true);
    S.SetContent(TSevSegContent::ctText);
    S.SetDigitCount(4);
    S.SetSize(230, 80);
    S.SetText("12:30");
    const RecordingCanvas C = PaintOf(S);
    ASSERT_EQ(C.Fills.size(), 4u * 7 + 2);
    const float T = S.CellSize(), D = S.DigitSpace(), W = S.WidthInd();
    EXPECT_FLOAT_EQ(W, (230 - 4 * D - T) / 4);
    // Each digit cell's left edge: the left end of its lower-left bar (e);
    // the colon's two dots are painted between cells 1 and 2.
    auto Left = [&](int Cell) { return BoxOf(C.Fills[Cell * 7 + (Cell > 1 ? 2 : 0) + 4]).Left; };
    EXPECT_FLOAT_EQ(Left(0), 0);
    EXPECT_FLOAT_EQ(Left(1), W + D);
    EXPECT_FLOAT_EQ(Left(2), 2 * (W + D) + T + D);
    EXPECT_FLOAT_EQ(Left(3), 3 * (W + D) + T + D);
    EXPECT_FLOAT_EQ(BoxOf(C.Fills[3 * 7 + 1 + 2]).Right, 230) << "the row ends at the edge";
    const fw::TRectF Upper = C.Fills[14].Rect, Lower = C.Fills[15].Rect;
    EXPECT_TRUE(C.Fills[14].Points.empty() && C.Fills[15].Points.empty());
    EXPECT_FLOAT_EQ(Upper.Left, 2 * (W + D));
    EXPECT_FLOAT_EQ(Upper.Right - Upper.Left, T);
    EXPECT_FLOAT_EQ(Upper.Bottom - Upper.Top, T);
    EXPECT_FLOAT_EQ(Lower.Left, Upper.Left);
    EXPECT_FLOAT_EQ((Upper.Top + Lower.Bottom) / 2, 40);
    EXPECT_GT(Upper.Top, T) << "below the top bar";
    EXPECT_LT(Upper.Bottom, 40 - T / 2) << "above the middle bar";
    for (const auto& F : {C.Fills[14], C.Fills[15]}) {
        EXPECT_EQ(F.Color, S.ColorOn());
        EXPECT_EQ(F.Opacity, 1.0f);
    }
    // The apostrophe: one bar at the top, twice as tall as it is wide.
    S.SetText("12'30");
    const RecordingCanvas A = PaintOf(S);
    ASSERT_EQ(A.Fills.size(), 4u * 7 + 1);
    EXPECT_FLOAT_EQ(A.Fills[14].Rect.Top, 0);
    EXPECT_FLOAT_EQ(A.Fills[14].Rect.Bottom, 2 * T);
}

// Lengths read at a reference height count the marks' cells in the row they
// were given for, so a control sized to that row at any height draws its
// cells half as wide as high.
TEST(MarkCells, ScaledRowsMakeRoomForTheMarks) {
    for (const float Height : {23.0f, 80.0f, 333.0f}) {
        TSevSeg S(nullptr);
        TDisplayFace Face(S);
        S.SetDigitCount(6);
        Face.SetText("12:30:45");
        const SevenSegment::TRowWidth Row = SevenSegment::RowWidthOf(S);
        S.SetSize(static_cast<float>(Row.At(Height)), Height);
        PaintOf(S);
        EXPECT_NEAR(S.WidthInd(), Height / 2, 1e-3 * Height) << Height;
    }
}

// ------------------------------------------------------------ culling

// Random rows with marks, odd lengths among them (a control narrower than
// its bars, where the narrow cells run back while the digit cells run on):
// the culled paint is the full paint with fills left out, in order and bit
// for bit, keeping every fill that meets the area.
TEST(MarkCells, CullingKeepsWhatCanShow) {
    std::mt19937 Random(777);
    std::uniform_real_distribution<float> Length(-30, 60), Size(-20, 900), Place(-200, 900);
    std::uniform_int_distribution<int> Count(1, 30);
    const char* Texts[] = {"12:30", "1:2:3:4", "'8'8'", "::::88", "-1.5:2.7", "1:", ":"};
    int Left = 0;
    for (int Run = 0; Run < 600; ++Run) {
        TSevSeg S(nullptr);
        S.SetNarrowMarks(true);
        S.SetContent(Run % 3 == 0 ? TSevSegContent::ctNumber : TSevSegContent::ctText);
        S.SetSize(Run % 5 == 0 ? Size(Random) / 100 : Size(Random), std::fabs(Size(Random)) / 4);
        S.SetCellSize(Length(Random));
        S.SetCellSpace(Length(Random) / 4);
        S.SetDigitSpace(Length(Random));
        S.SetDigitCount(Count(Random));
        S.SetText(Texts[Run % std::size(Texts)]);
        S.SetDecimalPoints(Run % 2 == 0);
        S.SetOutline(Run % 7 == 0 ? 1.5f : 0);
        const float X = Place(Random), Y = Place(Random) / 4;
        const fw::TRectF Area{X, Y, X + std::fabs(Size(Random)) / 3,
                              Y + std::fabs(Size(Random)) / 8};
        const RecordingCanvas Full = PaintOf(S);
        const RecordingCanvas Culled = PaintOf(S, Area);
        std::size_t At = 0;
        for (const auto& F : Full.Fills) {
            const bool Kept = At < Culled.Fills.size() && SameFill(F, Culled.Fills[At]);
            if (Kept) ++At;
            const fw::TRectF B = BoxOf(F);
            const bool Meets = B.Right >= Area.Left && B.Left <= Area.Right &&
                               B.Bottom >= Area.Top && B.Top <= Area.Bottom;
            if (Meets) {
                EXPECT_TRUE(Kept) << "run " << Run << ": a fill in view was left out";
            }
            Left += !Kept;
        }
        EXPECT_EQ(At, Culled.Fills.size()) << "run " << Run << ": a fill the full paint lacks";
        if (HasFailure()) return;
    }
    EXPECT_GT(Left, 10000) << "the areas leave fills out";
}

// A row of 2^31 - 1 cells ending in a clock costs what is in view.
TEST(MarkCells, HugeRowsWithMarksPaintOnlyWhatIsInView) {
    TSevSeg S(nullptr);
    S.SetNarrowMarks(true);
    S.SetContent(TSevSegContent::ctText);
    S.SetDigitCount(INT_MAX);
    S.SetText("12:30:45");
    S.SetSize(1e12f, 80);
    EXPECT_LE(PaintOf(S, {0, 0, 200, 80}).Fills.size(), 7u * 8);
    // The clock at the right end, where it shows.
    S.SetSize(static_cast<float>(60.0 * INT_MAX), 80);
    const RecordingCanvas End = PaintOf(S, {S.Width() - 600, 0, S.Width(), 80});
    EXPECT_GT(End.Fills.size(), 0u);
    EXPECT_LE(End.Fills.size(), 7u * 8192);
}

// ------------------------------------------------------------ outline

// The ring of each segment is one convex quad an edge, tiling it: the quads'
// areas add up to the segment's less its hole, so none overlaps another (a
// translucent ring is even at its corners). A point's ring is four
// rectangles likewise. A bar too thin for a hole is filled whole.
TEST(MarkCells, OutlinesTileTheRing) {
    TSevSeg Filled(nullptr), Outlined(nullptr);
    for (TSevSeg* S : {&Filled, &Outlined}) {
        S->SetDigitCount(1);
        S->SetValue(8);
        S->SetDecimalPoints(true);
        S->SetSize(60, 80);
    }
    const float Ring = 1.5f;
    Outlined.SetOutline(Ring);
    const RecordingCanvas F = PaintOf(Filled), O = PaintOf(Outlined);
    ASSERT_EQ(F.Fills.size(), 8u);
    ASSERT_EQ(O.Fills.size(), 7u * 6 + 4);
    for (std::size_t Seg = 0; Seg < 7; ++Seg) {
        double Sum = 0;
        for (std::size_t Q = 0; Q < 6; ++Q) {
            const auto& Quad = O.Fills[Seg * 6 + Q];
            ASSERT_EQ(Quad.Points.size(), 4u);
            EXPECT_EQ(Quad.Color, F.Fills[Seg].Color);
            Sum += std::fabs(Area(Quad.Points));
        }
        // A hexagon's hole: the area less the ring, whose length along the
        // edges shrinks at each corner; the ring is at least W times the
        // perimeter less its corners, less than W times the perimeter.
        const double Whole = Area(F.Fills[Seg]);
        double Perimeter = 0;
        const auto& P = F.Fills[Seg].Points;
        for (std::size_t I = 0; I < P.size(); ++I)
            Perimeter +=
                std::hypot(double(P[(I + 1) % 6].X) - P[I].X, double(P[(I + 1) % 6].Y) - P[I].Y);
        EXPECT_LT(Sum, Ring * Perimeter) << Seg;
        EXPECT_GT(Sum, Ring * Perimeter - 6 * 3 * Ring * Ring) << Seg;
        EXPECT_LT(Sum, Whole) << Seg;
    }
    const fw::TRectF Dot = F.Fills[7].Rect;
    double Sum = 0;
    for (std::size_t R = 0; R < 4; ++R)
        Sum += Area(O.Fills[42 + R]);
    const double Side = Dot.Right - Dot.Left;
    EXPECT_NEAR(Sum, Side * Side - (Side - 2 * Ring) * (Side - 2 * Ring), 1e-3);

    // Thicker than half a bar: no hole, each shape filled as it is.
    Outlined.SetOutline(Filled.CellSize());
    const RecordingCanvas Thick = PaintOf(Outlined);
    ASSERT_EQ(Thick.Fills.size(), 8u);
    for (std::size_t I = 0; I < 8; ++I)
        EXPECT_TRUE(SameFill(Thick.Fills[I], F.Fills[I])) << I;
}

// ------------------------------------------------------------ the defaults

// Off, as a control is made and as the framework's forms know it, a text
// with ':' paints as before: a blank cell, the same fills bit for bit as a
// control that never heard of marks; a zero outline is the plain fill.
TEST(MarkCells, AtTheDefaultsNothingChanges) {
    TSevSeg Plain(nullptr), Touched(nullptr);
    for (TSevSeg* S : {&Plain, &Touched}) {
        S->SetContent(TSevSegContent::ctText);
        S->SetDigitCount(5);
        S->SetText("12:30");
        S->SetSize(211, 77);
    }
    EXPECT_FALSE(Plain.NarrowMarks());
    EXPECT_EQ(Plain.Outline(), 0);
    Touched.SetNarrowMarks(true);
    Touched.SetNarrowMarks(false);
    Touched.SetOutline(2);
    Touched.SetOutline(0);
    const RecordingCanvas A = PaintOf(Plain), B = PaintOf(Touched);
    ASSERT_EQ(A.Fills.size(), 5u * 7);
    ASSERT_EQ(B.Fills.size(), A.Fills.size());
    for (std::size_t I = 0; I < A.Fills.size(); ++I)
        EXPECT_TRUE(SameFill(A.Fills[I], B.Fills[I])) << I;
}

// ------------------------------------------------------------ the faces

// A face counts digit cells only: "12:30" fits four, reads as written, and
// its preferred width has room for the colon's cell.
TEST(MarkCells, TheFacesShowAClockInOneDisplay) {
    TSevSeg S(nullptr);
    TDisplayFace Face(S);
    S.SetDigitCount(4);
    const int Plain = SevenSegment::PreferredDigitsSize(S).Width;
    EXPECT_TRUE(Face.Fits(std::string_view("12:30")));
    EXPECT_FALSE(Face.Fits(std::string_view("12:30:45")));
    EXPECT_FALSE(Face.SetText("12:30"));
    EXPECT_EQ(SevenSegment::ReadCells(S.CellText()), "12:30");
    EXPECT_EQ(SevenSegment::PreferredDigitsSize(S).Width, Plain + 10 + 12);
    EXPECT_TRUE(Face.SetText("12:30:45")) << "six digits on four cells";
    EXPECT_EQ(SevenSegment::ReadCells(S.CellText()), "----");
    S.SetDigitCount(6); // on the control, as a program may
    EXPECT_FALSE(Face.Resync());
    EXPECT_EQ(SevenSegment::ReadCells(S.CellText()), "12:30:45");
}

// The box a face keeps its proportions in: as high as fits, centred, whole
// pixels, never past the area; a row that does not grow with its height
// takes the whole area.
TEST(MarkCells, ProportionsFitAndCentre) {
    TSevSeg S(nullptr);
    TDisplayFace Face(S);
    S.SetDigitCount(4);
    const SevenSegment::TRowWidth Row = SevenSegment::RowWidthOf(S);
    EXPECT_DOUBLE_EQ(Row.PerHeight, 2 + 3 * 12 / 80.0);
    EXPECT_DOUBLE_EQ(Row.Fixed, 0);
    struct Case {
        int Width, Height;
        SevenSegment::TFaceBox Box;
    };
    const Case Cases[] = {
        {1000, 100, {377, 0, 245, 100}}, // as high as the area, centred across
        {245, 1000, {0, 450, 245, 100}}, // as wide, centred down
        {0, 50, {0, 25, 0, 0}},
        {-5, -5, {0, 0, 0, 0}},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(SevenSegment::CentredBox(Row, C.Width, C.Height), C.Box) << C.Width;
    Face.SetScaleWithSize(false); // fixed gaps: the row is wider than its cells
    const SevenSegment::TRowWidth Fixed = SevenSegment::RowWidthOf(S);
    EXPECT_DOUBLE_EQ(Fixed.PerHeight, 2);
    EXPECT_DOUBLE_EQ(Fixed.Fixed, 36);
    EXPECT_EQ(SevenSegment::CentredBox(Fixed, 236, 500),
              (SevenSegment::TFaceBox{0, 200, 236, 100}));
    const SevenSegment::TRowWidth Odd{0, 10};
    EXPECT_EQ(SevenSegment::CentredBox(Odd, 30, 40), (SevenSegment::TFaceBox{0, 0, 30, 40}));
    EXPECT_EQ(SevenSegment::FitHeight(Row, 1e300, 20), 20);
}
