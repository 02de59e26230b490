#pragma once

#include "SevenSegment/WidgetsExport.h"

// What the two widgets share: the bridge from a control's repaint requests to
// the widget, colour conversion, the paint, and accessibility set-up.

#include "ControlBridge.h"
#include "QtConversions.h"

#include "SevenSegment/framework/core/Control.h"
#include "SevenSegment/paint/ScreenPainter.h"

#include <QAccessible>
#include <QColor>
#include <QEvent>
#include <QPainter>
#include <QWidget>

#include <optional>

namespace SevenSegment::detail {

// The widget's ear on its control (see faces::ControlBridge), and the paint
// of the control in the widget.
class ControlHost final : public faces::ControlBridge {
public:
    using ControlBridge::ControlBridge;
    ~ControlHost();

    // Sizes the control to the widget's contents without hearing about it.
    void Resize(QSize size);

    // Style-sheet background and border (or the palette's Window with
    // autoFillBackground, which Qt has painted already), then the control
    // sized to area (in the widget's contents). The first paint also starts
    // watching the widget, so that a hidden widget gives back the memory
    // kept for its repaints.
    void Paint(QWidget& widget, const QRect& area);
    // The same with the control in area, on a painter the widget has begun
    // (a frame's widget paints its frame first); no style-sheet background.
    void Paint(QWidget& widget, QPainter& painter, const QRect& area);

    // The kept look goes; the next paint records anew.
    void Release() { FPainter.Release(); }

private:
    void Invalidated() override { FPainter.Invalidate(); }

    fw::qt::TScreenPainter FPainter;
    QWidget* FWatched = nullptr; // the widget whose hiding releases the look
};

// Where a widget draws its control: its contents rectangle, less a style
// sheet's border and padding.
QRect ContentsArea(const QWidget& widget);
// What lies around that area: the contents margins and the style sheet's box.
QMargins FrameMargins(const QWidget& widget);

// A disabled widget draws its lit elements in the palette's disabled
// WindowText colour, as Qt draws a disabled widget's text; an enabled one in
// the control's own colour.
std::optional<fw::TAlphaColor> LitOverride(const QWidget& widget);

// The colour a widget's lit elements take from its palette: WindowText, which
// a style sheet's color sets and a dark theme makes light.
fw::TAlphaColor PaletteLit(const QWidget& widget);

// A widget's colours, which follow its palette until they are set: the lit
// colour is the palette's (PaletteLit) until litColor is set, and the unlit
// colour the lit colour until unlitColor is set. A colour set through the
// control counts as set too.
class PaletteColors {
public:
    // Whether each colour was set.
    bool LitSet() const { return FLitSet; }
    bool UnlitSet() const { return FUnlitSet; }

    // The colours as they follow the widget's palette now.
    template <class C> void Follow(const QWidget& widget, C& control) {
        Apply(control, FLitSet ? control.ColorOn() : PaletteLit(widget));
    }
    // The setters and resets of the properties.
    template <class C> void SetLit(C& control, fw::TAlphaColor color) {
        FLitSet = true;
        Apply(control, color);
    }
    template <class C> void SetUnlit(C& control, fw::TAlphaColor color) {
        FUnlitSet = true;
        control.SetColorOff(color);
        Seen(control);
    }
    template <class C> void ResetLit(const QWidget& widget, C& control) {
        FLitSet = false;
        Follow(widget, control);
    }
    template <class C> void ResetUnlit(C& control) {
        FUnlitSet = false;
        Apply(control, control.ColorOn());
    }
    // After any change of the control: a colour it took from elsewhere
    // counts as set, and the unlit colour follows a new lit one. False while
    // the colours themselves are being written, which the widget hears of
    // when they are done.
    template <class C> bool Heard(C& control) {
        if (FApplying) return false;
        FLitSet = FLitSet || control.ColorOn() != FOn;
        FUnlitSet = FUnlitSet || control.ColorOff() != FOff;
        if (!FUnlitSet && control.ColorOff() != control.ColorOn())
            Apply(control, control.ColorOn());
        return true;
    }

private:
    template <class C> void Apply(C& control, fw::TAlphaColor lit) {
        FApplying = true;
        control.SetColorOn(lit);
        if (!FUnlitSet) control.SetColorOff(lit);
        FApplying = false;
        Seen(control);
    }
    template <class C> void Seen(const C& control) {
        FOn = control.ColorOn();
        FOff = control.ColorOff();
    }

    bool FLitSet = false;
    bool FUnlitSet = false;
    bool FApplying = false;
    fw::TAlphaColor FOn = 0, FOff = 0; // what the control held after us
};

// What a widget does when its frame or state changes: a style sheet's box
// or the contents margins move its control and its hints; being enabled or
// disabled, or a new palette, changes the colour of what is lit. Area: where
// the control goes now.
template <class C>
void FollowChange(QWidget& widget, ControlHost& host, C& control, PaletteColors& colors,
                  const QRect& area, const QEvent& event) {
    switch (event.type()) {
    case QEvent::StyleChange:
    case QEvent::ContentsRectChange:
        host.Resize(area.size());
        widget.updateGeometry();
        [[fallthrough]];
    case QEvent::EnabledChange:
    case QEvent::PaletteChange:
        control.SetColorOnOverride(LitOverride(widget));
        colors.Follow(widget, control);
        break;
    default:
        break;
    }
}

// Colour and text conversion, shared with the QML items.
using faces::ToAlphaColor;
using faces::ToQColor;
using faces::ToUtf8;

// Registers the widgets' accessible interfaces with Qt, once per process.
void InstallAccessibility();

// Where the widgets' accessibility events go: Qt's updateAccessibility, which
// drops them unless a screen reader is listening. Tests put a recorder here,
// since no screen reader listens to them (and Qt hands an update handler
// nothing while none does). Not exported: a test of a static build reaches it.
using AccessibleUpdate = void (*)(QAccessibleEvent*);
AccessibleUpdate SetAccessibleUpdate(AccessibleUpdate update);

// Tells assistive technology that the widget's name or state changed.
void NotifyNameChanged(QWidget& widget);
// Only lit (the checked state) changes.
void NotifyStateChanged(QWidget& widget);

} // namespace SevenSegment::detail
