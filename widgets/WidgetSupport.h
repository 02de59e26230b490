#pragma once

// What the two widgets share: the bridge from a control's repaint requests to
// the widget, colour conversion, the paint, and accessibility set-up.

#include "framework/core/Control.h"
#include "framework/qt/ScreenPainter.h"

#include <QAccessible>
#include <QColor>
#include <QWidget>

#include <functional>

namespace SevenSegment::detail {

// The widget's ear on its control. A control tells its host after every
// stored change (Repaint) and every size change; the widget then finds out
// what changed by comparing with what it last saw.
class ControlHost final : public fw::IControlHost {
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
    void Paint(QWidget& widget);

private:
    fw::TControl* FControl;
    std::function<void()> FChanged;
    fw::qt::TScreenPainter FPainter;
    bool FResizing = false;
};

// 0xAARRGGBB both ways; an invalid QColor is transparent.
fw::TAlphaColor ToAlphaColor(const QColor& color);
QColor ToQColor(fw::TAlphaColor color);

// Registers the widgets' accessible interfaces with Qt, once per process.
void InstallAccessibility();

// Where the widgets' accessibility events go: Qt's updateAccessibility, which
// drops them unless a screen reader is listening. Tests put a recorder here,
// since no screen reader listens to them. Returns the one it replaces.
using AccessibleUpdate = void (*)(QAccessibleEvent*);
AccessibleUpdate SetAccessibleUpdate(AccessibleUpdate update);

// Tells assistive technology that the widget's name or state changed.
void NotifyNameChanged(QWidget& widget);
// Only lit (the checked state) changes.
void NotifyStateChanged(QWidget& widget);

} // namespace SevenSegment::detail
