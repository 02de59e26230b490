#pragma once

#include "SevenSegment/QtExport.h"

#include "SevenSegment/framework/core/Component.h"
#include "SevenSegment/framework/core/Control.h"
#include "SevenSegment/framework/core/Events.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <string>

namespace SevenSegment::fw::qt {

class TFormWindow;

/// Where a form's window opens when it is shown.
enum class TFormPosition : std::uint8_t {
    Designed,        ///< At Left, Top.
    Default,         ///< Where the window system puts it.
    DefaultPosOnly,  ///< Likewise.
    DefaultSizeOnly, ///< At Left, Top.
    ScreenCenter,    ///< Centred on the screen.
    DesktopCenter,   ///< Centred on the desktop's work area.
    MainFormCenter,  ///< Centred on the screen (one screen, one form here).
    OwnerFormCenter, ///< Likewise.
};

/// A set of device kinds, as a bit mask.
enum class TDeviceKinds : std::uint8_t {
    None = 0,         ///< No device.
    Desktop = 1 << 0, ///< Desktop computers.
    iPhone = 1 << 1,  ///< Phones.
    iPad = 1 << 2     ///< Tablets.
};
/// Both sets together.
constexpr TDeviceKinds operator|(TDeviceKinds A, TDeviceKinds B) {
    return TDeviceKinds(std::uint8_t(A) | std::uint8_t(B));
}

/// The design-time form factor: stored and read back, nothing at run time.
struct SEVSEG_QT_EXPORT TFormFactor {
    int Width = 320;                              ///< The designed width.
    int Height = 480;                             ///< The designed height.
    TDeviceKinds Devices = TDeviceKinds::Desktop; ///< The devices designed for.
};

/// A top-level window. Its client area holds the controls the form owns, in
/// the order they were made: a later control lies above an earlier one.
///
/// The form reader calls Loaded() last, once every component is there with its
/// stored properties: the form then puts its controls on the window and raises
/// OnCreate. A form made by code gets the same by calling Loaded() itself, or
/// at its first Show().
///
/// \code
/// class TMainForm : public fw::qt::TForm {
/// public:
///     explicit TMainForm(fw::TComponent* AOwner) : TForm(AOwner) {
///         SetCaption("Clock");
///         Digits = new SevenSegment::TSevSeg(this);
///         Digits->SetSize(200, 80);
///     }
///     SevenSegment::TSevSeg* Digits;
/// };
///
/// TMainForm Form(nullptr);
/// Form.Show();   // Loaded() puts Digits on the window
/// \endcode
class SEVSEG_QT_EXPORT TForm : public TComponent {
public:
    /// A hidden form of 640 × 480, not loaded yet, owned by AOwner.
    explicit TForm(TComponent* AOwner);
    /// Frees the owned components, then the window.
    ~TForm() override;

    ///@{
    /// The window's title, UTF-8.
    const std::string& Caption() const { return FCaption; }
    void SetCaption(std::string Value);
    ///@}

    ///@{
    /// The client area's size in pixels; negative values become 0.
    int ClientWidth() const { return FClientWidth; }
    int ClientHeight() const { return FClientHeight; }
    void SetClientWidth(int Value);
    void SetClientHeight(int Value);
    ///@}

    ///@{
    /// The window's top-left corner, frame included, on the desktop: where it
    /// is while shown, else where Designed puts it.
    int Left() const;
    int Top() const;
    void SetLeft(int Value);
    void SetTop(int Value);
    ///@}

    ///@{
    /// Where the window opens when shown.
    TFormPosition Position() const { return FPosition; }
    void SetPosition(TFormPosition Value) { FPosition = Value; }
    ///@}

    /// \name Settings only a form designer uses
    ///@{
    TFormFactor FormFactor;      ///< The designed form factor.
    int DesignerMasterStyle = 0; ///< The designer's style setting.
    ///@}

    /// Raised by Loaded(), once the form is complete.
    TNotifyEvent OnCreate;

    /// Shows the window, placed as Position says; runs Loaded() first if it
    /// has not run yet.
    void Show();
    /// Hides the window; the form stays.
    void Hide();
    /// Whether the window is shown.
    bool Visible() const;
    /// Closes the window. For the application's main form the application
    /// terminates, so its Run returns; closing the window by the window
    /// system's own means does the same.
    void Close();

    /// Puts the controls on the window; the first time, raises OnCreate.
    void Loaded() override;
    /// Whether Loaded() has run.
    bool IsLoaded() const { return FLoaded; }

    /// Puts every owned control that is not on the window yet onto it, and
    /// restacks all of them in ownership order.
    void AttachControls();
    /// Puts one control on the window, on top.
    void AttachControl(TControl& Control);
    /// Chains the standard controls' keyboard focus by their TabOrder.
    void ApplyTabOrder();

    /// The window itself: the client area that the controls' widgets sit on.
    QWidget* Window() const;

private:
    friend class TFormWindow;
    void WindowClosed();
    void WindowResized(int Width, int Height);
    void PlaceWindow();

    QPointer<TFormWindow> FWindow;
    std::string FCaption;
    int FClientWidth = 640;
    int FClientHeight = 480;
    int FLeft = 0;
    int FTop = 0;
    TFormPosition FPosition = TFormPosition::DefaultPosOnly;
    bool FLoaded = false;
    bool FCreated = false;
};

} // namespace SevenSegment::fw::qt
