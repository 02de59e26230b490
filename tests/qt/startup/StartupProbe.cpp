// Starts up the way our programs do, closes its main form through a click on
// its own button, and says what it saw. The application tests run it.
#include "SevenSegment/framework/qt/Application.h"
#include "SevenSegment/framework/qt/StdCtrls.h"

#include <QPushButton>
#include <QTimer>

#include <cstdio>

namespace fw = SevenSegment::fw;

using namespace SevenSegment::fw::qt;

class TProbeForm : public TForm {
public:
    explicit TProbeForm(fw::TComponent* AOwner);
    TButton* Button1;
};

TProbeForm* Form1 = nullptr;

TProbeForm::TProbeForm(fw::TComponent* AOwner) : TForm(AOwner) {
    SetCaption("Probe");
    Button1 = new TButton(this);
    Button1->OnClick = [](fw::TObject*) { Form1->Close(); };
    OnCreate = [](fw::TObject* Sender) {
        std::printf("created %s\n", Sender == Form1 ? "into Form1" : "elsewhere");
    };
    Loaded();
    QTimer::singleShot(0, Button1->Button(), [this] { Button1->Button()->click(); });
}

int main() {
    Application->Initialize();
    Application->CreateForm(Form1);
    Application->Run();
    std::printf("run returned\n");
    return 0;
}
