#include "SevenSegment/SevenSegmentDisplay.h"

#include "ItemHost.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace SevenSegment {

using detail::ToAlphaColor;
using detail::ToQColor;

namespace {

// A cell is legible at half as wide as high: the widget's preferred size.
constexpr double PreferredHeight = 80;

// The control works out and fills every cell of a paint, seen or not, some
// 60 ns a cell and more: rows of more cells than this (which no window shows
// legibly) are left blank rather than stall the scene graph for seconds.
constexpr std::int32_t MaxPaintedCells = 1 << 16;

// What the item last told the world, to tell real changes from requests that
// the control took as no change. Every property the item shows of its control
// is read here and announced in ControlChanged, and nowhere else.
struct Seen {
    std::int32_t Value = 0;
    std::int32_t DigitCount = 0;
    float CellSize = 0;
    float CellSpace = 0;
    float DigitSpace = 0;
    bool HideNonsign = false;
    fw::TAlphaColor ColorOn = 0;
    fw::TAlphaColor ColorOff = 0;
    float Opacity = 0;
    // Compared without building a text, so a new value costs no heap.
    TSevSeg::TCellText Cells;

    static Seen Of(const TSevSeg& c) {
        return {c.Value(),       c.DigitCount(), c.CellSize(), c.CellSpace(), c.DigitSpace(),
                c.HideNonsign(), c.ColorOn(),    c.ColorOff(), c.Opacity(),   c.CellText()};
    }
};

// The widget's size hint: cells 40 wide at 80 high, digitGap between them; a
// negative count shows nothing but still needs a size.
QSizeF PreferredSize(const TSevSeg& c) {
    const double cells = std::clamp<std::int32_t>(c.DigitCount(), 1, 4096);
    const double gap = std::max(0.0f, c.DigitSpace());
    return {std::ceil(cells * (PreferredHeight / 2) + (cells - 1) * gap), PreferredHeight};
}

} // namespace

struct SevenSegmentDisplay::Private {
    explicit Private(SevenSegmentDisplay& q)
        : Host(q, Control, [&q] { q.ControlChanged(); }), Last(Seen::Of(Control)) {}

    TSevSeg Control{nullptr};
    detail::ItemHost Host;
    Seen Last;
    bool KeepAspect = false;
    // The accessible name is written into these in turn: the one last shown
    // is shared with Qt Quick's accessibility until the next replaces it, and
    // the other is then free to be written over, so that a new value costs
    // no heap.
    std::array<QString, 2> Names;
    std::size_t NameTurn = 0;
};

SevenSegmentDisplay::SevenSegmentDisplay(QQuickItem* parent)
    : QQuickItem(parent), d(std::make_unique<Private>(*this)) {
    UpdateImplicitSize();
    // A parent given to the constructor brings a window before this class's
    // itemChange can hear of it.
    if (window()) {
        d->Host.WindowChanged(window());
        SetUpAccessibility();
    }
}

SevenSegmentDisplay::~SevenSegmentDisplay() = default;

void SevenSegmentDisplay::ControlChanged() {
    const Seen Now = Seen::Of(d->Control);
    const Seen Was = std::exchange(d->Last, Now);
    if (Now.DigitCount != Was.DigitCount || Now.DigitSpace != Was.DigitSpace) UpdateImplicitSize();
    if (Now.DigitCount != Was.DigitCount) d->Host.SetPaintable(Now.DigitCount <= MaxPaintedCells);
    const bool sameShape = Now.DigitCount == Was.DigitCount && Now.CellSize == Was.CellSize &&
                           Now.CellSpace == Was.CellSpace && Now.DigitSpace == Was.DigitSpace &&
                           Now.Opacity == Was.Opacity &&
                           (Now.Opacity > 0 || (Now.Cells == Was.Cells && Now.Value == Was.Value));
    if (!sameShape) d->Host.ShapeChanged();
    // The record is up to date before any handler runs, so a handler that
    // changes another property is heard as a change of its own.
    if (!(Now.Cells == Was.Cells)) {
        QString& name = d->Names[d->NameTurn ^= 1];
        detail::ShownText(d->Control, name);
        d->Host.ShowName(name);
        Q_EMIT shownTextChanged();
    }
    if (Now.Value != Was.Value) Q_EMIT valueChanged(Now.Value);
    if (Now.DigitCount != Was.DigitCount) Q_EMIT digitCountChanged(Now.DigitCount);
    if (Now.CellSize != Was.CellSize) Q_EMIT segmentThicknessChanged(Now.CellSize);
    if (Now.CellSpace != Was.CellSpace) Q_EMIT segmentGapChanged(Now.CellSpace);
    if (Now.DigitSpace != Was.DigitSpace) Q_EMIT digitGapChanged(Now.DigitSpace);
    if (Now.HideNonsign != Was.HideNonsign) Q_EMIT hideLeadingZerosChanged(Now.HideNonsign);
    if (Now.ColorOn != Was.ColorOn) Q_EMIT litColorChanged(ToQColor(Now.ColorOn));
    if (Now.ColorOff != Was.ColorOff) Q_EMIT unlitColorChanged(ToQColor(Now.ColorOff));
    if (Now.Opacity != Was.Opacity) Q_EMIT unlitOpacityChanged(Now.Opacity);
}

void SevenSegmentDisplay::UpdateImplicitSize() {
    const QSizeF hint = PreferredSize(d->Control);
    setImplicitWidth(hint.width());
    // Height follows the width as the widget's heightForWidth does.
    if (d->KeepAspect)
        setImplicitHeight(std::max(1.0, std::round(width() * hint.height() / hint.width())));
    else
        setImplicitHeight(hint.height());
}

int SevenSegmentDisplay::value() const {
    return d->Control.Value();
}
int SevenSegmentDisplay::digitCount() const {
    return d->Control.DigitCount();
}
qreal SevenSegmentDisplay::segmentThickness() const {
    return d->Control.CellSize();
}
qreal SevenSegmentDisplay::segmentGap() const {
    return d->Control.CellSpace();
}
qreal SevenSegmentDisplay::digitGap() const {
    return d->Control.DigitSpace();
}
bool SevenSegmentDisplay::hideLeadingZeros() const {
    return d->Control.HideNonsign();
}
QColor SevenSegmentDisplay::litColor() const {
    return ToQColor(d->Control.ColorOn());
}
QColor SevenSegmentDisplay::unlitColor() const {
    return ToQColor(d->Control.ColorOff());
}
qreal SevenSegmentDisplay::unlitOpacity() const {
    return d->Control.Opacity();
}
bool SevenSegmentDisplay::keepAspectRatio() const {
    return d->KeepAspect;
}
QString SevenSegmentDisplay::shownText() const {
    QString text;
    detail::ShownText(d->Control, text);
    return text;
}

TSevSeg& SevenSegmentDisplay::control() {
    return d->Control;
}
const TSevSeg& SevenSegmentDisplay::control() const {
    return d->Control;
}

void SevenSegmentDisplay::setValue(int value) {
    d->Control.SetValue(value);
}
void SevenSegmentDisplay::setDigitCount(int count) {
    d->Control.SetDigitCount(count);
}
void SevenSegmentDisplay::setSegmentThickness(qreal thickness) {
    d->Control.SetCellSize(static_cast<float>(thickness));
}
void SevenSegmentDisplay::setSegmentGap(qreal gap) {
    d->Control.SetCellSpace(static_cast<float>(gap));
}
void SevenSegmentDisplay::setDigitGap(qreal gap) {
    d->Control.SetDigitSpace(static_cast<float>(gap));
}
void SevenSegmentDisplay::setHideLeadingZeros(bool hide) {
    d->Control.SetHideNonsign(hide);
}
void SevenSegmentDisplay::setLitColor(const QColor& color) {
    d->Control.SetColorOn(ToAlphaColor(color));
}
void SevenSegmentDisplay::setUnlitColor(const QColor& color) {
    d->Control.SetColorOff(ToAlphaColor(color));
}
void SevenSegmentDisplay::setUnlitOpacity(qreal opacity) {
    d->Control.SetOpacity(static_cast<float>(opacity));
}

void SevenSegmentDisplay::setKeepAspectRatio(bool keep) {
    if (keep == d->KeepAspect) return;
    d->KeepAspect = keep;
    UpdateImplicitSize();
    Q_EMIT keepAspectRatioChanged(keep);
}

QSGNode* SevenSegmentDisplay::updatePaintNode(QSGNode* node, UpdatePaintNodeData*) {
    return d->Host.UpdateNode(node);
}

void SevenSegmentDisplay::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) {
        d->Host.Resize(newGeometry.size());
        if (d->KeepAspect && newGeometry.width() != oldGeometry.width()) UpdateImplicitSize();
    }
}

void SevenSegmentDisplay::itemChange(ItemChange change, const ItemChangeData& data) {
    QQuickItem::itemChange(change, data);
    if (change == ItemSceneChange) {
        d->Host.WindowChanged(data.window);
        SetUpAccessibility();
    }
    if (change == ItemDevicePixelRatioHasChanged) d->Host.Invalidate();
}

void SevenSegmentDisplay::componentComplete() {
    QQuickItem::componentComplete();
    SetUpAccessibility();
}

void SevenSegmentDisplay::SetUpAccessibility() {
    if (!d->Host.SetUpAccessibility(QAccessible::StaticText)) return;
    d->Host.ShowName(shownText());
}

void SevenSegmentDisplay::releaseResources() {
    d->Host.Invalidate();
}

} // namespace SevenSegment
