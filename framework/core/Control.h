#pragma once

#include "SevenSegment/CoreExport.h"

#include "SevenSegment/framework/core/Canvas.h"
#include "SevenSegment/framework/core/Component.h"

#include <cstdint>

namespace SevenSegment::fw {

class TControl;

/// What a control tells whatever shows it on screen. Core never learns what the
/// host is; the Qt backend implements this with a widget (fw::qt::TControlWidget).
///
/// \code
/// class TLoggingHost : public fw::IControlHost {
///     void RepaintRequested() override { std::puts("repaint"); }
///     void BoundsChanged() override {}
///     void VisibleChanged() override {}
///     void ControlDestroyed() override {}
/// };
/// TLoggingHost Host;
/// Digits.SetHost(&Host);
/// Digits.SetValue(7);   // prints "repaint"
/// \endcode
class SEVSEG_CORE_EXPORT IControlHost {
public:
    /// The control asked to be painted again (TControl::Repaint).
    virtual void RepaintRequested() = 0;
    /// The control's position or size changed.
    virtual void BoundsChanged() = 0;
    /// The control was shown or hidden.
    virtual void VisibleChanged() = 0;
    /// The control is going away; the host must forget it.
    virtual void ControlDestroyed() = 0;

protected:
    ~IControlHost() = default;
};

/// The mouse button of a press or a release.
enum class TMouseButton : std::uint8_t {
    mbLeft,  ///< The left (primary) button.
    mbRight, ///< The right (secondary) button.
    mbMiddle ///< The middle button or wheel.
};

/// The keys and mouse buttons held during a mouse event: bits of a TShiftState.
enum TShiftFlag : std::uint16_t {
    ssShift = 1 << 0,  ///< A Shift key.
    ssAlt = 1 << 1,    ///< An Alt key.
    ssCtrl = 1 << 2,   ///< A Control key.
    ssLeft = 1 << 3,   ///< The left mouse button.
    ssRight = 1 << 4,  ///< The right mouse button.
    ssMiddle = 1 << 5, ///< The middle mouse button.
    ssDouble = 1 << 6, ///< The press is the second of a double click.
};
/// A set of TShiftFlag bits.
using TShiftState = std::uint16_t;

/// A press or a release: (Sender, Button, Shift, X, Y), X and Y in the
/// control's local space.
using TMouseEvent =
    TEvent<void(TObject* Sender, TMouseButton Button, TShiftState Shift, float X, float Y)>;
/// A move: (Sender, Shift, X, Y), X and Y in the control's local space.
using TMouseMoveEvent = TEvent<void(TObject* Sender, TShiftState Shift, float X, float Y)>;
/// Raised after the control has painted itself: (Sender, Canvas, the control's
/// rectangle); a handler may paint more on the same canvas.
using TOnPaintEvent = TEvent<void(TObject* Sender, TCanvas& Canvas, const TRectF& ARect)>;

/// How a form designer lays a control out in its parent. Stored and read back;
/// the Qt backend does not act on it, and the values keep the names stored
/// forms use.
enum class TAlignLayout : std::uint8_t {
    None, Top, Left, Right, Bottom, MostTop, MostBottom, MostLeft, MostRight, Client, Contents,
    Center, VertCenter, HorzCenter, Horizontal, Vertical, Scale, Fit, FitLeft, FitRight
};

/// The parent's edges a control keeps its distance to: bits of a TAnchors set.
enum TAnchorKind : std::uint8_t {
    akLeft = 1,  ///< The left edge.
    akTop = 2,   ///< The top edge.
    akRight = 4, ///< The right edge.
    akBottom = 8 ///< The bottom edge.
};
/// A set of TAnchorKind bits.
using TAnchors = std::uint8_t;

/// Four distances, as margins and paddings are stored.
struct SEVSEG_CORE_EXPORT TBounds {
    ///@{
    /// The distance at that side.
    float Left = 0, Top = 0, Right = 0, Bottom = 0;
    ///@}
    friend bool operator==(const TBounds&, const TBounds&) = default;
};

/// A control's position in its parent: the top-left corner, in the parent's
/// coordinates. A change moves the control on screen (its host hears of it).
///
/// \code
/// Digits.Position().SetX(16.5f);   // drawn at x = 16.5 exactly
/// \endcode
class SEVSEG_CORE_EXPORT TPosition {
public:
    float X() const { return FPoint.X; }              ///< The left edge's x.
    float Y() const { return FPoint.Y; }              ///< The top edge's y.
    TPointF Point() const { return FPoint; }          ///< Both at once.
    void SetX(float AX) { SetPoint({AX, FPoint.Y}); } ///< Moves horizontally.
    void SetY(float AY) { SetPoint({FPoint.X, AY}); } ///< Moves vertically.
    /// Moves to APoint; the same point changes nothing.
    void SetPoint(TPointF APoint);

private:
    friend class TControl;
    explicit TPosition(TControl& AControl) : FControl(AControl) {}
    TControl& FControl;
    TPointF FPoint;
};

/// Base of every visual control. Property writes mark the control for a repaint
/// through Repaint(); only PaintTo draws. A control subclass draws in Paint(),
/// through Canvas(), and nowhere else.
///
/// \code
/// class TBar : public fw::TControl {
/// public:
///     using TControl::TControl;
/// protected:
///     void Paint() override {
///         Canvas().Fill.Color = fw::claLime;
///         Canvas().FillRect(fw::TRectF::Create(0, 0, Width(), Height()), 0, 0, 0, Opacity());
///     }
/// };
/// \endcode
class SEVSEG_CORE_EXPORT TControl : public TComponent {
public:
    /// A control of size 0 × 0 at (0, 0), owned by AOwner.
    explicit TControl(TComponent* AOwner);
    /// Tells the host, which forgets the control.
    ~TControl() override;

    /// \name Size
    ///@{

    /// The size in the parent's units; a change tells the host and repaints.
    float Width() const { return FWidth; }
    float Height() const { return FHeight; }
    void SetWidth(float Value) { SetSize(Value, FHeight); }
    void SetHeight(float Value) { SetSize(FWidth, Value); }
    void SetSize(float AWidth, float AHeight);
    ///@}

    ///@{
    /// The top-left corner in the parent; see TPosition.
    TPosition& Position() { return FPosition; }
    const TPosition& Position() const { return FPosition; }
    ///@}

    ///@{
    /// Kept within 0…1 (NaN becomes 0); a change requests a repaint.
    float Opacity() const { return FOpacity; }
    void SetOpacity(float Value);
    ///@}

    ///@{
    /// Whether the host shows the control; a change tells the host.
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    ///@}

    ///@{
    /// After a press inside the control, moves and the release keep coming to
    /// it until the release, also from outside its area.
    bool AutoCapture() const { return FAutoCapture; }
    void SetAutoCapture(bool Value) { FAutoCapture = Value; }
    ///@}

    /// \name Layout settings of a form designer
    /// Stored and read back for form descriptions; the Qt host does not act on
    /// them (no layout engine, no rotation or scaling).
    ///@{
    TAlignLayout Align = TAlignLayout::None; ///< How the parent lays the control out.
    TAnchors Anchors = akLeft | akTop;       ///< The parent's edges it keeps its distance to.
    TBounds Margins;                         ///< Space kept around the control.
    TBounds Padding;                         ///< Space kept inside the control.
    float RotationAngle = 0;                 ///< Degrees, clockwise.
    TPointF RotationCenter{0.5f, 0.5f};      ///< Relative to the size: (0.5, 0.5) is the middle.
    TPointF Scale{1, 1};                     ///< Horizontal and vertical scale factors.
    bool HitTest = true;                     ///< Whether the control takes the mouse.
    int TabOrder = -1;                       ///< The place in the keyboard focus chain.
    ///@}

    /// Marks the control for redrawing; the host schedules the paint.
    void Repaint();
    /// How many times Repaint ran since construction: what tests observe.
    std::uint64_t RepaintRequests() const { return FRepaintRequests; }

    /// Paints the control onto any canvas: a widget's, an image's, a recorder's.
    void PaintTo(TCanvas& ACanvas);
    /// Whether a PaintTo is under way.
    bool IsPainting() const { return FCanvas != nullptr; }

    /// Sets what shows the control (nullptr: nothing); the host is not owned.
    void SetHost(IControlHost* AHost) { FHost = AHost; }
    /// What shows the control, or nullptr.
    IControlHost* Host() const { return FHost; }

    /// \name Entry points for the host
    ///@{

    /// Raises the matching event (OnMouseDown, OnMouseMove, OnMouseUp,
    /// OnClick, OnDblClick); X and Y are in the control's local space.
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y);
    virtual void MouseMove(TShiftState Shift, float X, float Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y);
    virtual void Click();
    virtual void DblClick();
    ///@}

    /// \name Events
    ///@{
    TNotifyEvent OnClick;        ///< A press and its release, both over the control.
    TNotifyEvent OnDblClick;     ///< A double click.
    TMouseEvent OnMouseDown;     ///< A button pressed over the control.
    TMouseMoveEvent OnMouseMove; ///< The mouse moved over the control (or captured by it).
    TMouseEvent OnMouseUp;       ///< A button released.
    TOnPaintEvent OnPaint;       ///< After each paint, on the same canvas.
    ///@}

protected:
    /// Draws the control through Canvas(); TControl's own draws nothing.
    virtual void Paint() {}
    /// The canvas of the paint in progress; using it at any other time is a
    /// programming error and raises.
    TCanvas& Canvas() const;

private:
    friend class TPosition;
    void BoundsChanged();

    IControlHost* FHost = nullptr;
    TCanvas* FCanvas = nullptr;
    TPosition FPosition{*this};
    float FWidth = 0;
    float FHeight = 0;
    float FOpacity = 1;
    bool FVisible = true;
    bool FAutoCapture = false;
    std::uint64_t FRepaintRequests = 0;
};

} // namespace SevenSegment::fw
