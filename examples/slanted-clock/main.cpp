// A clock whose digits lean 10 degrees, as most LED and VFD digits do: one
// row of six cells, the hours, minutes and seconds parted by decimal points
// that blink with the seconds, and below it the date on 14-segment cells.
// Resize the window and the digits follow; nothing of the lean is cut.

#include <SevenSegment/SevenSegmentWidget.h>

#include <QApplication>
#include <QDateTime>
#include <QLocale>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

using SevenSegment::SevenSegmentWidget;

namespace {

bool HasDisplay() {
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (!HasDisplay()) {
        std::fputs("sevseg-slanted-clock: no display (DISPLAY is not set); "
                   "run it under X or Wayland, or with xvfb-run -a\n",
                   stderr);
        return 2;
    }
    QApplication app(argc, argv);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Slanted clock"));
    window.setStyleSheet(
        QStringLiteral("QWidget { background: #0e0a0a; }"
                       "SevenSegment--SevenSegmentWidget { qproperty-litColor: #ff3a28;"
                       "  qproperty-unlitColor: #ff3a28; qproperty-unlitOpacity: 0.08; }"));

    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(14);

    auto* time = new SevenSegmentWidget(&window);
    time->setDigitCount(6);
    time->setSlant(10);
    time->setSegmentThickness(8);
    time->setDigitGap(16);
    // The points keep their place while they are dark, so the digits never move.
    time->setAlwaysShowDecimalPoints(true);
    column->addWidget(time, 3);

    auto* date = new SevenSegmentWidget(&window);
    date->setSegmentCount(14);
    date->setDigitCount(10);
    date->setSlant(10);
    date->setSegmentThickness(7);
    date->setSegmentGap(1.5);
    date->setDigitGap(10);
    column->addWidget(date, 1);

    auto tick = [&] {
        const QDateTime now = QDateTime::currentDateTime();
        // The points are lit in the first half of each second.
        const bool lit = now.time().msec() < 500;
        time->setText(now.toString(lit ? QStringLiteral("hh.mm.ss") : QStringLiteral("hhmmss")));
        // "MON 16 DEC", in capitals as a panel writes them.
        date->setText(QLocale::c().toString(now.date(), QStringLiteral("ddd dd MMM")).toUpper());
    };
    tick();
    QTimer clock;
    QObject::connect(&clock, &QTimer::timeout, tick);
    clock.start(100);

    window.resize(600, 220);
    window.show();
    return app.exec();
}
