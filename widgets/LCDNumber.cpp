#include "SevenSegment/LCDNumber.h"

#include "WidgetSupport.h"

#include "SevenSegment/components/DisplayFace.h"
#include "SevenSegment/components/NumberText.h"
#include "SevenSegment/components/SevenSegment.h"

#include <QEvent>
#include <QLoggingCategory>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace SevenSegment {

namespace {

Q_LOGGING_CATEGORY(lcWidgets, "sevensegment.widgets", QtInfoMsg)

constexpr int MaxDigits = 99;
// The segment gap of a Filled look, at the reference height: the control's.
constexpr float FilledGap = 2;
// An outline's width per pixel of the digits' height, and its least.
constexpr double OutlinePerHeight = 1.5 / FaceReferenceHeight;

// What was last asked for, to show again when the cells or the mode change.
struct Request {
    enum Kind { Integer, Number, String } What = Integer;
    int Whole = 0;
    double Real = 0;
    QString Str;
};

// What a request shows: a text, dashes for no reading, or an overflow.
struct Outcome {
    enum Kind { Shows, NoReading, TooLong } What = Shows;
    QString Text;
};

// The characters QLCDNumber draws otherwise than the glyph table: '\'' is
// its degree sign, 'g' a 9 and 'c' a C. Every other character it draws looks
// as the table's.
QString AsGlyphs(const QString& text) {
    QString out = text;
    for (QChar& c : out) {
        if (c == u'\'')
            c = QChar(0xB0);
        else if (c == u'g')
            c = u'9';
        else if (c == u'c')
            c = u'C';
    }
    return out;
}

} // namespace

struct LCDNumber::Private {
    explicit Private(LCDNumber& q) : Host(Control, [&q] { q.update(); }), Q(q) {}

    TSevSeg Control{nullptr};
    detail::ControlHost Host;
    LCDNumber& Q;
    int Digits = 5;
    Mode NumberMode = Dec;
    SegmentStyle Style = Filled;
    bool Small = false;
    double Value = 0;
    Request Asked;
    // Where the digits are drawn, in the widget.
    QRect Box;
    // The UTF-8 of a text shown and of a text counted, kept so that their
    // storage is reused.
    std::string Utf8;
    mutable std::string Counted;

    // The cells a string takes as QLCDNumber counts them: one a character,
    // and with a small decimal point none for a '.' that lights the point of
    // the character before it.
    int Slots(const QString& text) const {
        if (!Small) return static_cast<int>(text.toUcs4().size());
        detail::ToUtf8(text, Counted);
        return static_cast<int>(TextCellCount(Counted));
    }
    bool Fits(const QString& text) const { return Slots(text) <= Digits; }

    // What display() writes for an integer, in the mode: a sign and the
    // magnitude in the mode's digits, capital letters.
    QString Written(int whole) const {
        const TNumberText text = WriteInteger(whole, NumberModeOf(NumberMode));
        return QString::fromLatin1(text.Chars, text.Length);
    }

    Outcome Within(const QString& text) const {
        if (!Fits(text)) return {Outcome::TooLong, {}};
        return {Outcome::Shows, text};
    }

    Outcome EvaluateReal(double num) const {
        if (std::isnan(num)) return {Outcome::NoReading, {}};
        if (std::isinf(num)) return {Outcome::TooLong, {}};
        if (NumberMode != Dec) {
            // The integer part, as QLCDNumber shows a real value in these modes.
            if (!(num > -2147483649.0 && num < 2147483648.0)) return {Outcome::TooLong, {}};
            return Within(Written(static_cast<int>(std::trunc(num))));
        }
        // As many significant digits as fit, the point counted as a cell. A
        // positive exponent is written as QLCDNumber writes it, its sign a
        // blank cell in front of the e: "1 E10".
        for (int precision = Digits; precision >= 1; --precision) {
            QString text = QString::number(num, 'g', precision);
            if (text.size() <= Digits)
                return {Outcome::Shows, text.replace(QStringLiteral("e+"), QStringLiteral(" e"))};
        }
        return {Outcome::TooLong, {}};
    }

    Outcome Evaluate(const Request& r) const {
        switch (r.What) {
        case Request::Integer:
            return Within(Written(r.Whole));
        case Request::Number:
            return EvaluateReal(r.Real);
        case Request::String:
            return Within(r.Str);
        }
        return {};
    }

    // Shows what was asked for again, in the cells and mode as they are now;
    // tells of an overflow.
    void ShowAgain() {
        if (Show(Evaluate(Asked))) Q_EMIT Q.overflow();
    }

    void Ask(Request r) {
        Asked = std::move(r);
        ShowAgain();
    }

    // The control shows the outcome; true for an overflow.
    bool Show(const Outcome& shown) {
        TSevSeg& c = Control;
        const TSevSeg::TCellText before = c.CellText();
        if (shown.What != Outcome::Shows) {
            c.SetContent(TSevSegContent::ctDashes);
            c.SetDigitCount(Digits > 0 ? Digits : -1);
            c.SetDecimalPoints(Small);
        } else {
            detail::ToUtf8(AsGlyphs(shown.Text), Utf8);
            c.SetText(Utf8);
            c.SetContent(TSevSegContent::ctText);
            // The cells QLCDNumber gives a ':' or a '.' of its own are
            // narrow here, or no cell at all: the digit cells are the rest.
            const TCellCount cells = CountTextCells(Utf8, true);
            const int spare = Slots(shown.Text) - static_cast<int>(cells.Wide);
            c.SetDigitCount(Digits > 0 ? std::max(Digits - spare, 1) : -1);
            c.SetDecimalPoints(Small || shown.Text.contains(u'.'));
        }
        Place();
        Q.update();
        if (!(c.CellText() == before)) detail::NotifyNameChanged(Q);
        return shown.What == Outcome::TooLong;
    }

    // Works out where the digits go and sizes the control to it.
    void Place() {
        TSevSeg& c = Control;
        // Inside a frame, a narrow margin keeps the digits off its lines.
        QRect area = Q.contentsRect();
        if (Q.frameWidth() > 0) {
            const int margin = std::max(1, area.height() / 12);
            area = area.marginsRemoved({margin, margin, margin, margin});
        }
        // The digits are as large as the cells QLCDNumber would lay out
        // allow, whatever the text, so that a colon or a point never changes
        // their size; the row the text takes stands at the right of those
        // cells, as QLCDNumber's text does, and never past the contents.
        const TRowWidth cells = RowWidthOf(c, std::max(Digits, 1), 0, Small);
        const TRowWidth row = RowWidthOf(c);
        const double fit = std::min(FitHeight(cells, area.width(), area.height()),
                                    FitHeight(row, area.width(), area.height()));
        const int height =
            static_cast<int>(std::min<double>(std::floor(fit + 1e-6), area.height()));
        auto across = [&](const TRowWidth& r) {
            return static_cast<int>(
                std::clamp(std::round(r.At(height)), 0.0, double(area.width())));
        };
        const int all = across(cells), width = std::min(across(row), all);
        const int left = (area.width() - all) / 2 + all - width;
        Box = QRect(area.left() + left, area.top() + (area.height() - height) / 2, width, height);
        c.SetOutline(Style == Outline ? static_cast<float>(std::max(1.0, height * OutlinePerHeight))
                                      : 0.0f);
        if (c.Width() != Box.width() || c.Height() != Box.height()) Host.Resize(Box.size());
    }

    void FollowPalette() {
        const fw::TAlphaColor lit = detail::PaletteLit(Q);
        Control.SetColorOn(lit);
        Control.SetColorOff(lit);
        Control.SetColorOnOverride(detail::LitOverride(Q));
    }
};

LCDNumber::LCDNumber(QWidget* parent) : LCDNumber(5, parent) {}

LCDNumber::LCDNumber(uint numDigits, QWidget* parent)
    : QFrame(parent), d(std::make_unique<Private>(*this)) {
    detail::InstallAccessibility();
    setFrameStyle(QFrame::Box | QFrame::Raised);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    TSevSeg& c = d->Control;
    c.SetNarrowMarks(true);
    c.SetReferenceHeight(FaceReferenceHeight);
    c.SetContent(TSevSegContent::ctText);
    d->FollowPalette();
    if (numDigits <= uint(MaxDigits))
        d->Digits = static_cast<int>(numDigits);
    else
        qCWarning(lcWidgets, "LCDNumber: %u digits asked for, at most %d allowed; 5 kept",
                  numDigits, MaxDigits);
    d->Show(d->Evaluate(d->Asked));
}

LCDNumber::~LCDNumber() = default;

bool LCDNumber::smallDecimalPoint() const {
    return d->Small;
}
int LCDNumber::digitCount() const {
    return d->Digits;
}
LCDNumber::Mode LCDNumber::mode() const {
    return d->NumberMode;
}
LCDNumber::SegmentStyle LCDNumber::segmentStyle() const {
    return d->Style;
}
double LCDNumber::value() const {
    return d->Value;
}
int LCDNumber::intValue() const {
    return NearestInt32(d->Value);
}
qreal LCDNumber::unlitOpacity() const {
    return d->Control.Opacity();
}
int LCDNumber::segmentCount() const {
    return d->Control.SegmentCount();
}
qreal LCDNumber::slant() const {
    return d->Control.Slant();
}

QString LCDNumber::shownText() const {
    std::string utf8;
    QString text;
    faces::ShownText(d->Control, utf8, text);
    return text;
}

bool LCDNumber::checkOverflow(double num) const {
    return d->EvaluateReal(num).What == Outcome::TooLong;
}
bool LCDNumber::checkOverflow(int num) const {
    return !d->Fits(d->Written(num));
}

void LCDNumber::setDigitCount(int nDigits) {
    if (nDigits < 0 || nDigits > MaxDigits) {
        qCWarning(lcWidgets, "LCDNumber %s: %d digits asked for, 0 to %d allowed; %d kept",
                  qUtf8Printable(objectName()), nDigits, MaxDigits, d->Digits);
        return;
    }
    if (nDigits == d->Digits) return;
    d->Digits = nDigits;
    updateGeometry();
    d->ShowAgain();
}

void LCDNumber::setMode(Mode m) {
    d->NumberMode = static_cast<Mode>(int(m) & 3);
    // What is shown becomes the value, written in the new mode.
    Request r;
    r.What = Request::Number;
    r.Real = d->Value;
    d->Ask(std::move(r));
}
void LCDNumber::setHexMode() {
    setMode(Hex);
}
void LCDNumber::setDecMode() {
    setMode(Dec);
}
void LCDNumber::setOctMode() {
    setMode(Oct);
}
void LCDNumber::setBinMode() {
    setMode(Bin);
}

void LCDNumber::setSegmentStyle(SegmentStyle style) {
    if (style != Outline && style != Filled) style = Flat;
    if (style == d->Style) return;
    d->Style = style;
    d->Control.SetCellSpace(style == Flat ? 0 : FilledGap);
    d->Place();
    update();
}

void LCDNumber::setSmallDecimalPoint(bool small) {
    if (small == d->Small) return;
    d->Small = small;
    updateGeometry();
    d->ShowAgain();
}

void LCDNumber::setUnlitOpacity(qreal opacity) {
    const float before = d->Control.Opacity();
    d->Control.SetOpacity(static_cast<float>(opacity));
    if (d->Control.Opacity() != before) Q_EMIT unlitOpacityChanged(d->Control.Opacity());
}

void LCDNumber::setSegmentCount(int count) {
    const int before = d->Control.SegmentCount();
    d->Control.SetSegmentCount(count);
    if (d->Control.SegmentCount() == before) return;
    // Another kind of cell may show characters the last one could not.
    detail::NotifyNameChanged(*this);
    update();
    Q_EMIT segmentCountChanged(d->Control.SegmentCount());
}

void LCDNumber::setSlant(qreal degrees) {
    const float before = d->Control.Slant();
    d->Control.SetSlant(static_cast<float>(degrees));
    if (d->Control.Slant() == before) return;
    updateGeometry();
    d->Place();
    update();
    Q_EMIT slantChanged(d->Control.Slant());
}

void LCDNumber::display(const QString& str) {
    Request r;
    r.What = Request::String;
    r.Str = str;
    d->Value = str.toDouble();
    d->Ask(std::move(r));
}

void LCDNumber::display(int num) {
    Request r;
    r.What = Request::Integer;
    r.Whole = num;
    d->Value = num;
    d->Ask(std::move(r));
}

void LCDNumber::display(double num) {
    Request r;
    r.What = Request::Number;
    r.Real = num;
    d->Value = num;
    d->Ask(std::move(r));
}

QSize LCDNumber::sizeHint() const {
    constexpr int Height = 23;
    // Leaning digits ask for their lean besides QLCDNumber's width.
    const double lean =
        Height * std::fabs(std::tan(double(d->Control.Slant()) * std::numbers::pi / 180));
    return {10 + 9 * (d->Digits + (d->Small ? 0 : 1)) + static_cast<int>(std::ceil(lean)), Height};
}

bool LCDNumber::event(QEvent* e) {
    return QFrame::event(e);
}

void LCDNumber::paintEvent(QPaintEvent*) {
    // The frame's width may have changed since, without an event.
    d->Place();
    QPainter painter(this);
    drawFrame(&painter);
    d->Host.Paint(*this, painter, d->Box);
}

void LCDNumber::resizeEvent(QResizeEvent* e) {
    d->Place();
    QFrame::resizeEvent(e);
}

void LCDNumber::changeEvent(QEvent* e) {
    switch (e->type()) {
    case QEvent::StyleChange:
    case QEvent::ContentsRectChange:
        d->Place();
        [[fallthrough]];
    case QEvent::EnabledChange:
    case QEvent::PaletteChange:
        d->FollowPalette();
        update();
        break;
    default:
        break;
    }
    QFrame::changeEvent(e);
}

} // namespace SevenSegment
