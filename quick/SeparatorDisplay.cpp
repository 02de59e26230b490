/*
 * Puts a colon or point control into a Qt Quick item. The property setters for the dots and
 * colours only store into the control; its change notice comes back through the host to one
 * handler, which compares a snapshot with the previous one and emits a signal for each difference.
 * Changes made directly through control() therefore emit the same signals. Blinking and width
 * scaling are state of the item itself, and their setters emit directly.
 */
#include "SevenSegment/SeparatorDisplay.h"

#include "ItemHost.h"

#include "SevenSegment/components/DisplayFace.h"

#include <QTimer>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace SevenSegment {

using quick::ToAlphaColor;
using quick::ToQColor;

namespace {

// What the item last told the world; see SevenSegmentDisplay.
using Seen = TSeparatorRecord;

QString NameOf(std::int32_t dots) {
    return dots == 2 ? QStringLiteral(":") : QStringLiteral(".");
}

} // namespace

// Declaration order matters: Host and Last are built from Control, so it must come first and be
// destroyed after them. The callback reaches this struct through q.d, which is set only once
// construction has finished.
struct SeparatorDisplay::Private {
    explicit Private(SeparatorDisplay& q)
        : Host(q, Control, [&q] { q.ControlChanged(); }), Last(Seen::Of(Control)) {}

    TSeparator Control{nullptr};
    quick::ItemHost Host;
    Seen Last;
    QTimer Blink;
    bool Scale = true;
};

SeparatorDisplay::SeparatorDisplay(QQuickItem* parent)
    : QQuickItem(parent), d(std::make_unique<Private>(*this)) {
    // Dots as wide as the item, one at each end: a colon beside digits 80 high.
    setImplicitHeight(48);
    UpdateImplicitSize();
    FollowEnabled();
    connect(&d->Blink, &QTimer::timeout, this, &SeparatorDisplay::toggle);
    // A parent given to the constructor brings a window before this class's
    // itemChange can hear of it.
    if (window()) {
        d->Host.WindowChanged(window());
        SetUpAccessibility();
    }
}

SeparatorDisplay::~SeparatorDisplay() = default;

// The snapshot is replaced before anything is emitted, so a slot that changes the control
// re-enters here and is compared with the new state, not the old one.
void SeparatorDisplay::ControlChanged() {
    const Seen Now = Seen::Of(d->Control);
    const Seen Was = std::exchange(d->Last, Now);
    // At opacity 0.2 switching lit merely recolours the dots; at 0 unlit dots have nothing to
    // show, so switching also changes which shapes are drawn.
    if (Now.CountDot != Was.CountDot || Now.Opacity != Was.Opacity ||
        (Now.Opacity <= 0 && Now.IndOn != Was.IndOn))
        d->Host.ShapeChanged();
    if (Now.CountDot != Was.CountDot) {
        d->Host.ShowName(NameOf(Now.CountDot));
        Q_EMIT dotCountChanged(Now.CountDot);
    }
    if (Now.IndOn != Was.IndOn) {
        d->Host.ShowChecked(Now.IndOn);
        Q_EMIT litChanged(Now.IndOn);
    }
    if (Now.ColorOn != Was.ColorOn) {
        // The dimmed colour is derived from ColorOn, so a new lit colour on a disabled item needs
        // a new override.
        FollowEnabled();
        Q_EMIT litColorChanged(ToQColor(Now.ColorOn));
    }
    if (Now.ColorOff != Was.ColorOff) Q_EMIT unlitColorChanged(ToQColor(Now.ColorOff));
    if (Now.Opacity != Was.Opacity) Q_EMIT unlitOpacityChanged(Now.Opacity);
}

int SeparatorDisplay::dotCount() const {
    return d->Control.CountDot();
}
bool SeparatorDisplay::isLit() const {
    return d->Control.IndOn();
}
QColor SeparatorDisplay::litColor() const {
    return ToQColor(d->Control.ColorOn());
}
QColor SeparatorDisplay::unlitColor() const {
    return ToQColor(d->Control.ColorOff());
}
qreal SeparatorDisplay::unlitOpacity() const {
    return d->Control.Opacity();
}
int SeparatorDisplay::blinkInterval() const {
    return d->Blink.isActive() ? d->Blink.interval() : 0;
}
bool SeparatorDisplay::scaleWithSize() const {
    return d->Scale;
}

TSeparator& SeparatorDisplay::control() {
    return d->Control;
}
const TSeparator& SeparatorDisplay::control() const {
    return d->Control;
}

void SeparatorDisplay::setDotCount(int count) {
    d->Control.SetCountDot(count);
}
void SeparatorDisplay::setLit(bool lit) {
    d->Control.SetIndOn(lit);
}
void SeparatorDisplay::toggle() {
    d->Control.SetIndOn(!d->Control.IndOn());
}
void SeparatorDisplay::setLitColor(const QColor& color) {
    d->Control.SetColorOn(ToAlphaColor(color));
}
void SeparatorDisplay::setUnlitColor(const QColor& color) {
    d->Control.SetColorOff(ToAlphaColor(color));
}
// The control takes a float, so 0.2 reads back as about 0.200000003.
void SeparatorDisplay::setUnlitOpacity(qreal opacity) {
    d->Control.SetOpacity(static_cast<float>(opacity));
}

// An unchanged interval returns early and leaves the running timer's phase alone. Stopping keeps
// the dots as the last toggle left them, possibly unlit.
void SeparatorDisplay::setBlinkInterval(int milliseconds) {
    const int interval = std::max(0, milliseconds);
    if (interval == blinkInterval()) return;
    if (interval == 0)
        d->Blink.stop();
    else
        d->Blink.start(interval);
    Q_EMIT blinkIntervalChanged(interval);
}

void SeparatorDisplay::setScaleWithSize(bool scale) {
    if (scale == d->Scale) return;
    d->Scale = scale;
    UpdateImplicitSize();
    Q_EMIT scaleWithSizeChanged(scale);
}

// Rounds and clamps before the cast, since converting an out-of-range or non-finite number to int
// is undefined. A height of 159.6 counts as 160 and gives a width of 24.
void SeparatorDisplay::UpdateImplicitSize() {
    const qreal h = height();
    const int whole =
        std::isfinite(h)
            ? static_cast<int>(std::clamp<qreal>(std::round(h), 0, std::numeric_limits<int>::max()))
            : 0;
    setImplicitWidth(SeparatorPreferredWidth(d->Scale, whole));
}

void SeparatorDisplay::FollowEnabled() {
    d->Control.SetColorOnOverride(quick::LitOverride(*this, d->Control.ColorOn()));
}

QSGNode* SeparatorDisplay::updatePaintNode(QSGNode* node, UpdatePaintNodeData*) {
    return d->Host.UpdateNode(node);
}

void SeparatorDisplay::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) d->Host.Resize(newGeometry.size());
    // The width follows the height.
    if (d->Scale && newGeometry.height() != oldGeometry.height()) UpdateImplicitSize();
}

void SeparatorDisplay::itemChange(ItemChange change, const ItemChangeData& data) {
    QQuickItem::itemChange(change, data);
    if (d->Host.ItemChanged(change, data)) SetUpAccessibility();
    if (change == ItemEnabledHasChanged) FollowEnabled();
}

void SeparatorDisplay::componentComplete() {
    QQuickItem::componentComplete();
    SetUpAccessibility();
}

// May be called repeatedly: while the host cannot set up yet, nothing happens and a later window
// change or completion tries again. On success the current name and lit state are handed over.
void SeparatorDisplay::SetUpAccessibility() {
    if (!d->Host.SetUpAccessibility(QAccessible::StaticText)) return;
    d->Host.ShowName(NameOf(dotCount()));
    d->Host.ShowChecked(isLit());
}

void SeparatorDisplay::releaseResources() {
    d->Host.Invalidate();
}

} // namespace SevenSegment
