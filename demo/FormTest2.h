#pragma once

#include "SevenSegment/components/SevenSegment.h"
#include "SevenSegment/framework/qt/AlphaTrackBar.h"
#include "SevenSegment/framework/qt/ColorListBox.h"
#include "SevenSegment/framework/qt/Form.h"
#include "SevenSegment/framework/qt/StdCtrls.h"
#include "SevenSegment/framework/qt/Timer.h"

namespace fw = SevenSegment::fw;

namespace FormTest2 {

// The demonstration window. Its components and their settings come from the
// description compiled in as the resource TFORM1; the fields below are set to
// them by name, and the stored events call the methods below.
class TForm1 : public fw::qt::TForm {
public:
    explicit TForm1(fw::TComponent* AOwner);

    fw::qt::TButton* Button1 = nullptr;
    fw::qt::TButton* Button2 = nullptr;
    fw::qt::TEdit* Edit1 = nullptr;
    SevenSegment::TSevSeg* SevSeg1 = nullptr;
    fw::qt::TCheckBox* CheckBox1 = nullptr;
    fw::qt::TColorListBox* ColorListBox1 = nullptr;
    fw::qt::TColorListBox* ColorListBox2 = nullptr;
    fw::qt::TAlphaTrackBar* AlphaTrackBar1 = nullptr;
    SevenSegment::TSeparator* Separator1 = nullptr;
    SevenSegment::TSeparator* Separator2 = nullptr;
    fw::qt::TLabel* Label1 = nullptr;
    fw::qt::TTimer* Timer1 = nullptr;

    void Button1Click(fw::TObject* Sender);
    void Button2Click(fw::TObject* Sender);
    void FormCreate(fw::TObject* Sender);
    void CheckBox1Change(fw::TObject* Sender);
    void ColorListBox1Change(fw::TObject* Sender);
    void ColorListBox2Change(fw::TObject* Sender);
    void AlphaTrackBar1Change(fw::TObject* Sender);
    void SevSeg1MouseDown(fw::TObject* Sender, fw::TMouseButton Button, fw::TShiftState Shift,
                          float X, float Y);
    void SevSeg1MouseMove(fw::TObject* Sender, fw::TShiftState Shift, float X, float Y);
    void SevSeg1MouseUp(fw::TObject* Sender, fw::TMouseButton Button, fw::TShiftState Shift,
                        float X, float Y);
    void Timer1Timer(fw::TObject* Sender);
};

// The window, set when the application creates it.
extern TForm1* Form1;
// The indicator's drag: whether one is under way, and where in the indicator
// it was grabbed.
extern bool Drag1;
extern float X0;
extern float Y0;

// Makes the unit and what it builds on known: the form class with its fields
// and methods, its description TFORM1, the display controls and the standard
// controls. Call once before the form is created.
void Register();

std::span<const fw::TResource> Resources();

} // namespace FormTest2
