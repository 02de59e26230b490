// The items as the scene graph shows them, on whichever backend and device
// pixel ratio the run was started with (QT_QUICK_BACKEND, QT_SCALE_FACTOR):
// the window's own pixels against each polygon filled straight onto an image.

#include "SevenSegment/paint/QtCanvas.h"

#include <SevenSegment/SeparatorDisplay.h>
#include <SevenSegment/SevenSegmentDisplay.h>

#include <gtest/gtest.h>

#include <QAccessible>
#include <QImage>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <sstream>
#include <string>

namespace fw = SevenSegment::fw;

using SevenSegment::SeparatorDisplay;
using SevenSegment::SevenSegmentDisplay;

namespace {

// Premultiplied channels may differ by antialiasing rounding only.
constexpr int Tolerance = 2;
const QColor Background(40, 90, 160);

struct Scene {
    QQuickWindow Window;
    QQuickItem* Shift = nullptr; // a parent of both items, moved in tests
    SevenSegmentDisplay* Digits = nullptr;
    SeparatorDisplay* Colon = nullptr;

    Scene() {
        Window.setColor(Background);
        Window.resize(320, 200);
        Shift = new QQuickItem(Window.contentItem());
        Digits = new SevenSegmentDisplay(Shift);
        Colon = new SeparatorDisplay(Shift);
        Window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&Window));
    }

    qreal Ratio() const { return Window.effectiveDevicePixelRatio(); }

    // The next frame has been rendered with everything set so far.
    QImage Grab() {
        QSignalSpy swapped(&Window, &QQuickWindow::frameSwapped);
        Window.update();
        swapped.wait(2000);
        return Window.grabWindow().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }

    // Each polygon of both controls filled with QPainter at the items' places.
    QImage Expected(QSize deviceSize) const {
        QImage image(deviceSize, QImage::Format_ARGB32_Premultiplied);
        image.fill(Background);
        image.setDevicePixelRatio(Ratio());
        QPainter painter(&image);
        for (QQuickItem* item :
             {static_cast<QQuickItem*>(Digits), static_cast<QQuickItem*>(Colon)}) {
            if (!item->isVisible()) continue;
            painter.save();
            painter.translate(item->mapToScene(QPointF(0, 0)));
            fw::qt::TQtCanvas canvas(painter);
            if (item == Digits)
                Digits->control().PaintTo(canvas);
            else
                Colon->control().PaintTo(canvas);
            painter.restore();
        }
        return image;
    }
};

::testing::AssertionResult LooksLike(const QImage& expected, const QImage& actual) {
    if (expected.size() != actual.size()) return ::testing::AssertionFailure() << "sizes differ";
    int worst = 0, wx = 0, wy = 0;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x) {
            const QRgb e = expected.pixel(x, y), a = actual.pixel(x, y);
            const int d =
                std::max({std::abs(qRed(e) - qRed(a)), std::abs(qGreen(e) - qGreen(a)),
                          std::abs(qBlue(e) - qBlue(a)), std::abs(qAlpha(e) - qAlpha(a))});
            if (d > worst) worst = d, wx = x, wy = y;
        }
    if (worst <= Tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "differs by " << worst << " at device pixel (" << wx << ", " << wy << "): expected "
           << std::hex << expected.pixel(wx, wy) << ", got " << actual.pixel(wx, wy);
}

std::string Backend(const QQuickWindow& window) {
    return window.rendererInterface()->graphicsApi() == QSGRendererInterface::Software ? "software"
                                                                                       : "rhi";
}

// Scenes drawn from a fixed seed: fractional positions and sizes, every
// value class, translucent colours, the unlit segments at any opacity.
struct Draw {
    std::mt19937 Random{20260613};
    double Real(double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(Random);
    }
    int Int(int low, int high) { return std::uniform_int_distribution<int>(low, high)(Random); }
    QColor Colour(bool translucent) {
        return QColor(Int(0, 255), Int(0, 255), Int(0, 255), translucent ? Int(60, 255) : 255);
    }
};

} // namespace

TEST(QuickRender, LooksLikeEachPolygonFilledStraightOntoTheWindow) {
    Scene scene;
    Draw draw;
    // SEVSEG_RENDER_ROUNDS asks for a longer run (thousands) by hand.
    const int rounds = qEnvironmentVariableIntValue("SEVSEG_RENDER_ROUNDS") > 0
                           ? qEnvironmentVariableIntValue("SEVSEG_RENDER_ROUNDS")
                           : 12;
    for (int round = 0; round < rounds; ++round) {
        const bool translucent = round % 3 == 2;
        scene.Shift->setPosition(QPointF(draw.Real(0, 12), draw.Real(0, 12)));
        auto* d = scene.Digits;
        d->setPosition(QPointF(draw.Real(0, 30), draw.Real(0, 30)));
        d->setSize(QSizeF(draw.Real(60, 240), draw.Real(30, 120)));
        d->setDigitCount(draw.Int(1, 9));
        d->setValue(round % 4 == 0 ? draw.Int(-99999, 99999) : draw.Int(INT_MIN, INT_MAX));
        d->setHideLeadingZeros(round % 2 == 1);
        d->setSegmentThickness(draw.Real(2, 12));
        d->setSegmentGap(draw.Real(-2, 3));
        d->setDigitGap(draw.Real(-4, 14));
        d->setLitColor(draw.Colour(translucent));
        d->setUnlitColor(draw.Colour(translucent));
        d->setUnlitOpacity(draw.Real(0, 1));
        auto* c = scene.Colon;
        c->setPosition(QPointF(draw.Real(250, 280), draw.Real(0, 40)));
        c->setSize(QSizeF(draw.Real(4, 16), draw.Real(20, 90)));
        c->setDotCount(draw.Int(1, 2));
        c->setLit(draw.Int(0, 1) == 1);
        c->setLitColor(draw.Colour(translucent));
        c->setUnlitOpacity(draw.Real(0, 1));

        const QImage shown = scene.Grab();
        std::ostringstream where;
        where << Backend(scene.Window) << " at ratio " << scene.Ratio() << ", round " << round
              << ": digits at " << d->mapToScene(QPointF()).x() << ", "
              << d->mapToScene(QPointF()).y() << " showing " << d->value();
        EXPECT_TRUE(LooksLike(scene.Expected(shown.size()), shown)) << where.str();
    }
}

// The items hear of their own moves only; a parent moved by a fraction of a
// pixel must still bring a picture painted for the new fraction.
TEST(QuickRender, FollowsItsParentsByFractionsOfAPixel) {
    Scene scene;
    scene.Digits->setSize(QSizeF(150, 60));
    scene.Digits->setValue(-47);
    scene.Digits->setUnlitOpacity(0.5);
    scene.Colon->setPosition(QPointF(170, 0));
    scene.Colon->setSize(QSizeF(9, 40));
    for (const QPointF shift : {QPointF(3, 4), QPointF(3.25, 4.5), QPointF(10.75, 4.5),
                                QPointF(11.75, 5.5), QPointF(0.1, 0.9)}) {
        scene.Shift->setPosition(shift);
        const QImage shown = scene.Grab();
        EXPECT_TRUE(LooksLike(scene.Expected(shown.size()), shown))
            << Backend(scene.Window) << " at ratio " << scene.Ratio() << ", moved to " << shift.x()
            << ", " << shift.y();
    }
}

// The picture covers what the fills cover, also past the item's edge and as
// the covered area changes with the value (unlit segments at opacity 0 draw
// nothing, so a 1 covers less than an 8).
TEST(QuickRender, DrawsPastItsEdgeAsFarAsTheFillsReach) {
    Scene scene;
    auto* d = scene.Digits;
    d->setPosition(QPointF(20.5, 10.25));
    d->setSize(QSizeF(90, 50));
    d->setSegmentGap(-4); // segments overlap and reach past the cell
    d->setUnlitOpacity(0);
    scene.Colon->setVisible(false);
    for (const int value : {11, 88, 71, -1, 88}) {
        d->setValue(value);
        const QImage shown = scene.Grab();
        EXPECT_TRUE(LooksLike(scene.Expected(shown.size()), shown))
            << Backend(scene.Window) << " at ratio " << scene.Ratio() << ", showing " << value;
    }
}

// Rows of more cells than the window has pixels are painted as the control
// paints them on any limited canvas, and come back: the item measures and
// paints only the cells that can show. With bars of 10 pixels the row is a
// solid band; the most cells there can be, at lengths scaled to their width,
// are a faint trace.
TEST(QuickRender, PaintsRowsOfMillionsOfCells) {
    Scene scene;
    auto* d = scene.Digits;
    d->setPosition(QPointF(10.5, 20));
    d->setSize(QSizeF(280, 90));
    d->setUnlitOpacity(1);
    scene.Colon->setVisible(false);
    for (const int count : {100000, 50000000, INT_MAX}) {
        d->setScaleWithSize(count == INT_MAX);
        d->setDigitCount(count);
        d->setValue(-count);
        const QImage shown = scene.Grab();
        EXPECT_TRUE(LooksLike(scene.Expected(shown.size()), shown))
            << Backend(scene.Window) << " at ratio " << scene.Ratio() << ", " << count << " cells";
        const QPoint middle = (d->mapToScene(QPointF(140, 30)) * scene.Ratio()).toPoint();
        if (count != INT_MAX) {
            EXPECT_NE(shown.pixel(middle), QColor(Background).rgba()) << count << " cells";
        }
    }
}

// Fades with its parent and hides with it, as any item does.
TEST(QuickRender, TakesItsParentsOpacityAndVisibility) {
    Scene scene;
    scene.Digits->setSize(QSizeF(120, 80));
    scene.Digits->setValue(88);
    scene.Digits->setLitColor(Qt::red);
    scene.Digits->setUnlitOpacity(0);
    scene.Colon->setVisible(false);
    const QPoint inside = (QPointF(116, 20) * scene.Ratio()).toPoint(); // the last digit's bar
    scene.Shift->setOpacity(0.5);
    QColor seen = scene.Grab().pixelColor(inside);
    EXPECT_NEAR(seen.red(), (255 + Background.red()) / 2, 3);
    scene.Shift->setVisible(false);
    seen = scene.Grab().pixelColor(inside);
    EXPECT_EQ(seen, Background);
}

// What the item shows, against a control of its own set up by the test to
// show the expected reading (its text, content and points written out here,
// not worked out by the item's rules), at fractional positions and sizes:
// the points, the sign, the dashes of an overflow and the disabled look
// reach the window on each scene graph and at each ratio.
TEST(QuickRender, ShowsTheReadingAskedFor) {
    using SevenSegment::TSevSegContent;
    struct Case {
        const char* What;
        int Digits;
        std::function<void(SevenSegmentDisplay&)> Ask;
        // The reference: a value, or a text with the content it is shown as.
        TSevSegContent Content;
        int Value;
        const char* Text;
        bool Points;
        bool Disabled = false;
    };
    const Case cases[] = {
        {"a real value", 4,
         [](SevenSegmentDisplay& d) {
             d.setDecimals(1);
             d.setRealValue(23.456);
         },
         TSevSegContent::ctNumber, 23, "23.5", true},
        {"a negative integer, sign first", 3, [](SevenSegmentDisplay& d) { d.setValue(-5); },
         TSevSegContent::ctValue, -5, "-5", false},
        {"hexadecimal", 4,
         [](SevenSegmentDisplay& d) {
             d.setMode(SevenSegmentDisplay::Hex);
             d.setValue(-31);
         },
         TSevSegContent::ctNumber, -31, "-1F", false},
        {"an overflow", 3, [](SevenSegmentDisplay& d) { d.setValue(12345); },
         TSevSegContent::ctDashes, 12345, "12345", false},
        {"no reading", 4, [](SevenSegmentDisplay& d) { d.setRealValue(NAN); },
         TSevSegContent::ctDashes, 0, "", false},
        {"a word", 4, [](SevenSegmentDisplay& d) { d.setText("Err"); }, TSevSegContent::ctText, 0,
         "Err", false},
        {"every point lit", 2, [](SevenSegmentDisplay& d) { d.setText("8.8."); },
         TSevSegContent::ctText, 0, "8.8.", true},
        {"degrees", 5, [](SevenSegmentDisplay& d) { d.display(QString("21.5\u00B0C")); },
         TSevSegContent::ctText, 0,
         "21.5\xC2\xB0"
         "C",
         true},
        {"points always, none lit", 3,
         [](SevenSegmentDisplay& d) {
             d.setAlwaysShowDecimalPoints(true);
             d.setValue(42);
         },
         TSevSegContent::ctValue, 42, "42", true},
        {"disabled", 2, [](SevenSegmentDisplay& d) { d.setValue(88); }, TSevSegContent::ctValue, 88,
         "88", false, true},
    };
    Scene scene;
    scene.Colon->setVisible(false);
    Draw draw;
    for (const Case& c : cases) {
        // A fresh item for each reading, so that nothing asked before counts.
        auto* d = new SevenSegmentDisplay(scene.Shift);
        scene.Digits->setVisible(false);
        d->setPosition(QPointF(draw.Real(0, 40), draw.Real(0, 40)));
        d->setSize(QSizeF(draw.Real(120, 260), draw.Real(40, 110)));
        d->setDigitCount(c.Digits);
        d->setLitColor(draw.Colour(false));
        d->setUnlitColor(draw.Colour(false));
        d->setUnlitOpacity(draw.Real(0.05, 0.6));
        d->setEnabled(!c.Disabled);
        c.Ask(*d);

        SevenSegment::TSevSeg expected(nullptr);
        expected.SetSize(static_cast<float>(d->width()), static_cast<float>(d->height()));
        expected.SetDigitCount(c.Digits);
        expected.SetReferenceHeight(80);
        expected.SetSignFirst(true);
        expected.SetValue(c.Value);
        expected.SetText(c.Text);
        expected.SetContent(c.Content);
        expected.SetDecimalPoints(c.Points);
        const QColor lit = d->litColor();
        expected.SetColorOn(
            c.Disabled ? qRgba(lit.red(), lit.green(), lit.blue(), qRound(lit.alpha() * 0.4))
                       : lit.rgba());
        expected.SetColorOff(d->unlitColor().rgba());
        expected.SetOpacity(static_cast<float>(d->unlitOpacity()));

        const QImage shown = scene.Grab();
        QImage reference(shown.size(), QImage::Format_ARGB32_Premultiplied);
        reference.fill(Background);
        reference.setDevicePixelRatio(scene.Ratio());
        {
            QPainter painter(&reference);
            painter.translate(d->mapToScene(QPointF(0, 0)));
            fw::qt::TQtCanvas canvas(painter);
            expected.PaintTo(canvas);
        }
        EXPECT_TRUE(LooksLike(reference, shown))
            << Backend(scene.Window) << " at ratio " << scene.Ratio() << ": " << c.What << " at "
            << d->mapToScene(QPointF()).x() << ", " << d->mapToScene(QPointF()).y() << ", reading "
            << d->shownText().toStdString();
        delete d;
    }
}

// Random requests of every kind (modes, decimals, real values, texts with
// points and unknown characters, scaled or pixel lengths) on both items:
// the window shows what their controls paint.
TEST(QuickRender, ShowsEveryKindOfReadingAsItsControlPaintsIt) {
    Scene scene;
    Draw draw;
    draw.Random.seed(20260614);
    const QString texts[] = {"Err",        "--.-", "HI",  "21.5\u00B0C", "8.8.8.8.",
                             "W\u00F6rld", "...",  "_-_", "12:34",       QString()};
    for (int round = 0; round < 10; ++round) {
        scene.Shift->setPosition(QPointF(draw.Real(0, 8), draw.Real(0, 8)));
        auto* d = scene.Digits;
        d->setPosition(QPointF(draw.Real(0, 30), draw.Real(0, 30)));
        d->setSize(QSizeF(draw.Real(60, 240), draw.Real(30, 120)));
        d->setDigitCount(draw.Int(1, 9));
        d->setScaleWithSize(draw.Int(0, 1) == 1);
        d->setAlwaysShowDecimalPoints(draw.Int(0, 3) == 0);
        d->setHideLeadingZeros(draw.Int(0, 1) == 1);
        d->setMode(static_cast<SevenSegmentDisplay::Mode>(draw.Int(0, 3)));
        d->setDecimals(draw.Int(0, 3));
        switch (round % 3) {
        case 0:
            d->setValue(draw.Int(-9999, 9999));
            break;
        case 1:
            d->setRealValue(draw.Real(-999, 999));
            break;
        default:
            d->setText(texts[draw.Int(0, std::size(texts) - 1)]);
            break;
        }
        d->setSegmentThickness(draw.Real(2, 12));
        d->setDigitGap(draw.Real(2, 14));
        d->setLitColor(draw.Colour(round % 2 == 1));
        d->setUnlitOpacity(draw.Real(0, 1));
        d->setEnabled(round % 4 != 3);
        auto* c = scene.Colon;
        c->setPosition(QPointF(draw.Real(250, 280), draw.Real(0, 40)));
        c->setSize(QSizeF(draw.Real(4, 16), draw.Real(20, 90)));
        c->setEnabled(round % 4 != 2);

        const QImage shown = scene.Grab();
        EXPECT_TRUE(LooksLike(scene.Expected(shown.size()), shown))
            << Backend(scene.Window) << " at ratio " << scene.Ratio() << ", round " << round
            << ": reading " << d->shownText().toStdString();
    }
}

// As a QML program builds them, so that Qt Quick's accessibility is there.
TEST(QuickAccessibility, ReadsAsTheCellsShowAndHearsEveryChange) {
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral(SEVSEG_QML_DIR));
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport SevenSegment\n"
                      "Window { SevenSegmentDisplay {} SeparatorDisplay {} }",
                      QUrl());
    std::unique_ptr<QObject> window(component.create());
    ASSERT_NE(window, nullptr) << component.errorString().toStdString();
    auto* digits = window->findChild<SevenSegmentDisplay*>();
    auto* colon = window->findChild<SeparatorDisplay*>();
    ASSERT_NE(digits, nullptr) << "the module's types are the linked ones";
    ASSERT_NE(colon, nullptr);

    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(digits);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::StaticText);
    digits->setDigitCount(3);
    digits->setValue(7);
    EXPECT_EQ(face->text(QAccessible::Name), "007");
    digits->setHideLeadingZeros(true);
    EXPECT_EQ(face->text(QAccessible::Name), "7");

    QAccessibleInterface* dots = QAccessible::queryAccessibleInterface(colon);
    ASSERT_NE(dots, nullptr);
    EXPECT_EQ(dots->role(), QAccessible::StaticText);
    EXPECT_EQ(dots->text(QAccessible::Name), ":");
    EXPECT_TRUE(dots->state().checked);
    colon->setLit(false);
    EXPECT_FALSE(dots->state().checked);
}
