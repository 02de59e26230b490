/*
 * Puts a TSevSeg control on a TControlWidget and checks what passes between them: position, size
 * and painting go from control to widget, and mouse events go from widget to control in the
 * control's own coordinates. The control may sit at a fractional position while a widget covers
 * whole pixels, so several tests look at the difference between the two. Host supplies a shown
 * window, an owner component, the control and its widget; the last two tests build their own.
 */
#include "SevenSegment/framework/qt/ControlWidget.h"
#include "SevenSegment/components/SevenSegment.h"
#include "SevenSegment/framework/core/RunTime.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QWidget>

#include <tuple>
#include <vector>

namespace fw = SevenSegment::fw;

using fw::qt::TControlWidget;

namespace {

// Members are built in this order and destroyed in reverse: Widget needs the control and the
// window to exist, and Owner goes before Window.
struct Host : ::testing::Test {
    QWidget Window;
    fw::TComponent Owner{nullptr};
    SevenSegment::TSevSeg* SevSeg = new SevenSegment::TSevSeg(&Owner);
    TControlWidget* Widget = new TControlWidget(*SevSeg, &Window);

    void SetUp() override {
        Window.resize(300, 200);
        Window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
    }
};

} // namespace

TEST_F(Host, PositionAndSizeBecomeGeometry) {
    SevSeg->Position().SetPoint({16, 17});
    SevSeg->SetWidth(100);
    // The widget is one pixel wider than the control's 100, which leaves room for a control that
    // starts part-way into a pixel.
    EXPECT_EQ(Widget->geometry(), QRect(16, 17, 101, 81));
    SevSeg->Position().SetX(16.5f);
    // A fractional position is rounded down: the widget stays at 16 and the missing half pixel is
    // left to painting and mouse coordinates.
    EXPECT_EQ(Widget->pos(), QPoint(16, 17));
}

TEST_F(Host, RepaintLeadsToARealPaint) {
    SevSeg->Position().SetPoint({0, 0});
    SevSeg->SetWidth(100);
    SevSeg->SetColorOn(0xFF244024);
    SevSeg->SetValue(88);
    // Lets pending layout and paint events run before the picture is taken.
    QApplication::processEvents();
    const QImage Shot = Window.grab().toImage();
    EXPECT_EQ(Shot.pixel(56 + 22, 5), 0xFF244024u); // top bar of the second 8
}

TEST_F(Host, MouseCoordinatesAreLocalToTheControlsExactPosition) {
    SevSeg->Position().SetPoint({16.5f, 17});
    std::vector<std::pair<float, float>> Downs;
    SevSeg->OnMouseDown = [&](fw::TObject*, fw::TMouseButton, fw::TShiftState, float X, float Y) {
        Downs.emplace_back(X, Y);
    };
    QTest::mousePress(Widget, Qt::LeftButton, {}, QPoint(10, 20));
    QTest::mouseRelease(Widget, Qt::LeftButton, {}, QPoint(10, 20));
    ASSERT_EQ(Downs.size(), 1u);
    EXPECT_EQ(Downs[0].first, 9.5f); // widget x 16 + 10 = 26, minus 16.5
    // The y position is whole, so nothing is lost: 17 + 20 - 17 = 20.
    EXPECT_EQ(Downs[0].second, 20.0f);
}

TEST_F(Host, MovesOutsideReachTheControlOnlyWithAutoCapture) {
    int Moves = 0;
    SevSeg->OnMouseMove = [&](fw::TObject*, fw::TShiftState, float, float) { ++Moves; };
    for (bool Capture : {false, true}) {
        Moves = 0;
        SevSeg->SetAutoCapture(Capture);
        QTest::mousePress(Widget, Qt::LeftButton, {}, QPoint(5, 5));
        // Built by hand to hold the left button down during the move: the changed button is
        // NoButton, the held one LeftButton. Sending it straight to the widget delivers it
        // although x = 500 lies outside.
        QMouseEvent Move(QEvent::MouseMove, QPointF(500, 5), QPointF(500, 5), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Widget, &Move);
        // Ends the press, so that the next round starts with no button held.
        QTest::mouseRelease(Widget, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(Moves, Capture ? 1 : 0) << "AutoCapture " << Capture;
    }
}

TEST_F(Host, WidgetGoesAwayWithItsControl) {
    // Becomes null by itself when the widget is destroyed, so it can be asked after the delete.
    QPointer<QWidget> Guard(Widget);
    delete SevSeg;
    // The widget may be deleted through deleteLater, which waits for an event loop; no loop runs
    // here, so those events are delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Guard.isNull());
}

TEST_F(Host, AnErrorInAHandlerGoesToTheReport) {
    std::vector<std::string> Messages;
    auto Previous =
        fw::SetErrorReport([&](const std::exception& E) { Messages.push_back(E.what()); });
    SevSeg->OnMouseDown = [](fw::TObject*, fw::TMouseButton, fw::TShiftState, float, float) {
        throw fw::EConvertError("'x' is not a valid integer value");
    };
    QTest::mousePress(Widget, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(Widget, Qt::LeftButton, {}, QPoint(5, 5));
    // Restored before the check because the installed report refers to the local Messages and must
    // not outlive it.
    fw::SetErrorReport(std::move(Previous));
    EXPECT_EQ(Messages, (std::vector<std::string>{"'x' is not a valid integer value"}));
}

// At x = 16.5 the widget covers 16…117 while the control covers 16.5…116.5:
// the band at either side belongs to the widget, not to the control.
TEST_F(Host, APressInTheBandOutsideTheControlReachesNothing) {
    SevSeg->Position().SetPoint({16.5f, 17});
    SevSeg->SetWidth(100);
    int Downs = 0, Moves = 0, Ups = 0;
    // With capture on, moves and the release would reach the control from anywhere if the press
    // had counted, so this is the stricter setting.
    SevSeg->SetAutoCapture(true);
    SevSeg->OnMouseDown = [&](fw::TObject*, fw::TMouseButton, fw::TShiftState, float, float) {
        ++Downs;
    };
    SevSeg->OnMouseMove = [&](fw::TObject*, fw::TShiftState, float, float) { ++Moves; };
    SevSeg->OnMouseUp = [&](fw::TObject*, fw::TMouseButton, fw::TShiftState, float, float) {
        ++Ups;
    };
    const QPoint Band(Widget->width() - 1, 5); // local x 100.5 - 0.5 = 100: past the edge
    QTest::mousePress(Widget, Qt::LeftButton, {}, Band);
    // This point is inside the control, but the press was not, so neither the move nor the release
    // may arrive.
    QMouseEvent Move(QEvent::MouseMove, QPointF(20, 5), QPointF(20, 5), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Widget, &Move);
    QTest::mouseRelease(Widget, Qt::LeftButton, {}, QPoint(20, 5));
    EXPECT_EQ(std::make_tuple(Downs, Moves, Ups), std::make_tuple(0, 0, 0));
    // The same widget still works: a press that starts inside is delivered, and so is its release.
    QTest::mousePress(Widget, Qt::LeftButton, {}, QPoint(20, 5));
    QTest::mouseRelease(Widget, Qt::LeftButton, {}, QPoint(20, 5));
    EXPECT_EQ(std::make_tuple(Downs, Ups), std::make_tuple(1, 1));
}

TEST(HostAmongOthers, IsFoundAsWhatItIs) {
    QWidget Window;
    new QWidget(&Window); // made first, so found first by a query that cannot tell
    fw::TComponent Owner(nullptr);
    auto* Host = new TControlWidget(*new SevenSegment::TSevSeg(&Owner), &Window);
    // findChild selects by meta-object, so the class needs one of its own to be told from the
    // plain QWidget made before it.
    EXPECT_EQ(Window.findChild<TControlWidget*>(), Host);
    EXPECT_STREQ(Host->metaObject()->className(), "SevenSegment::fw::qt::TControlWidget");
}

TEST(HostWithoutParent, StaysHiddenUntilShown) {
    fw::TComponent Owner(nullptr);
    auto* SevSeg = new SevenSegment::TSevSeg(&Owner);
    // Without a parent this is a top-level widget, and showing it would open a window of its own.
    TControlWidget Widget(*SevSeg);
    EXPECT_FALSE(Widget.isVisible());
    // Goes to false first so that setting true is a real change, the kind that could show the
    // widget.
    SevSeg->SetVisible(false);
    SevSeg->SetVisible(true);
    EXPECT_FALSE(Widget.isVisible());
}
