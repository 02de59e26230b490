/*
 * Exercises the installed library from a program outside its build. main paints an indicator into
 * ListCanvas, which records the polygons, compares them with known vertices, and then paints the
 * same indicator through the Qt backend. Given a directory as its first argument, it also runs
 * Widgets, which tries the widgets and loads the Designer plugin from there. The first check that
 * fails prints its reason and makes the exit code 1.
 */
#include "LoadedLibraries.h"

#include <SevenSegment/components/SevenSegment.h>
#include <SevenSegment/paint/QtCanvas.h>

#include <SevenSegment/SeparatorWidget.h>
#include <SevenSegment/SevenSegmentWidget.h>

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QPluginLoader>

#include <cstdio>
#include <vector>

namespace fw = SevenSegment::fw;

// Remembers the polygons it is asked to fill.
class ListCanvas : public fw::TCanvas {
public:
    std::vector<std::vector<fw::TPointF>> Polygons;
    // Copies the points in call order, so Polygons[0] is the first segment painted.
    void FillPolygon(fw::TPolygonView Points, float) override {
        Polygons.emplace_back(Points.begin(), Points.end());
    }
    void FillRect(const fw::TRectF&, float, float, fw::TCorners, float, fw::TCornerType) override {}
};

// The widgets as a Qt program uses them: in a layout, through Qt's
// properties and signals, read by assistive technology.
int Widgets(int argc, char** argv, const char* PluginDir) {
    // Has to be set before QApplication is constructed, which is when Qt picks its platform
    // plugin; offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication App(argc, argv);
    // Declared after App so that it is destroyed first. It becomes the parent of both widgets
    // through the layout and deletes them.
    QWidget Window;
    auto* Row = new QHBoxLayout(&Window);
    auto* Digits = new SevenSegment::SevenSegmentWidget;
    Digits->setStretchDigits(true); // the control as large as the widget
    auto* Colon = new SevenSegment::SeparatorWidget;
    Row->addWidget(Digits);
    Row->addWidget(Colon);
    Window.resize(300, 120);
    Window.show();
    // Lets the pending show and layout events through, so the widgets have their final sizes
    // before the width comparison below.
    QApplication::processEvents();

    int Heard = 0;
    QObject::connect(Digits, &SevenSegment::SevenSegmentWidget::valueChanged,
                     [&](int) { ++Heard; });
    QWidget* Found = Window.findChild<SevenSegment::SevenSegmentWidget*>();
    if (qobject_cast<SevenSegment::SevenSegmentWidget*>(Found) != Digits)
        return std::puts("consumer: qobject_cast fails"), 1;
    // Goes through the property's name, as Designer would. Changing 0 to 7 must emit the signal
    // exactly once.
    Digits->setProperty("value", 7);
    if (Heard != 1 || Digits->property("value").toInt() != 7)
        return std::puts("consumer: property or signal fails"), 1;
    if (QAccessible::queryAccessibleInterface(Digits)->text(QAccessible::Name) != "07")
        return std::puts("consumer: accessible name differs"), 1;
    if (Digits->control().Width() != Digits->width())
        return std::puts("consumer: the control does not follow the layout"), 1;

    // Loaded before the library check, so that whatever the plugin itself pulls in is counted.
    QPluginLoader Plugin(QDir(PluginDir).absoluteFilePath("libsevensegment_designer.so"));
    if (!Plugin.load()) return std::printf("consumer: %s\n", qPrintable(Plugin.errorString())), 1;
    // A widgets program, the Designer plugin loaded, needs no Qt Quick.
    if (const char* Quick = LoadedLibrary("libQt6Quick"))
        return std::printf("consumer: Qt Quick is loaded (%s)\n", Quick), 1;
    return 0;
}

int main(int argc, char** argv) {
    SevenSegment::TSevSeg Indicator(nullptr);
    Indicator.SetWidth(100);
    ListCanvas Canvas;
    Indicator.PaintTo(Canvas);

    // The top segment of the first digit. With the width 100 and a gap of 12, each digit gets (100
    // - 12) / 2 = 44, so the points mirror each other about x = 22: 5 and 39, for example.
    const fw::TPointF Top[6] = {{3.2071068f, 1.7928925f}, {5, 0},           {39, 0},
                                {40.792892f, 1.7928925f}, {32.585785f, 10}, {11.414213f, 10}};
    // Two digits of seven segments, unlit ones included. Checked first because the loop indexes
    // Polygons[0].
    if (Canvas.Polygons.size() != 14) return std::puts("consumer: wrong number of fills"), 1;
    for (int I = 0; I < 6; ++I)
        if (!(Canvas.Polygons[0][I] == Top[I])) return std::puts("consumer: vertex differs"), 1;

    // The Qt backend links too.
    QImage Image(100, 80, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents until it is filled.
    Image.fill(Qt::white);
    QPainter Painter(&Image);
    fw::qt::TQtCanvas QtCanvas(Painter);
    Indicator.PaintTo(QtCanvas);

    std::puts("consumer: exact vertices received");
    if (argc > 1 && Widgets(argc, argv, argv[1]) != 0) return 1;
    std::puts(
        "consumer: widgets in a layout, properties, signals, accessible name, Designer plugin, "
        "no Qt Quick");
    return 0;
}
