#pragma once

#include "SevenSegment/QtExport.h"

#include "SevenSegment/framework/qt/WidgetControl.h"

#include <cstdint>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

/// \file
/// The small standard controls. Texts are UTF-8. An event is raised with the
/// control as Sender: from the user's action through the dispatch point, and
/// from a setter's change directly (not while the owning form is being read).

namespace SevenSegment::fw::qt {

/// A push button; a click, by mouse or key, raises OnClick.
///
/// \code
/// auto* Apply = new fw::qt::TButton(Form);
/// Apply->SetText("Apply");
/// Apply->OnClick = [Digits, Edit](fw::TObject*) { Digits->SetValue(fw::StrToInt(Edit->Text())); };
/// \endcode
class SEVSEG_QT_EXPORT TButton : public TWidgetControl {
public:
    /// A button without text, owned by AOwner.
    explicit TButton(TComponent* AOwner);

    ///@{
    /// The button's text.
    const std::string& Text() const { return FText; }
    void SetText(std::string Value);
    ///@}

    /// The Qt widget.
    QPushButton* Button() const;

private:
    std::string FText;
};

/// A line of text, by default aligned to the left, like a caption.
///
/// \code
/// auto* Caption = new fw::qt::TLabel(Form);
/// Caption->SetText("Value:");
/// \endcode
class SEVSEG_QT_EXPORT TLabel : public TWidgetControl {
public:
    /// An empty label, owned by AOwner.
    explicit TLabel(TComponent* AOwner);

    ///@{
    /// The text shown.
    const std::string& Text() const { return FText; }
    void SetText(std::string Value);
    ///@}

    /// The Qt widget.
    QLabel* Label() const;

private:
    std::string FText;
};

/// A check box; each change of IsChecked raises OnChange.
///
/// \code
/// auto* Hide = new fw::qt::TCheckBox(Form);
/// Hide->SetText("Hide zeros");
/// Hide->OnChange = [Digits, Hide](fw::TObject*) { Digits->SetHideNonsign(Hide->IsChecked()); };
/// \endcode
class SEVSEG_QT_EXPORT TCheckBox : public TWidgetControl {
public:
    /// An unchecked box without text, owned by AOwner.
    explicit TCheckBox(TComponent* AOwner);

    ///@{
    /// The text beside the box.
    const std::string& Text() const { return FText; }
    void SetText(std::string Value);
    ///@}

    ///@{
    /// Whether the box is checked.
    bool IsChecked() const { return FIsChecked; }
    void SetIsChecked(bool Value);
    ///@}

    /// A change of IsChecked.
    TNotifyEvent OnChange;

    /// The Qt widget.
    QCheckBox* CheckBox() const;

private:
    std::string FText;
    bool FIsChecked = false;
};

/// Where text sits in its box.
enum class TTextAlign : std::uint8_t {
    Leading, ///< At the start of the line (left in left-to-right text).
    Center,  ///< Centred.
    Trailing ///< At the end of the line.
};

class TEdit;

/// The text settings of an edit box; stored as TextSettings.HorzAlign.
///
/// \code
/// Edit->TextSettings().SetHorzAlign(fw::qt::TTextAlign::Trailing);
/// \endcode
class SEVSEG_QT_EXPORT TTextSettings {
public:
    ///@{
    /// The text's horizontal alignment.
    TTextAlign HorzAlign() const { return FHorzAlign; }
    void SetHorzAlign(TTextAlign Value);
    ///@}

private:
    friend class TEdit;
    explicit TTextSettings(TEdit& AEdit) : FEdit(AEdit) {}
    TEdit& FEdit;
    TTextAlign FHorzAlign = TTextAlign::Leading;
};

/// A set of touch gestures, as a bit mask.
enum class TInteractiveGestures : std::uint8_t {
    None = 0,              ///< No gesture.
    Zoom = 1 << 0,         ///< Two fingers apart or together.
    Pan = 1 << 1,          ///< A drag.
    Rotate = 1 << 2,       ///< Two fingers turning.
    TwoFingerTap = 1 << 3, ///< A tap with two fingers.
    PressAndTap = 1 << 4,  ///< A press with one finger and a tap with another.
    LongTap = 1 << 5,      ///< A long press.
    DoubleTap = 1 << 6,    ///< Two taps in a row.
};
/// Both sets together.
constexpr TInteractiveGestures operator|(TInteractiveGestures A, TInteractiveGestures B) {
    return TInteractiveGestures(std::uint8_t(A) | std::uint8_t(B));
}
/// The gestures in both sets.
constexpr TInteractiveGestures operator&(TInteractiveGestures A, TInteractiveGestures B) {
    return TInteractiveGestures(std::uint8_t(A) & std::uint8_t(B));
}

/// A one-line edit box.
///
/// \code
/// auto* Edit = new fw::qt::TEdit(Form);
/// Edit->SetText("42");
/// const std::int32_t Value = fw::StrToInt(Edit->Text());
/// \endcode
class SEVSEG_QT_EXPORT TEdit : public TWidgetControl {
public:
    /// An empty box, owned by AOwner.
    explicit TEdit(TComponent* AOwner);

    ///@{
    /// What the box holds now, the user's typing included.
    const std::string& Text() const { return FText; }
    void SetText(std::string Value);
    ///@}

    ///@{
    /// The text settings: the alignment.
    TTextSettings& TextSettings() { return FTextSettings; }
    const TTextSettings& TextSettings() const { return FTextSettings; }
    ///@}

    ///@{
    /// Stored as Touch.InteractiveGestures and read back; mouse and keyboard
    /// are all the Qt backend serves.
    TInteractiveGestures TouchInteractiveGestures() const { return FTouchInteractiveGestures; }
    void SetTouchInteractiveGestures(TInteractiveGestures Value) {
        FTouchInteractiveGestures = Value;
    }
    ///@}

    /// The Qt widget.
    QLineEdit* LineEdit() const;

private:
    friend class TTextSettings;
    void ApplyAlignment();

    std::string FText;
    TTextSettings FTextSettings{*this};
    TInteractiveGestures FTouchInteractiveGestures = TInteractiveGestures::None;
};

} // namespace SevenSegment::fw::qt
