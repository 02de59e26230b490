// A clock in one display: "12:30:45" in one SevenSegmentWidget of six digit
// cells, whose colons take narrow cells of their own, and the same string in
// one LCDNumber of eight cells, as a program written for QLCDNumber has it.
// Both take their colour from the palette: here a style sheet's color.

#include <SevenSegment/LCDNumber.h>
#include <SevenSegment/SevenSegmentWidget.h>

#include <QApplication>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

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
        std::fputs("sevseg-one-display-clock: no display (DISPLAY is not set); "
                   "run it under X or Wayland, or with xvfb-run -a\n",
                   stderr);
        return 2;
    }
    QApplication app(argc, argv);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Clock in one display"));
    window.setStyleSheet(QStringLiteral("QWidget { background: #101410; color: #40ff60; }"
                                        "SevenSegment--LCDNumber { color: #ffb020; }"));
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);

    // Six digit cells; the colons come besides. The digits keep their
    // proportions, centred in whatever room the window gives.
    auto* digits = new SevenSegment::SevenSegmentWidget(&window);
    digits->setDigitCount(6);
    column->addWidget(digits, 3);

    // QLCDNumber's way: eight cells, a colon counted as one.
    auto* lcd = new SevenSegment::LCDNumber(8, &window);
    lcd->setSegmentStyle(SevenSegment::LCDNumber::Flat);
    lcd->setFrameStyle(QFrame::NoFrame);
    column->addWidget(lcd, 2);

    // A program may freeze the time shown: sevseg-one-display-clock 12:30:45
    const QString fixed = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    auto tick = [&] {
        const QString now =
            fixed.isEmpty() ? QTime::currentTime().toString(QStringLiteral("hh:mm:ss")) : fixed;
        digits->setText(now);
        lcd->display(now);
    };
    tick();
    QTimer clock;
    QObject::connect(&clock, &QTimer::timeout, tick);
    clock.start(200);

    window.resize(520, 260);
    window.show();
    return app.exec();
}
