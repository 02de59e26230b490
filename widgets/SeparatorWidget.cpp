/*
 * Keeps a separator control and its Qt widget in step. Most setters only write to the control,
 * whose callback runs ControlChanged and then TakeStock, which compares a fresh record with the
 * previous one and emits a signal for each field that differs. Changes made through control() are
 * therefore announced in the same way. Blinking and scaling are widget state the control does not
 * hold, so their setters compare and emit by themselves.
 */
#include "SevenSegment/SeparatorWidget.h"

#include "WidgetSupport.h"

#include "SevenSegment/components/DisplayFace.h"
#include "SevenSegment/components/SevenSegment.h"

#include <QEvent>
#include <QResizeEvent>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace SevenSegment {

using detail::ToAlphaColor;
using detail::ToQColor;

namespace {

using Seen = TSeparatorRecord;

} // namespace

struct SeparatorWidget::Private {
    // The callback reaches the widget's d, which is assigned only after this constructor returns,
    // so nothing here may change Control.
    explicit Private(SeparatorWidget& q)
        : Host(Control, [&q] { q.ControlChanged(); }), Last(Seen::Of(Control)) {}

    // Declared first because Host and Last are initialised from it; Host is also destroyed before
    // it.
    TSeparator Control{nullptr};
    detail::ControlHost Host;
    Seen Last;
    detail::PaletteColors Colors;
    QTimer Blink;
    bool Scale = true;
};

SeparatorWidget::SeparatorWidget(QWidget* parent)
    : QWidget(parent), d(std::make_unique<Private>(*this)) {
    detail::InstallAccessibility();
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    connect(&d->Blink, &QTimer::timeout, this, &SeparatorWidget::toggle);
    d->Host.Resize(detail::ContentsArea(*this).size());
    d->Colors.Follow(*this, d->Control);
    d->Control.SetColorOnOverride(detail::LitOverride(*this));
    // Taken again after the colours are set up, so the first later change is not announced
    // together with them.
    d->Last = Seen::Of(d->Control);
}

SeparatorWidget::~SeparatorWidget() = default;

void SeparatorWidget::ControlChanged() {
    // The colours' own writes are told once they are done.
    if (d->Colors.Heard(d->Control)) TakeStock();
}

void SeparatorWidget::TakeStock() {
    const Seen Now = Seen::Of(d->Control);
    // Last is replaced before any signal goes out. A slot that changes the control re-enters here
    // and compares with the new state, so nothing is announced twice; the outer call carries on
    // with its own two copies.
    const Seen Was = std::exchange(d->Last, Now);
    update();
    if (Now.CountDot != Was.CountDot) {
        updateGeometry();
        detail::NotifyNameChanged(*this);
        Q_EMIT dotCountChanged(Now.CountDot);
    }
    if (Now.IndOn != Was.IndOn) {
        detail::NotifyStateChanged(*this);
        Q_EMIT litChanged(Now.IndOn);
    }
    if (Now.ColorOn != Was.ColorOn) Q_EMIT litColorChanged(ToQColor(Now.ColorOn));
    // While unlitColor is unset it follows litColor, so one new lit colour can emit both signals.
    if (Now.ColorOff != Was.ColorOff) Q_EMIT unlitColorChanged(ToQColor(Now.ColorOff));
    if (Now.Opacity != Was.Opacity) Q_EMIT unlitOpacityChanged(Now.Opacity);
}

int SeparatorWidget::dotCount() const {
    return d->Control.CountDot();
}
bool SeparatorWidget::isLit() const {
    return d->Control.IndOn();
}
QColor SeparatorWidget::litColor() const {
    return ToQColor(d->Control.ColorOn());
}
QColor SeparatorWidget::unlitColor() const {
    return ToQColor(d->Control.ColorOff());
}
qreal SeparatorWidget::unlitOpacity() const {
    return d->Control.Opacity();
}
int SeparatorWidget::blinkInterval() const {
    // A stopped QTimer keeps its interval: after 500 and then 0 it still holds 500, so activity
    // decides.
    return d->Blink.isActive() ? d->Blink.interval() : 0;
}
bool SeparatorWidget::scaleWithSize() const {
    return d->Scale;
}

TSeparator& SeparatorWidget::control() {
    return d->Control;
}
const TSeparator& SeparatorWidget::control() const {
    return d->Control;
}

void SeparatorWidget::setDotCount(int count) {
    d->Control.SetCountDot(count);
}
void SeparatorWidget::setLit(bool lit) {
    d->Control.SetIndOn(lit);
}
void SeparatorWidget::toggle() {
    d->Control.SetIndOn(!d->Control.IndOn());
}
void SeparatorWidget::setLitColor(const QColor& color) {
    d->Colors.SetLit(d->Control, ToAlphaColor(color));
    // ControlChanged stays silent during the colours' own writes, so the change has to be
    // announced here.
    TakeStock();
}
void SeparatorWidget::setUnlitColor(const QColor& color) {
    d->Colors.SetUnlit(d->Control, ToAlphaColor(color));
    TakeStock();
}
void SeparatorWidget::resetLitColor() {
    d->Colors.ResetLit(*this, d->Control);
    TakeStock();
}
void SeparatorWidget::resetUnlitColor() {
    d->Colors.ResetUnlit(d->Control);
    TakeStock();
}
void SeparatorWidget::setUnlitOpacity(qreal opacity) {
    // Narrowed to float, so 0.1 need not read back as exactly 0.1.
    d->Control.SetOpacity(static_cast<float>(opacity));
}

void SeparatorWidget::setBlinkInterval(int milliseconds) {
    // With blinking off, -5 becomes 0, equals the current interval and emits nothing.
    const int interval = std::max(0, milliseconds);
    if (interval == blinkInterval()) return;
    // Stopping leaves lit as the last toggle left it, possibly off.
    if (interval == 0)
        d->Blink.stop();
    else
        d->Blink.start(interval);
    Q_EMIT blinkIntervalChanged(interval);
}

void SeparatorWidget::setScaleWithSize(bool scale) {
    if (scale == d->Scale) return;
    d->Scale = scale;
    updateGeometry();
    Q_EMIT scaleWithSizeChanged(scale);
}

// Dots as wide as the widget, one at each end: a colon beside digits 80 high.
QSize SeparatorWidget::sizeHint() const {
    // Works on the contents height, without margins: 160 gives 24 at 12 per 80. The margins are
    // added afterwards.
    const int width = SeparatorPreferredWidth(d->Scale, detail::ContentsArea(*this).height());
    return QSize(width, 48).grownBy(detail::FrameMargins(*this));
}
QSize SeparatorWidget::minimumSizeHint() const {
    return QSize(4, 8).grownBy(detail::FrameMargins(*this));
}

void SeparatorWidget::paintEvent(QPaintEvent*) {
    d->Host.Paint(*this, detail::ContentsArea(*this));
}

// Only a height change asks for a new layout; a width change that the layout makes in reply does
// not ask again.
void SeparatorWidget::resizeEvent(QResizeEvent* event) {
    d->Host.Resize(detail::ContentsArea(*this).size());
    // The width hint follows the height.
    if (d->Scale && event->size().height() != event->oldSize().height()) updateGeometry();
    QWidget::resizeEvent(event);
}

void SeparatorWidget::changeEvent(QEvent* event) {
    // Runs before TakeStock, so the record taken there already has the new colours.
    detail::FollowChange(*this, d->Host, d->Control, d->Colors, detail::ContentsArea(*this),
                         *event);
    // A new palette may bring new colours.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) TakeStock();
    QWidget::changeEvent(event);
}

} // namespace SevenSegment
