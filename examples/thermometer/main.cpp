// An instrument panel: a thermometer and a voltmeter showing real values
// with a fixed number of decimals, and a pressure gauge whose sensor has
// failed, which reads Err. A simulated source gives new readings twice a
// second. A reading the cells cannot hold reads as dashes, and the status
// line says which instrument overflowed.

#include <SevenSegment/SevenSegmentWidget.h>

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <cmath>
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

// One row of the panel: what it measures, its digits, its unit. Whatever
// it is asked to show that does not fit reads as dashes, and the status line
// says so.
SevenSegmentWidget* Instrument(QGridLayout* grid, int row, const QString& name, int digits,
                               int decimals, const QString& unit, QLabel* status) {
    auto* caption = new QLabel(name);
    auto* display = new SevenSegmentWidget;
    display->setDigitCount(digits);
    display->setDecimals(decimals);     // 23.5 with one, 12.00 with two
    display->setHideLeadingZeros(true); // " 9.8", not "09.8"
    // Every row with a point per cell, so that all cells are alike, also
    // where no reading has a point.
    display->setAlwaysShowDecimalPoints(true);
    display->setKeepAspectRatio(true);
    auto* units = new QLabel(unit);
    units->setObjectName(QStringLiteral("unit"));
    grid->addWidget(caption, row, 0, Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(display, row, 1);
    grid->addWidget(units, row, 2, Qt::AlignLeft | Qt::AlignBottom);
    QObject::connect(display, &SevenSegmentWidget::overflow, status,
                     [=] { status->setText(name + QStringLiteral(" out of range")); });
    return display;
}

} // namespace

int main(int argc, char** argv) {
    if (!HasDisplay()) {
        std::fputs("sevseg-thermometer: no display (DISPLAY is not set); "
                   "run it under X or Wayland, or with xvfb-run -a\n",
                   stderr);
        return 2;
    }
    QApplication app(argc, argv);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Instruments"));
    window.setStyleSheet(
        QStringLiteral("QWidget { background: #141414; color: #c8c8c8; font-size: 15px; }"
                       "QLabel#unit { font-size: 28px; color: #ff5030; }"
                       "SevenSegment--SevenSegmentWidget { qproperty-litColor: #ff5030;"
                       "  qproperty-unlitColor: #ff5030; qproperty-unlitOpacity: 0.07;"
                       "  border: 1px solid #303030; padding: 8px; background: #0a0a0a; }"));

    auto* grid = new QGridLayout(&window);
    grid->setContentsMargins(20, 20, 20, 16);
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(14);
    grid->setColumnStretch(1, 1);
    auto* status = new QLabel;
    grid->addWidget(status, 3, 0, 1, 3);
    SevenSegmentWidget* temperature =
        Instrument(grid, 0, QStringLiteral("Temperature"), 4, 1, QStringLiteral("°C"), status);
    SevenSegmentWidget* voltage =
        Instrument(grid, 1, QStringLiteral("Supply"), 4, 2, QStringLiteral("V"), status);
    SevenSegmentWidget* pressure =
        Instrument(grid, 2, QStringLiteral("Pressure"), 4, 0, QStringLiteral("kPa"), status);

    // The readings: the temperature drifts, the supply ripples and now and
    // then spikes beyond what four cells with two decimals hold, and the
    // pressure sensor has failed.
    int tick = 0;
    auto read = [&] {
        const double t = tick++ * 0.5;
        status->clear();
        temperature->setRealValue(21.7 + 2.4 * std::sin(t / 7));
        voltage->setRealValue(tick % 40 == 0 ? 120.0 : 12.0 + 0.06 * std::sin(t * 3));
        pressure->setText(QStringLiteral("Err"));
    };
    read();
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, read);
    timer.start(500);

    window.resize(460, 390);
    window.show();
    return app.exec();
}
