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
    // in the widget's contents (ContentsArea). The first paint also starts
    // watching the widget, so that a hidden widget gives back the memory
    // kept for its repaints.
    void Paint(QWidget& widget);

    // The kept look goes; the next paint records anew.
    void Release() { FPainter.Release(); }

private:
    void Invalidated() override { FPainter.Invalidate(); }

    fw::qt::TScreenPainter FPainter;
    QWidget* FWatched = nullptr; // the widget whose hiding releases the look
};

// Where a widget draws its control: its contents rectangle, less a style
// sheet's border and padding.
SEVSEG_WIDGETS_EXPORT QRect ContentsArea(const QWidget& widget);
// What lies around that area: the contents margins and the style sheet's box.
SEVSEG_WIDGETS_EXPORT QMargins FrameMargins(const QWidget& widget);

// A disabled widget draws its lit elements in the palette's disabled
// WindowText colour, as Qt draws a disabled widget's text; an enabled one in
// the control's own colour.
SEVSEG_WIDGETS_EXPORT std::optional<fw::TAlphaColor> LitOverride(const QWidget& widget);

// What a widget does when its frame or state changes: a style sheet's box
// or the contents margins move its control and its hints; being enabled or
// disabled, or a new palette, changes the colour of what is lit.
template <class C>
void FollowChange(QWidget& widget, ControlHost& host, C& control, const QEvent& event) {
    switch (event.type()) {
    case QEvent::StyleChange:
    case QEvent::ContentsRectChange:
        host.Resize(ContentsArea(widget).size());
        widget.updateGeometry();
        [[fallthrough]];
    case QEvent::EnabledChange:
    case QEvent::PaletteChange:
        control.SetColorOnOverride(LitOverride(widget));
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
SEVSEG_WIDGETS_EXPORT void InstallAccessibility();

// Where the widgets' accessibility events go: Qt's updateAccessibility, which
// drops them unless a screen reader is listening. Tests put a recorder here,
// since no screen reader listens to them. Returns the one it replaces.
using AccessibleUpdate = void (*)(QAccessibleEvent*);
SEVSEG_WIDGETS_EXPORT AccessibleUpdate SetAccessibleUpdate(AccessibleUpdate update);

// Tells assistive technology that the widget's name or state changed.
SEVSEG_WIDGETS_EXPORT void NotifyNameChanged(QWidget& widget);
// Only lit (the checked state) changes.
SEVSEG_WIDGETS_EXPORT void NotifyStateChanged(QWidget& widget);

} // namespace SevenSegment::detail
