/*
 * Links a TControl with a Qt widget: changes the control reports become geometry, visibility and
 * updates, and Qt's mouse events become calls in the control's own coordinates. Painting and mouse
 * input both use Fraction, so what is drawn and what is hit agree. FPress ties a press to the
 * moves and release after it. Mouse calls go through Dispatch, and a handler there may free the
 * control; ControlDestroyed then clears FControl, which is why it is tested before use.
 */
#include "SevenSegment/framework/qt/ControlWidget.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace SevenSegment::fw::qt {

double WindowCoordinate(double V) {
    // The bound also keeps BoundsChanged's casts to int in range, since a position plus a length
    // comes to two million at most.
    return std::isfinite(V) ? std::clamp(V, -1e6, 1e6) : 0.0;
}

TMouseButton ToMouseButton(Qt::MouseButton Button) {
    switch (Button) {
    case Qt::RightButton:
        return TMouseButton::mbRight;
    case Qt::MiddleButton:
        return TMouseButton::mbMiddle;
    default:
        return TMouseButton::mbLeft;
    }
}

TShiftState ToShiftState(Qt::KeyboardModifiers Modifiers, Qt::MouseButtons Buttons) {
    TShiftState S = 0;
    if (Modifiers & Qt::ShiftModifier) S |= ssShift;
    if (Modifiers & Qt::AltModifier) S |= ssAlt;
    if (Modifiers & Qt::ControlModifier) S |= ssCtrl;
    if (Buttons & Qt::LeftButton) S |= ssLeft;
    if (Buttons & Qt::RightButton) S |= ssRight;
    if (Buttons & Qt::MiddleButton) S |= ssMiddle;
    return S;
}

TControlWidget::TControlWidget(TControl& AControl, QWidget* AParent)
    : QWidget(AParent), FControl(&AControl) {
    // Moves without a pressed button reach the control too.
    setMouseTracking(true);
    setAttribute(Qt::WA_NoSystemBackground);
    FControl->SetHost(this);
    BoundsChanged();
    // A host without a parent would be a window of its own; it does not pop up.
    if (AParent || !FControl->Visible()) VisibleChanged();
}

TControlWidget::~TControlWidget() {
    // Null when the control went first, so a freed control is not touched.
    if (FControl) FControl->SetHost(nullptr);
}

void TControlWidget::RepaintRequested() {
    FPainter.Invalidate();
    update();
}

void TControlWidget::BoundsChanged() {
    if (!FControl) return;
    const auto Clamp = WindowCoordinate;
    const double X = Clamp(FControl->Position().X());
    const double Y = Clamp(FControl->Position().Y());
    const double Left = std::floor(X);
    const double Top = std::floor(Y);
    // The right edge is rounded up from the exact sum, not from the width alone: X = 16.5 and
    // width 100 give 16 to 117, and with the extra pixel a widget 102 wide.
    const double Right = std::ceil(X + std::max(0.0, Clamp(FControl->Width())));
    const double Bottom = std::ceil(Y + std::max(0.0, Clamp(FControl->Height())));
    setGeometry(static_cast<int>(Left), static_cast<int>(Top), static_cast<int>(Right - Left) + 1,
                static_cast<int>(Bottom - Top) + 1);
    FPainter.Invalidate();
    update();
}

void TControlWidget::VisibleChanged() {
    if (!FControl) return;
    // Only showing is held back; a parentless widget that is already on screen still follows the
    // control when it hides.
    if (!parentWidget() && !isVisible() && FControl->Visible()) return; // see the constructor
    setVisible(FControl->Visible());
}

void TControlWidget::ControlDestroyed() {
    FControl = nullptr;
    hide();
    // Deferred because the control may be freed by a handler called from one of this widget's own
    // mouse events, which still uses the widget after Dispatch returns.
    deleteLater();
}

QPointF TControlWidget::Fraction() const {
    if (!FControl) return {};
    // For a position of 16.5 the widget sits at 16 and this gives 0.5. The position is not clamped
    // here, so it can be NaN or infinite, which paintEvent checks for.
    return QPointF(FControl->Position().X() - x(), FControl->Position().Y() - y());
}

QPointF TControlWidget::LocalPoint(const QMouseEvent* Event) const {
    return Event->position() - Fraction();
}

bool TControlWidget::InsideControl(QPointF Local) const {
    // The right and bottom edges are excluded: at width 100, 99.5 is inside and 100 is not.
    return FControl && Local.x() >= 0 && Local.y() >= 0 && Local.x() < FControl->Width() &&
           Local.y() < FControl->Height();
}

void TControlWidget::paintEvent(QPaintEvent*) {
    if (!FControl) return;
    QPainter Painter(this);
    const QPointF Shift = Fraction();
    if (std::isfinite(Shift.x()) && std::isfinite(Shift.y())) Painter.translate(Shift);
    FPainter.Paint(Painter, *FControl);
}

void TControlWidget::hideEvent(QHideEvent* Event) {
    FPainter.Release();
    QWidget::hideEvent(Event);
}

void TControlWidget::mousePressEvent(QMouseEvent* Event) {
    if (!FControl) return;
    const QPointF P = LocalPoint(Event);
    // The widget reaches a pixel past a fractional control's edge; a press in
    // that band is not on the control.
    FPress = InsideControl(P) ? TPress::Inside : TPress::Outside;
    if (FPress == TPress::Outside) return;
    const auto Shift = ToShiftState(Event->modifiers(), Event->buttons());
    Dispatch([&] { FControl->MouseDown(ToMouseButton(Event->button()), Shift, P.x(), P.y()); });
}

void TControlWidget::mouseMoveEvent(QMouseEvent* Event) {
    if (!FControl || FPress == TPress::Outside) return;
    const QPointF P = LocalPoint(Event);
    // Qt keeps sending moves to the pressed widget; without AutoCapture a
    // control hears only the moves over its own area.
    if (Event->buttons() != Qt::NoButton && !FControl->AutoCapture() && !InsideControl(P)) return;
    const auto Shift = ToShiftState(Event->modifiers(), Event->buttons());
    Dispatch([&] { FControl->MouseMove(Shift, P.x(), P.y()); });
}

void TControlWidget::mouseReleaseEvent(QMouseEvent* Event) {
    if (!FControl) return;
    if (FPress == TPress::Outside) {
        // With several buttons down the press stays Outside until the last is released, so the
        // control hears none of their releases.
        if (Event->buttons() == Qt::NoButton) FPress = TPress::None;
        return;
    }
    const QPointF P = LocalPoint(Event);
    // Qt's buttons() no longer holds the button just released, so Shift lacks it here, although it
    // had it in MouseDown.
    const auto Shift = ToShiftState(Event->modifiers(), Event->buttons());
    // Decided before MouseUp is sent, because a handler may resize or free the control. With two
    // buttons pressed inside, the first release uses up the press and the second gives no Click.
    const bool Clicked = FPress == TPress::Inside && InsideControl(P);
    FPress = TPress::None;
    Dispatch([&] { FControl->MouseUp(ToMouseButton(Event->button()), Shift, P.x(), P.y()); });
    // A handler above may have freed the control.
    if (Clicked && FControl) Dispatch([&] { FControl->Click(); });
}

void TControlWidget::mouseDoubleClickEvent(QMouseEvent* Event) {
    if (!FControl) return;
    if (!InsideControl(LocalPoint(Event))) {
        FPress = TPress::Outside;
        return;
    }
    Dispatch([&] { FControl->DblClick(); });
    // Qt sends a double click in place of the second press, so the press is handled here for
    // MouseDown and FPress; the release that follows can then give a second Click. If DblClick
    // freed the control, mousePressEvent returns at its own test.
    mousePressEvent(Event);
}

} // namespace SevenSegment::fw::qt
