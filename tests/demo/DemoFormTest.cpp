/*
 * Drives the demo form mostly as a user would, with clicks and mouse events sent to its Qt
 * widgets, and reads the outcome from the controls' properties or from the fills they paint on a
 * recording canvas. The fixture builds and shows a new form for each test and deletes it
 * afterwards. Form1 and Drag1 live outside the form, so the fixture sets them itself. Errors
 * gathers the messages reported for rejected input. The last test compares the form's written
 * description with the stored one.
 */
#include "demo/FormTest2.h"
#include "SevenSegment/framework/core/FormWriter.h"
#include "SevenSegment/framework/core/NamedColors.h"
#include "SevenSegment/framework/qt/ControlWidget.h"
#include "qt/QtTestSupport.h"
#include "support/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <climits>
#include <string>
#include <vector>

namespace fw = SevenSegment::fw;

using namespace FormTest2;
using testing_support::RecordingCanvas;

namespace {

constexpr fw::TAlphaColor DarkGreen = 0xFF244024;

struct DemoForm : ::testing::Test {
    TRecordedErrors Errors;
    TForm1* F = nullptr;

    void SetUp() override {
        Register();
        // Drag1 outlives the form, so a test that stopped in the middle of a drag would otherwise
        // pass its state on to the next.
        Drag1 = false;
        F = Form1 = new TForm1(nullptr);
        F->Show();
        // Clicks are sent to real widgets, so the window has to be on screen before a test starts.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(F->Window()));
    }
    void TearDown() override {
        delete F;
        // Form1 points to the object just deleted and must not be left dangling between tests.
        Form1 = nullptr;
    }

    // The segment codes the indicator shows, one per cell.
    std::vector<std::string> Shown() const {
        RecordingCanvas Canvas;
        F->SevSeg1->PaintTo(Canvas);
        std::vector<std::string> Codes;
        for (std::size_t I = 0; I < Canvas.Fills.size(); ++I) {
            // Seven fills make one cell. The first fill, at index 0, opens the first code, so
            // back() has something to refer to.
            if (I % 7 == 0) Codes.emplace_back();
            const auto& Fill = Canvas.Fills[I];
            // A segment counts as lit only with both the lit colour and full opacity. With equal
            // lit and unlit colours the opacity alone tells them apart, so the unlit opacity must
            // then be below 1.
            Codes.back() += Fill.Color == F->SevSeg1->ColorOn() && Fill.Opacity == 1 ? '1' : '0';
        }
        return Codes;
    }

    // Setting the text does not change the indicator by itself; the click on Button2 takes it
    // over.
    void Change(const std::string& Text) {
        F->Edit1->SetText(Text);
        QTest::mouseClick(F->Button2->Button(), Qt::LeftButton);
    }

    QWidget* IndicatorWidget() const {
        // Gives null if the indicator's host is not a TControlWidget.
        return dynamic_cast<fw::qt::TControlWidget*>(F->SevSeg1->Host());
    }
    // A mouse event at a widget-local point that may lie between pixels.
    void Mouse(QEvent::Type Type, QPointF At, Qt::MouseButtons Held) {
        // Qt gives a move event no button of its own; the buttons held during the move are passed
        // separately in Held.
        const Qt::MouseButton Button = Type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        // The event is built by hand because QTest's mouse functions take whole pixels, while the
        // drag tests need halves. sendEvent delivers it before returning, so the result can be
        // checked at once.
        QMouseEvent E(Type, At, IndicatorWidget()->mapToGlobal(At), Button, Held, Qt::NoModifier);
        QApplication::sendEvent(IndicatorWidget(), &E);
    }

    // List rows are in the order of NamedColors, so an index into that table is also the row. The
    // search has no end check: Color must be in the table. Where two names share a colour, the
    // first row is taken.
    void Pick(fw::qt::TColorListBox& List, fw::TAlphaColor Color) {
        QListWidget* W = List.ListWidget();
        int Row = 0;
        while (fw::NamedColors()[Row].Color != Color) ++Row;
        // Scrolling comes first, since visualItemRect depends on the scroll position and a click
        // outside the viewport would miss the row.
        W->scrollToItem(W->item(Row));
        QTest::mouseClick(W->viewport(), Qt::LeftButton, {}, W->visualItemRect(W->item(Row)).center());
    }
};

// One character per segment, in painting order. The seventh is the middle bar: zero lights the
// other six, and a minus sign lights it alone.
const char* const Zero = "1111110";
const char* const One = "0110000";
const char* const Blank = "0000000";

} // namespace

TEST_F(DemoForm, StartsAsStored) {
    EXPECT_EQ(F->Caption(), "Form1");
    EXPECT_EQ(F->ClientWidth(), 358);
    EXPECT_EQ(F->ClientHeight(), 618);
    SevenSegment::TSevSeg& S = *F->SevSeg1;
    EXPECT_EQ(S.Position().Point(), (fw::TPointF{16, 17}));
    EXPECT_EQ(S.Width(), 100);
    EXPECT_EQ(S.Height(), 80);
    EXPECT_EQ(S.ColorOn(), DarkGreen);
    EXPECT_EQ(S.ColorOff(), fw::claGreen);
    EXPECT_EQ(S.Opacity(), 0.1f);
    EXPECT_TRUE(S.AutoCapture());
    EXPECT_EQ(Shown(), (std::vector<std::string>{Zero, Zero}));
    EXPECT_EQ(F->AlphaTrackBar1->Value(), 0.1f);
    EXPECT_EQ(F->Edit1->Text(), "1");
    EXPECT_EQ(F->Edit1->TextSettings().HorzAlign(), fw::qt::TTextAlign::Center);
    EXPECT_FALSE(F->CheckBox1->IsChecked());
    EXPECT_EQ(F->ColorListBox1->Color(), 0u);
    EXPECT_EQ(F->Timer1->Interval(), 500u);
    EXPECT_TRUE(F->Timer1->Enabled());
    for (auto* Sep : {F->Separator1, F->Separator2}) {
        EXPECT_TRUE(Sep->IndOn());
        EXPECT_EQ(Sep->ColorOn(), fw::claLime);
        EXPECT_EQ(Sep->Opacity(), 0.1f);
    }
    EXPECT_EQ(F->Separator1->CountDot(), 2);
    EXPECT_EQ(F->Separator2->CountDot(), 1);
    EXPECT_EQ(F->Label1->Text(), "Label1");
    EXPECT_TRUE(Errors.Messages.empty());
}

TEST_F(DemoForm, ChangeShowsIntegersAndReportsEverythingElse) {
    struct Case {
        std::string Text;
        std::int32_t Shown; // for a rejected text: the value that stays
        bool Accepted;
    };
    const Case Cases[] = {
        {"1", 1, true},
        {" 12", 12, true},
        {"$1F", 31, true},
        {"0x1F", 31, true},
        {"-0", 0, true},
        {"-2147483648", INT_MIN, true},
        {"12 ", 5, false},
        {"1.5", 5, false},
        {"2147483648", 5, false},
        {"", 5, false},
        {"двенадцать", 5, false},
        {std::string(5000, '7'), 5, false},
        {"1\t2", 5, false},
    };
    for (const Case& C : Cases) {
        // Starting from 5, which no accepted text gives, shows both that an accepted text changes
        // the value and that a rejected one leaves it alone.
        F->SevSeg1->SetValue(5);
        // Cleared for each case, so a message left by the previous text cannot be taken for this
        // one's.
        Errors.Messages.clear();
        Change(C.Text);
        EXPECT_EQ(F->SevSeg1->Value(), C.Shown) << C.Text;
        if (C.Accepted) {
            EXPECT_TRUE(Errors.Messages.empty()) << C.Text;
        } else {
            EXPECT_EQ(Errors.Messages,
                      (std::vector<std::string>{"'" + C.Text + "' is not a valid integer value"}));
        }
    }
    // The window stays usable after an error.
    Change("1");
    EXPECT_EQ(Shown(), (std::vector<std::string>{Zero, One}));
}

TEST_F(DemoForm, HideZerosBlanksLeadingCells) {
    Change("1");
    QCheckBox* Box = F->CheckBox1->CheckBox();
    // The click goes near the left edge, where the box is drawn; the centre of a wide check box
    // may lie beyond its clickable part.
    QTest::mouseClick(Box, Qt::LeftButton, {}, QPoint(8, Box->height() / 2));
    EXPECT_TRUE(F->SevSeg1->HideNonsign());
    EXPECT_EQ(Shown(), (std::vector<std::string>{Blank, One}));
    QTest::mouseClick(Box, Qt::LeftButton, {}, QPoint(8, Box->height() / 2));
    EXPECT_EQ(Shown(), (std::vector<std::string>{Zero, One}));
}

TEST_F(DemoForm, ColourListsSetLitAndUnlitColours) {
    // After each pick both colours are checked, so a list wired to the wrong colour, or to both,
    // is noticed.
    Pick(*F->ColorListBox1, fw::claLime);
    EXPECT_EQ(F->SevSeg1->ColorOn(), fw::claLime);
    EXPECT_EQ(F->SevSeg1->ColorOff(), fw::claGreen);
    Pick(*F->ColorListBox2, 0xFFFF0000);
    EXPECT_EQ(F->SevSeg1->ColorOff(), 0xFFFF0000u);
    EXPECT_EQ(F->SevSeg1->ColorOn(), fw::claLime);
    // No selection gives the colour 0, passed on as it is.
    F->ColorListBox1->SetItemIndex(-1);
    EXPECT_EQ(F->SevSeg1->ColorOn(), 0u);
}

TEST_F(DemoForm, TrackBarSetsTheUnlitOpacity) {
    for (float V : {0.0f, 0.1f, 1.0f}) {
        F->AlphaTrackBar1->SetValue(V);
        EXPECT_EQ(F->SevSeg1->Opacity(), V);
    }
    QWidget* Track = F->AlphaTrackBar1->Track();
    // The loop above left the value at 1, so a value below 0.05 can only come from this click at
    // the left end of the track.
    QTest::mouseClick(Track, Qt::LeftButton, {}, QPoint(2, Track->height() / 2));
    EXPECT_EQ(F->SevSeg1->Opacity(), F->AlphaTrackBar1->Value());
    EXPECT_LT(F->SevSeg1->Opacity(), 0.05f);
    EXPECT_EQ(F->Separator1->Opacity(), 0.1f); // the separators keep their own
}

TEST_F(DemoForm, DraggingMovesTheIndicatorAndShowsItsRoundedX) {
    // The pointer holds the indicator 10 pixels in from its corner. Moving to 10.5 shifts X from
    // 16 to 16 + 10.5 - 10 = 16.5, which rounds to the even 16.
    Mouse(QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton);
    Mouse(QEvent::MouseMove, {10.5, 10}, Qt::LeftButton);
    EXPECT_EQ(F->SevSeg1->Position().X(), 16.5f);
    EXPECT_EQ(F->SevSeg1->Value(), 16); // a half goes to the even neighbour
    // The widget now sits at 16 and paints half a pixel further right.
    Mouse(QEvent::MouseMove, {11.5, 10}, Qt::LeftButton);
    // Local points count from the widget's whole-pixel corner: 16 + 11.5 - 10 = 17.5, whose even
    // neighbour is 18.
    EXPECT_EQ(F->SevSeg1->Position().X(), 17.5f);
    EXPECT_EQ(F->SevSeg1->Value(), 18);
    Mouse(QEvent::MouseButtonRelease, {11.5, 10}, Qt::NoButton);
    EXPECT_FALSE(Drag1);

    // Moves without a pressed button change nothing.
    Mouse(QEvent::MouseMove, {40, 30}, Qt::NoButton);
    EXPECT_EQ(F->SevSeg1->Position().Point(), (fw::TPointF{17.5f, 17}));
    EXPECT_EQ(F->SevSeg1->Value(), 18);
}

TEST_F(DemoForm, FirstMoveShowsXEvenWhenOnlyYChanges) {
    Mouse(QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton);
    Mouse(QEvent::MouseMove, {10, 40}, Qt::LeftButton);
    // Y becomes 17 + 40 - 10 = 47 while X stays 16. The value still goes from 0 to 16, so it is
    // set on a move even if X is unchanged.
    EXPECT_EQ(F->SevSeg1->Position().Point(), (fw::TPointF{16, 47}));
    EXPECT_EQ(F->SevSeg1->Value(), 16);
    // Past the window's left edge the value turns negative: "-2" of "-24".
    Mouse(QEvent::MouseMove, {-30, 10}, Qt::LeftButton);
    // 16 - 30 - 10 = -24. The two cells have room for only the first two of its three characters.
    EXPECT_EQ(F->SevSeg1->Value(), -24);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"0000001", "1101101"}));
    Mouse(QEvent::MouseButtonRelease, {-30, 10}, Qt::NoButton);
}

TEST_F(DemoForm, TimerBlinksTheFirstSeparatorInGreen) {
    // With the real timer stopped, only the direct calls below blink the separator, so the steps
    // cannot get out of count.
    F->Timer1->SetEnabled(false);
    fw::qt::TTimer* Timer = F->Timer1;
    struct Step {
        bool IndOn;
        fw::TAlphaColor Color;
        float Opacity;
    };
    // The separator starts lit, so the first call turns it off. From then on it is claGreen in
    // both states, at full opacity when lit and at its stored 0.1 when not.
    const Step Steps[] = {
        {false, fw::claGreen, 0.1f},
        {true, fw::claGreen, 1.0f},
        {false, fw::claGreen, 0.1f},
        {true, fw::claGreen, 1.0f},
    };
    for (const Step& S : Steps) {
        F->Timer1Timer(Timer);
        EXPECT_EQ(F->Separator1->IndOn(), S.IndOn);
        RecordingCanvas Canvas;
        F->Separator1->PaintTo(Canvas);
        // One fill for each of the two dots; without this check the loop below would pass on an
        // empty canvas.
        ASSERT_EQ(Canvas.Fills.size(), 2u);
        for (const auto& Fill : Canvas.Fills) {
            EXPECT_EQ(Fill.Color, S.Color);
            EXPECT_EQ(Fill.Opacity, S.Opacity);
        }
    }
    // The second separator must be untouched by the timer's handler.
    EXPECT_TRUE(F->Separator2->IndOn());
    EXPECT_EQ(F->Separator2->ColorOn(), fw::claLime);
}

TEST_F(DemoForm, CloseHidesTheWindow) {
    QTest::mouseClick(F->Button1->Button(), Qt::LeftButton);
    EXPECT_FALSE(F->Visible());
}

TEST_F(DemoForm, WritesBackItsOwnDescription) {
    const fw::TResource* Stored = fw::FindResource("TFORM1");
    ASSERT_NE(Stored, nullptr);
    // The data is a run of bytes with a length, so the size is passed rather than relying on a
    // closing zero.
    std::string Expected(reinterpret_cast<const char*>(Stored->Data.data()), Stored->Data.size());
    // What changed since loading: the window went to the middle of the
    // screen, and FormCreate set the track bar to the indicator's opacity.
    const std::string Corner = "  Left = 0\n  Top = 0\n";
    // The corner must directly follow the first line. This keeps the replacement on the form's own
    // Left and Top, not those of an object nested in it.
    ASSERT_EQ(Expected.find(Corner), Expected.find('\n') + 1);
    Expected.replace(Expected.find(Corner), Corner.size(),
                     "  Left = " + std::to_string(F->Left()) + "\n  Top = " +
                         std::to_string(F->Top()) + "\n");
    const std::string Track = "    Size.Height = 20\n    TabOrder = 6\n";
    ASSERT_NE(Expected.find(Track), std::string::npos);
    Expected.insert(Expected.find(Track) + Track.size(), "    Value = 0.1\n");
    EXPECT_EQ(fw::WriteComponent(*F), Expected);
}
