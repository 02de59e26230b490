#include "SevenSegment/framework/qt/WidgetControl.h"

#include "SevenSegment/framework/qt/ControlWidget.h"
#include "SevenSegment/framework/qt/Form.h"

#include <algorithm>
#include <cmath>

namespace SevenSegment::fw::qt {

namespace {

// A standard widget has whole pixels only: it sits on the pixel at or left of
// the control's position, like a control that draws itself, and takes the
// nearest whole size.
QRect WidgetGeometry(const TControl& C) {
    const auto Clamp = WindowCoordinate;
    const int Left = static_cast<int>(std::floor(Clamp(C.Position().X())));
    const int Top = static_cast<int>(std::floor(Clamp(C.Position().Y())));
    const int Width = static_cast<int>(std::lround(std::max(0.0, Clamp(C.Width()))));
    const int Height = static_cast<int>(std::lround(std::max(0.0, Clamp(C.Height()))));
    return QRect(Left, Top, Width, Height);
}

} // namespace

TWidgetControl::TWidgetControl(TComponent* AOwner, QWidget* AWidget)
    : TControl(AOwner), FWidget(AWidget) {
    SetHost(this);
    BoundsChanged();
    // A control made by code on a form that is already up joins it at once.
    if (auto* Form = dynamic_cast<TForm*>(AOwner); Form && Form->IsLoaded())
        Form->AttachControl(*this);
}

TWidgetControl::~TWidgetControl() {
    SetHost(nullptr);
    if (!FWidget) return;
    // Nothing the widget says from now on may reach this half-destroyed control.
    QObject::disconnect(FWidget, nullptr, &FContext, nullptr);
    FWidget->hide();
    FCalls.Release(FWidget.data());
}

bool TWidgetControl::Loading() const {
    auto* Form = dynamic_cast<const TForm*>(Owner());
    return Form && !Form->IsLoaded();
}

void TWidgetControl::AttachTo(QWidget& Parent) {
    if (!FWidget) return;
    if (FWidget->parentWidget() != &Parent) FWidget->setParent(&Parent);
    FWidget->setAttribute(Qt::WA_TransparentForMouseEvents, !HitTest);
    FWidget->setGeometry(WidgetGeometry(*this));
    FWidget->setVisible(Visible());
    FWidget->raise();
}

void TWidgetControl::RepaintRequested() {
    if (FWidget) FWidget->update();
}

void TWidgetControl::BoundsChanged() {
    if (FWidget) FWidget->setGeometry(WidgetGeometry(*this));
}

void TWidgetControl::VisibleChanged() {
    // A widget without a parent would become a window of its own if shown.
    if (FWidget && FWidget->parentWidget()) FWidget->setVisible(Visible());
}

} // namespace SevenSegment::fw::qt
