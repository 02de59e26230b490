#pragma once

#include "SevenSegment/QtExport.h"

#include "SevenSegment/framework/core/Component.h"
#include "SevenSegment/framework/core/Control.h"
#include "SevenSegment/framework/core/Events.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <string>

namespace fw::qt {

class TFormWindow;

/// Where a form's window opens when it is shown.
enum class TFormPosition : std::uint8_t {
    Designed,        // at Left, Top
    Default,         // where the window system puts it
    DefaultPosOnly,  // likewise
    DefaultSizeOnly, // at Left, Top
    ScreenCenter,    // centred on the screen
    DesktopCenter,   // centred on the desktop's work area
    MainFormCenter,  // centred on the screen (one screen, one form here)
    OwnerFormCenter, // likewise
};

/// A set of device kinds, as a bit mask.
enum class TDeviceKinds : std::uint8_t {
    None = 0,
    Desktop = 1 << 0,
    iPhone = 1 << 1,
    iPad = 1 << 2
};
constexpr TDeviceKinds operator|(TDeviceKinds A, TDeviceKinds B) {
    return TDeviceKinds(std::uint8_t(A) | std::uint8_t(B));
}

/// The design-time form factor: stored and read back, nothing at run time.
struct SEVSEG_QT_EXPORT TFormFactor {
    int Width = 320;
    int Height = 480;
    TDeviceKinds Devices = TDeviceKinds::Desktop;
};

/// A top-level window. Its client area holds the controls the form owns, in
/// the order they were made: a later control lies above an earlier one.
///
/// The form reader calls Loaded() last, once every component is there with its
/// stored properties: the form then puts its controls on the window and raises
/// OnCreate. A form made by code gets the same by calling Loaded() itself, or
/// at its first Show().
class SEVSEG_QT_EXPORT TForm : public TComponent {
public:
    explicit TForm(TComponent* AOwner);
    ~TForm() override;

    const std::string& Caption() const { return FCaption; }
    void SetCaption(std::string Value);

    /// The client area's size in pixels.
    int ClientWidth() const { return FClientWidth; }
    int ClientHeight() const { return FClientHeight; }
    void SetClientWidth(int Value);
    void SetClientHeight(int Value);

    /// The window's top-left corner, frame included, on the desktop: where it
    /// is while shown, else where Designed puts it.
    int Left() const;
    int Top() const;
    void SetLeft(int Value);
    void SetTop(int Value);

    TFormPosition Position() const { return FPosition; }
    void SetPosition(TFormPosition Value) { FPosition = Value; }

    /// Only a form designer uses these.
    TFormFactor FormFactor;
    int DesignerMasterStyle = 0;

    TNotifyEvent OnCreate;

    /// Shows the window, placed as Position says; runs Loaded() first if it
    /// has not run yet.
    void Show();
    void Hide();
    bool Visible() const;
    /// Closes the window. For the application's main form the application
    /// terminates, so its Run returns; closing the window by the window
    /// system's own means does the same.
    void Close();

    void Loaded() override;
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

} // namespace fw::qt
