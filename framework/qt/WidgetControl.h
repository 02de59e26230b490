#pragma once

#include "SevenSegment/QtExport.h"

#include "SevenSegment/framework/core/Control.h"
#include "SevenSegment/framework/qt/CallsFromQt.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <utility>

namespace SevenSegment::fw::qt {

class TForm;

/// Base of the standard controls: a TControl that owns a real Qt widget and is
/// the host of itself, so Position, size and Visible become the widget's.
///
/// The widget lives alone until a form puts it on its window; from then on the
/// window is its Qt parent. Whichever goes first, nothing is freed twice: the
/// control watches the widget through a QPointer, and the signals it listens
/// to arrive through a context object that dies with the control.
class SEVSEG_QT_EXPORT TWidgetControl : public TControl, private IControlHost {
public:
    /// Frees the widget (later, when a call from Qt is under way).
    ~TWidgetControl() override;

    /// The Qt widget, or nullptr once Qt has freed it (with its window).
    QWidget* Widget() const { return FWidget; }

protected:
    /// AWidget must be new and unparented; the control owns it from here.
    TWidgetControl(TComponent* AOwner, QWidget* AWidget);

    /// While the owning form is being read, setters raise no events: a handler
    /// may refer to components the reader has not made yet.
    bool Loading() const;

    /// What a connection from the widget is attached to.
    QObject* Context() { return &FContext; }

    /// Runs a call that comes from Qt (a signal or an event) through the
    /// dispatch point. The handler may free this very control: the widget that
    /// is still delivering the call is then deleted later, not under Qt's feet.
    template <class F> void FromQt(F&& Call) { FCalls.Run(std::forward<F>(Call)); }

private:
    friend class TForm;
    /// Puts the widget on a form's client area, on top of what is there.
    void AttachTo(QWidget& Parent);

    void RepaintRequested() override;
    void BoundsChanged() override;
    void VisibleChanged() override;
    void ControlDestroyed() override {}

    QPointer<QWidget> FWidget;
    QObject FContext;
    TCallsFromQt FCalls;
};

} // namespace SevenSegment::fw::qt
