// The items as the scene graph shows them, on whichever backend and device
// pixel ratio the run was started with (QT_QUICK_BACKEND, QT_SCALE_FACTOR):
// the window's own pixels against each of the control's polygons, clipped to
// the item's rectangle, filled by QPainter (antialiased, even-odd) under the
// same transform onto an image.
//
// What counts as alike:
// - an item only shifted (or scaled uniformly) against the window: within
//   2/255 everywhere on the software scene graph; on RHI within 2/255 on at
//   least 99.5 % of the item's pixels and within 16/255 on all (the coverage
//   shader's exact area differs from QPainter's where a corner falls inside a
//   pixel);
// - a rotated, sheared or unevenly scaled item: at most 0.5 % of the item's
//   pixels more than 16/255 off, on both.

#include <SevenSegment/SeparatorDisplay.h>
#include <SevenSegment/SevenSegmentDisplay.h>

#include <gtest/gtest.h>

#include <QAccessible>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlListReference>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSignalSpy>
#include <QTest>
#include <QVector3D>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace fw = SevenSegment::fw;

using SevenSegment::SeparatorDisplay;
using SevenSegment::SevenSegmentDisplay;

namespace {

const QColor Background(40, 90, 160);
// The alpha a translucent fill adds to the picture that counts them.
constexpr int StackUnit = 40;

bool IsSoftware(const QQuickWindow& window) {
    return window.rendererInterface()->graphicsApi() == QSGRendererInterface::Software;
}

std::string Backend(const QQuickWindow& window) {
    return IsSoftware(window) ? "software" : "rhi";
}

// The item's opacity with its parents'.
qreal Fade(const QQuickItem& item) {
    qreal opacity = 1;
    for (const QQuickItem* i = &item; i; i = i->parentItem())
        opacity *= i->opacity();
    return opacity;
}

// What the reference fills with: every fill clipped to the control's
// rectangle (Qt's own path intersection), filled at its opacity times the
// item's. A control sees as visible what the items record: the window and as
// much again on every side, in item units.
class ReferenceCanvas final : public fw::TCanvas {
public:
    // Where the fills cross themselves, item units.
    std::vector<QPointF> Crossings;

    // Stack, when given, counts the translucent fills on each pixel.
    ReferenceCanvas(QPainter& painter, QRectF rect, qreal fade, QRectF visible,
                    QPainter* stack = nullptr)
        : FPainter(painter), FStack(stack), FRect(rect), FFade(fade) {
        FPainter.setRenderHint(QPainter::Antialiasing);
        FPainter.setPen(Qt::NoPen);
        if (FStack) {
            FStack->setRenderHint(QPainter::Antialiasing);
            FStack->setPen(Qt::NoPen);
            FStack->setBrush(QColor(0, 0, 0, StackUnit));
            FStack->setCompositionMode(QPainter::CompositionMode_Plus);
        }
        const QRectF shown = visible & rect;
        FVisible = {float(shown.left()), float(shown.top()), float(shown.right()),
                    float(shown.bottom())};
    }
    void FillPolygon(fw::TPolygonView points, float opacity) override {
        QPolygonF polygon;
        for (const fw::TPointF& p : points) {
            if (!std::isfinite(p.X) || !std::isfinite(p.Y)) return;
            polygon.append(QPointF(p.X, p.Y));
        }
        Cover(polygon, opacity);
    }
    void FillRect(const fw::TRectF& r, float, float, fw::TCorners, float opacity,
                  fw::TCornerType) override {
        // As the Qt canvas fills a rectangle.
        Cover(QPolygonF(QRectF(QPointF(r.Left, r.Top), QPointF(r.Right, r.Bottom)).normalized()),
              opacity, true);
    }
    fw::TRectF VisibleArea() const override { return FVisible; }

private:
    void Cover(const QPolygonF& polygon, float opacity, bool isRect = false) {
        if (Fill.Kind != fw::TBrushKind::Solid || !(opacity > 0) || polygon.size() < 3) return;
        const qsizetype n = polygon.size();
        for (qsizetype i = 0; i < n; ++i)
            for (qsizetype j = i + 2; j < n; ++j) {
                if (i == 0 && j == n - 1) continue;
                const QLineF a(polygon[i], polygon[(i + 1) % n]),
                    b(polygon[j], polygon[(j + 1) % n]);
                QPointF at;
                if (a.intersects(b, &at) == QLineF::BoundedIntersection && FRect.contains(at))
                    Crossings.push_back(at);
            }
        FPainter.setOpacity(std::min(opacity, 1.0f) * FFade);
        FPainter.setBrush(QColor::fromRgba(Fill.Color));
        const bool translucent = qAlpha(Fill.Color) * std::min(opacity, 1.0f) * FFade < 254.5;
        QPainter* stack = translucent ? FStack : nullptr;
        if (isRect) {
            const QRectF r = polygon.boundingRect() & FRect;
            if (r.isEmpty()) return;
            FPainter.drawRect(r);
            if (stack) stack->drawRect(r);
            return;
        }
        if (FRect.contains(polygon.boundingRect())) {
            FPainter.drawPolygon(polygon, Qt::OddEvenFill);
            if (stack) stack->drawPolygon(polygon, Qt::OddEvenFill);
            return;
        }
        QPainterPath path;
        path.setFillRule(Qt::OddEvenFill);
        path.addPolygon(polygon);
        path.closeSubpath();
        QPainterPath rect;
        rect.addRect(FRect);
        FPainter.drawPath(path.intersected(rect));
        if (stack) stack->drawPath(path.intersected(rect));
    }

    QPainter& FPainter;
    QPainter* FStack;
    QRectF FRect;
    qreal FFade;
    fw::TRectF FVisible;
};

// The part of the item a frame records (see ReferenceCanvas).
QRectF Recorded(const QQuickItem& item) {
    // Under a perspective, points far out map back past the horizon: the
    // whole item then (no test turns a row too long to paint whole).
    if (!item.itemTransform(nullptr, nullptr).isAffine())
        return QRectF(0, 0, item.width(), item.height());
    const QSizeF window(item.window()->width(), item.window()->height());
    QPolygonF scene(QRectF(QPointF(-window.width(), -window.height()), window * 3));
    for (QPointF& p : scene)
        p = item.mapFromScene(p);
    return scene.boundingRect();
}

// The picture the window should show, and where in it (device pixels) a
// fill crosses itself.
struct Expected {
    QImage Image;
    std::vector<QPointF> Crossings;
    // A unit of alpha for each translucent fill on a pixel, in premultiplied
    // ARGB: more than two there, and each blend's rounding counts.
    QImage Stack;
};

// Paints Control as Item would show it, onto a picture of the window's
// device pixels.
void PaintReference(Expected& expected, const QQuickItem& item, fw::TControl& control) {
    QPainter painter(&expected.Image);
    const qreal ratio = item.window()->effectiveDevicePixelRatio();
    const QTransform toDevice =
        item.itemTransform(nullptr, nullptr) * QTransform::fromScale(ratio, ratio);
    painter.setTransform(toDevice);
    if (expected.Stack.size() != expected.Image.size()) {
        expected.Stack = QImage(expected.Image.size(), QImage::Format_ARGB32_Premultiplied);
        expected.Stack.fill(Qt::transparent);
    }
    QPainter stack(&expected.Stack);
    stack.setTransform(toDevice);
    ReferenceCanvas canvas(painter, QRectF(0, 0, control.Width(), control.Height()), Fade(item),
                           Recorded(item), &stack);
    control.PaintTo(canvas);
    for (const QPointF& at : canvas.Crossings)
        expected.Crossings.push_back(toDevice.map(at));
}

// The item's pixels on the device: its rectangle, turned as it is shown.
QRect DeviceArea(const QQuickItem& item) {
    const qreal ratio = item.window()->effectiveDevicePixelRatio();
    const QRectF scene = item.mapRectToScene(QRectF(0, 0, item.width(), item.height()));
    return QRectF(scene.topLeft() * ratio, scene.bottomRight() * ratio).toAlignedRect();
}

enum class Placed { Shifted, Turned };

// Expected and actual alike by the rules above, counted over the item's
// pixels (differences anywhere else count too). Where a fill crosses itself,
// the coverage shader draws the two faces that meet at the crossing one over
// the other: the pixels at a crossing count among the pixels off by more
// than 2, but are not held to 16, and the scene is held to the rule for a
// turned item (see below).
::testing::AssertionResult LooksLike(const Expected& want, const QImage& actual, QRect area,
                                     Placed placed, bool software) {
    const QImage& expected = want.Image;
    if (expected.size() != actual.size()) return ::testing::AssertionFailure() << "sizes differ";
    QImage crossing(expected.size(), QImage::Format_Grayscale8);
    crossing.fill(0);
    for (const QPointF& c : want.Crossings)
        for (int y = int(std::floor(c.y() - 1.5)); y <= int(std::floor(c.y() + 1.5)); ++y)
            for (int x = int(std::floor(c.x() - 1.5)); x <= int(std::floor(c.x() + 1.5)); ++x)
                if (crossing.rect().contains(x, y)) crossing.setPixel(x, y, 0xFFFFFFFF);
    int worst = 0, over2 = 0, over16 = 0;
    QPoint at;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x) {
            const QRgb e = expected.pixel(x, y), a = actual.pixel(x, y);
            const int d =
                std::max({std::abs(qRed(e) - qRed(a)), std::abs(qGreen(e) - qGreen(a)),
                          std::abs(qBlue(e) - qBlue(a)), std::abs(qAlpha(e) - qAlpha(a))});
            // Where more than two translucent fills stack, QPainter and the
            // GPU each round every blend their own way (the software scene
            // graph blends as QPainter does, and is held to 2 there too).
            const bool stacked = !software && !want.Stack.isNull() &&
                                 qAlpha(want.Stack.pixel(x, y)) > 2 * StackUnit + StackUnit / 2;
            over2 += d > 2 && !stacked;
            if (stacked) {
                over16 += d > 16;
                continue;
            }
            if (!software && qGray(crossing.pixel(x, y)) > 0) continue;
            over16 += d > 16;
            if (d > worst) worst = d, at = QPoint(x, y);
        }
    const double pixels = std::max(1.0, double((area & expected.rect()).width()) *
                                            double((area & expected.rect()).height()));
    bool alike = false;
    // A fill that crosses itself reaches the GPU as faces that meet along
    // their shared edges, each blended over the last there, where QPainter
    // covers the fill once: along those edges the two part by a few levels,
    // by as much as the split falls differently (a compiler's rounding moves
    // it), so such a scene is held as a turned one.
    const bool split = !software && !want.Crossings.empty();
    if (placed == Placed::Turned || split)
        alike = over16 <= 0.005 * pixels;
    else if (software)
        alike = over2 == 0 && over16 == 0;
    else
        alike = over2 <= 0.005 * pixels && worst <= 16 && over16 == 0;
    if (alike) return ::testing::AssertionSuccess();
    // SEVSEG_RENDER_DUMP=<path prefix> keeps both pictures of every failure.
    if (const QString dump = qEnvironmentVariable("SEVSEG_RENDER_DUMP"); !dump.isEmpty()) {
        static int failures = 0;
        ++failures;
        expected.save(dump + QString::number(failures) + QStringLiteral("-expected.png"));
        crossing.save(dump + QString::number(failures) + QStringLiteral("-crossings.png"));
        actual.save(dump + QString::number(failures) + QStringLiteral("-actual.png"));
    }
    return ::testing::AssertionFailure()
           << over2 << " pixels differ by more than 2 and " << over16 << " by more than 16 of "
           << pixels << " of the item; the most, " << worst << ", at device pixel (" << at.x()
           << ", " << at.y() << "): expected " << std::hex << expected.pixel(at) << ", got "
           << actual.pixel(at);
}

struct Scene {
    QQuickWindow Window;
    QQuickItem* Shift = nullptr; // a parent of both items, moved in tests
    SevenSegmentDisplay* Digits = nullptr;
    SeparatorDisplay* Colon = nullptr;

    explicit Scene(QSize size = QSize(320, 200)) {
        Window.setColor(Background);
        Window.resize(size);
        Shift = new QQuickItem(Window.contentItem());
        Digits = new SevenSegmentDisplay(Shift);
        Colon = new SeparatorDisplay(Shift);
        Window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&Window));
    }

    qreal Ratio() const { return Window.effectiveDevicePixelRatio(); }
    bool Software() const { return IsSoftware(Window); }

    // The next frame has been rendered with everything set so far.
    QImage Grab() {
        QSignalSpy swapped(&Window, &QQuickWindow::frameSwapped);
        Window.update();
        swapped.wait(2000);
        return Window.grabWindow().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }

    // Both controls' polygons, each as its item shows it.
    Expected Reference(QSize deviceSize) const {
        Expected expected{QImage(deviceSize, QImage::Format_ARGB32_Premultiplied), {}, {}};
        expected.Image.fill(Background);
        if (Digits->isVisible()) PaintReference(expected, *Digits, Digits->control());
        if (Colon->isVisible()) PaintReference(expected, *Colon, Colon->control());
        return expected;
    }

    // Grabs a frame and holds it against the reference.
    ::testing::AssertionResult Check(Placed placed) {
        const QImage shown = Grab();
        QRect area = DeviceArea(*Digits);
        if (Colon->isVisible()) area |= DeviceArea(*Colon);
        return LooksLike(Reference(shown.size()), shown, area, placed, Software());
    }

    std::string Where() const {
        std::ostringstream where;
        where.precision(17);
        where << Backend(Window) << " at ratio " << Ratio() << ", digits at "
              << Digits->mapToScene(QPointF()).x() << ", " << Digits->mapToScene(QPointF()).y()
              << ", " << Digits->width() << " x " << Digits->height() << ", "
              << Digits->digitCount() << " cells, thickness " << Digits->segmentThickness()
              << ", gaps " << Digits->segmentGap() << " and " << Digits->digitGap()
              << (Digits->scaleWithSize() ? " scaled" : " in pixels");
        return where.str();
    }
};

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

// SEVSEG_RENDER_ROUNDS asks for a longer run (thousands) by hand.
int Rounds(int usual) {
    const int asked = qEnvironmentVariableIntValue("SEVSEG_RENDER_ROUNDS");
    return asked > 0 ? asked : usual;
}

// Random looks for the digits: ordinary ones, and in every fourth round
// lengths far out of the ordinary (gaps wider than the bars, negative
// lengths), whose segments cross themselves, turn inwards and reach past the
// item's edge.
void RandomDigits(Draw& draw, SevenSegmentDisplay& d, int round) {
    const bool translucent = round % 3 == 2;
    d.setDigitCount(draw.Int(1, 9));
    d.setValue(round % 4 == 0 ? draw.Int(-99999, 99999) : draw.Int(INT_MIN, INT_MAX));
    d.setHideLeadingZeros(round % 2 == 1);
    d.setAlwaysShowDecimalPoints(round % 5 == 1);
    if (round % 4 == 3) {
        const double thickness = draw.Real(-20, 30);
        d.setSegmentThickness(thickness);
        d.setSegmentGap(draw.Real(-2, 2) * std::abs(thickness));
        d.setDigitGap(draw.Real(-20, 20));
    } else {
        d.setSegmentThickness(draw.Real(2, 12));
        d.setSegmentGap(draw.Real(-2, 3));
        d.setDigitGap(draw.Real(-4, 14));
    }
    d.setLitColor(draw.Colour(translucent));
    d.setUnlitColor(draw.Colour(translucent));
    d.setUnlitOpacity(draw.Real(0, 1));
}

void RandomColon(Draw& draw, SeparatorDisplay& c, bool translucent) {
    c.setSize(QSizeF(draw.Real(4, 16), draw.Real(20, 90)));
    c.setDotCount(draw.Int(1, 2));
    c.setLit(draw.Int(0, 1) == 1);
    c.setLitColor(draw.Colour(translucent));
    c.setUnlitOpacity(draw.Real(0, 1));
}

} // namespace

TEST(QuickRender, LooksLikeEachPolygonFilledStraightOntoTheWindow) {
    Scene scene;
    Draw draw;
    const int rounds = Rounds(16);
    for (int round = 0; round < rounds; ++round) {
        scene.Shift->setPosition(QPointF(draw.Real(0, 12), draw.Real(0, 12)));
        auto* d = scene.Digits;
        d->setPosition(QPointF(draw.Real(0, 30), draw.Real(0, 30)));
        d->setSize(QSizeF(draw.Real(60, 240), draw.Real(30, 120)));
        RandomDigits(draw, *d, round);
        scene.Colon->setPosition(QPointF(draw.Real(250, 280), draw.Real(0, 40)));
        RandomColon(draw, *scene.Colon, round % 3 == 2);
        EXPECT_TRUE(scene.Check(Placed::Shifted))
            << scene.Where() << ", round " << round << " showing " << d->value() << ", thickness "
            << d->segmentThickness() << ", gap " << d->segmentGap();
    }
}

// Rotated, scaled (evenly or not), sheared, by the item and by its parents.
TEST(QuickRender, LooksLikeThePolygonsUnderAnyTransform) {
    Scene scene(QSize(400, 300));
    Draw draw;
    draw.Random.seed(20260615);
    const int rounds = Rounds(12);
    for (int round = 0; round < rounds; ++round) {
        auto* d = scene.Digits;
        scene.Shift->setPosition(QPointF(draw.Real(100, 200), draw.Real(80, 150)));
        scene.Shift->setRotation(round % 3 == 0 ? draw.Real(-180, 180) : 0);
        scene.Shift->setScale(round % 2 == 0 ? draw.Real(0.4, 2.5) : 1);
        d->setPosition(QPointF(draw.Real(-60, 0), draw.Real(-40, 0)));
        d->setSize(QSizeF(draw.Real(60, 200), draw.Real(30, 100)));
        d->setTransformOrigin(QQuickItem::Center);
        d->setRotation(draw.Real(-90, 90));
        d->setScale(round % 3 == 1 ? draw.Real(0.3, 2) : 1);
        RandomDigits(draw, *d, round);
        auto* c = scene.Colon;
        c->setPosition(QPointF(draw.Real(0, 60), draw.Real(-40, 0)));
        c->setRotation(draw.Real(-45, 45));
        RandomColon(draw, *c, round % 3 == 2);
        EXPECT_TRUE(scene.Check(Placed::Turned))
            << scene.Where() << ", round " << round << ": rotated " << d->rotation() << " in "
            << scene.Shift->rotation() << ", scaled " << d->scale() << " in "
            << scene.Shift->scale();
    }
}

// Turned about the y axis (a perspective): the corners are projected, and a
// projection keeps the edges straight.
TEST(QuickRender, LooksLikeThePolygonsInPerspective) {
    Scene scene(QSize(400, 240));
    scene.Shift->setPosition(QPointF(60.5, 40.25));
    scene.Shift->setSize(QSizeF(260, 120));
    scene.Digits->setSize(QSizeF(200, 90));
    scene.Digits->setValue(-47);
    scene.Digits->setUnlitOpacity(0.3);
    scene.Colon->setPosition(QPointF(220, 10));
    scene.Colon->setSize(QSizeF(12, 60));
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nRotation { axis { x: 0; y: 1; z: 0 } }", QUrl());
    std::unique_ptr<QObject> turn(component.create());
    ASSERT_NE(turn, nullptr) << component.errorString().toStdString();
    turn->setProperty("origin", QVector3D(130, 60, 0));
    QQmlListReference transforms(scene.Shift, "transform");
    transforms.append(turn.get());
    for (const qreal angle : {25.0, -50.0, 70.0}) {
        turn->setProperty("angle", angle);
        EXPECT_TRUE(scene.Check(Placed::Turned)) << scene.Where() << ", turned " << angle;
    }
    transforms.clear();
}

// A scale is drawn at the size it has on screen, never enlarged from a
// picture: the same pixels as the item made that large.
TEST(QuickRender, AScaledItemLooksLikeTheSameItemSizedNatively) {
    for (const qreal scale : {2.5, 1.75, 0.6}) {
        Scene scaled(QSize(360, 240));
        Scene native(QSize(360, 240));
        for (Scene* s : {&scaled, &native}) {
            s->Colon->setVisible(false);
            s->Digits->setPosition(QPointF(10, 20));
            s->Digits->setDigitCount(2);
            s->Digits->setValue(47);
            s->Digits->setLitColor(QColor(255, 48, 32));
            s->Digits->setUnlitOpacity(0.15);
        }
        scaled.Digits->setSize(QSizeF(120, 80));
        scaled.Digits->setTransformOrigin(QQuickItem::TopLeft);
        scaled.Digits->setScale(scale);
        native.Digits->setSize(QSizeF(120 * scale, 80 * scale));
        const QImage a = scaled.Grab(), b = native.Grab();
        EXPECT_TRUE(LooksLike({b, {}, {}}, a, DeviceArea(*native.Digits), Placed::Shifted, true))
            << Backend(scaled.Window) << " at ratio " << scaled.Ratio() << ", scale " << scale;
    }
}

// A wide row turned a little: the whole row, its last digit included, as
// the polygons (nothing cut at a texture's size).
TEST(QuickRender, ShowsTheWholeRowOfAWideTurnedItem) {
    Scene scene(QSize(1200, 300));
    scene.Colon->setVisible(false);
    auto* d = scene.Digits;
    d->setPosition(QPointF(50, 80));
    d->setSize(QSizeF(1100, 140));
    d->setDigitCount(8);
    d->setValue(12345678);
    d->setRotation(2);
    EXPECT_TRUE(scene.Check(Placed::Turned)) << scene.Where();
}

// Whatever the lengths, nothing lands outside the item's rectangle (as it
// is shown), and what lands inside is the polygons clipped to it.
TEST(QuickRender, DrawsNothingOutsideItsRectangle) {
    struct Case {
        const char* What;
        qreal Thickness, SegmentGap, DigitGap, Rotation;
    };
    const Case cases[] = {
        {"thickness 1000", 1000, 1, 8, 0},
        {"thickness 1000, rotated", 1000, 1, 8, 30},
        {"thickness 1e300", 1e300, 1, 8, 0},
        {"thickness -1e300", -1e300, 1, 8, 0},
        {"segment gap 1e300", 10, 1e300, 8, 0},
        {"segment gap -1e300", 10, -1e300, 8, 0},
        {"digit gap -1e300, rotated", 10, 1, -1e300, 12},
    };
    for (const Case& c : cases) {
        Scene scene(QSize(640, 480));
        scene.Colon->setVisible(false);
        auto* d = scene.Digits;
        d->setPosition(QPointF(300.25, 200.5));
        d->setSize(QSizeF(120, 40));
        d->setDigitCount(3);
        d->setValue(-88);
        d->setUnlitOpacity(0.5);
        d->setSegmentThickness(c.Thickness);
        d->setSegmentGap(c.SegmentGap);
        d->setDigitGap(c.DigitGap);
        d->setRotation(c.Rotation);
        const QImage shown = scene.Grab();
        // Every device pixel whose square lies wholly outside the item, by more
        // than QPainter's rounding of a corner (a 64th of a pixel).
        const qreal ratio = scene.Ratio();
        const QTransform toItem =
            (d->itemTransform(nullptr, nullptr) * QTransform::fromScale(ratio, ratio)).inverted();
        const QRectF item(0, 0, d->width(), d->height());
        int outside = 0, touched = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const QPolygonF square = toItem.map(QPolygonF(QRectF(x - 0.1, y - 0.1, 1.2, 1.2)));
                if (square.boundingRect().intersects(item)) continue;
                ++outside;
                touched += shown.pixel(x, y) != QColor(Background).rgba();
            }
        EXPECT_EQ(touched, 0) << c.What << ", " << scene.Where() << ": " << touched << " of "
                              << outside << " pixels outside the item are painted";
        EXPECT_TRUE(LooksLike(scene.Reference(shown.size()), shown, DeviceArea(*d),
                              c.Rotation != 0 ? Placed::Turned : Placed::Shifted, scene.Software()))
            << c.What << ", " << scene.Where();
    }
}

// A later fill stays above an earlier one where they overlap, whatever
// pieces each is cut into: here, at gaps wider than the bar, segments
// clipped at the item's edge (more corners than a segment has) under a lit
// middle segment.
TEST(QuickRender, KeepsThePaintOrderOfOverlappingFills) {
    struct Case {
        int Cells, Value;
        qreal Width, Height, Thickness, SegmentGap, DigitGap;
    };
    const Case cases[] = {
        {3, -1077067887, 126.71484641178847, 58.138587567446272, 25.346141815185547,
         42.424781799316406, -5.7628812789916992},
    };
    for (const Case& c : cases) {
        Scene scene;
        scene.Colon->setVisible(false);
        auto* d = scene.Digits;
        d->setPosition(QPointF(39.473081632225529, 14.018522802005922));
        d->setSize(QSizeF(c.Width, c.Height));
        d->setDigitCount(c.Cells);
        d->setValue(c.Value);
        d->setLitColor(QColor(255, 0, 255));
        d->setUnlitColor(QColor(0, 255, 200));
        d->setUnlitOpacity(1);
        d->setSegmentThickness(c.Thickness);
        d->setSegmentGap(c.SegmentGap);
        d->setDigitGap(c.DigitGap);
        EXPECT_TRUE(scene.Check(Placed::Shifted)) << scene.Where();
    }
}

// The item's opacity and its parents' reach every fill, also when they
// change on an item already shown (nothing else about it changes then).
TEST(QuickRender, FadesWithItsOpacityAndItsParents) {
    Scene scene;
    scene.Shift->setPosition(QPointF(10.5, 10.25));
    auto* d = scene.Digits;
    d->setSize(QSizeF(150, 70));
    d->setValue(-47);
    d->setLitColor(Qt::red);
    d->setUnlitOpacity(0.3);
    scene.Colon->setPosition(QPointF(170, 0));
    scene.Colon->setSize(QSizeF(9, 40));
    EXPECT_TRUE(scene.Check(Placed::Shifted)) << scene.Where();
    struct Step {
        QQuickItem* Item;
        qreal Opacity;
    };
    for (const Step& step : {Step{d, 0.5}, Step{d, 0.01}, Step{d, 1}, Step{scene.Shift, 0.5},
                             Step{d, 0.5}, Step{scene.Shift, 1}, Step{d, 1}}) {
        step.Item->setOpacity(step.Opacity);
        EXPECT_TRUE(scene.Check(Placed::Shifted))
            << scene.Where() << ": " << (step.Item == d ? "item" : "parent") << " at opacity "
            << step.Opacity;
    }
    scene.Shift->setVisible(false);
    const QImage hidden = scene.Grab();
    QImage empty(hidden.size(), QImage::Format_ARGB32_Premultiplied);
    empty.fill(Background);
    EXPECT_EQ(hidden, empty);
}

// A fill that shows nothing (a transparent colour, no unlit opacity) is
// rasterized as nothing but keeps its place: given a colour again, it shows
// where it was.
TEST(QuickRender, FillsThatShowNothingShowAgainWhenColoured) {
    Scene scene;
    scene.Shift->setPosition(QPointF(10.5, 10.25));
    auto* d = scene.Digits;
    d->setSize(QSizeF(150, 70));
    d->setValue(-47);
    scene.Colon->setPosition(QPointF(170, 0));
    scene.Colon->setSize(QSizeF(9, 40));
    struct Step {
        const char* What;
        std::function<void()> Change;
    };
    const Step steps[] = {
        {"no unlit opacity", [d] { d->setUnlitOpacity(0); }},
        {"a transparent lit colour", [d] { d->setLitColor(Qt::transparent); }},
        {"a lit colour again", [d] { d->setLitColor(Qt::red); }},
        {"an unlit opacity again", [d] { d->setUnlitOpacity(0.3); }},
        {"a transparent colon", [&scene] { scene.Colon->setLitColor(Qt::transparent); }},
        {"a colon coloured again", [&scene] { scene.Colon->setLitColor(Qt::yellow); }},
    };
    for (const Step& step : steps) {
        step.Change();
        EXPECT_TRUE(scene.Check(Placed::Shifted)) << scene.Where() << ": " << step.What;
    }
}

// A parent's scale changes only its transform: the item hears nothing of
// it, and its geometry still reaches every pixel its edges touch.
TEST(QuickRender, FollowsAParentsScale) {
    Scene scene;
    scene.Shift->setPosition(QPointF(20.5, 30.25));
    scene.Shift->setTransformOrigin(QQuickItem::TopLeft);
    auto* d = scene.Digits;
    d->setSize(QSizeF(150, 60));
    d->setValue(-47);
    d->setUnlitOpacity(0.5);
    scene.Colon->setPosition(QPointF(170, 0));
    scene.Colon->setSize(QSizeF(9, 40));
    for (const qreal scale : {1.0, 0.25, 0.5, 1.6, 0.1, 1.0}) {
        scene.Shift->setScale(scale);
        EXPECT_TRUE(scene.Check(Placed::Shifted)) << scene.Where() << ", parent scaled " << scale;
    }
}

// The items hear of their own moves only; a parent moved by a fraction of a
// pixel must still show them for the new fraction.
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
        EXPECT_TRUE(scene.Check(Placed::Shifted))
            << scene.Where() << ", moved to " << shift.x() << ", " << shift.y();
    }
}

// Rows of more cells than the window has pixels are drawn as the control
// paints them on any limited canvas, and come back: the item records only
// the cells that can show. With bars of 10 pixels the row is a solid band;
// the most cells there can be, at lengths scaled to their width, are a faint
// trace.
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
        EXPECT_TRUE(scene.Check(Placed::Shifted)) << scene.Where() << ", " << count << " cells";
        const QImage shown = scene.Grab();
        const QPoint middle = (d->mapToScene(QPointF(140, 30)) * scene.Ratio()).toPoint();
        if (count != INT_MAX) {
            EXPECT_NE(shown.pixel(middle), QColor(Background).rgba()) << count << " cells";
        }
    }
}

// Unlit segments, the disabled look and a fade inside a layer, on RHI (the
// layer aligned to whole device pixels, so that its texture adds no blur).
// Qt's software scene graph draws a layer opaque, and at ratios other than 1
// not at all, whatever it holds.
TEST(QuickRender, KeepsItsLookInALayer) {
    Scene scene;
    if (scene.Software()) GTEST_SKIP() << "the software scene graph's layers are opaque";
    scene.Shift->setPosition(QPointF(10, 20));
    scene.Shift->setSize(QSizeF(220, 120));
    auto* d = scene.Digits;
    d->setPosition(QPointF(4.5, 6.25));
    d->setSize(QSizeF(150, 70));
    d->setValue(-4);
    d->setUnlitOpacity(0.25);
    scene.Colon->setPosition(QPointF(170.5, 3));
    scene.Colon->setSize(QSizeF(9, 40));
    scene.Colon->setLit(false);
    // The layer, as QML's layer.enabled sets it.
    QObject* layer = qvariant_cast<QObject*>(scene.Shift->property("layer"));
    ASSERT_NE(layer, nullptr);
    layer->setProperty("enabled", true);
    ASSERT_TRUE(layer->property("enabled").toBool());
    EXPECT_TRUE(scene.Check(Placed::Shifted)) << scene.Where();
    d->setEnabled(false);
    EXPECT_TRUE(scene.Check(Placed::Shifted)) << scene.Where() << ", disabled";
    d->setOpacity(0.5);
    EXPECT_TRUE(scene.Check(Placed::Shifted)) << scene.Where() << ", faded";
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
    scene.Digits->setVisible(false);
    Draw draw;
    for (const Case& c : cases) {
        // A fresh item for each reading, so that nothing asked before counts.
        auto d = std::make_unique<SevenSegmentDisplay>(scene.Shift);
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
        Expected reference{QImage(shown.size(), QImage::Format_ARGB32_Premultiplied), {}, {}};
        reference.Image.fill(Background);
        PaintReference(reference, *d, expected);
        EXPECT_TRUE(LooksLike(reference, shown, DeviceArea(*d), Placed::Shifted, scene.Software()))
            << Backend(scene.Window) << " at ratio " << scene.Ratio() << ": " << c.What << " at "
            << d->mapToScene(QPointF()).x() << ", " << d->mapToScene(QPointF()).y() << ", reading "
            << d->shownText().toStdString();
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
        EXPECT_TRUE(scene.Check(Placed::Shifted))
            << scene.Where() << ", round " << round << ": reading " << d->shownText().toStdString();
    }
}

namespace {

// Counts the vertex uploads Qt Quick's batch renderer reports (it reports
// them when QSG_RENDERER_DEBUG holds "upload").
int Uploads = 0;
void CountUploads(QtMsgType, const QMessageLogContext&, const QString& message) {
    if (message.contains(QLatin1String("Vertex Data"))) ++Uploads;
}

} // namespace

// A new value, new colours and the disabled look change the uniforms of the
// item's nodes only: no vertices go to the GPU again. A new size does send
// them. (A fade is the renderer's own: it may rebuild its batches for it.) Run with
// QSG_RENDERER_DEBUG=upload, which the batch renderer reads once, when it is made.
TEST(QuickUpdates, ANewValueSendsNoVertices) {
    if (!qEnvironmentVariable("QSG_RENDERER_DEBUG").contains(QLatin1String("upload")))
        GTEST_SKIP() << "the renderer reports uploads with QSG_RENDERER_DEBUG=upload";
    Scene scene;
    if (scene.Software()) GTEST_SKIP() << "the software scene graph uploads nothing";
    scene.Colon->setVisible(false);
    auto* d = scene.Digits;
    d->setSize(QSizeF(300, 80));
    d->setDigitCount(8);
    d->setValue(12345678);
    scene.Grab();
    const QtMessageHandler previous = qInstallMessageHandler(CountUploads);
    struct Step {
        const char* What;
        std::function<void()> Change;
        bool Sends;
    };
    const Step steps[] = {
        {"a new value", [d] { d->setValue(87654321); }, false},
        {"another", [d] { d->setValue(-1); }, false},
        {"a lit colour", [d] { d->setLitColor(Qt::red); }, false},
        {"the unlit opacity", [d] { d->setUnlitOpacity(0.5); }, false},
        {"disabled", [d] { d->setEnabled(false); }, false},
        {"a new size", [d] { d->setSize(QSizeF(280, 70)); }, true},
    };
    for (const Step& step : steps) {
        Uploads = 0;
        step.Change();
        scene.Grab();
        if (step.Sends)
            EXPECT_GT(Uploads, 0) << step.What;
        else
            EXPECT_EQ(Uploads, 0) << step.What;
    }
    qInstallMessageHandler(previous);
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
