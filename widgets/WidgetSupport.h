#pragma once

#include "SevenSegment/WidgetsExport.h"

// What the two widgets share: the bridge from a control's repaint requests to
// the widget, colour conversion, the paint, and accessibility set-up.

#include "SevenSegment/framework/core/Control.h"
#include "SevenSegment/paint/ScreenPainter.h"

#include <QAccessible>
#include <QColor>
#include <QWidget>

#include <functional>

namespace SevenSegment::detail {

// The widget's ear on its control. A control tells its host after every
// stored change (Repaint) and every size change; the widget then finds out
// what changed by comparing with what it last saw.
class SEVSEG_WIDGETS_EXPORT ControlHost final : public fw::IControlHost {
public:
    ControlHost(fw::TControl& control, std::function<void()> changed);
    ~ControlHost();
    ControlHost(const ControlHost&) = delete;
    ControlHost& operator=(const ControlHost&) = delete;

    void RepaintRequested() override;
    void BoundsChanged() override;
    void VisibleChanged() override {}
    void ControlDestroyed() override { FControl = nullptr; }

    // Sizes the control to the widget without hearing about it.
    void Resize(QSize size);

    // Style-sheet background (or the palette's Window with
    // autoFillBackground, which Qt has painted already), then the control.
    // The first paint also starts watching the widget, so that a hidden
    // widget gives back the memory kept for its repaints.
    void Paint(QWidget& widget);

    // The kept look goes; the next paint records anew.
    void Release() { FPainter.Release(); }

private:
    fw::TControl* FControl;
    std::function<void()> FChanged;
    fw::qt::TScreenPainter FPainter;
    bool FResizing = false;
    QWidget* FWatched = nullptr; // the widget whose hiding releases the look
};

// 0xAARRGGBB both ways; an invalid QColor is transparent.
SEVSEG_WIDGETS_EXPORT fw::TAlphaColor ToAlphaColor(const QColor& color);
SEVSEG_WIDGETS_EXPORT QColor ToQColor(fw::TAlphaColor color);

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
