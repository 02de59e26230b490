// 14- and 16-segment cells and slanted rows as the scene graph shows them, on
// whichever backend and device pixel ratio the run was started with: the
// window's own pixels against each polygon filled straight onto an image.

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
#include <cmath>
#include <random>
#include <sstream>

namespace fw = SevenSegment::fw;

using SevenSegment::SevenSegmentDisplay;

namespace {

constexpr int Tolerance = 2;
const QColor Background(30, 30, 40);

int WorstDifference(const QImage& expected, const QImage& actual, QPoint& where) {
    if (expected.size() != actual.size()) return 256;
    int worst = 0;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x) {
            const QRgb e = expected.pixel(x, y), a = actual.pixel(x, y);
            const int d =
                std::max({std::abs(qRed(e) - qRed(a)), std::abs(qGreen(e) - qGreen(a)),
                          std::abs(qBlue(e) - qBlue(a)), std::abs(qAlpha(e) - qAlpha(a))});
            if (d > worst) worst = d, where = QPoint(x, y);
        }
    return worst;
}

} // namespace

TEST(CellKindsRender, LooksLikeEachPolygonFilledStraightOntoTheWindow) {
    QQuickWindow window;
    window.setColor(Background);
    window.resize(480, 160);
    auto* d = new SevenSegmentDisplay(window.contentItem());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const qreal ratio = window.effectiveDevicePixelRatio();
    const std::string backend =
        window.rendererInterface()->graphicsApi() == QSGRendererInterface::Software ? "software"
                                                                                    : "rhi";
    std::mt19937 random(20261215);
    auto real = [&](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    };
    const char* texts[] = {"HELLO WORLD", "MENU", "WAIT", "K=0.5\u00B0C", "@#$%&*", "x/y<z>"};
    for (int round = 0; round < 12; ++round) {
        d->setSegmentCount(round % 3 == 0 ? 14 : 16);
        d->setSlant(round % 4 == 0 ? 0 : real(-30, 30));
        d->setPosition(QPointF(real(0, 20), real(0, 20)));
        d->setSize(QSizeF(real(200, 440), real(40, 130)));
        d->setDigitCount(11);
        d->setSegmentThickness(real(4, 8));
        d->setSegmentGap(real(0.5, 2));
        d->setLitColor(QColor(255, 80, 40, round % 2 ? 255 : 180));
        d->setUnlitOpacity(real(0, 0.5));
        d->setText(QString::fromUtf8(texts[round % 6]));

        QSignalSpy swapped(&window, &QQuickWindow::frameSwapped);
        window.update();
        swapped.wait(2000);
        const QImage shown =
            window.grabWindow().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QImage expected(shown.size(), QImage::Format_ARGB32_Premultiplied);
        expected.fill(Background);
        expected.setDevicePixelRatio(ratio);
        {
            QPainter painter(&expected);
            painter.translate(d->mapToScene(QPointF(0, 0)));
            fw::qt::TQtCanvas canvas(painter);
            d->control().PaintTo(canvas);
        }
        QPoint where;
        EXPECT_LE(WorstDifference(expected, shown, where), Tolerance)
            << backend << " at ratio " << ratio << ", round " << round << ": " << d->segmentCount()
            << " segments at " << d->slant() << " degrees showing " << d->shownText().toStdString()
            << ", worst at device pixel (" << where.x() << ", " << where.y() << ")";
    }
}
