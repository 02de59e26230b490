/*
 * Checks how a TForm ties its components to a Qt window: caption, size and place, parenting and
 * stacking of the controls, tab order, events and the freeing of widgets. Components are made
 * first with the form as owner, and Loaded() then puts the controls on the window and raises
 * OnCreate once; a control made after that joins at once. Before Loaded() setters raise no
 * OnChange, afterwards they do. WidgetOf hides the two ways a control gets its widget.
 */
#include "QtTestSupport.h"

#include "SevenSegment/components/SevenSegment.h"
#include "SevenSegment/framework/qt/AlphaTrackBar.h"
#include "SevenSegment/framework/qt/ColorListBox.h"
#include "SevenSegment/framework/qt/ControlWidget.h"
#include "SevenSegment/framework/qt/StdCtrls.h"
#include "SevenSegment/framework/qt/Timer.h"

#include <QGuiApplication>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

namespace fw = SevenSegment::fw;

using namespace SevenSegment::fw::qt;

namespace {

// The widget that shows a control on its form.
QWidget* WidgetOf(fw::TControl& C) {
    // A standard control has a widget of its own, while one that paints itself, such as TSevSeg,
    // is reached through its host. The result is null while such a control has no host.
    if (auto* Standard = dynamic_cast<TWidgetControl*>(&C)) return Standard->Widget();
    return dynamic_cast<TControlWidget*>(C.Host());
}

} // namespace

TEST(Form, CaptionAndClientSizeReachTheWindow) {
    TForm Form(nullptr);
    Form.SetCaption("Form1");
    Form.SetClientWidth(358);
    Form.SetClientHeight(618);
    EXPECT_EQ(Form.Window()->windowTitle(), QString("Form1"));
    EXPECT_EQ(Form.Window()->size(), QSize(358, 618));
    Form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.Window()));
    // Checked again because showing the window must not alter the size set before.
    EXPECT_EQ(Form.Window()->size(), QSize(358, 618));
    Form.Window()->resize(300, 200); // the user resizes it
    // The size also travels back: resizing the window updates the form's own properties.
    EXPECT_EQ(Form.ClientWidth(), 300);
    EXPECT_EQ(Form.ClientHeight(), 200);
}

TEST(Form, OpensWherePositionSays) {
    const QRect Area = QGuiApplication::primaryScreen()->availableGeometry();
    for (TFormPosition Where : {TFormPosition::DesktopCenter, TFormPosition::Designed}) {
        // A new form for each case, so the position chosen is applied at its first showing.
        TForm Form(nullptr);
        Form.SetClientWidth(200);
        Form.SetClientHeight(100);
        Form.SetLeft(30);
        Form.SetTop(40);
        Form.SetPosition(Where);
        Form.Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.Window()));
        const QRect Frame = Form.Window()->frameGeometry();
        if (Where == TFormPosition::DesktopCenter) {
            // Centres are whole pixels, so an odd and an even width can differ by one.
            EXPECT_NEAR(Frame.center().x(), Area.center().x(), 1);
            EXPECT_NEAR(Frame.center().y(), Area.center().y(), 1);
        } else {
            EXPECT_EQ(Frame.topLeft(), QPoint(30, 40));
        }
        // Left and Top report where the window really is, so with DesktopCenter they no longer
        // hold the 30 and 40 set above.
        EXPECT_EQ(QPoint(Form.Left(), Form.Top()), Frame.topLeft());
    }
}

TEST(Form, LoadedPutsItsControlsOnTheWindowInOrderAndRaisesOnCreateOnce) {
    TForm Form(nullptr);
    int Creates = 0;
    Form.OnCreate = [&](fw::TObject* Sender) {
        EXPECT_EQ(Sender, &Form);
        ++Creates;
    };
    // As a form reader would: all components first, Loaded last. Every
    // control overlaps the one before, at (10, 10).
    auto* Button = new TButton(&Form);
    auto* Digits = new SevenSegment::TSevSeg(&Form);
    // Owned by the form like the others but left out of Controls, to show that Loaded passes over
    // components that are not controls.
    new TTimer(&Form);
    auto* List = new TColorListBox(&Form);
    auto* Label = new TLabel(&Form);
    auto* Track = new TAlphaTrackBar(&Form);
    const std::vector<fw::TControl*> Controls{Button, Digits, List, Label, Track};
    for (fw::TControl* C : Controls)
        C->Position().SetPoint({10, 10});
    // Nothing is attached yet: creating a control on an unloaded form gives it neither a parent
    // widget nor a host.
    EXPECT_EQ(Button->Widget()->parentWidget(), nullptr);
    EXPECT_EQ(Digits->Host(), nullptr);
    EXPECT_EQ(Creates, 0);

    Form.Loaded();
    EXPECT_EQ(Creates, 1);
    std::vector<QObject*> Expected;
    for (fw::TControl* C : Controls) {
        QWidget* W = WidgetOf(*C);
        ASSERT_NE(W, nullptr);
        EXPECT_EQ(W->parentWidget(), Form.Window());
        EXPECT_EQ(W->pos(), QPoint(10, 10));
        Expected.push_back(W);
    }
    // Qt keeps a parent's children bottom to top.
    std::vector<QObject*> Stacking;
    // The window may have other children, so only the expected widgets are kept, in the order Qt
    // lists them.
    for (QObject* Child : Form.Window()->children())
        if (std::find(Expected.begin(), Expected.end(), Child) != Expected.end())
            Stacking.push_back(Child);
    EXPECT_EQ(Stacking, Expected);
    // The point (12, 12) lies inside the overlapping controls, so the one created last must be
    // found there.
    EXPECT_EQ(Form.Window()->childAt(12, 12), Track->Widget());
    // The timer is no control and has no widget.
    EXPECT_EQ(Form.Window()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size(),
              qsizetype(Controls.size()));

    // Again, and with a control made later: still once, still in order, on top.
    auto* Later = new TButton(&Form);
    Later->Position().SetPoint({10, 10});
    Form.Loaded();
    EXPECT_EQ(Creates, 1);
    EXPECT_EQ(Form.Window()->childAt(12, 12), Later->Widget());
}

TEST(Form, AControlMadeOnALoadedFormJoinsItsWindowAtOnce) {
    TForm Form(nullptr);
    Form.Loaded();
    Form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.Window()));
    auto* Button = new TButton(&Form);
    Button->Position().SetPoint({16.5f, 17});
    Button->SetSize(105, 22);
    EXPECT_EQ(Button->Widget()->parentWidget(), Form.Window());
    EXPECT_TRUE(Button->Widget()->isVisible());
    // The position is rounded down as for a TControlWidget, but a standard widget keeps its exact
    // size, 105 by 22, with no extra pixel.
    EXPECT_EQ(Button->Widget()->geometry(), QRect(16, 17, 105, 22));
    Button->SetVisible(false);
    EXPECT_FALSE(Button->Widget()->isVisible());
}

TEST(Form, TabOrderChainsTheKeyboardFocus) {
    TForm Form(nullptr);
    // Created in an order that differs from the tab order, so the chain cannot come out right by
    // creation order alone. Unordered keeps its default TabOrder and is expected last.
    auto* Third = new TButton(&Form);
    auto* First = new TCheckBox(&Form);
    auto* Unordered = new TButton(&Form);
    auto* Second = new TButton(&Form);
    Third->TabOrder = 2;
    First->TabOrder = 0;
    Second->TabOrder = 1;
    Form.Loaded();
    EXPECT_EQ(WidgetOf(*First)->nextInFocusChain(), WidgetOf(*Second));
    EXPECT_EQ(WidgetOf(*Second)->nextInFocusChain(), WidgetOf(*Third));
    EXPECT_EQ(WidgetOf(*Third)->nextInFocusChain(), WidgetOf(*Unordered));
}

TEST(Form, SettersRaiseEventsOnlyOnceTheFormIsLoaded) {
    TForm Form(nullptr);
    auto* Box = new TCheckBox(&Form);
    auto* List = new TColorListBox(&Form);
    auto* Track = new TAlphaTrackBar(&Form);
    int Changes = 0;
    auto Count = [&](fw::TObject*) { ++Changes; };
    Box->OnChange = Count;
    List->OnChange = Count;
    Track->OnChange = Count;
    auto SetAll = [&](bool Checked, int Index, float Value) {
        Box->SetIsChecked(Checked);
        List->SetItemIndex(Index);
        Track->SetValue(Value);
    };

    // These values differ from those in the second call, so each setter makes a real change both
    // times and only the loading state can explain the different counts.
    SetAll(true, 3, 0.5f); // the reader assigns stored values
    EXPECT_EQ(Changes, 0);
    Form.Loaded();
    SetAll(false, 4, 0.1f); // a handler such as OnCreate sets them
    // One event for each of the three controls.
    EXPECT_EQ(Changes, 3);
}

TEST(Form, FreeingFormsAndControlsInAnyOrderFreesEachWidgetOnce) {
    // The form first: every widget goes with it.
    auto* Form = new TForm(nullptr);
    auto* Button = new TButton(Form);
    auto* Digits = new SevenSegment::TSevSeg(Form);
    Form->Show();
    // Taken while the objects still exist; the form and its components cannot be asked after the
    // delete.
    QPointer<QWidget> Window = Form->Window(), ButtonWidget = Button->Widget(),
                      DigitsWidget = WidgetOf(*Digits);
    delete Form;
    // Delivers pending deleteLater requests, which would otherwise wait for an event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Window.isNull());
    EXPECT_TRUE(ButtonWidget.isNull());
    EXPECT_TRUE(DigitsWidget.isNull());

    // A control first: its widget leaves the window, which stays.
    TForm Other(nullptr);
    auto* Edit = new TEdit(&Other);
    Other.Show();
    QPointer<QWidget> EditWidget = Edit->Widget();
    delete Edit;
    // Gone at once, without the deferred events needed in the other cases.
    EXPECT_TRUE(EditWidget.isNull());
    // The freed control has also left its owner's list, so the form will not free it again.
    EXPECT_TRUE(Other.Components().empty());

    // A handler that frees its own button while Qt delivers the click.
    TRecordedErrors Errors;
    auto* Self = new TButton(&Other);
    QPointer<QWidget> SelfWidget = Self->Widget();
    // The click is still being handled inside the QPushButton at this moment, so its widget must
    // outlive the control until Qt has returned.
    Self->OnClick = [&](fw::TObject*) { delete Self; };
    QTest::mouseClick(Self->Button(), Qt::LeftButton);
    // The component is gone as soon as the click returns; its widget follows only with the
    // deferred events delivered next.
    EXPECT_TRUE(Other.Components().empty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(SelfWidget.isNull());
    EXPECT_TRUE(Errors.Messages.empty());
}
