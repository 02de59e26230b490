// A QML program against the installed package: it links Qt Quick alone and
// imports the module SevenSegment from <prefix>/qml, as QML_IMPORT_PATH
// would give it; all it asks of the items is asked in QML.

#include "LoadedLibraries.h"

#include <QGuiApplication>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>

#include <cstdio>

// Returns 2 for a missing argument and 1 for a failed check, so a wrong call can be told from a
// broken package.
int main(int argc, char** argv) {
    if (argc < 2) return std::puts("usage: qml_consumer <prefix>/qml"), 2;
    // Both variables are read when Qt starts up, so they come before QGuiApplication. The software
    // backend draws without a GPU.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication app(argc, argv);
    QQmlEngine engine;
    // Must precede setData, which resolves the imports as it compiles the text.
    engine.addImportPath(QString::fromLocal8Bit(argv[1]));
    QQmlComponent component(&engine);
    // The ok binding gathers the checks made in QML: count + 1 is 42, shown in four digits as
    // "0042", and the implicit width is 4 * 40 + 3 * 12 = 196. Unlit segments have opacity 0, so
    // the red pixels counted later come from lit ones.
    component.setData(R"(
        import QtQuick
        import QtQuick.Layouts
        import SevenSegment
        Window {
            width: 300; height: 100; color: "black"; visible: true
            property int count: 41
            property bool ok: digits.shownText === "0042" && colon.dotCount === 2
                              && digits.Accessible.name === "0042"
                              && digits.implicitWidth === 4 * 40 + 3 * 12
            RowLayout {
                anchors.fill: parent
                SevenSegmentDisplay {
                    id: digits; digitCount: 4; value: count + 1
                    litColor: "red"; unlitOpacity: 0
                    Layout.fillWidth: true; Layout.fillHeight: true
                }
                SeparatorDisplay { id: colon; blinkInterval: 500 }
            }
        })",
                      QUrl());
    QObject* root = component.create();
    if (!root) return std::printf("qml_consumer: %s\n", qPrintable(component.errorString())), 1;
    if (!root->property("ok").toBool())
        return std::puts("qml_consumer: the items' properties differ"), 1;
    auto* window = qobject_cast<QQuickWindow*>(root);
    QSignalSpy swapped(window, &QQuickWindow::frameSwapped);
    // Waits for a frame, for two seconds at most. The result is not tested; the pixel count
    // decides.
    swapped.wait(2000);
    const QImage shot = window->grabWindow();
    int red = 0;
    // Counts clearly red pixels; the black background and dim edge pixels fall short of the
    // threshold of 200.
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (qRed(shot.pixel(x, y)) > 200 && qGreen(shot.pixel(x, y)) < 60) ++red;
    if (red < 1000) return std::printf("qml_consumer: only %d red pixels shown\n", red), 1;
    // The module's plugin and the items' library, loaded, need no Qt Widgets.
    if (const char* Widgets = LoadedLibrary("libQt6Widgets"))
        return std::printf("qml_consumer: Qt Widgets is loaded (%s)\n", Widgets), 1;
    std::puts("qml_consumer: module imported from the prefix, items laid out, bound and shown, "
              "no Qt Widgets");
    // create() hands the object to the caller, and it must go before the engine that made it.
    delete root;
    return 0;
}
