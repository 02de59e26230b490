/*
 * Shows a number or text as a row of digits in a QWidget, which holds a display face, a control
 * and a set of palette colours behind its private pointer. Setters take one of two paths: those
 * that go through the face or the colours call TakeStock themselves, while those that write
 * straight to the control rely on its notification reaching ControlChanged. Both paths end in
 * TakeStock, which compares a fresh record with the last one, refreshes layout and paint, and
 * emits a signal for each recorded property that differs. The control is kept at the size of
 * DigitsArea, so whatever alters the row's proportions or the widget's frame has to resize it
 * again.
 */
#include "SevenSegment/SevenSegmentWidget.h"

#include "WidgetSupport.h"

#include "SevenSegment/components/DisplayFace.h"
#include "SevenSegment/components/SevenSegment.h"

#include <QEvent>
#include <QMetaMethod>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace SevenSegment {

using detail::ToAlphaColor;
using detail::ToQColor;

namespace {

// The modes are in the same order on both sides.
static_assert(int(TNumberMode::Hex) == SevenSegmentWidget::Hex &&
              int(TNumberMode::Dec) == SevenSegmentWidget::Dec &&
              int(TNumberMode::Oct) == SevenSegmentWidget::Oct &&
              int(TNumberMode::Bin) == SevenSegmentWidget::Bin);

// The bare cast holds because of the assertion above; a mode added to one enum needs the same
// number in the other.
SevenSegmentWidget::Mode ToMode(TNumberMode mode) {
    return static_cast<SevenSegmentWidget::Mode>(mode);
}

} // namespace

// The order of the members matters: Face, Host and Last are built from Control, so it is declared
// first and destroyed last. The callback goes through the widget's d, which is not assigned until
// this constructor has returned, so a change heard earlier would find no state to work on.
struct SevenSegmentWidget::Private {
    // The face sets the control up before the host listens to it.
    explicit Private(SevenSegmentWidget& q)
        : Face(Control), Host(Control, [&q] { q.ControlChanged(); }),
          Last(TFaceRecord::Of(Control, Face)) {}

    TSevSeg Control{nullptr};
    TDisplayFace Face;
    detail::ControlHost Host;
    // What the last TakeStock saw; the next one emits signals for the differences from it.
    TFaceRecord Last;
    detail::PaletteColors Colors;
    bool KeepAspect = false;
    // When set, the digits fill the whole contents area instead of a centred box with the row's
    // own proportions.
    bool Stretch = false;
    // A new text's UTF-8, kept so that its storage is reused.
    std::string Utf8;
};

SevenSegmentWidget::SevenSegmentWidget(QWidget* parent)
    : QWidget(parent), d(std::make_unique<Private>(*this)) {
    detail::InstallAccessibility();
    // As QLCDNumber: the hint is the least it wants, room to spare is taken.
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    d->Colors.Follow(*this, d->Control);
    d->Control.SetColorOnOverride(detail::LitOverride(*this));
    // Private took its record before the palette's colours were applied. Taking it again makes
    // those colours the starting point, so the first TakeStock does not announce them as changes.
    d->Last = TFaceRecord::Of(d->Control, d->Face);
    d->Host.Resize(DigitsArea().size());
}

SevenSegmentWidget::~SevenSegmentWidget() = default;

// Heard is more than a test: it marks a colour written through the control as set, and may move
// the unlit colour along with the lit one. That write notifies again, and the nested call returns
// here because the colours are then being applied.
void SevenSegmentWidget::ControlChanged() {
    // The face's own writes, and the colours', are told once they are done.
    if (d->Face.Applying() || !d->Colors.Heard(d->Control)) return;
    TakeStock(d->Face.Resync());
}

// The result is in widget coordinates, so the centred box is shifted by the corner of the contents
// area. It depends on the control's current row width and on Stretch, and must be asked for again
// after either changes.
QRect SevenSegmentWidget::DigitsArea() const {
    const QRect area = detail::ContentsArea(*this);
    if (d->Stretch) return area;
    const TFaceBox box = CentredBox(RowWidthOf(d->Control), area.width(), area.height());
    return {area.left() + box.Left, area.top() + box.Top, box.Width, box.Height};
}

// Overflowed comes from the caller because the record does not hold it. Now and Was are local
// copies, so a slot that calls a setter runs a complete inner pass against the updated record, and
// the outer pass then goes on with its own pair.
void SevenSegmentWidget::TakeStock(bool Overflowed) {
    const TFaceRecord Now = TFaceRecord::Of(d->Control, d->Face);
    const TFaceRecord Was = std::exchange(d->Last, Now);
    if (Now.DigitCount != Was.DigitCount || Now.DigitSpace != Was.DigitSpace ||
        Now.Points != Was.Points || Now.Slant != Was.Slant ||
        Now.Cells.NarrowCount != Was.Cells.NarrowCount || Now.CellSize != Was.CellSize ||
        Now.Scale != Was.Scale) {
        // A layout may leave the widget at its present size, and then no resize event follows; the
        // control is therefore resized here as well.
        updateGeometry();
        // The row's proportions changed: its box in the widget too.
        d->Host.Resize(DigitsArea().size());
    }
    // Asked for even when the records are equal, since the colour override of a disabled widget is
    // not among the properties compared here.
    update();
    // The record is up to date before any slot runs, so a slot that changes
    // another property is heard as a change of its own. Another kind of cell
    // may show characters the last one could not.
    if (!(Now.Cells == Was.Cells) || Now.SegmentCount != Was.SegmentCount)
        detail::NotifyNameChanged(*this);
    if (Now.Value != Was.Value) Q_EMIT valueChanged(Now.Value);
    if (!SameReal(Now.RealValue, Was.RealValue)) Q_EMIT realValueChanged(Now.RealValue);
    if (Now.Decimals != Was.Decimals) Q_EMIT decimalsChanged(Now.Decimals);
    if (Now.Mode != Was.Mode) Q_EMIT modeChanged(ToMode(Now.Mode));
    if (Now.Text != Was.Text) {
        // The text is built only for someone who listens: a new value costs no heap.
        if (isSignalConnected(QMetaMethod::fromSignal(&SevenSegmentWidget::textChanged)))
            Q_EMIT textChanged(text());
        // Inside the text comparison, so setting an unchanged text again does not repeat the
        // rejection. Unlike textChanged, the string is built whether or not anyone is connected.
        if (d->Face.AsksText() && d->Control.UnshownCount() > 0) {
            const std::u32string unshown =
                UnshownCharacters(d->Face.Text(), d->Control.SegmentCount(), true);
            Q_EMIT textRejected(
                QString::fromUcs4(unshown.data(), static_cast<qsizetype>(unshown.size())));
        }
    }
    if (Now.DigitCount != Was.DigitCount) Q_EMIT digitCountChanged(Now.DigitCount);
    if (Now.CellSize != Was.CellSize) Q_EMIT segmentThicknessChanged(Now.CellSize);
    if (Now.CellSpace != Was.CellSpace) Q_EMIT segmentGapChanged(Now.CellSpace);
    if (Now.DigitSpace != Was.DigitSpace) Q_EMIT digitGapChanged(Now.DigitSpace);
    if (Now.Scale != Was.Scale) Q_EMIT scaleWithSizeChanged(Now.Scale);
    if (Now.HideNonsign != Was.HideNonsign) Q_EMIT hideLeadingZerosChanged(Now.HideNonsign);
    if (Now.AllPoints != Was.AllPoints) Q_EMIT alwaysShowDecimalPointsChanged(Now.AllPoints);
    if (Now.ColorOn != Was.ColorOn) Q_EMIT litColorChanged(ToQColor(Now.ColorOn));
    if (Now.ColorOff != Was.ColorOff) Q_EMIT unlitColorChanged(ToQColor(Now.ColorOff));
    if (Now.Opacity != Was.Opacity) Q_EMIT unlitOpacityChanged(Now.Opacity);
    if (Now.SegmentCount != Was.SegmentCount) Q_EMIT segmentCountChanged(Now.SegmentCount);
    if (Now.Slant != Was.Slant) Q_EMIT slantChanged(Now.Slant);
    // Depends on the argument alone: a setter that overflows twice with the same value emits this
    // twice, though no property changed the second time.
    if (Overflowed) Q_EMIT overflow();
}

int SevenSegmentWidget::value() const {
    return d->Control.Value();
}
double SevenSegmentWidget::realValue() const {
    return d->Face.RealValue();
}
int SevenSegmentWidget::decimals() const {
    return d->Face.Decimals();
}
SevenSegmentWidget::Mode SevenSegmentWidget::mode() const {
    return ToMode(d->Face.Mode());
}
// The length is passed along because a string_view need not end in a null character.
QString SevenSegmentWidget::text() const {
    const std::string_view text = d->Face.Text();
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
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
bool SevenSegmentWidget::scaleWithSize() const {
    return d->Face.ScaleWithSize();
}
bool SevenSegmentWidget::hideLeadingZeros() const {
    return d->Control.HideNonsign();
}
bool SevenSegmentWidget::alwaysShowDecimalPoints() const {
    return d->Face.AllPoints();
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
int SevenSegmentWidget::segmentCount() const {
    return d->Control.SegmentCount();
}
qreal SevenSegmentWidget::slant() const {
    return d->Control.Slant();
}
bool SevenSegmentWidget::stretchDigits() const {
    return d->Stretch;
}

// A query that leaves the display as it is. The cast selects the face's integer check rather than
// the one for doubles.
bool SevenSegmentWidget::checkOverflow(int value) const {
    return !d->Face.Fits(std::int32_t(value));
}
bool SevenSegmentWidget::checkOverflow(double value) const {
    return !d->Face.Fits(value);
}
bool SevenSegmentWidget::checkOverflow(const QString& text) const {
    std::string utf8;
    detail::ToUtf8(text, utf8);
    return !d->Face.Fits(std::string_view(utf8));
}

// Read from the control, so it is what the digits show and can differ from text(). The accessible
// interface uses it as the widget's name when the application gave none.
QString SevenSegmentWidget::shownText() const {
    std::string utf8;
    QString text;
    faces::ShownText(d->Control, utf8, text);
    return text;
}

// Changes made through this reference are heard by ControlChanged and announced like those of the
// setters. A different colour written this way counts as set and stops following the palette.
TSevSeg& SevenSegmentWidget::control() {
    return d->Control;
}
const TSevSeg& SevenSegmentWidget::control() const {
    return d->Control;
}

// Notifications that arrive while the face is writing are ignored in ControlChanged, so the call
// to TakeStock here is what announces the new value.
void SevenSegmentWidget::setValue(int value) {
    TakeStock(d->Face.SetValue(value));
}
void SevenSegmentWidget::setRealValue(double value) {
    TakeStock(d->Face.SetRealValue(value));
}
void SevenSegmentWidget::setDecimals(int decimals) {
    TakeStock(d->Face.SetDecimals(decimals));
}
void SevenSegmentWidget::setMode(Mode mode) {
    TakeStock(d->Face.SetMode(NumberModeOf(mode)));
}
void SevenSegmentWidget::setText(const QString& text) {
    detail::ToUtf8(text, d->Utf8);
    TakeStock(d->Face.SetText(d->Utf8));
}
void SevenSegmentWidget::display(int value) {
    setValue(value);
}
void SevenSegmentWidget::display(double value) {
    setRealValue(value);
}
void SevenSegmentWidget::display(const QString& text) {
    setText(text);
}
// No TakeStock here: the control's notification leads to ControlChanged, which resyncs the face
// first and so can also report an overflow. The other setters that write straight to the control
// work the same way.
void SevenSegmentWidget::setDigitCount(int count) {
    d->Control.SetDigitCount(count);
}
// A length that FaceLength turns down comes back empty, and the present thickness stays. The two
// gap setters do likewise.
void SevenSegmentWidget::setSegmentThickness(qreal thickness) {
    if (const auto length = FaceLength(thickness)) d->Control.SetCellSize(*length);
}
void SevenSegmentWidget::setSegmentGap(qreal gap) {
    if (const auto length = FaceLength(gap)) d->Control.SetCellSpace(*length);
}
void SevenSegmentWidget::setDigitGap(qreal gap) {
    if (const auto length = FaceLength(gap)) d->Control.SetDigitSpace(*length);
}
void SevenSegmentWidget::setScaleWithSize(bool scale) {
    d->Face.SetScaleWithSize(scale);
    TakeStock(false);
}
void SevenSegmentWidget::setHideLeadingZeros(bool hide) {
    d->Control.SetHideNonsign(hide);
}
void SevenSegmentWidget::setAlwaysShowDecimalPoints(bool show) {
    d->Face.SetAllPoints(show);
    TakeStock(false);
}
// The unlit colour goes along unless it was set itself. With neither set, a call with red makes
// both red and emits both colour signals.
void SevenSegmentWidget::setLitColor(const QColor& color) {
    d->Colors.SetLit(d->Control, ToAlphaColor(color));
    TakeStock(false);
}
void SevenSegmentWidget::setUnlitColor(const QColor& color) {
    d->Colors.SetUnlit(d->Control, ToAlphaColor(color));
    TakeStock(false);
}
void SevenSegmentWidget::resetLitColor() {
    d->Colors.ResetLit(*this, d->Control);
    TakeStock(false);
}
// The unlit colour returns to the control's present lit colour, not to the palette, so it needs no
// widget to read from.
void SevenSegmentWidget::resetUnlitColor() {
    d->Colors.ResetUnlit(d->Control);
    TakeStock(false);
}
void SevenSegmentWidget::setUnlitOpacity(qreal opacity) {
    d->Control.SetOpacity(static_cast<float>(opacity));
}

void SevenSegmentWidget::setSegmentCount(int count) {
    d->Control.SetSegmentCount(count);
}
// NaN is refused first because std::clamp would hand it through: its comparisons with both bounds
// are false.
void SevenSegmentWidget::setSlant(qreal degrees) {
    // Beyond ±90 the control takes ±30 as well; a double that large has no float.
    if (!std::isnan(degrees))
        d->Control.SetSlant(static_cast<float>(std::clamp<qreal>(degrees, -90, 90)));
}

void SevenSegmentWidget::setKeepAspectRatio(bool keep) {
    if (keep == d->KeepAspect) return;
    d->KeepAspect = keep;
    // A vertical box layout gives an item the height for its width as a
    // minimum and stretches it beyond when it may grow; Maximum, with the
    // height for the present width as the hint, holds it there.
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(keep);
    // This replaces whatever vertical policy the application chose; turning the ratio off goes
    // back to the constructor's Minimum. The horizontal policy is kept.
    policy.setVerticalPolicy(keep ? QSizePolicy::Maximum : QSizePolicy::Minimum);
    setSizePolicy(policy);
    updateGeometry();
    Q_EMIT keepAspectRatioChanged(keep);
}

// The flag is stored before DigitsArea is asked, which reads it. The size hints do not depend on
// it, so the layout is not told.
void SevenSegmentWidget::setStretchDigits(bool stretch) {
    if (stretch == d->Stretch) return;
    d->Stretch = stretch;
    d->Host.Resize(DigitsArea().size());
    update();
    Q_EMIT stretchDigitsChanged(stretch);
}

QSize SevenSegmentWidget::sizeHint() const {
    const TFaceSize digits = RowSize(d->Control, CompactDigitsHeight, MaxPreferredWidth);
    const QMargins frame = detail::FrameMargins(*this);
    QSize hint = QSize(digits.Width, digits.Height).grownBy(frame);
    // Before the widget has a width there is nothing to derive a height from, and the row's own
    // hint stands.
    if (d->KeepAspect && width() > 0) hint.setHeight(heightForWidth(width()));
    return hint;
}

QSize SevenSegmentWidget::minimumSizeHint() const {
    const TFaceSize digits = RowSize(d->Control, CompactMinimumHeight, MaxMinimumWidth);
    return QSize(digits.Width, digits.Height).grownBy(detail::FrameMargins(*this));
}

bool SevenSegmentWidget::hasHeightForWidth() const {
    return d->KeepAspect;
}

// The frame is taken off the width and added back to the height. With margins of 10 on each side,
// a width of 220 leaves 200 across; if FitHeight gives 49.6 for that, the answer is 50 + 20 = 70.
// The digits get at least one pixel, even when the frame takes up the whole width.
int SevenSegmentWidget::heightForWidth(int width) const {
    if (!d->KeepAspect) return QWidget::heightForWidth(width);
    const QMargins frame = detail::FrameMargins(*this);
    const int across = width - frame.left() - frame.right();
    const double digits = FitHeight(RowWidthOf(d->Control), across, MaxLength);
    return std::max(static_cast<int>(std::round(digits)), 1) + frame.top() + frame.bottom();
}

void SevenSegmentWidget::paintEvent(QPaintEvent*) {
    d->Host.Paint(*this, DigitsArea());
}

// The layout is told only of a new width. A change of height alone leaves the hint as it was, and
// reporting it would start another layout pass for nothing.
void SevenSegmentWidget::resizeEvent(QResizeEvent* event) {
    d->Host.Resize(DigitsArea().size());
    // The height hint follows the width.
    if (d->KeepAspect && event->size().width() != event->oldSize().width()) updateGeometry();
    QWidget::resizeEvent(event);
}

// Colours taken from a new palette are written while ControlChanged is held off, so TakeStock has
// to announce them afterwards. Enabling or disabling needs no such call: it changes the override,
// while the followed colour is read from the palette's active group either way.
void SevenSegmentWidget::changeEvent(QEvent* event) {
    detail::FollowChange(*this, d->Host, d->Control, d->Colors, DigitsArea(), *event);
    // A new palette may bring new colours.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        TakeStock(false);
    QWidget::changeEvent(event);
}

} // namespace SevenSegment
