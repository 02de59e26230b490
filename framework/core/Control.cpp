/*
 * Setters drop a value equal to the stored one, store the rest and tell the host, if one is set.
 * Drawing happens only inside PaintTo, which lends its canvas to Paint and OnPaint for that one
 * call. Mouse entry points just forward to their events, with the control as sender.
 */
#include "SevenSegment/framework/core/Control.h"

#include "SevenSegment/framework/core/RunTime.h"

namespace SevenSegment::fw {

void TPosition::SetPoint(TPointF APoint) {
    if (APoint == FPoint) return;
    FPoint = APoint;
    FControl.BoundsChanged();
}

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {}

// Runs before the base destructor, so owned components still exist when the host is told.
TControl::~TControl() {
    if (FHost) FHost->ControlDestroyed();
}

void TControl::SetSize(float AWidth, float AHeight) {
    if (AWidth == FWidth && AHeight == FHeight) return;
    FWidth = AWidth;
    FHeight = AHeight;
    // Bounds go first, so the host knows the new size when the repaint request arrives.
    BoundsChanged();
    Repaint();
}

void TControl::SetOpacity(float Value) {
    if (Value == FOpacity) return;
    FOpacity = Value;
    // Comparisons with NaN are false, so the negated test catches it where FOpacity < 0 would not.
    if (!(FOpacity >= 0)) FOpacity = 0; // NaN included
    if (FOpacity > 1) FOpacity = 1;
    Repaint();
}

void TControl::SetVisible(bool Value) {
    if (Value == FVisible) return;
    FVisible = Value;
    if (FHost) FHost->VisibleChanged();
}

void TControl::Repaint() {
    // Counts even without a host.
    ++FRepaintRequests;
    if (FHost) FHost->RepaintRequested();
}

void TControl::BoundsChanged() {
    if (FHost) FHost->BoundsChanged();
}

void TControl::PaintTo(TCanvas& ACanvas) {
    // Restored on every way out, so a failing paint never leaves a stale canvas.
    struct CanvasScope {
        TCanvas*& Slot;
        // Holds the outer canvas, so a nested PaintTo hands it back instead of nullptr.
        TCanvas* Saved;
        ~CanvasScope() { Slot = Saved; }
    } Scope{FCanvas, FCanvas};
    FCanvas = &ACanvas;
    Paint();
    if (OnPaint) OnPaint(this, ACanvas, TRectF{0, 0, FWidth, FHeight});
}

TCanvas& TControl::Canvas() const {
    if (!FCanvas) throw Exception("A control's canvas is only available while it is painted");
    return *FCanvas;
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y) {
    OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, float X, float Y) { OnMouseMove(this, Shift, X, Y); }

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y) {
    OnMouseUp(this, Button, Shift, X, Y);
}

void TControl::Click() { OnClick(this); }

void TControl::DblClick() { OnDblClick(this); }

} // namespace SevenSegment::fw
