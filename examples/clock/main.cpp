// A clock: three two-digit displays and two blinking colons in a layout.
// Resize the window and the digits follow.

#include <SevenSegment/SeparatorWidget.h>
#include <SevenSegment/SevenSegmentWidget.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

using SevenSegment::SeparatorWidget;
using SevenSegment::SevenSegmentWidget;

namespace {

bool HasDisplay() {
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    return false;
}

SevenSegmentWidget* TwoDigits(QWidget* parent) {
    auto* digits = new SevenSegmentWidget(parent);
    digits->setDigitCount(2);
    return digits;
}

// A colon the height of the digits' middle half, so its dots sit beside
// the digits' upper and lower halves.
QWidget* Colon(QWidget* parent, SeparatorWidget*& colon) {
    auto* column = new QWidget(parent);
    column->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    colon = new SeparatorWidget(column);
    colon->setBlinkInterval(500);
    layout->addStretch(1);
    layout->addWidget(colon, 2);
    layout->addStretch(1);
    return column;
}

} // namespace

int main(int argc, char** argv) {
    if (!HasDisplay()) {
        std::fputs("sevseg-clock: no display (DISPLAY is not set); "
                   "run it under X or Wayland, or with xvfb-run -a\n",
                   stderr);
        return 2;
    }
    QApplication app(argc, argv);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Clock"));
    // Style sheets reach every property of the widgets.
    window.setStyleSheet(
        QStringLiteral("QWidget { background: #101410; }"
                       "SevenSegment--SevenSegmentWidget { qproperty-litColor: #40ff60;"
                       "  qproperty-unlitColor: #40ff60; qproperty-unlitOpacity: 0.08; }"
                       "SevenSegment--SeparatorWidget { qproperty-litColor: #40ff60;"
                       "  qproperty-unlitColor: #40ff60; qproperty-unlitOpacity: 0.08; }"));

    auto* row = new QHBoxLayout(&window);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(12);
    SevenSegmentWidget* hours = TwoDigits(&window);
    SevenSegmentWidget* minutes = TwoDigits(&window);
    SevenSegmentWidget* seconds = TwoDigits(&window);
    SeparatorWidget* colon1 = nullptr;
    SeparatorWidget* colon2 = nullptr;
    // The digits share the room; the colons keep their width, as thin as a
    // segment bar.
    row->addWidget(hours, 1);
    row->addWidget(Colon(&window, colon1));
    row->addWidget(minutes, 1);
    row->addWidget(Colon(&window, colon2));
    row->addWidget(seconds, 1);
    // The colons blink together: the second follows the first.
    colon2->setBlinkInterval(0);
    QObject::connect(colon1, &SeparatorWidget::litChanged, colon2, &SeparatorWidget::setLit);

    auto tick = [&] {
        const QTime now = QTime::currentTime();
        hours->setValue(now.hour());
        minutes->setValue(now.minute());
        seconds->setValue(now.second());
    };
    tick();
    QTimer clock;
    QObject::connect(&clock, &QTimer::timeout, tick);
    clock.start(200);

    window.resize(520, 140);
    window.show();
    return app.exec();
}
