// 14- and 16-segment cells and slanted rows as the scene graph shows them, on
// whichever backend and device pixel ratio the run was started with: the
// window's own pixels against each polygon filled straight onto an image:
// within 2/255 everywhere on the software scene graph; on RHI, where a
// shader works out each pixel's coverage exactly and QPainter samples it,
// within 2/255 on at least 99.5 % of the item's pixels and 16/255 on all.

#include "SevenSegment/paint/QtCanvas.h"

#include <SevenSegment/SevenSegmentDisplay.h>

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <climits>
#include <cmath>
#include <random>
#include <sstream>

namespace fw = SevenSegment::fw;

using SevenSegment::SevenSegmentDisplay;

namespace {

// The largest difference in a colour channel, on the scale of 0 to 255, that still counts as
// equal.
constexpr int Tolerance = 2;
constexpr int RhiTolerance = 16;
// Half a percent of the item's pixels may be off by more than Tolerance, but none by more than
// RhiTolerance.
constexpr double RhiShareBeyondTolerance = 0.005;
const QColor Background(30, 30, 40);

struct Difference {
    int Worst = 0;
    QPoint Where;
    long Beyond = 0; // pixels more than Tolerance off
};

Difference Compare(const QImage& expected, const QImage& actual) {
    Difference d;
    // 256 is more than two channels can differ, so images of different sizes fail any tolerance.
    if (expected.size() != actual.size()) return {256, {}, LONG_MAX};
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x) {
            const QRgb e = expected.pixel(x, y), a = actual.pixel(x, y);
            const int off =
                std::max({std::abs(qRed(e) - qRed(a)), std::abs(qGreen(e) - qGreen(a)),
                          std::abs(qBlue(e) - qBlue(a)), std::abs(qAlpha(e) - qAlpha(a))});
            // A pixel counts by its worst channel: one that is 2 off is still within Tolerance,
            // one that is 3 off is not.
            if (off > Tolerance) ++d.Beyond;
            // Strictly greater, so Where is the first of several equally bad pixels, going row by
            // row from the top.
            if (off > d.Worst) d.Worst = off, d.Where = QPoint(x, y);
        }
    return d;
}

} // namespace

TEST(CellKindsRender, LooksLikeEachPolygonFilledStraightOntoTheWindow) {
    QQuickWindow window;
    window.setColor(Background);
    window.resize(480, 160);
    auto* d = new SevenSegmentDisplay(window.contentItem());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Read once the window is exposed, when it is known which screen it is on.
    const qreal ratio = window.effectiveDevicePixelRatio();
    const std::string backend =
        window.rendererInterface()->graphicsApi() == QSGRendererInterface::Software ? "software"
                                                                                    : "rhi";
    // A fixed seed repeats the same rounds in each run. All of them draw from this one generator,
    // so adding or removing a draw changes every later value.
    std::mt19937 random(20261215);
    auto real = [&](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    };
    const char* texts[] = {"HELLO WORLD", "MENU", "WAIT", "K=0.5\u00B0C", "@#$%&*", "x/y<z>"};
    for (int round = 0; round < 12; ++round) {
        // The 3 and the 4 make the kinds and slants mix: round 0 is 14 segments upright, round 3
        // is 14 slanted, round 4 is 16 upright and round 1 is 16 slanted.
        d->setSegmentCount(round % 3 == 0 ? 14 : 16);
        d->setSlant(round % 4 == 0 ? 0 : real(-30, 30));
        d->setPosition(QPointF(real(0, 20), real(0, 20)));
        d->setSize(QSizeF(real(200, 440), real(40, 130)));
        // As many digits as HELLO WORLD, the longest of the texts, has characters.
        d->setDigitCount(11);
        d->setSegmentThickness(real(4, 8));
        d->setSegmentGap(real(0.5, 2));
        d->setLitColor(QColor(255, 80, 40, round % 2 ? 255 : 180));
        d->setUnlitOpacity(real(0, 0.5));
        d->setText(QString::fromUtf8(texts[round % 6]));

        // The spy has to be there before the update is asked for, or a frame swapped in between
        // would go unheard.
        QSignalSpy swapped(&window, &QQuickWindow::frameSwapped);
        window.update();
        swapped.wait(2000);
        const QImage shown =
            window.grabWindow().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QImage expected(shown.size(), QImage::Format_ARGB32_Premultiplied);
        expected.fill(Background);
        // The image is as large as the grab, in device pixels. With the ratio set, the painter
        // works in the window's logical units: at ratio 2 an item at x = 10 starts at pixel 20.
        expected.setDevicePixelRatio(ratio);
        {
            QPainter painter(&expected);
            // The control paints from its own origin, so the painter is moved to where the item
            // lies in the window.
            painter.translate(d->mapToScene(QPointF(0, 0)));
            fw::qt::TQtCanvas canvas(painter);
            d->control().PaintTo(canvas);
        }
        const Difference off = Compare(expected, shown);
        // For the share allowed on RHI: 200 by 100 at ratio 2 is 80000 pixels, of which 400 may be
        // beyond Tolerance.
        const double itemPixels = d->width() * d->height() * ratio * ratio;
        const bool software = backend == "software";
        EXPECT_LE(off.Worst, software ? Tolerance : RhiTolerance)
            << backend << " at ratio " << ratio << ", round " << round << ": " << d->segmentCount()
            << " segments at " << d->slant() << " degrees showing " << d->shownText().toStdString()
            << ", worst at device pixel (" << off.Where.x() << ", " << off.Where.y() << ")";
        // On the software scene graph the check above already rules out any pixel beyond
        // Tolerance.
        if (!software) {
            EXPECT_LE(off.Beyond, RhiShareBeyondTolerance * itemPixels)
                << "round " << round << " at ratio " << ratio << ": " << off.Beyond << " of "
                << itemPixels << " pixels more than " << Tolerance << "/255 off";
        }
    }
}
