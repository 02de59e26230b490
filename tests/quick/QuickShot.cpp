// Renders a QML file's window and saves what it shows, for looking at the
// items and for the pictures of the documentation:
//
//   quick_shot scene.qml shot.png
//
// The module is imported from the build tree; QT_QUICK_BACKEND and
// QT_SCALE_FACTOR choose the scene graph and the device pixel ratio.

#include <QGuiApplication>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: quick_shot scene.qml shot.png\n");
        return 2;
    }
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral(SEVSEG_QML_DIR));
    engine.load(QString::fromLocal8Bit(argv[1]));
    if (engine.rootObjects().isEmpty()) return 1;
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    if (!window) {
        std::fprintf(stderr, "quick_shot: the root object is no Window\n");
        return 1;
    }
    window->show();
    // A few frames, so that animations started on completion have run.
    QSignalSpy swapped(window, &QQuickWindow::frameSwapped);
    for (int i = 0; i < 3; ++i) {
        window->update();
        swapped.wait(2000);
    }
    const QImage shot = window->grabWindow();
    if (!shot.save(QString::fromLocal8Bit(argv[2]))) return 1;
    return 0;
}
