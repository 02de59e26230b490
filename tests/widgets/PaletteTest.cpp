// The widgets' colours follow the palette as Qt's own widgets' text does: a
// style sheet's color, a palette's WindowText and a dark theme recolour
// every widget, until a colour is set; the unlit colour follows the lit one.
// And the digits keep their proportions where a layout stretches them.

#include "WidgetTestSupport.h"

#include <SevenSegment/LCDNumber.h>
#include <SevenSegment/SeparatorWidget.h>
#include <SevenSegment/SevenSegmentWidget.h>

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QStyle>
#include <QStyleFactory>

#include <cstdlib>
#include <functional>
#include <memory>

using SevenSegment::LCDNumber;
using SevenSegment::SeparatorWidget;
using SevenSegment::SevenSegmentWidget;

namespace {

// One Fusion style for every widget that asks: a widget does not own the
// style it is given, and this one stays to the end.
QStyle* Fusion() {
    static QStyle* const style = QStyleFactory::create(QStringLiteral("Fusion"));
    return style;
}

bool Near(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) < 8 && std::abs(a.green() - b.green()) < 8 &&
           std::abs(a.blue() - b.blue()) < 8 && a.alpha() > 240;
}

// How wide the pixels of a colour spread across a widget's picture.
int Spread(QWidget& w, QColor colour) {
    return BoxOf(Shot(w), [&](QColor c) { return Near(c, colour); }).width();
}

struct Theme {
    const char* What;
    std::function<void(QWidget&)> Apply;
    QColor Text;
};

const Theme Themes[] = {
    {"a style sheet's color", [](QWidget& w) { w.setStyleSheet("color: #e01010;"); },
     QColor(0xe0, 0x10, 0x10)},
    {"the palette's WindowText",
     [](QWidget& w) {
         QPalette p = w.palette();
         p.setColor(QPalette::WindowText, QColor(0x10, 0x20, 0xf0));
         w.setPalette(p);
     },
     QColor(0x10, 0x20, 0xf0)},
    {"Fusion with a dark palette",
     [](QWidget& w) {
         w.setStyle(Fusion());
         QPalette p(QColor(0x35, 0x35, 0x35));
         p.setColor(QPalette::WindowText, QColor(0xf0, 0xf0, 0xe0));
         p.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
         w.setPalette(p);
         w.setAutoFillBackground(true);
     },
     QColor(0xf0, 0xf0, 0xe0)},
};

// The three widgets, showing what lights most of them.
std::vector<std::unique_ptr<QWidget>> EveryWidget() {
    std::vector<std::unique_ptr<QWidget>> all;
    auto digits = std::make_unique<SevenSegmentWidget>();
    digits->setValue(88);
    digits->resize(120, 60);
    all.push_back(std::move(digits));
    auto colon = std::make_unique<SeparatorWidget>();
    colon->resize(12, 48);
    all.push_back(std::move(colon));
    auto lcd = std::make_unique<LCDNumber>(2u);
    lcd->display(88);
    lcd->resize(120, 60);
    all.push_back(std::move(lcd));
    return all;
}

} // namespace

TEST(WidgetPalette, StyleSheetsPalettesAndDarkThemesRecolourEveryWidget) {
    for (const Theme& theme : Themes)
        for (const auto& w : EveryWidget()) {
            const std::string where = std::string(theme.What) + ", " + w->metaObject()->className();
            EXPECT_EQ(Spread(*w, theme.Text), 0) << where << ": not before";
            theme.Apply(*w);
            w->ensurePolished();
            EXPECT_GE(Spread(*w, theme.Text), w->width() / 3) << where;
            if (auto* d = qobject_cast<SevenSegmentWidget*>(w.get())) {
                EXPECT_TRUE(Near(d->litColor(), theme.Text)) << where;
                EXPECT_EQ(d->unlitColor(), d->litColor()) << where;
            }
        }
}

// A colour set (as a property, through a style sheet's qproperty- or on the
// control) stays whatever the palette does; a reset follows it again, and
// each change of the colour is told once.
TEST(WidgetPalette, ASetColourWinsAndAResetFollowsThePaletteAgain) {
    SevenSegmentWidget digits;
    SeparatorWidget colon;
    for (QWidget* w : {static_cast<QWidget*>(&digits), static_cast<QWidget*>(&colon)}) {
        const std::string name = w->metaObject()->className();
        QSignalSpy lit(w, SIGNAL(litColorChanged(QColor)));
        QSignalSpy unlit(w, SIGNAL(unlitColorChanged(QColor)));
        auto colour = [&](const char* p) { return w->property(p).value<QColor>(); };
        auto paint = [&](QColor c) {
            QPalette p = w->palette();
            p.setColor(QPalette::WindowText, c);
            w->setPalette(p);
        };

        paint(Qt::red);
        EXPECT_EQ(colour("litColor"), QColor(Qt::red)) << name;
        EXPECT_EQ(colour("unlitColor"), QColor(Qt::red)) << name << ": the unlit colour follows";
        EXPECT_EQ(lit.count(), 1) << name;
        EXPECT_EQ(unlit.count(), 1) << name;

        w->setProperty("litColor", QColor(Qt::blue));
        paint(Qt::green);
        EXPECT_EQ(colour("litColor"), QColor(Qt::blue)) << name << ": set, it stays";
        EXPECT_EQ(colour("unlitColor"), QColor(Qt::blue)) << name;
        EXPECT_EQ(lit.count(), 2) << name;

        w->setProperty("unlitColor", QColor(Qt::gray));
        w->setProperty("litColor", QColor(Qt::yellow));
        EXPECT_EQ(colour("unlitColor"), QColor(Qt::gray)) << name << ": set, it stays";

        // The property's reset, as Designer's and a style sheet's.
        const QMetaObject* meta = w->metaObject();
        meta->property(meta->indexOfProperty("litColor")).reset(w);
        EXPECT_EQ(colour("litColor"), QColor(Qt::green)) << name << ": the palette's again";
        meta->property(meta->indexOfProperty("unlitColor")).reset(w);
        EXPECT_EQ(colour("unlitColor"), QColor(Qt::green)) << name;
        lit.clear();
        paint(Qt::cyan);
        EXPECT_EQ(lit.count(), 1) << name;
    }

    // Changed on the control, the colour counts as set.
    SevenSegmentWidget w;
    w.control().SetColorOn(0xFF112233);
    QPalette p = w.palette();
    p.setColor(QPalette::WindowText, Qt::red);
    w.setPalette(p);
    EXPECT_EQ(w.litColor(), QColor(0x11, 0x22, 0x33));
    EXPECT_EQ(w.unlitColor(), QColor(0x11, 0x22, 0x33));
}

// A style sheet's qproperty- sets the colour, and beats its color.
TEST(WidgetPalette, AStyleSheetPropertyIsASetColour) {
    SevenSegmentWidget w;
    w.setValue(88);
    w.resize(120, 60);
    w.setStyleSheet("color: red; qproperty-litColor: #0000ff;");
    w.ensurePolished();
    EXPECT_EQ(w.litColor(), QColor(Qt::blue));
    EXPECT_GE(Spread(w, Qt::blue), 50);
    EXPECT_EQ(Spread(w, Qt::red), 0);
}

// At 300 x 500 the digits keep their proportions, centred, where they used
// to stretch into tall thin 8s; stretchDigits brings that back on request.
TEST(WidgetProportions, TallWidgetsKeepTheDigitsShape) {
    SevenSegmentWidget w;
    w.setDigitCount(4);
    w.setValue(8888);
    w.setLitColor(Qt::red);
    w.setUnlitOpacity(0);
    w.resize(300, 500);
    const QRect kept = BoxOf(Shot(w), IsRed);
    EXPECT_NEAR(kept.width(), 300, 2);
    EXPECT_NEAR(double(kept.width()) / kept.height(), 2.45, 0.05); // 4 x 0.5 + 3 x 0.15
    EXPECT_NEAR(kept.center().y(), 250, 2);
    const PropertyCase cases[] = {{"stretchDigits", true, true, 1},
                                  {"stretchDigits", true, true, 0}};
    for (const PropertyCase& c : cases)
        ExpectProperty(w, c);
    const QRect stretched = BoxOf(Shot(w), IsRed);
    EXPECT_GE(stretched.height(), 495);
}
