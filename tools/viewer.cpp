// A bare window with one indicator and one separator, for looking at the
// controls without the demonstration form.
#include "components/SevenSegment.h"
#include "framework/qt/ControlWidget.h"

#include <QApplication>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    const char* Platform = std::getenv("QT_QPA_PLATFORM");
    const char* Display = std::getenv("DISPLAY");
    const char* Wayland = std::getenv("WAYLAND_DISPLAY");
    if (!Platform && !(Display && *Display) && !(Wayland && *Wayland)) {
        std::fprintf(stderr, "sevseg-viewer: no display found (DISPLAY is not set); run it on a "
                             "desktop or under Xvfb: xvfb-run -a %s\n", argv[0]);
        return 2;
    }
    QApplication App(argc, argv);
    SevenSegment::Register();

    fw::TComponent Owner(nullptr);
    QWidget Window;
    Window.setWindowTitle("SevenSegment viewer");
    Window.resize(220, 120);

    auto* SevSeg = new SevenSegment::TSevSeg(&Owner);
    SevSeg->SetWidth(100);
    SevSeg->Position().SetPoint({16, 17});
    SevSeg->SetColorOn(0xFF244024);
    SevSeg->SetValue(12);
    new fw::qt::TControlWidget(*SevSeg, &Window);

    auto* Separator = new SevenSegment::TSeparator(&Owner);
    Separator->Position().SetPoint({140, 32});
    new fw::qt::TControlWidget(*Separator, &Window);

    Window.show();
    return App.exec();
}
