#pragma once

#include "SevenSegment/CoreExport.h"

#include "SevenSegment/framework/core/Canvas.h"
#include "SevenSegment/framework/core/Component.h"

#include <cstdint>

namespace fw {

class TControl;

/// What a control tells whatever shows it on screen. Core never learns what the
/// host is; the Qt backend implements this with a widget.
class SEVSEG_CORE_EXPORT IControlHost {
public:
    virtual void RepaintRequested() = 0;
    virtual void BoundsChanged() = 0;
    virtual void VisibleChanged() = 0;
    /// The control is going away; the host must forget it.
    virtual void ControlDestroyed() = 0;

protected:
    ~IControlHost() = default;
};

enum class TMouseButton : std::uint8_t { mbLeft, mbRight, mbMiddle };

enum TShiftFlag : std::uint16_t {
    ssShift = 1 << 0,
    ssAlt = 1 << 1,
    ssCtrl = 1 << 2,
    ssLeft = 1 << 3,
    ssRight = 1 << 4,
    ssMiddle = 1 << 5,
    ssDouble = 1 << 6,
};
using TShiftState = std::uint16_t;

using TMouseEvent =
    TEvent<void(TObject* Sender, TMouseButton Button, TShiftState Shift, float X, float Y)>;
using TMouseMoveEvent = TEvent<void(TObject* Sender, TShiftState Shift, float X, float Y)>;
using TOnPaintEvent = TEvent<void(TObject* Sender, TCanvas& Canvas, const TRectF& ARect)>;

enum class TAlignLayout : std::uint8_t {
    None, Top, Left, Right, Bottom, MostTop, MostBottom, MostLeft, MostRight, Client, Contents,
    Center, VertCenter, HorzCenter, Horizontal, Vertical, Scale, Fit, FitLeft, FitRight
};

enum TAnchorKind : std::uint8_t { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
using TAnchors = std::uint8_t;

/// Four distances, as margins and paddings are stored.
struct SEVSEG_CORE_EXPORT TBounds {
    float Left = 0, Top = 0, Right = 0, Bottom = 0;
    friend bool operator==(const TBounds&, const TBounds&) = default;
};

class SEVSEG_CORE_EXPORT TPosition {
public:
    float X() const { return FPoint.X; }
    float Y() const { return FPoint.Y; }
    TPointF Point() const { return FPoint; }
    void SetX(float AX) { SetPoint({AX, FPoint.Y}); }
    void SetY(float AY) { SetPoint({FPoint.X, AY}); }
    void SetPoint(TPointF APoint);

private:
    friend class TControl;
    explicit TPosition(TControl& AControl) : FControl(AControl) {}
    TControl& FControl;
    TPointF FPoint;
};

/// Base of every visual control. Property writes mark the control for a repaint
/// through Repaint(); only PaintTo draws.
class SEVSEG_CORE_EXPORT TControl : public TComponent {
public:
    explicit TControl(TComponent* AOwner);
    ~TControl() override;

    float Width() const { return FWidth; }
    float Height() const { return FHeight; }
    void SetWidth(float Value) { SetSize(Value, FHeight); }
    void SetHeight(float Value) { SetSize(FWidth, Value); }
    void SetSize(float AWidth, float AHeight);

    TPosition& Position() { return FPosition; }
    const TPosition& Position() const { return FPosition; }

    /// Kept within 0…1 (NaN becomes 0); a change requests a repaint.
    float Opacity() const { return FOpacity; }
    void SetOpacity(float Value);

    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);

    /// After a press inside the control, moves and the release keep coming to
    /// it until the release, also from outside its area.
    bool AutoCapture() const { return FAutoCapture; }
    void SetAutoCapture(bool Value) { FAutoCapture = Value; }

    /// Stored and read back for form descriptions; the Qt host does not act on
    /// them (no layout engine, no rotation or scaling).
    TAlignLayout Align = TAlignLayout::None;
    TAnchors Anchors = akLeft | akTop;
    TBounds Margins;
    TBounds Padding;
    float RotationAngle = 0;
    TPointF RotationCenter{0.5f, 0.5f};
    TPointF Scale{1, 1};
    bool HitTest = true;
    int TabOrder = -1;

    /// Marks the control for redrawing; the host schedules the paint.
    void Repaint();
    /// How many times Repaint ran since construction: what tests observe.
    std::uint64_t RepaintRequests() const { return FRepaintRequests; }

    /// Paints the control onto any canvas: a widget's, an image's, a recorder's.
    void PaintTo(TCanvas& ACanvas);
    bool IsPainting() const { return FCanvas != nullptr; }

    void SetHost(IControlHost* AHost) { FHost = AHost; }
    IControlHost* Host() const { return FHost; }

    /// Entry points for the host; each raises the matching event.
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y);
    virtual void MouseMove(TShiftState Shift, float X, float Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y);
    virtual void Click();
    virtual void DblClick();

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    TOnPaintEvent OnPaint;

protected:
    /// Draws the control; the base draws nothing.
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

} // namespace fw
