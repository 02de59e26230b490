#include "SevenSegment/SevenSegmentWidget.h"

#include "WidgetSupport.h"

#include "SevenSegment/components/SevenSegment.h"

#include <QResizeEvent>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace SevenSegment {

using detail::ToAlphaColor;
using detail::ToQColor;

namespace {

// A cell is legible at half as wide as high; see the header.
constexpr int PreferredHeight = 80;
constexpr int MinimumHeight = 24;
constexpr std::int32_t MaxReadZeros = 4096;

// What the widget last told the world, to tell real changes from requests
// that the control took as no change.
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

// Cells for a hint: a negative count shows nothing but still needs a size.
int HintCells(std::int32_t count) {
    return std::clamp<std::int32_t>(count, 1, 4096);
}

QSize HintFor(const TSevSeg& c, int height) {
    const int cells = HintCells(c.DigitCount());
    const double gap = std::max(0.0f, c.DigitSpace());
    const double width = cells * (height / 2.0) + (cells - 1) * gap;
    return {static_cast<int>(std::min<double>(std::ceil(width), QWIDGETSIZE_MAX)), height};
}

} // namespace

struct SevenSegmentWidget::Private {
    explicit Private(SevenSegmentWidget& q)
        : Host(Control, [&q] { q.ControlChanged(); }), Last(Seen::Of(Control)) {}

    TSevSeg Control{nullptr};
    detail::ControlHost Host;
    Seen Last;
    bool KeepAspect = false;
};

SevenSegmentWidget::SevenSegmentWidget(QWidget* parent)
    : QWidget(parent), d(std::make_unique<Private>(*this)) {
    detail::InstallAccessibility();
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    d->Host.Resize(size());
}

SevenSegmentWidget::~SevenSegmentWidget() = default;

void SevenSegmentWidget::ControlChanged() {
    const Seen Now = Seen::Of(d->Control);
    const Seen Was = std::exchange(d->Last, Now);
    if (Now.DigitCount != Was.DigitCount || Now.DigitSpace != Was.DigitSpace) updateGeometry();
    update();
    // The record is up to date before any slot runs, so a slot that changes
    // another property is heard as a change of its own.
    if (!(Now.Cells == Was.Cells)) detail::NotifyNameChanged(*this);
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

int SevenSegmentWidget::value() const {
    return d->Control.Value();
}
int SevenSegmentWidget::digitCount() const {
    return d->Control.DigitCount();
}
qreal SevenSegmentWidget::segmentThickness() const {
    return d->Control.CellSize();
}
qreal SevenSegmentWidget::segmentGap() const {
    return d->Control.CellSpace();
}
qreal SevenSegmentWidget::digitGap() const {
    return d->Control.DigitSpace();
}
bool SevenSegmentWidget::hideLeadingZeros() const {
    return d->Control.HideNonsign();
}
QColor SevenSegmentWidget::litColor() const {
    return ToQColor(d->Control.ColorOn());
}
QColor SevenSegmentWidget::unlitColor() const {
    return ToQColor(d->Control.ColorOff());
}
qreal SevenSegmentWidget::unlitOpacity() const {
    return d->Control.Opacity();
}
bool SevenSegmentWidget::keepAspectRatio() const {
    return d->KeepAspect;
}

QString SevenSegmentWidget::shownText() const {
    const TSevSeg::TCellText shown = d->Control.CellText();
    const std::string_view chars = shown.Chars.View();
    QString text;
    // Zeros in front are read out; more of them than MaxReadZeros are not
    // spelled one by one (a row of millions of cells shows nothing legible).
    if (shown.PadChar == '0' && shown.Pad > 0)
        text.fill(QLatin1Char('0'), std::min(shown.Pad, MaxReadZeros));
    text += QLatin1String(chars.data(), static_cast<qsizetype>(chars.size()));
    return text;
}

TSevSeg& SevenSegmentWidget::control() {
    return d->Control;
}
const TSevSeg& SevenSegmentWidget::control() const {
    return d->Control;
}

void SevenSegmentWidget::setValue(int value) {
    d->Control.SetValue(value);
}
void SevenSegmentWidget::setDigitCount(int count) {
    d->Control.SetDigitCount(count);
}
void SevenSegmentWidget::setSegmentThickness(qreal thickness) {
    d->Control.SetCellSize(static_cast<float>(thickness));
}
void SevenSegmentWidget::setSegmentGap(qreal gap) {
    d->Control.SetCellSpace(static_cast<float>(gap));
}
void SevenSegmentWidget::setDigitGap(qreal gap) {
    d->Control.SetDigitSpace(static_cast<float>(gap));
}
void SevenSegmentWidget::setHideLeadingZeros(bool hide) {
    d->Control.SetHideNonsign(hide);
}
void SevenSegmentWidget::setLitColor(const QColor& color) {
    d->Control.SetColorOn(ToAlphaColor(color));
}
void SevenSegmentWidget::setUnlitColor(const QColor& color) {
    d->Control.SetColorOff(ToAlphaColor(color));
}
void SevenSegmentWidget::setUnlitOpacity(qreal opacity) {
    d->Control.SetOpacity(static_cast<float>(opacity));
}

void SevenSegmentWidget::setKeepAspectRatio(bool keep) {
    if (keep == d->KeepAspect) return;
    d->KeepAspect = keep;
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(keep);
    setSizePolicy(policy);
    updateGeometry();
    Q_EMIT keepAspectRatioChanged(keep);
}

QSize SevenSegmentWidget::sizeHint() const {
    return HintFor(d->Control, PreferredHeight);
}

QSize SevenSegmentWidget::minimumSizeHint() const {
    return HintFor(d->Control, MinimumHeight);
}

bool SevenSegmentWidget::hasHeightForWidth() const {
    return d->KeepAspect;
}

int SevenSegmentWidget::heightForWidth(int width) const {
    if (!d->KeepAspect) return QWidget::heightForWidth(width);
    const QSize hint = sizeHint();
    return std::max(1, static_cast<int>(std::lround(double(width) * hint.height() / hint.width())));
}

void SevenSegmentWidget::paintEvent(QPaintEvent*) {
    d->Host.Paint(*this);
}

void SevenSegmentWidget::resizeEvent(QResizeEvent* event) {
    d->Host.Resize(event->size());
    QWidget::resizeEvent(event);
}

} // namespace SevenSegment
