/*
 * Describes the form, the standard controls and the timer to the class registry, so that form
 * descriptions can name their properties and events. Each RegisterClass chain pairs a published
 * name with the getter and setter, the data member or the lambdas that reach it. Pieces shared by
 * several controls, such as ControlProperties, ControlEvents and the local TabOrder, are added
 * through Include. The published names are the stored format: renaming one here breaks
 * descriptions that already use it, even if the C++ member keeps its name.
 */
#include "SevenSegment/framework/qt/Register.h"

#include "SevenSegment/framework/core/ClassRegistry.h"
#include "SevenSegment/framework/core/ControlProperties.h"
#include "SevenSegment/framework/qt/AlphaTrackBar.h"
#include "SevenSegment/framework/qt/ColorListBox.h"
#include "SevenSegment/framework/qt/Form.h"
#include "SevenSegment/framework/qt/StdCtrls.h"
#include "SevenSegment/framework/qt/Timer.h"

namespace SevenSegment::fw::qt {

namespace {

// What every focusable standard control publishes besides the TControl set.
struct TTabOrderPiece {
    // A template, because each class has its own TClassBuilder type; T must derive from TControl,
    // whose member is bound here.
    template <class T> void operator()(TClassBuilder<T>& B) const {
        // The same data member serves for reading and for writing. The default of -1 falls among
        // the negative values that TForm::ApplyTabOrder puts last.
        B.Property("TabOrder", &TControl::TabOrder, &TControl::TabOrder, StoredUnlessDefault(-1));
    }
};
constexpr TTabOrderPiece TabOrder;

} // namespace

void Register() {
    // The dotted FormFactor names use lambdas because no member pointer of TForm reaches into the
    // nested struct. A new TFormPosition value needs a name in this list too. The Position default
    // must stay equal to the initial FPosition, since a value left out of a description comes back
    // as whatever the constructor gave. Device names stand for single bits: Desktop with iPad is 1
    // | 4 = 5.
    RegisterClass<TForm, TComponent>("TForm")
        .Property("Left", &TForm::Left, &TForm::SetLeft)
        .Property("Top", &TForm::Top, &TForm::SetTop)
        .Property("Caption", &TForm::Caption, &TForm::SetCaption)
        .Property("ClientHeight", &TForm::ClientHeight, &TForm::SetClientHeight)
        .Property("ClientWidth", &TForm::ClientWidth, &TForm::SetClientWidth)
        .Enum("Position", &TForm::Position, &TForm::SetPosition,
              {"TFormPosition",
               {{"Designed", TFormPosition::Designed},
                {"Default", TFormPosition::Default},
                {"DefaultPosOnly", TFormPosition::DefaultPosOnly},
                {"DefaultSizeOnly", TFormPosition::DefaultSizeOnly},
                {"ScreenCenter", TFormPosition::ScreenCenter},
                {"DesktopCenter", TFormPosition::DesktopCenter},
                {"MainFormCenter", TFormPosition::MainFormCenter},
                {"OwnerFormCenter", TFormPosition::OwnerFormCenter}}},
              StoredUnlessDefault(TFormPosition::DefaultPosOnly))
        .Property(
            "FormFactor.Width", [](const TForm& F) { return F.FormFactor.Width; },
            [](TForm& F, int V) { F.FormFactor.Width = V; })
        .Property(
            "FormFactor.Height", [](const TForm& F) { return F.FormFactor.Height; },
            [](TForm& F, int V) { F.FormFactor.Height = V; })
        .Set(
            "FormFactor.Devices", [](const TForm& F) { return F.FormFactor.Devices; },
            [](TForm& F, TDeviceKinds V) { F.FormFactor.Devices = V; },
            {"TDeviceKind",
             {{"Desktop", TDeviceKinds::Desktop},
              {"iPhone", TDeviceKinds::iPhone},
              {"iPad", TDeviceKinds::iPad}}})
        .Property("DesignerMasterStyle", &TForm::DesignerMasterStyle, &TForm::DesignerMasterStyle)
        .Event("OnCreate", &TForm::OnCreate);

    // Text goes through SetText rather than to the field, so a value read from a description also
    // reaches the Qt button.
    RegisterClass<TButton, TControl>("TButton")
        .Include(ControlProperties)
        .Include(TabOrder)
        .Property("Text", &TButton::Text, &TButton::SetText)
        .Include(ControlEvents);

    // The gestures are a bit mask: Zoom with LongTap is 1 | 32 = 33, and None, the default, is the
    // empty set. The alignment lambdas go through TextSettings(), whose setter realigns the line
    // edit; writing the enum alone would leave the widget as it was.
    RegisterClass<TEdit, TControl>("TEdit")
        .Set("Touch.InteractiveGestures", &TEdit::TouchInteractiveGestures,
             &TEdit::SetTouchInteractiveGestures,
             {"TInteractiveGesture",
              {{"Zoom", TInteractiveGestures::Zoom},
               {"Pan", TInteractiveGestures::Pan},
               {"Rotate", TInteractiveGestures::Rotate},
               {"TwoFingerTap", TInteractiveGestures::TwoFingerTap},
               {"PressAndTap", TInteractiveGestures::PressAndTap},
               {"LongTap", TInteractiveGestures::LongTap},
               {"DoubleTap", TInteractiveGestures::DoubleTap}}},
             StoredUnlessDefault(TInteractiveGestures::None))
        .Include(TabOrder)
        .Property("Text", &TEdit::Text, &TEdit::SetText)
        .Enum(
            "TextSettings.HorzAlign",
            [](const TEdit& E) { return E.TextSettings().HorzAlign(); },
            [](TEdit& E, TTextAlign V) { E.TextSettings().SetHorzAlign(V); },
            {"TTextAlign",
             {{"Leading", TTextAlign::Leading},
              {"Center", TTextAlign::Center},
              {"Trailing", TTextAlign::Trailing}}},
            StoredUnlessDefault(TTextAlign::Leading))
        .Include(ControlProperties)
        .Include(ControlEvents);

    // SetIsChecked raises no OnChange while the control is loading, so reading a checked box from
    // a description does not run its handler. The default of false matches the initial FIsChecked.
    RegisterClass<TCheckBox, TControl>("TCheckBox")
        .Include(ControlProperties)
        .Include(TabOrder)
        .Property("Text", &TCheckBox::Text, &TCheckBox::SetText)
        .Property("IsChecked", &TCheckBox::IsChecked, &TCheckBox::SetIsChecked,
                  StoredUnlessDefault(false))
        .Event("OnChange", &TCheckBox::OnChange)
        .Include(ControlEvents);

    // The default index is -1, so index 0 counts as a value of its own.
    RegisterClass<TColorListBox, TControl>("TColorListBox")
        .Include(ControlProperties)
        .Include(TabOrder)
        .Property("ItemIndex", &TColorListBox::ItemIndex, &TColorListBox::SetItemIndex,
                  StoredUnlessDefault(-1))
        .Event("OnChange", &TColorListBox::OnChange)
        .Include(ControlEvents);

    // Value names a default and Orientation does not.
    RegisterClass<TAlphaTrackBar, TControl>("TAlphaTrackBar")
        .Enum("Orientation", &TAlphaTrackBar::Orientation, &TAlphaTrackBar::SetOrientation,
              {"TOrientation",
               {{"Horizontal", TOrientation::Horizontal}, {"Vertical", TOrientation::Vertical}}})
        .Include(ControlProperties)
        .Include(TabOrder)
        .Property("Value", &TAlphaTrackBar::Value, &TAlphaTrackBar::SetValue,
                  StoredUnlessDefault(0.0f))
        .Event("OnChange", &TAlphaTrackBar::OnChange)
        .Include(ControlEvents);

    // A label gets no TabOrder piece, unlike the other controls here: a QLabel takes no keyboard
    // focus by default.
    RegisterClass<TLabel, TControl>("TLabel")
        .Include(ControlProperties)
        .Property("Text", &TLabel::Text, &TLabel::SetText)
        .Include(ControlEvents);

    // Registered directly on TComponent, like TForm, so it includes none of the control pieces.
    RegisterClass<TTimer, TComponent>("TTimer")
        .Property("Enabled", &TTimer::Enabled, &TTimer::SetEnabled, StoredUnlessDefault(true))
        .Property("Interval", &TTimer::Interval, &TTimer::SetInterval, StoredUnlessDefault(1000u))
        .Event("OnTimer", &TTimer::OnTimer);
}

} // namespace SevenSegment::fw::qt
