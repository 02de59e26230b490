#pragma once

#include "SevenSegment/QtExport.h"

#include "SevenSegment/framework/qt/WidgetControl.h"

#include <cstdint>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

/// The small standard controls. Texts are UTF-8. An event is raised with the
/// control as Sender: from the user's action through the dispatch point, and
/// from a setter's change directly (not while the owning form is being read).

namespace fw::qt {

/// A push button; a click, by mouse or key, raises OnClick.
class SEVSEG_QT_EXPORT TButton : public TWidgetControl {
public:
    explicit TButton(TComponent* AOwner);

    const std::string& Text() const { return FText; }
    void SetText(std::string Value);

    QPushButton* Button() const;

private:
    std::string FText;
};

/// A line of text, by default aligned to the left, like a caption.
class SEVSEG_QT_EXPORT TLabel : public TWidgetControl {
public:
    explicit TLabel(TComponent* AOwner);

    const std::string& Text() const { return FText; }
    void SetText(std::string Value);

    QLabel* Label() const;

private:
    std::string FText;
};

/// A check box; each change of IsChecked raises OnChange.
class SEVSEG_QT_EXPORT TCheckBox : public TWidgetControl {
public:
    explicit TCheckBox(TComponent* AOwner);

    const std::string& Text() const { return FText; }
    void SetText(std::string Value);

    bool IsChecked() const { return FIsChecked; }
    void SetIsChecked(bool Value);

    TNotifyEvent OnChange;

    QCheckBox* CheckBox() const;

private:
    std::string FText;
    bool FIsChecked = false;
};

enum class TTextAlign : std::uint8_t { Leading, Center, Trailing };

class TEdit;

/// The text settings of an edit box; stored as TextSettings.HorzAlign.
class SEVSEG_QT_EXPORT TTextSettings {
public:
    TTextAlign HorzAlign() const { return FHorzAlign; }
    void SetHorzAlign(TTextAlign Value);

private:
    friend class TEdit;
    explicit TTextSettings(TEdit& AEdit) : FEdit(AEdit) {}
    TEdit& FEdit;
    TTextAlign FHorzAlign = TTextAlign::Leading;
};

/// A set of touch gestures, as a bit mask.
enum class TInteractiveGestures : std::uint8_t {
    None = 0,
    Zoom = 1 << 0,
    Pan = 1 << 1,
    Rotate = 1 << 2,
    TwoFingerTap = 1 << 3,
    PressAndTap = 1 << 4,
    LongTap = 1 << 5,
    DoubleTap = 1 << 6,
};
constexpr TInteractiveGestures operator|(TInteractiveGestures A, TInteractiveGestures B) {
    return TInteractiveGestures(std::uint8_t(A) | std::uint8_t(B));
}
constexpr TInteractiveGestures operator&(TInteractiveGestures A, TInteractiveGestures B) {
    return TInteractiveGestures(std::uint8_t(A) & std::uint8_t(B));
}

/// A one-line edit box.
class SEVSEG_QT_EXPORT TEdit : public TWidgetControl {
public:
    explicit TEdit(TComponent* AOwner);

    /// What the box holds now, the user's typing included.
    const std::string& Text() const { return FText; }
    void SetText(std::string Value);

    TTextSettings& TextSettings() { return FTextSettings; }
    const TTextSettings& TextSettings() const { return FTextSettings; }

    /// Stored as Touch.InteractiveGestures and read back; mouse and keyboard
    /// are all the Qt backend serves.
    TInteractiveGestures TouchInteractiveGestures() const { return FTouchInteractiveGestures; }
    void SetTouchInteractiveGestures(TInteractiveGestures Value) {
        FTouchInteractiveGestures = Value;
    }

    QLineEdit* LineEdit() const;

private:
    friend class TTextSettings;
    void ApplyAlignment();

    std::string FText;
    TTextSettings FTextSettings{*this};
    TInteractiveGestures FTouchInteractiveGestures = TInteractiveGestures::None;
};

} // namespace fw::qt
