/*
 * Runs a demonstration window whose event handlers pass the state of ordinary controls to a
 * seven-segment indicator. Register makes the classes, the resource and the handler names known;
 * the constructor then reads the stored description, which sets the component pointers the
 * handlers rely on. Dragging runs over three handlers that share Drag1, X0 and Y0: the press
 * records the grabbed point, moves shift the indicator, and the release ends it.
 */
#include "demo/FormTest2.h"

#include "SevenSegment/framework/core/ClassRegistry.h"
#include "SevenSegment/framework/core/FormReader.h"
#include "SevenSegment/framework/core/RunTime.h"
#include "SevenSegment/framework/qt/Register.h"

namespace fw = SevenSegment::fw;

namespace FormTest2 {

TForm1* Form1 = nullptr;
bool Drag1 = false;
float X0 = 0;
float Y0 = 0;

TForm1::TForm1(fw::TComponent* AOwner) : fw::qt::TForm(AOwner) {
    // The members' null initialisers run before this body, so the pointers stored by the read are
    // not reset afterwards.
    fw::ReadComponentResource(*this, "TFORM1");
}

void TForm1::FormCreate(fw::TObject*) {
    // A drag that leaves the indicator must keep reaching it.
    SevSeg1->SetAutoCapture(true);
    // Starts the track bar at the indicator's opacity; later changes flow the other way, through
    // AlphaTrackBar1Change.
    AlphaTrackBar1->SetValue(SevSeg1->Opacity());
}

void TForm1::Button1Click(fw::TObject*) { Form1->Close(); }

void TForm1::Button2Click(fw::TObject*) {
    // Text that is no integer raises here; the error report shows it and the
    // value stays as it was.
    const std::int32_t Str = fw::StrToInt(Edit1->Text());
    SevSeg1->SetValue(Str);
}

void TForm1::CheckBox1Change(fw::TObject*) { SevSeg1->SetHideNonsign(CheckBox1->IsChecked()); }

void TForm1::ColorListBox1Change(fw::TObject*) { SevSeg1->SetColorOn(ColorListBox1->Color()); }

void TForm1::ColorListBox2Change(fw::TObject*) { SevSeg1->SetColorOff(ColorListBox2->Color()); }

void TForm1::AlphaTrackBar1Change(fw::TObject*) { SevSeg1->SetOpacity(AlphaTrackBar1->Value()); }

void TForm1::SevSeg1MouseDown(fw::TObject*, fw::TMouseButton, fw::TShiftState, float X, float Y) {
    Drag1 = true;
    X0 = X;
    Y0 = Y;
}

void TForm1::SevSeg1MouseMove(fw::TObject*, fw::TShiftState, float X, float Y) {
    if (!Drag1) return;
    // X and Y are local to the indicator, so moving it by their distance from
    // the grabbed point keeps that point under the pointer.
    fw::TPosition& Position = SevSeg1->Position();
    // Grabbed at X0 = 10 with the indicator at 100, a pointer at local X 13 moves it to 103, where
    // the same pointer position is local 10 again. X0 and Y0 therefore stay fixed for the whole
    // drag.
    Position.SetX(static_cast<float>(double(Position.X()) + X - X0));
    Position.SetY(static_cast<float>(double(Position.Y()) + Y - Y0));
    // While dragged, the indicator shows its own rounded X position, which replaces a value set by
    // Button2Click.
    SevSeg1->SetValue(static_cast<std::int32_t>(fw::Round(Position.X())));
}

void TForm1::SevSeg1MouseUp(fw::TObject*, fw::TMouseButton, fw::TShiftState, float, float) {
    Drag1 = false;
}

void TForm1::Timer1Timer(fw::TObject*) {
    Separator1->SetIndOn(!Separator1->IndOn());
    if (!Separator1->IndOn()) Separator1->SetColorOn(Separator1->ColorOff());
}

void Register() {
    SevenSegment::Register();
    fw::qt::Register();
    // Unqualified, this is the Resources of this namespace, not the one SevenSegment::Register
    // passes on.
    fw::RegisterResources(Resources());
    // The strings are what the stored description is matched against, so renaming a component or
    // handler there means changing it here too.
    fw::RegisterClass<TForm1, fw::qt::TForm>("TForm1")
        .Field("Button1", &TForm1::Button1)
        .Field("Button2", &TForm1::Button2)
        .Field("Edit1", &TForm1::Edit1)
        .Field("SevSeg1", &TForm1::SevSeg1)
        .Field("CheckBox1", &TForm1::CheckBox1)
        .Field("ColorListBox1", &TForm1::ColorListBox1)
        .Field("ColorListBox2", &TForm1::ColorListBox2)
        .Field("AlphaTrackBar1", &TForm1::AlphaTrackBar1)
        .Field("Separator1", &TForm1::Separator1)
        .Field("Separator2", &TForm1::Separator2)
        .Field("Label1", &TForm1::Label1)
        .Field("Timer1", &TForm1::Timer1)
        .Method("Button1Click", &TForm1::Button1Click)
        .Method("Button2Click", &TForm1::Button2Click)
        .Method("FormCreate", &TForm1::FormCreate)
        .Method("CheckBox1Change", &TForm1::CheckBox1Change)
        .Method("ColorListBox1Change", &TForm1::ColorListBox1Change)
        .Method("ColorListBox2Change", &TForm1::ColorListBox2Change)
        .Method("AlphaTrackBar1Change", &TForm1::AlphaTrackBar1Change)
        .Method("SevSeg1MouseDown", &TForm1::SevSeg1MouseDown)
        .Method("SevSeg1MouseMove", &TForm1::SevSeg1MouseMove)
        .Method("SevSeg1MouseUp", &TForm1::SevSeg1MouseUp)
        .Method("Timer1Timer", &TForm1::Timer1Timer);
}

} // namespace FormTest2
