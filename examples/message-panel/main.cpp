// Starts MessagePanel.qml; the panel itself is all QML. A program written in
// QML alone needs no such file: any QML runtime runs MessagePanel.qml as it is.

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QUrl>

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
        std::fputs("sevseg-message-panel: no display (DISPLAY is not set); "
                   "run it under X or Wayland, or with xvfb-run -a\n",
                   stderr);
        return 2;
    }
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
#ifdef SEVSEG_QML_DIR
    // The module in the build tree; an installed one is found through
    // QML_IMPORT_PATH.
    engine.addImportPath(QStringLiteral(SEVSEG_QML_DIR));
#endif
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreationFailed, &app,
        [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    engine.load(QUrl(QStringLiteral("qrc:/MessagePanel.qml")));
    return app.exec();
}
