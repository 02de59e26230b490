// What TSevSeg shows beyond a decimal integer: texts, decimal points, the
// sign in front of the zeros, lengths read at a reference height; and the
// cells it leaves out when its canvas shows only part of it.

#include "SevenSegment/components/SevenSegment.h"
#include "SevenSegment/framework/core/ClassRegistry.h"
#include "SevenSegment/framework/core/FormReader.h"
#include "SevenSegment/framework/core/FormWriter.h"
#include "support/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace fw = SevenSegment::fw;

using SevenSegment::TSevSeg;
using SevenSegment::TSevSegContent;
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
    if (A.Points.size() != B.Points.size() || A.Color != B.Color || A.Kind != B.Kind ||
        Bits(A.Opacity) != Bits(B.Opacity))
        return false;
    for (std::size_t I = 0; I < A.Points.size(); ++I)
        if (Bits(A.Points[I].X) != Bits(B.Points[I].X) ||
            Bits(A.Points[I].Y) != Bits(B.Points[I].Y))
            return false;
    return Bits(A.Rect.Left) == Bits(B.Rect.Left) && Bits(A.Rect.Top) == Bits(B.Rect.Top) &&
           Bits(A.Rect.Right) == Bits(B.Rect.Right) && Bits(A.Rect.Bottom) == Bits(B.Rect.Bottom);
}

bool SameFills(const std::vector<RecordingCanvas::Fill>& A,
               const std::vector<RecordingCanvas::Fill>& B) {
    if (A.size() != B.size()) return false;
    for (std::size_t I = 0; I < A.size(); ++I)
        if (!SameFill(A[I], B[I])) return false;
    return true;
}

// The cells as painted, read back: each cell's segments as the character of
// the glyph table with that code ('*' for none lit), and '.' after a cell
// whose point is lit. Fills of 7 segments, and a point with DecimalPoints.
std::string Painted(TSevSeg& S) {
    const RecordingCanvas C = PaintOf(S);
    const std::size_t PerCell = S.DecimalPoints() ? 8 : 7;
    auto Lit = [&](const RecordingCanvas::Fill& F) {
        return F.Color == S.ColorOn() && F.Opacity == 1.0f;
    };
    std::string Out;
    for (std::size_t Cell = 0; Cell + PerCell <= C.Fills.size(); Cell += PerCell) {
        std::string Code;
        for (std::size_t K = 0; K < 7; ++K)
            Code += Lit(C.Fills[Cell + K]) ? '1' : '0';
        char Shown = '?';
        for (const char Ch : std::string("*0123456789AbCdEFHhLoPrtUuny-_\xB0"
                                         "cGIJ"))
            if (SevenSegment::CellCode(Ch) == Code) {
                Shown = Ch;
                break;
            }
        Out += Shown;
        if (PerCell == 8 && Lit(C.Fills[Cell + 7])) Out += '.';
    }
    return Out;
}

// Whether any finite vertex of the fills lies in a box that meets Area.
bool Meets(const std::vector<RecordingCanvas::Fill>& Fills, const fw::TRectF& Area, float Grow) {
    float L = INFINITY, R = -INFINITY, T = INFINITY, B = -INFINITY;
    auto Add = [&](float X, float Y) {
        if (std::isfinite(X)) L = std::min(L, X), R = std::max(R, X);
        if (std::isfinite(Y)) T = std::min(T, Y), B = std::max(B, Y);
    };
    for (const auto& F : Fills) {
        for (const fw::TPointF& P : F.Points)
            Add(P.X, P.Y);
        if (F.Points.empty()) {
            Add(F.Rect.Left, F.Rect.Top);
            Add(F.Rect.Right, F.Rect.Bottom);
        }
    }
    if (L > R || T > B) return false;
    return R >= Area.Left - Grow && L <= Area.Right + Grow && B >= Area.Top - Grow &&
           T <= Area.Bottom + Grow;
}

} // namespace

// ------------------------------------------------------------ decimal points

TEST(SevSegPoints, ThePointHasItsExactVertices) {
    struct Case {
        const char* What;
        float Width, Height, T, D;
        int Cells, Cell;
        float ReferenceHeight;
        fw::TRectF Expected; // Left, Top, Right, Bottom
    };
    const Case Cases[] = {
        {"defaults, first cell: 9 square, 1.5 from each cell",
         100,
         80,
         10,
         12,
         2,
         0,
         0,
         {39.5f, 71, 48.5f, 80}},
        {"defaults, second cell", 100, 80, 10, 12, 2, 1, 0, {89.5f, 71, 98.5f, 80}},
        {"thirds: each sum rounded once", 100, 80, 10, 12, 3, 2, 0, {89.50001f, 71, 98.50001f, 80}},
        {"thirds, middle cell", 100, 80, 10, 12, 3, 1, 0, {56.16667f, 71, 65.16667f, 80}},
        {"a narrow gap: three quarters of it", 90, 80, 10, 4, 2, 1, 0, {86.5f, 77, 89.5f, 80}},
        {"negative thickness: the point turns over",
         100,
         80,
         -3,
         12,
         2,
         1,
         0,
         {95.5f, 83, 92.5f, 80}},
        {"negative gap", 100, 80, 10, -8, 2, 0, 0, {57, 86, 51, 80}},
        {"odd lengths", 101, 33, 2.5f, 5.3f, 7, 6, 0, {97.1f, 30.5f, 99.6f, 33}},
        {"odd lengths, cell 3", 101, 33, 2.5f, 5.3f, 7, 3, 0, {53.814285f, 30.5f, 56.314285f, 33}},
        {"read at height 80, drawn at 120: 15 thick, 18 apart",
         200,
         120,
         10,
         12,
         2,
         1,
         80,
         {184.25f, 106.5f, 197.75f, 120}},
    };
    for (const Case& C : Cases) {
        TSevSeg S(nullptr);
        S.SetSize(C.Width, C.Height);
        S.SetCellSize(C.T);
        S.SetDigitSpace(C.D);
        S.SetDigitCount(C.Cells);
        S.SetReferenceHeight(C.ReferenceHeight);
        S.SetDecimalPoints(true);
        const RecordingCanvas Canvas = PaintOf(S);
        ASSERT_EQ(Canvas.Fills.size(), 8u * C.Cells) << C.What;
        const auto& Point = Canvas.Fills[8 * C.Cell + 7];
        ASSERT_TRUE(Point.Points.empty()) << C.What << ": a rectangle";
        EXPECT_EQ(Bits(Point.Rect.Left), Bits(C.Expected.Left)) << C.What << " " << Point.Rect.Left;
        EXPECT_EQ(Bits(Point.Rect.Top), Bits(C.Expected.Top)) << C.What << " " << Point.Rect.Top;
        EXPECT_EQ(Bits(Point.Rect.Right), Bits(C.Expected.Right))
            << C.What << " " << Point.Rect.Right;
        EXPECT_EQ(Bits(Point.Rect.Bottom), Bits(C.Expected.Bottom)) << C.What;
        EXPECT_EQ(Point.XRadius, 0.0f) << C.What << ": square corners";
        EXPECT_EQ(Point.YRadius, 0.0f);
    }
}

TEST(SevSegPoints, TheRowEndsWithAGapForTheLastPoint) {
    struct Case {
        float Width;
        int Cells;
        float WidthInd;
    };
    const Case Cases[] = {{100, 2, 38}, {100, 3, 21.333334f}, {100, 1, 88}, {90, 2, 33}};
    for (const Case& C : Cases) {
        TSevSeg S(nullptr);
        S.SetWidth(C.Width);
        S.SetDigitCount(C.Cells);
        S.SetDecimalPoints(true);
        const RecordingCanvas Canvas = PaintOf(S);
        EXPECT_EQ(Bits(S.WidthInd()), Bits(C.WidthInd)) << C.Cells;
        EXPECT_LE(Canvas.Fills.back().Rect.Right, C.Width) << "the last point is inside";
    }
    // Turning points off gives the old row back.
    TSevSeg S(nullptr);
    const RecordingCanvas Before = PaintOf(S);
    S.SetDecimalPoints(true);
    PaintOf(S);
    S.SetDecimalPoints(false);
    EXPECT_TRUE(SameFills(PaintOf(S).Fills, Before.Fills));
}

TEST(SevSegPoints, LightingAPointMovesNoDigitAndDrawsAfterItsCell) {
    TSevSeg S(nullptr);
    S.SetWidth(200);
    S.SetDigitCount(4);
    S.SetOpacity(0.25f);
    S.SetDecimalPoints(true);
    S.SetContent(TSevSegContent::ctText);
    S.SetText("235");
    const RecordingCanvas Plain = PaintOf(S);
    S.SetText("23.5");
    const RecordingCanvas Pointed = PaintOf(S);
    ASSERT_EQ(Pointed.Fills.size(), 32u);
    for (std::size_t I = 0; I < 32; ++I) {
        const bool IsPoint = I % 8 == 7;
        EXPECT_EQ(Pointed.Fills[I].Points.empty(), IsPoint) << I;
        if (I == 2 * 8 + 7) { // the point of "3", the third cell
            EXPECT_EQ(Pointed.Fills[I].Color, S.ColorOn());
            EXPECT_EQ(Pointed.Fills[I].Opacity, 1.0f);
        } else if (IsPoint) {
            EXPECT_EQ(Pointed.Fills[I].Color, S.ColorOff()) << I;
            EXPECT_EQ(Pointed.Fills[I].Opacity, 0.25f) << I;
        }
        if (I != 2 * 8 + 7) {
            EXPECT_TRUE(SameFill(Pointed.Fills[I], Plain.Fills[I])) << I;
        }
    }
}

// ------------------------------------------------------------ content

TEST(SevSegContent, CellsShowWhatTheContentSays) {
    struct Case {
        TSevSegContent Content;
        std::int32_t Value;
        const char* Text;
        int Cells;
        bool Hide, SignFirst, Points;
        const char* Shown; // '*' blank, '.' after a cell with its point lit
    };
    using C = TSevSegContent;
    const Case Cases[] = {
        {C::ctValue, -5, "", 3, false, false, false, "0-5"},
        {C::ctValue, -5, "", 3, false, true, false, "-05"},
        {C::ctValue, -5, "", 3, true, true, false, "*-5"},
        {C::ctValue, -5, "", 2, false, true, false, "-5"},
        {C::ctValue, 7, "", 3, false, true, false, "007"},
        {C::ctValue, INT_MIN, "", 12, false, true, false, "-02147483648"},
        {C::ctValue, 123, "", 2, false, true, false, "12"},
        {C::ctNumber, 0, "-1F", 5, false, true, false, "-001F"},
        {C::ctNumber, 0, "-1F", 5, false, false, false, "00-1F"},
        {C::ctNumber, 0, "-1F", 5, true, true, false, "**-1F"},
        {C::ctNumber, 0, "23.5", 5, false, true, true, "0023.5"},
        {C::ctNumber, 0, "-0.5", 4, false, true, true, "-00.5"},
        {C::ctNumber, 0, "23.5", 5, true, true, true, "**23.5"},
        {C::ctText, 0, "Err", 5, false, true, false, "**Err"},
        {C::ctText, 0, "-5", 3, false, true, false, "*-5"},
        {C::ctText, 0, "--.-", 4, false, false, true, "*--.-"},
        {C::ctText, 0, "HELLO", 3, false, false, false, "HEL"},
        {C::ctText, 0, "", 2, false, false, false, "**"},
        {C::ctText, 0, "x#", 3, false, false, false, "***"},
        {C::ctText, 0, "23.5\u00B0C", 5, false, false, true,
         "23.5\xB0"
         "C"},
        {C::ctText, 0, ".5", 3, false, false, true, "**.5"},
        {C::ctText, 0, "23.5", 5, false, false, false, "**235"}, // points not drawn
        {C::ctDashes, 42, "12", 4, false, true, false, "----"},
        {C::ctDashes, 42, "", 1, true, true, true, "-"},
        {C::ctText, 0, "Err", -2, false, false, false, ""},
    };
    for (const Case& K : Cases) {
        TSevSeg S(nullptr);
        S.SetWidth(400);
        S.SetValue(K.Value);
        S.SetText(K.Text);
        S.SetContent(K.Content);
        S.SetDigitCount(K.Cells);
        S.SetHideNonsign(K.Hide);
        S.SetSignFirst(K.SignFirst);
        S.SetDecimalPoints(K.Points);
        const std::string Row = std::string(K.Text) + " / " + std::to_string(K.Value) + " on " +
                                std::to_string(K.Cells);
        EXPECT_EQ(Painted(S), K.Shown) << Row;
        // What the cells are said to show is what they are painted with.
        const TSevSeg::TCellText Cells = S.CellText();
        std::string Said;
        for (std::int64_t I = 0; I < Cells.Count(); ++I) {
            const char Ch = Cells.At(I);
            Said +=
                SevenSegment::CellCode(Ch) == SevenSegment::CellCode('*') && Ch != '*' ? '*' : Ch;
            if (K.Points && Cells.Point(I)) Said += '.';
        }
        EXPECT_EQ(Said, K.Shown) << Row;
    }
}

TEST(SevSegContent, AccountsOfTheCellsCompareWithoutReadingOldTexts) {
    TSevSeg S(nullptr);
    S.SetContent(TSevSegContent::ctText);
    S.SetText("12");
    const TSevSeg::TCellText First = S.CellText();
    EXPECT_EQ(First, S.CellText());
    S.SetText(std::string(10000, '8')); // the first account's cells are gone
    EXPECT_FALSE(First == S.CellText());
    S.SetText("12");
    EXPECT_FALSE(First == S.CellText()) << "a new text is a change";
    const std::uint64_t Stamp = S.TextStamp();
    S.SetText("12");
    EXPECT_EQ(S.TextStamp(), Stamp) << "the same text is none";
}

// Random settings (fixed seed): the options at their no-op settings, and a
// text shown and taken back, leave every fill exactly as a plain control
// paints it.
TEST(SevSegContent, OptionsThatChangeNothingLeaveEveryFill) {
    std::mt19937 Random(1729);
    std::uniform_real_distribution<float> Length(-20, 60), Size(-50, 500);
    std::uniform_int_distribution<int> Count(-2, 12), Value(INT_MIN, INT_MAX);
    for (int Run = 0; Run < 300; ++Run) {
        TSevSeg Plain(nullptr), Other(nullptr);
        const float Height = Size(Random);
        for (TSevSeg* S : {&Plain, &Other}) {
            S->SetSize(Size(Random), Height);
            S->SetCellSize(Length(Random));
            S->SetCellSpace(Length(Random));
            S->SetDigitSpace(Length(Random));
            S->SetDigitCount(Count(Random));
            S->SetValue(Value(Random));
            S->SetHideNonsign(Run % 3 == 0);
        }
        // Same settings in both: the second draw of each distribution repeats the first.
        Other.SetSize(Plain.Width(), Plain.Height());
        Other.SetCellSize(Plain.CellSize());
        Other.SetCellSpace(Plain.CellSpace());
        Other.SetDigitSpace(Plain.DigitSpace());
        Other.SetDigitCount(Plain.DigitCount());
        Other.SetHideNonsign(Plain.HideNonsign());
        Other.SetValue(Plain.HideNonsign() || Run % 2 ? std::abs(Plain.Value() / 2)
                                                      : Plain.Value());
        Plain.SetValue(Other.Value());
        // Sign first changes nothing without a sign or without zeros in front.
        Other.SetSignFirst(Other.Value() >= 0 || Other.HideNonsign());
        // At its own reference height, with room for its cells, a control
        // draws its lengths as they are.
        const float Row =
            Plain.DigitCount() * Height / 2 + (Plain.DigitCount() - 1) * Plain.DigitSpace();
        if (Plain.Width() >= Row) Other.SetReferenceHeight(Height);
        Other.SetContent(TSevSegContent::ctText);
        Other.SetText("Err.5");
        Other.SetDecimalPoints(true);
        PaintOf(Other);
        Other.SetDecimalPoints(false);
        Other.SetContent(TSevSegContent::ctValue);
        EXPECT_TRUE(SameFills(PaintOf(Other).Fills, PaintOf(Plain).Fills))
            << "run " << Run << ": " << Plain.Width() << " x " << Height << ", "
            << Plain.DigitCount() << " cells";
    }
}

TEST(SevSegContent, LengthsReadAtAReferenceHeightScaleWithTheHeight) {
    // At 200 x 120, lengths read at 80 are drawn half as large again.
    TSevSeg Scaled(nullptr), Given(nullptr);
    for (TSevSeg* S : {&Scaled, &Given}) {
        S->SetSize(200, 120);
        S->SetValue(88);
        S->SetDecimalPoints(true);
    }
    Scaled.SetReferenceHeight(80);
    Given.SetCellSize(15);
    Given.SetCellSpace(3);
    Given.SetDigitSpace(18);
    EXPECT_TRUE(SameFills(PaintOf(Scaled).Fills, PaintOf(Given).Fills));
    EXPECT_EQ(Scaled.CellSize(), 10) << "the property keeps what was given";

    for (const float Off : {0.0f, -80.0f, std::nanf("")}) {
        Scaled.SetReferenceHeight(Off);
        Given.SetCellSize(10);
        Given.SetCellSpace(2);
        Given.SetDigitSpace(12);
        EXPECT_TRUE(SameFills(PaintOf(Scaled).Fills, PaintOf(Given).Fills)) << Off;
    }
    // Cells narrow for their height: the width sets the scale, 100 / 104
    // (the row at 80 high is 2 * 40 + 2 * 12 wide), not the height's 5.
    Scaled.SetReferenceHeight(80);
    Scaled.SetSize(100, 400);
    const RecordingCanvas Narrow = PaintOf(Scaled);
    const float Bar = Narrow.Fills[0].Points[4].Y; // the top bar's lower edge
    EXPECT_NEAR(Bar, 10 * 100.0 / 104, 1e-4);
}

TEST(SevSegContent, NewPropertiesAreStoredOnlyWhenSet) {
    SevenSegment::Register();
    TSevSeg Fresh(nullptr);
    Fresh.SetName("S");
    const std::string Plain = fw::WriteComponent(Fresh);
    for (const char* Name : {"Text", "Content", "DecimalPoints"})
        EXPECT_EQ(Plain.find(std::string("  ") + Name + " ="), std::string::npos) << Name;
    // Options for faces are not published.
    Fresh.SetSignFirst(true);
    Fresh.SetReferenceHeight(80);
    Fresh.SetColorOnOverride(0xFF808080);
    EXPECT_EQ(fw::WriteComponent(Fresh), Plain);

    TSevSeg S(nullptr);
    S.SetName("S");
    S.SetText("23.5\u00B0C 'x'");
    S.SetContent(TSevSegContent::ctText);
    S.SetDecimalPoints(true);
    const std::string Text = fw::WriteComponent(S);
    EXPECT_NE(Text.find("  Value = 0\n  Text = '23.5\u00B0C ''x'''\n  Content = ctText\n"
                        "  DecimalPoints = True\n"),
              std::string::npos)
        << Text;
    fw::TComponent Owner(nullptr);
    auto* Copy = new TSevSeg(&Owner);
    fw::ReadComponent(*Copy, Text);
    EXPECT_EQ(Copy->Text(), S.Text());
    EXPECT_EQ(Copy->Content(), TSevSegContent::ctText);
    EXPECT_TRUE(Copy->DecimalPoints());
    EXPECT_EQ(fw::WriteComponent(*Copy), Text);
}

// ------------------------------------------------------------ culling

// Random controls and visible areas (fixed seed), many with odd lengths
// (negative thickness, gaps wider than the cells, points): the culled paint is
// whole cells of the full paint, in order and bit for bit; it keeps every
// cell with a vertex box meeting the area, and leaves out every cell whose box
// stays more than a pixel away from it.
TEST(SevSegCulling, KeepsExactlyTheCellsThatCanShow) {
    std::mt19937 Random(4242);
    std::uniform_real_distribution<float> Length(-30, 60), Size(-100, 900), Place(-200, 900);
    std::uniform_int_distribution<int> Count(1, 40);
    int Dropped = 0;
    for (int Run = 0; Run < 500; ++Run) {
        TSevSeg S(nullptr);
        S.SetSize(Size(Random), Size(Random) / 4);
        S.SetCellSize(Length(Random));
        S.SetCellSpace(Run % 4 == 0 ? Length(Random) * 5 : Length(Random));
        S.SetDigitSpace(Length(Random));
        S.SetDigitCount(Count(Random));
        S.SetValue(Run * 7919);
        S.SetDecimalPoints(Run % 2 == 0);
        const float X = Place(Random), Y = Place(Random) / 4;
        const fw::TRectF Area{X, Y, X + Size(Random) / 3, Y + Size(Random) / 8};
        if (Area.Right < Area.Left || Area.Bottom < Area.Top) continue;

        const RecordingCanvas Full = PaintOf(S);
        const RecordingCanvas Culled = PaintOf(S, Area);
        const std::size_t PerCell = S.DecimalPoints() ? 8 : 7;
        std::size_t At = 0;
        for (std::size_t Cell = 0; Cell < Full.Fills.size(); Cell += PerCell) {
            const std::vector<RecordingCanvas::Fill> Fills(Full.Fills.begin() + Cell,
                                                           Full.Fills.begin() + Cell + PerCell);
            const bool Kept =
                At + PerCell <= Culled.Fills.size() &&
                SameFills(Fills, {Culled.Fills.begin() + At, Culled.Fills.begin() + At + PerCell});
            if (Kept) At += PerCell;
            if (Meets(Fills, Area, 0)) {
                EXPECT_TRUE(Kept) << "run " << Run << ", cell " << Cell / PerCell << " shows";
            }
            if (!Meets(Fills, Area, 2)) {
                EXPECT_FALSE(Kept) << "run " << Run << ", cell " << Cell / PerCell;
                Dropped += !Kept;
            }
        }
        EXPECT_EQ(At, Culled.Fills.size()) << "run " << Run << ": a fill of no cell";
    }
    EXPECT_GT(Dropped, 1000) << "the areas leave cells out";
}

// Rows of 2^31 - 1 cells and lengths of 1e30: a paint onto a canvas showing
// 100 x 80 draws the few cells there, where drawing every cell would take
// hours.
TEST(SevSegCulling, HugeRowsPaintOnlyTheCellsInView) {
    struct Case {
        const char* What;
        float Width, DigitSpace, CellSize;
        fw::TRectF Area;
        std::size_t Least, Most; // cells drawn
        bool FirstAlone;         // the one cell drawn is cell 0
    };
    const float NaN = std::numeric_limits<float>::quiet_NaN();
    const Case Cases[] = {
        {"1e30 wide: the first cell", 1e30f, 12, 10, {0, 0, 100, 80}, 1, 1, true},
        // Cells of 4.7e20 at 1e30, where a float's step is 7.6e22: the
        // margin for rounding there holds a few thousand of them.
        {"1e30 wide, around the last cell", 1e30f, 12, 10, {1e30f, 0, 1e30f, 80}, 1, 4096, false},
        // Cells of -9.5e29 every 4.7e28: some twenty reach back over the area.
        {"1e38 wide, gaps of 1e30", 1e38f, 1e30f, 10, {0, 0, 100, 80}, 15, 25, false},
        // At 90 wide the cell width rounds to minus the gap: every cell lies
        // on the first, and the zeros in front are one cell drawn once.
        {"90 wide: all on one place", 90, 12, 10, {0, 0, 100, 80}, 4, 4, false},
        {"90 wide, gaps of 1e30", 90, 1e30f, 10, {0, 0, 100, 80}, 4, 4, false},
        {"1e30 wide, gaps of -1e30", 1e30f, -1e30f, 10, {0, 0, 100, 80}, 4, 4, false},
        {"-1e30 wide, gaps of 1e30", -1e30f, 1e30f, 10, {0, 0, 100, 80}, 4, 4, false},
        {"90 wide, bars of 1e30", 90, 12, 1e30f, {0, 0, 100, 80}, 4, 4, false},
        {"NaN gaps: nothing shows", 90, NaN, 10, {0, 0, 100, 80}, 0, 0, false},
        {"NaN width: nothing shows", NaN, 12, 10, {0, 0, 100, 80}, 0, 0, false},
        {"infinite width: nothing shows", INFINITY, 12, 10, {0, 0, 100, 80}, 0, 0, false},
        {"an area above the cells", 1e30f, 12, 10, {0, -300, 100, -200}, 0, 0, false},
        {"an area left of the cells", 1e30f, 12, 10, {-300, 0, -200, 80}, 0, 0, false},
    };
    for (const Case& C : Cases) {
        TSevSeg S(nullptr);
        S.SetDigitCount(INT_MAX);
        S.SetWidth(C.Width);
        S.SetDigitSpace(C.DigitSpace);
        S.SetCellSize(C.CellSize);
        S.SetValue(-42);
        const RecordingCanvas Culled = PaintOf(S, C.Area);
        EXPECT_EQ(Culled.Fills.size() % 7, 0u) << C.What;
        EXPECT_GE(Culled.Fills.size(), 7 * C.Least) << C.What;
        EXPECT_LE(Culled.Fills.size(), 7 * C.Most) << C.What;
        if (!C.FirstAlone) continue;
        // Cell 0 of the same width on a row of one, where it is the whole row.
        TSevSeg One(nullptr);
        One.SetWidth(S.WidthInd());
        One.SetDigitSpace(C.DigitSpace);
        One.SetDigitCount(1);
        EXPECT_TRUE(SameFills(Culled.Fills, PaintOf(One).Fills)) << C.What;
    }
    // Stacked cells still show their text: the padding, then "-42".
    TSevSeg S(nullptr);
    S.SetDigitCount(INT_MAX);
    S.SetValue(-42);
    const RecordingCanvas Stacked = PaintOf(S, {0, 0, 100, 80});
    TSevSeg Four(nullptr);
    Four.SetDigitCount(4);
    Four.SetValue(-42);
    Four.SetDigitSpace(12);
    const RecordingCanvas Row = PaintOf(Four);
    ASSERT_EQ(Stacked.Fills.size(), 28u);
    for (std::size_t I = 0; I < 28; ++I)
        EXPECT_EQ(Stacked.Fills[I].Color, Row.Fills[I].Color) << I;
}

// Cells less than a unit apart, thousands of them in view: of the cells whose
// left edges share a unit of x, the last is drawn, and exactly as in the full
// paint; rows of 2^31 - 1 cells cost about their width, and rows of cells far
// wider than their pitch a few cells stacked on each point.
TEST(SevSegCulling, DenseRowsDrawTheTopCellOfEachUnit) {
    for (const bool Points : {false, true}) {
        TSevSeg S(nullptr);
        S.SetDigitCount(5000);
        S.SetWidth(300);
        S.SetDigitSpace(0.05f);
        // Cells about a unit wide: the stretches are single units.
        S.SetCellSize(0.5f);
        S.SetCellSpace(0.1f);
        S.SetValue(-2147483647 - 1);
        S.SetDecimalPoints(Points);
        const RecordingCanvas Full = PaintOf(S);
        const RecordingCanvas Dense = PaintOf(S, {-50, 0, 400, 80});
        const std::size_t PerCell = Points ? 8 : 7;
        ASSERT_EQ(Full.Fills.size(), 5000 * PerCell);
        // Each cell's left edge as the paint places it: the cell pitch times
        // the index, rounded to a float once.
        const long double Stride = (long double)S.WidthInd() + S.DigitSpace();
        auto Unit = [&](std::size_t Cell) {
            return std::floor(static_cast<float>(Stride * (long double)Cell));
        };
        std::vector<std::size_t> Expected;
        for (std::size_t Cell = 0; Cell < 5000; ++Cell)
            if (Cell + 1 == 5000 || Unit(Cell + 1) != Unit(Cell)) Expected.push_back(Cell);
        ASSERT_EQ(Dense.Fills.size(), Expected.size() * PerCell) << Points;
        for (std::size_t K = 0; K < Expected.size(); ++K) {
            const auto From = Full.Fills.begin() + std::ptrdiff_t(Expected[K] * PerCell);
            EXPECT_TRUE(SameFills({From, From + std::ptrdiff_t(PerCell)},
                                  {Dense.Fills.begin() + std::ptrdiff_t(K * PerCell),
                                   Dense.Fills.begin() + std::ptrdiff_t((K + 1) * PerCell)}))
                << "cell " << Expected[K];
        }
    }
    // The cells' width rounds to a float near minus the gap, so the row may
    // reach a little past the control's width; cells 12 wide are taken a
    // quarter of a cell at a time, giant ones a quarter of the view. Cells
    // of a huge negative width, each covering the whole view, a sixteenth of
    // a cell at a time (a random setting that drew all 3.9 million of them).
    struct Case {
        float Width, CellSize, CellSpace;
        std::size_t Most; // cells drawn
        std::int32_t Count = INT_MAX;
        float DigitSpace = 12;
    };
    for (const Case& C :
         {Case{1000, 10, 2, 4100}, Case{3840, 10, 2, 4100}, Case{-3840, 10, 2, 4100},
          Case{3840, 1e30f, 2, 8}, Case{3840, 10, -1e30f, 8},
          Case{131097, 4.1e7f, 2.2e18f, 20, 3883322, 4.3e25f}}) {
        TSevSeg S(nullptr);
        S.SetDigitCount(C.Count);
        S.SetWidth(C.Width);
        S.SetCellSize(C.CellSize);
        S.SetCellSpace(C.CellSpace);
        S.SetDigitSpace(C.DigitSpace);
        S.SetValue(-42);
        const RecordingCanvas Dense = PaintOf(S, {-5000, 0, 5000, 80});
        EXPECT_GT(Dense.Fills.size(), 0u) << C.Width << " " << C.CellSize << " " << C.CellSpace;
        EXPECT_LE(Dense.Fills.size(), 7 * C.Most)
            << C.Width << " " << C.CellSize << " " << C.CellSpace;
    }
}

TEST(SevSegCulling, ADotOutOfViewIsLeftOut) {
    struct Case {
        fw::TRectF Area;
        std::vector<fw::TRectF> Dots;
    };
    const Case Cases[] = {
        {fw::TCanvas::Unlimited(), {{0, 50, 10, 40}, {0, 10, 10, 0}}},
        {{0, 20, 10, 50}, {{0, 50, 10, 40}}},
        {{-5, -5, 3, 3}, {{0, 10, 10, 0}}},
        {{11.5f, 0, 20, 50}, {}},
        {{0, 20, 10, 30}, {}},
        {{0, std::nanf(""), 10, 30}, {{0, 10, 10, 0}}}, // no limit above
    };
    for (const Case& C : Cases) {
        SevenSegment::TSeparator S(nullptr);
        const RecordingCanvas Canvas = PaintOf(S, C.Area);
        std::vector<fw::TRectF> Dots;
        for (const auto& F : Canvas.Fills)
            Dots.push_back(F.Rect);
        EXPECT_EQ(Dots, C.Dots) << C.Area.Left << " " << C.Area.Top;
    }
}
