/*
 * Paints a TSeparator onto a recording canvas and compares the recorded fills with exact
 * rectangles, colours and opacities. Each case builds its own control, sets it up, then paints it,
 * so no state passes from one case to the next. The setter tests also read the repaint counter
 * before and after an assignment and compare the difference. The last test leaves the control
 * aside and checks the bytes of the icons found by name after registration.
 */
#include "SevenSegment/components/SevenSegment.h"
#include "support/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace fw = SevenSegment::fw;

using SevenSegment::TSeparator;
using testing_support::RecordingCanvas;

namespace {

// The canvas is new on each call, so fill indices and counts refer to this one paint.
RecordingCanvas PaintOf(TSeparator& S) {
    RecordingCanvas Canvas;
    S.PaintTo(Canvas);
    return Canvas;
}

} // namespace

TEST(Separator, ConstructorDefaultsShowTwoLitSquares) {
    TSeparator S(nullptr);
    EXPECT_EQ(S.ColorOff(), 0xFF008000u);
    EXPECT_EQ(S.ColorOn(), 0xFF00FF00u);
    EXPECT_EQ(S.CountDot(), 2);
    EXPECT_TRUE(S.IndOn());
    EXPECT_EQ(S.Opacity(), 0.1f);
    EXPECT_EQ(S.Width(), 10);
    EXPECT_EQ(S.Height(), 50);

    const RecordingCanvas C = PaintOf(S);
    // An assertion, not an expectation: the lines below index the fills and must not run when
    // there are fewer than two.
    ASSERT_EQ(C.Fills.size(), 2u);
    // Bottom edge first: Top holds the larger y.
    EXPECT_EQ(C.Fills[0].Rect, (fw::TRectF{0, 50, 10, 40}));
    EXPECT_EQ(C.Fills[1].Rect, (fw::TRectF{0, 10, 10, 0}));
    for (const auto& F : C.Fills) {
        EXPECT_EQ(F.Kind, fw::TBrushKind::Solid);
        EXPECT_EQ(F.Color, 0xFF00FF00u);
        EXPECT_EQ(F.Opacity, 1.0f);
        // Square dots: no radius, so the corners and their type change nothing,
        // but they are what the canvas is asked for.
        EXPECT_EQ(F.XRadius, 0.0f);
        EXPECT_EQ(F.YRadius, 0.0f);
        EXPECT_EQ(F.Corners, fw::AllCorners);
        EXPECT_EQ(F.CornerType, fw::TCornerType::Round);
    }
}

TEST(Separator, UnlitDotsUseColorOffAtTheControlsOpacity) {
    struct Case {
        bool IndOn;
        float Opacity;
        fw::TAlphaColor Color;
        float FillOpacity; // lit dots ignore the control's Opacity
    };
    // An opacity of 0 still expects two fills, so a dot is painted even when it would be
    // invisible.
    const Case Cases[] = {
        {false, 0.1f, 0xFF008000u, 0.1f},
        {false, 1.0f, 0xFF008000u, 1.0f},
        {false, 0.0f, 0xFF008000u, 0.0f},
        {true, 0.3f, 0xFF00FF00u, 1.0f},
    };
    for (const Case& C : Cases) {
        TSeparator S(nullptr);
        S.SetIndOn(C.IndOn);
        S.SetOpacity(C.Opacity);
        const RecordingCanvas Canvas = PaintOf(S);
        ASSERT_EQ(Canvas.Fills.size(), 2u) << C.IndOn << " " << C.Opacity;
        for (const auto& F : Canvas.Fills) {
            EXPECT_EQ(F.Color, C.Color) << C.IndOn << " " << C.Opacity;
            EXPECT_EQ(F.Opacity, C.FillOpacity) << C.IndOn << " " << C.Opacity;
        }
    }
}

TEST(Separator, CountDotClampsAndPicksTheDots) {
    struct Case {
        std::int32_t Start, Assign, Stored;
        int Repaints;
        std::size_t Dots;
    };
    // Counts above 2 are stored as 2 and 0 as 1, while a negative count is stored as given and
    // paints one dot. The repaint depends on the number assigned, not on the one stored: 3 over 2
    // leaves 2 yet asks for one repaint, 2 over 2 asks for none.
    const Case Cases[] = {
        {2, 1, 1, 1, 1},   {2, 0, 1, 1, 1},     {2, 3, 2, 1, 2},  {1, 1000, 2, 1, 2},
        {2, -1, -1, 1, 1}, {1, 0, 1, 1, 1},     {2, 5, 2, 1, 2},  {2, 2, 2, 0, 2},
        {2, INT_MIN, INT_MIN, 1, 1},
    };
    for (const Case& C : Cases) {
        TSeparator S(nullptr);
        S.SetCountDot(C.Start);
        // Read after the starting count is set, so a repaint which that call asks for is not
        // counted.
        const auto Before = S.RepaintRequests();
        S.SetCountDot(C.Assign);
        EXPECT_EQ(S.CountDot(), C.Stored) << C.Start << " <- " << C.Assign;
        EXPECT_EQ(int(S.RepaintRequests() - Before), C.Repaints) << C.Start << " <- " << C.Assign;
        const RecordingCanvas Canvas = PaintOf(S);
        ASSERT_EQ(Canvas.Fills.size(), C.Dots);
        EXPECT_EQ(Canvas.Fills[0].Rect, (fw::TRectF{0, 50, 10, 40})); // the lower dot comes first
    }
}

TEST(Separator, OtherSettersRepaintOnlyOnChange) {
    TSeparator S(nullptr);
    const auto Before = S.RepaintRequests();
    // These three values are the constructor's defaults, so the counter must stand still; the
    // three after them each differ from what is stored and add one apiece.
    S.SetIndOn(true);
    S.SetColorOn(0xFF00FF00);
    S.SetColorOff(0xFF008000);
    EXPECT_EQ(S.RepaintRequests(), Before);
    S.SetIndOn(false);
    S.SetColorOn(0xFF008000);
    S.SetColorOff(0);
    EXPECT_EQ(S.RepaintRequests(), Before + 3);
}

TEST(Separator, SizesAreDrawnAsComputed) {
    struct Case {
        float W, H;
        fw::TRectF Lower, Upper;
    };
    // Both dots are squares with the control's width as side: the lower spans y from H to H - W,
    // the upper from W to 0. Nothing is clamped or swapped: width 60 on height 50 gives 50 - 60 =
    // -10, and width -4 gives 50 + 4 = 54.
    const Case Cases[] = {
        {30, 50, {0, 50, 30, 20}, {0, 30, 30, 0}},    // overlapping
        {60, 50, {0, 50, 60, -10}, {0, 60, 60, 0}},   // above the top edge
        {0, 50, {0, 50, 0, 50}, {0, 0, 0, 0}},        // no area
        {-4, 50, {0, 50, -4, 54}, {0, -4, -4, 0}},
    };
    for (const Case& C : Cases) {
        TSeparator S(nullptr);
        S.SetSize(C.W, C.H);
        const RecordingCanvas Canvas = PaintOf(S);
        ASSERT_EQ(Canvas.Fills.size(), 2u);
        EXPECT_EQ(Canvas.Fills[0].Rect, C.Lower) << C.W;
        EXPECT_EQ(Canvas.Fills[1].Rect, C.Upper) << C.W;
    }
}

TEST(SevenSegmentUnit, IconsAreCompiledInAsResources) {
    SevenSegment::Register();
    for (const char* Name : {"TSEVSEG", "TSEPARATOR"}) {
        const fw::TResource* R = fw::FindResource(Name);
        // Stops the test before a null resource is dereferenced; the size check after it likewise
        // guards the byte indices further down.
        ASSERT_NE(R, nullptr) << Name;
        // A 24 x 24 bitmap of 4 bits a pixel: header, 16-entry palette, 12-byte rows.
        ASSERT_EQ(R->Data.size(), 14u + 40 + 64 + 12 * 24) << Name;
        EXPECT_EQ(char(R->Data[0]), 'B');
        EXPECT_EQ(char(R->Data[1]), 'M');
        // Width, height and depth are little-endian fields of several bytes; reading the lowest
        // byte is enough for values below 128.
        EXPECT_EQ(int(R->Data[18]), 24);            // width
        EXPECT_EQ(int(R->Data[22]), 24);            // height
        EXPECT_EQ(int(R->Data[28]), 4);             // bits a pixel
    }
}
