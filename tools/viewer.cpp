// A bare window with one indicator and one separator, for looking at the
// controls without the demonstration form.
#include "components/SevenSegment.h"
#include "framework/qt/ControlWidget.h"
#include "framework/qt/Display.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    fw::qt::RequireDisplay(argc > 0 ? argv[0] : "sevseg-viewer");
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
