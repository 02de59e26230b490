/*
 * Drives each control on a shown form from both ends: what is set through the control must show in
 * the Qt widget it wraps, and mouse or key input sent to that widget must come back as the
 * control's state and events. OnAForm shows the form and waits for the window to be exposed before
 * a test body runs. Rendering the edit to an image lets one test judge where the text was really
 * drawn, not just which alignment is stored.
 */
#include "QtTestSupport.h"

#include "SevenSegment/framework/qt/StdCtrls.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <optional>

namespace fw = SevenSegment::fw;

using namespace SevenSegment::fw::qt;

namespace {

using StdCtrls = OnAForm;

// The leftmost and rightmost columns holding a dark (text) pixel.
std::optional<std::pair<int, int>> InkColumns(const QImage& Image) {
    // Stays empty when no column is dark enough, so callers must test it before use.
    std::optional<std::pair<int, int>> Ink;
    // Three rows at the top and bottom are skipped to keep a frame's horizontal edges from
    // counting as text. One dark pixel settles a column, hence the break.
    for (int X = 0; X < Image.width(); ++X)
        for (int Y = 3; Y < Image.height() - 3; ++Y)
            if (qGray(Image.pixel(X, Y)) < 100) {
                // The first dark column sets both ends; later ones move just the right end, as X
                // only grows.
                if (!Ink) Ink = {X, X};
                Ink->second = X;
                break;
            }
    return Ink;
}

} // namespace

TEST_F(StdCtrls, ButtonRaisesOnClickWithItselfAsSenderByMouseAndKey) {
    auto* Button = new TButton(&Form);
    Button->SetText("Изменить");
    std::vector<fw::TObject*> Senders;
    Button->OnClick = [&](fw::TObject* Sender) { Senders.push_back(Sender); };

    EXPECT_EQ(Button->Button()->text(), QString("Изменить"));
    QTest::mouseClick(Button->Button(), Qt::LeftButton);
    // A push button clicks when Space is released, and keyClick sends both press and release.
    QTest::keyClick(Button->Button(), Qt::Key_Space);
    EXPECT_EQ(Senders, (std::vector<fw::TObject*>{Button, Button}));
}

TEST_F(StdCtrls, EditTextRoundTripsAndFollowsTheUsersTyping) {
    auto* Edit = new TEdit(&Form);
    Edit->SetText("1");
    EXPECT_EQ(Edit->LineEdit()->text(), QString("1"));

    // Typing replaces the selection; without it the text would become "1 12".
    Edit->LineEdit()->selectAll();
    QTest::keyClicks(Edit->LineEdit(), " 12");
    // The leading space has to survive, so the text may not be trimmed on its way back.
    EXPECT_EQ(Edit->Text(), " 12");
    QTest::keyClick(Edit->LineEdit(), Qt::Key_Backspace);
    EXPECT_EQ(Edit->Text(), " 1");
}

TEST_F(StdCtrls, EditHorzAlignReallyPlacesTheText) {
    struct Case {
        TTextAlign Align;
        double MinCentre, MaxCentre; // where the ink's centre may lie, as a share of the width
    };
    auto* Edit = new TEdit(&Form);
    Edit->SetSize(160, 22);
    Edit->SetText("1");
    // The three ranges do not overlap, so an alignment that is stored but not applied fails at
    // least two of the cases.
    for (const Case& C : {Case{TTextAlign::Leading, 0.0, 0.2}, Case{TTextAlign::Center, 0.47, 0.53},
                          Case{TTextAlign::Trailing, 0.8, 1.0}}) {
        Edit->TextSettings().SetHorzAlign(C.Align);
        EXPECT_EQ(Edit->TextSettings().HorzAlign(), C.Align);
        const auto Ink = InkColumns(RenderOnWhite(*Edit->LineEdit()));
        ASSERT_TRUE(Ink) << int(C.Align);
        // Both columns are inclusive, hence the + 1: ink in columns 78 to 81 gives 160 / 2 / 160 =
        // 0.5. The 160 is the width set above.
        const double Centre = (Ink->first + Ink->second + 1) / 2.0 / 160;
        EXPECT_GE(Centre, C.MinCentre) << int(C.Align);
        EXPECT_LE(Centre, C.MaxCentre) << int(C.Align);
    }
}

TEST_F(StdCtrls, CheckBoxClickTogglesIsCheckedAndRaisesOnChange) {
    auto* Box = new TCheckBox(&Form);
    Box->SetText("Скрыть нули");
    std::vector<bool> Seen; // IsChecked as each OnChange found it
    Box->OnChange = [&](fw::TObject* Sender) {
        EXPECT_EQ(Sender, Box);
        Seen.push_back(Box->IsChecked());
    };

    QTest::mouseClick(Box->CheckBox(), Qt::LeftButton);
    QTest::mouseClick(Box->CheckBox(), Qt::LeftButton);
    QTest::keyClick(Box->CheckBox(), Qt::Key_Space);
    // The box starts unchecked and toggles three times. Reading it inside the handler shows that
    // the new state is already in place when OnChange runs.
    EXPECT_EQ(Seen, (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(Box->CheckBox()->isChecked());

    // Code changes it too; the same value again is no change.
    Box->SetIsChecked(false);
    Box->SetIsChecked(false);
    EXPECT_EQ(Seen, (std::vector<bool>{true, false, true, false}));
    EXPECT_FALSE(Box->CheckBox()->isChecked());
}

TEST_F(StdCtrls, LabelShowsItsTextAndLetsTheMouseThrough) {
    auto* Under = new TButton(&Form);
    Under->SetSize(200, 40);
    int Clicks = 0;
    Under->OnClick = [&](fw::TObject*) { ++Clicks; };
    auto* Label = new TLabel(&Form);
    Label->SetText("Label1");
    Label->Position().SetPoint({20, 10});

    EXPECT_EQ(Label->Label()->text(), QString("Label1"));
    // The point is 10 right of and 5 below the label's corner and also over the button; childAt
    // passes over widgets that are transparent to the mouse.
    EXPECT_EQ(Form.Window()->childAt(30, 15), Under->Button());
    // Through the window, so that Qt picks the widget under the pointer.
    QTest::mouseClick(Form.Window()->windowHandle(), Qt::LeftButton, {}, QPoint(30, 15));
    EXPECT_EQ(Clicks, 1);
}
