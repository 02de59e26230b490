/*
 * Checks the separator through its properties, its timer, its painted pixels and its accessibility
 * interface. The tests share no state: each builds its own widget, and the order of calls inside a
 * test matters, since later steps start from what earlier ones left. The pixel check needs an
 * exposed window, because only then has the layout given the widget its size.
 */
#include "WidgetTestSupport.h"

#include <SevenSegment/SeparatorWidget.h>

#include <gtest/gtest.h>

#include <QAccessible>
#include <QHBoxLayout>
#include <QSignalSpy>
#include <QTest>

using SevenSegment::SeparatorWidget;

TEST(SeparatorWidget, EachPropertyNotifiesOncePerRealChange) {
    const PropertyCase cases[] = {
        {"dotCount", 1, 1, 1},
        {"dotCount", 5, 2, 1}, // above 2 is 2
        {"dotCount", 9, 2, 0},
        {"lit", false, false, 1},
        {"lit", false, false, 0},
        {"litColor", QColor(Qt::red), QColor(Qt::red), 1},
        {"unlitColor", QColor(Qt::blue), QColor(Qt::blue), 1},
        {"unlitOpacity", 0.25, 0.25, 1},
        {"unlitOpacity", -1.0, 0.0, 1},
        {"blinkInterval", 250, 250, 1},
        {"blinkInterval", 250, 250, 0},
        {"blinkInterval", -4, 0, 1},
    };
    // One widget takes all rows in order: 9 after 5 notifies nobody, as both are held as 2.
    SeparatorWidget w;
    for (const PropertyCase& c : cases)
        ExpectProperty(w, c);
}

TEST(SeparatorWidget, BlinksByItself) {
    SeparatorWidget w;
    QSignalSpy spy(&w, &SeparatorWidget::litChanged);
    w.setBlinkInterval(10);
    ASSERT_TRUE(spy.wait(1000));
    // The separator starts lit, so the first change is to dark.
    EXPECT_FALSE(w.isLit());
    ASSERT_TRUE(spy.wait(1000));
    EXPECT_TRUE(w.isLit());
    w.setBlinkInterval(0);
    // 60 ms would hold several 10 ms intervals, so silence shows that 0 stops the blinking.
    EXPECT_FALSE(spy.wait(60));
}

TEST(SeparatorWidget, DotsFillItsWidthAtEveryHeight) {
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* w = new SeparatorWidget;
    w->setLitColor(Qt::red);
    layout->addWidget(w);
    for (const int height : {60, 140}) {
        window.resize(40, height);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        EXPECT_EQ(w->control().Width(), w->width());
        EXPECT_EQ(w->control().Height(), w->height());
        const QImage shot = Shot(*w);
        const QRect lit = BoxOf(shot, IsRed);
        EXPECT_EQ(lit, w->rect()) << height; // the top dot and the bottom dot
        // The gap between the dots; a fully red rectangle would pass the box check too.
        EXPECT_FALSE(IsRed(shot.pixelColor(w->width() / 2, w->height() / 2)));
    }
}

TEST(SeparatorWidget, ReadsAsAColonOrAPointCheckedWhileLit) {
    SeparatorWidget w;
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&w);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::StaticText);
    EXPECT_EQ(face->text(QAccessible::Name), ":");
    EXPECT_TRUE(face->state().checked);
    w.setDotCount(1);
    w.setLit(false);
    EXPECT_EQ(face->text(QAccessible::Name), ".");
    EXPECT_FALSE(face->state().checked);
}
