#pragma once

#include "SevenSegment/QtExport.h"

#include "SevenSegment/framework/core/Control.h"
#include "SevenSegment/paint/ScreenPainter.h"

#include <QWidget>

namespace SevenSegment::fw::qt {

/// Shows a TControl on screen: the control's Repaint becomes a widget update,
/// its Position and size become the widget's geometry, and Qt's mouse events
/// become the control's. The control may go first (its owner frees it): the
/// widget then hides and deletes itself later. Made without a parent, the
/// widget stays hidden until someone shows it or gives it a parent.
///
/// Position is a float; the widget sits on the whole pixel at or left of it and
/// paints shifted by the fraction, so a control at x = 16.5 is drawn at 16.5,
/// and mouse coordinates come out in the control's own exact local space.
///
/// \code
/// fw::TComponent Owner(nullptr);
/// auto* Digits = new SevenSegment::TSevSeg(&Owner);
/// Digits->SetSize(200, 80);
/// auto* Shown = new fw::qt::TControlWidget(*Digits, Window);   // Window: any QWidget
/// Shown->show();
/// \endcode
class SEVSEG_QT_EXPORT TControlWidget final : public QWidget, public IControlHost {
    Q_OBJECT

public:
    /// Shows AControl in AParent; becomes the control's host.
    TControlWidget(TControl& AControl, QWidget* AParent = nullptr);
    /// Stops being the control's host.
    ~TControlWidget() override;

    /// The control shown, or nullptr once it has gone.
    TControl* Control() const { return FControl; }

    void RepaintRequested() override;
    void BoundsChanged() override;
    void VisibleChanged() override;
    void ControlDestroyed() override;

protected:
    /// Paints the control through the screen painter, shifted by its fraction.
    void paintEvent(QPaintEvent* Event) override;
    /// \name Qt's mouse events, passed on to the control
    ///@{

    /// Passes the event on in the control's local space (see the class).
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    ///@}
    /// A hidden control keeps no look for repaints: its memory goes back.
    void hideEvent(QHideEvent* Event) override;

private:
    QPointF Fraction() const;
    QPointF LocalPoint(const QMouseEvent* Event) const;
    bool InsideControl(QPointF Local) const;

    TControl* FControl;
    /// The press under way. One in the band outside the control reaches the
    /// control not at all: neither its moves nor its release.
    enum class TPress : std::uint8_t { None, Inside, Outside };
    TPress FPress = TPress::None;
    TScreenPainter FPainter;
};

/// A control's coordinate or length as a window system can take it: finite and
/// bounded, so that a control far off or huge never asks for an impossible widget.
SEVSEG_QT_EXPORT double WindowCoordinate(double V);

/// The framework's name of a Qt mouse button; any other than right and middle
/// counts as left.
SEVSEG_QT_EXPORT TMouseButton ToMouseButton(Qt::MouseButton Button);
/// The framework's shift state of Qt's modifier keys and held buttons.
SEVSEG_QT_EXPORT TShiftState ToShiftState(Qt::KeyboardModifiers Modifiers, Qt::MouseButtons Buttons);

} // namespace SevenSegment::fw::qt
