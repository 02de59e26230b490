#include "SevenSegment/SevenSegmentDisplay.h"

#include "ItemHost.h"

#include "SevenSegment/components/DisplayFace.h"

#include <QJSValue>
#include <QMetaMethod>
#include <QtQml/qqmlinfo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <variant>

namespace SevenSegment {

using quick::ToAlphaColor;
using quick::ToQColor;

namespace {

// The modes are in the same order on both sides.
static_assert(int(TNumberMode::Hex) == SevenSegmentDisplay::Hex &&
              int(TNumberMode::Dec) == SevenSegmentDisplay::Dec &&
              int(TNumberMode::Oct) == SevenSegmentDisplay::Oct &&
              int(TNumberMode::Bin) == SevenSegmentDisplay::Bin);

SevenSegmentDisplay::Mode ToMode(TNumberMode mode) {
    return static_cast<SevenSegmentDisplay::Mode>(mode);
}

// What display() and checkOverflow() were given, as QLCDNumber's overloads
// take it: an integer, a real value or a text; monostate for anything else.
// A JavaScript number arrives as an int when it is whole and within int, else
// as a double; a whole double asks for the same as the integer would.
using Request = std::variant<std::monostate, std::int32_t, double, QString>;

// A JavaScript value that was not converted on the way (an object, or a
// value a program wrapped itself) as the variant it stands for.
QVariant Unwrapped(const QVariant& value) {
    if (value.metaType() != QMetaType::fromType<QJSValue>()) return value;
    return value.value<QJSValue>().toVariant();
}

Request ReadRequest(const QVariant& given) {
    const QVariant value = Unwrapped(given);
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::SChar:
    case QMetaType::UChar: {
        bool fits = false;
        const int whole = value.toInt(&fits);
        if (fits) return std::int32_t(whole);
        // Beyond int: as the real value it is, which the cells will not hold.
        return value.toDouble();
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble();
    case QMetaType::QString:
        return value.toString();
    default:
        return std::monostate();
    }
}

// The type a refused value had, for the warning.
QString TypeName(const QVariant& given) {
    const QVariant value = Unwrapped(given);
    if (!value.isValid()) return QStringLiteral("undefined");
    const char* name = value.metaType().name();
    return name ? QString::fromLatin1(name) : QStringLiteral("value of unknown type");
}

} // namespace

struct SevenSegmentDisplay::Private {
    // The face sets the control up before the host listens to it.
    explicit Private(SevenSegmentDisplay& q)
        : Face(Control), Host(q, Control, [&q] { q.ControlChanged(); }),
          Last(TFaceRecord::Of(Control, Face)) {}

    TSevSeg Control{nullptr};
    TDisplayFace Face;
    quick::ItemHost Host;
    TFaceRecord Last;
    bool KeepAspect = false;
    // A new text's UTF-8, kept so that its storage is reused.
    std::string Utf8;
    // The accessible name is written into these in turn: the one last shown
    // is shared with Qt Quick's accessibility until the next replaces it, and
    // the other is then free to be written over, so that a new value costs
    // no heap. The reading's UTF-8 is kept likewise.
    std::array<QString, 2> Names;
    std::size_t NameTurn = 0;
    std::string NameUtf8;
    // A text was asked for while the item was being created.
    bool RejectPending = false;
};

SevenSegmentDisplay::SevenSegmentDisplay(QQuickItem* parent)
    : QQuickItem(parent), d(std::make_unique<Private>(*this)) {
    UpdateImplicitSize();
    FollowEnabled();
    // A parent given to the constructor brings a window before this class's
    // itemChange can hear of it.
    if (window()) {
        d->Host.WindowChanged(window());
        SetUpAccessibility();
    }
}

SevenSegmentDisplay::~SevenSegmentDisplay() = default;

void SevenSegmentDisplay::ControlChanged() {
    // The face's own writes are told once it is done.
    if (d->Face.Applying()) return;
    TakeStock(d->Face.Resync());
}

void SevenSegmentDisplay::TakeStock(bool Overflowed) {
    const TFaceRecord Now = TFaceRecord::Of(d->Control, d->Face);
    const TFaceRecord Was = std::exchange(d->Last, Now);
    if (Now.DigitCount != Was.DigitCount || Now.DigitSpace != Was.DigitSpace ||
        Now.Points != Was.Points || Now.Slant != Was.Slant ||
        Now.Cells.NarrowCount != Was.Cells.NarrowCount)
        UpdateImplicitSize();
    const bool sameShape = Now.DigitCount == Was.DigitCount && Now.CellSize == Was.CellSize &&
                           Now.CellSpace == Was.CellSpace && Now.DigitSpace == Was.DigitSpace &&
                           Now.Scale == Was.Scale && Now.Points == Was.Points &&
                           Now.Opacity == Was.Opacity && Now.SegmentCount == Was.SegmentCount &&
                           Now.Slant == Was.Slant &&
                           (Now.Opacity > 0 || (Now.Cells == Was.Cells && Now.Value == Was.Value));
    if (!sameShape) d->Host.ShapeChanged();
    if (Now.ColorOn != Was.ColorOn) FollowEnabled();
    // The record is up to date before any handler runs, so a handler that
    // changes another property is heard as a change of its own.
    // Another kind of cell may show characters the last one could not.
    if (!(Now.Cells == Was.Cells) || Now.SegmentCount != Was.SegmentCount) {
        QString& name = d->Names[d->NameTurn ^= 1];
        quick::ShownText(d->Control, d->NameUtf8, name);
        d->Host.ShowName(name);
        Q_EMIT shownTextChanged();
    }
    if (Now.Value != Was.Value) Q_EMIT valueChanged(Now.Value);
    if (!SameReal(Now.RealValue, Was.RealValue)) Q_EMIT realValueChanged(Now.RealValue);
    if (Now.Decimals != Was.Decimals) Q_EMIT decimalsChanged(Now.Decimals);
    if (Now.Mode != Was.Mode) Q_EMIT modeChanged(ToMode(Now.Mode));
    if (Now.Text != Was.Text) {
        // The text is built only for someone who listens (a binding in QML
        // counts): a new value costs no heap.
        if (isSignalConnected(QMetaMethod::fromSignal(&SevenSegmentDisplay::textChanged)))
            Q_EMIT textChanged(text());
        // While the item is being created its kind of cell may still change.
        if (isComponentComplete())
            ReportRejected();
        else
            d->RejectPending = true;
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
    if (Overflowed) Q_EMIT overflow();
}

void SevenSegmentDisplay::ReportRejected() {
    if (!d->Face.AsksText() || d->Control.UnshownCount() == 0) return;
    const std::u32string unshown = UnshownCharacters(d->Face.Text(), d->Control.SegmentCount(), true);
    Q_EMIT textRejected(QString::fromUcs4(unshown.data(), static_cast<qsizetype>(unshown.size())));
}

void SevenSegmentDisplay::UpdateImplicitSize() {
    const TFaceSize hint = d->Face.PreferredSize();
    setImplicitWidth(hint.Width);
    // Height follows the width as the widget's heightForWidth does.
    if (d->KeepAspect) {
        const qreal w = width();
        const int whole = std::isfinite(w) ? static_cast<int>(std::clamp<qreal>(
                                                 std::round(w), 0, std::numeric_limits<int>::max()))
                                           : 0;
        setImplicitHeight(d->Face.HeightForWidth(whole));
    } else {
        setImplicitHeight(hint.Height);
    }
}

void SevenSegmentDisplay::FollowEnabled() {
    d->Control.SetColorOnOverride(quick::LitOverride(*this, d->Control.ColorOn()));
}

int SevenSegmentDisplay::value() const {
    return d->Control.Value();
}
double SevenSegmentDisplay::realValue() const {
    return d->Face.RealValue();
}
int SevenSegmentDisplay::decimals() const {
    return d->Face.Decimals();
}
SevenSegmentDisplay::Mode SevenSegmentDisplay::mode() const {
    return ToMode(d->Face.Mode());
}
QString SevenSegmentDisplay::text() const {
    const std::string_view text = d->Face.Text();
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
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
bool SevenSegmentDisplay::scaleWithSize() const {
    return d->Face.ScaleWithSize();
}
bool SevenSegmentDisplay::hideLeadingZeros() const {
    return d->Control.HideNonsign();
}
bool SevenSegmentDisplay::alwaysShowDecimalPoints() const {
    return d->Face.AllPoints();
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
int SevenSegmentDisplay::segmentCount() const {
    return d->Control.SegmentCount();
}
qreal SevenSegmentDisplay::slant() const {
    return d->Control.Slant();
}
QString SevenSegmentDisplay::shownText() const {
    std::string utf8;
    QString text;
    quick::ShownText(d->Control, utf8, text);
    return text;
}

bool SevenSegmentDisplay::checkOverflow(const QVariant& value) const {
    const Request request = ReadRequest(value);
    if (const auto* whole = std::get_if<std::int32_t>(&request)) return !d->Face.Fits(*whole);
    if (const auto* real = std::get_if<double>(&request)) return !d->Face.Fits(*real);
    if (const auto* text = std::get_if<QString>(&request)) {
        std::string utf8;
        quick::ToUtf8(*text, utf8);
        return !d->Face.Fits(std::string_view(utf8));
    }
    qmlWarning(this) << "checkOverflow: expects a number or a string, not " << TypeName(value);
    return false;
}

TSevSeg& SevenSegmentDisplay::control() {
    return d->Control;
}
const TSevSeg& SevenSegmentDisplay::control() const {
    return d->Control;
}

void SevenSegmentDisplay::setValue(int value) {
    TakeStock(d->Face.SetValue(value));
}
void SevenSegmentDisplay::setRealValue(double value) {
    TakeStock(d->Face.SetRealValue(value));
}
void SevenSegmentDisplay::setDecimals(int decimals) {
    TakeStock(d->Face.SetDecimals(decimals));
}
void SevenSegmentDisplay::setMode(Mode mode) {
    TakeStock(d->Face.SetMode(NumberModeOf(mode)));
}
void SevenSegmentDisplay::setText(const QString& text) {
    quick::ToUtf8(text, d->Utf8);
    TakeStock(d->Face.SetText(d->Utf8));
}
void SevenSegmentDisplay::display(const QVariant& value) {
    const Request request = ReadRequest(value);
    if (const auto* whole = std::get_if<std::int32_t>(&request))
        setValue(*whole);
    else if (const auto* real = std::get_if<double>(&request))
        setRealValue(*real);
    else if (const auto* text = std::get_if<QString>(&request))
        setText(*text);
    else
        qmlWarning(this) << "display: expects a number or a string, not " << TypeName(value);
}
void SevenSegmentDisplay::setDigitCount(int count) {
    d->Control.SetDigitCount(count);
}
void SevenSegmentDisplay::setSegmentThickness(qreal thickness) {
    if (const auto length = FaceLength(thickness)) d->Control.SetCellSize(*length);
}
void SevenSegmentDisplay::setSegmentGap(qreal gap) {
    if (const auto length = FaceLength(gap)) d->Control.SetCellSpace(*length);
}
void SevenSegmentDisplay::setDigitGap(qreal gap) {
    if (const auto length = FaceLength(gap)) d->Control.SetDigitSpace(*length);
}
void SevenSegmentDisplay::setScaleWithSize(bool scale) {
    d->Face.SetScaleWithSize(scale);
    TakeStock(false);
}
void SevenSegmentDisplay::setHideLeadingZeros(bool hide) {
    d->Control.SetHideNonsign(hide);
}
void SevenSegmentDisplay::setAlwaysShowDecimalPoints(bool show) {
    d->Face.SetAllPoints(show);
    TakeStock(false);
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

void SevenSegmentDisplay::setSegmentCount(int count) {
    d->Control.SetSegmentCount(count);
}
void SevenSegmentDisplay::setSlant(qreal degrees) {
    // Beyond ±90 the control takes ±30 as well; a double that large has no float.
    if (!std::isnan(degrees))
        d->Control.SetSlant(static_cast<float>(std::clamp<qreal>(degrees, -90, 90)));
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
    if (d->Host.ItemChanged(change, data)) SetUpAccessibility();
    if (change == ItemEnabledHasChanged) FollowEnabled();
}

void SevenSegmentDisplay::componentComplete() {
    QQuickItem::componentComplete();
    SetUpAccessibility();
    if (std::exchange(d->RejectPending, false)) ReportRejected();
}

void SevenSegmentDisplay::SetUpAccessibility() {
    if (!d->Host.SetUpAccessibility(QAccessible::StaticText)) return;
    d->Host.ShowName(shownText());
}

void SevenSegmentDisplay::releaseResources() {
    d->Host.Invalidate();
}

} // namespace SevenSegment
