// LCDNumber beside QLCDNumber, its peer: a program written for one compiles
// with the other's name (every member used, in a template made of both), and
// over a table of integers, real values and strings, every mode, digit counts
// 1 to 12 and both kinds of decimal point, each shows the same characters,
// has the same value() and intValue(), emits overflow() as often, and asks
// for the same size; where they differ, the difference is one of those
// docs/lcdnumber.md names. What each shows is read back from its pixels.

#include "WidgetTestSupport.h"

#include <SevenSegment/LCDNumber.h>

#include "SevenSegment/components/NumberText.h"
#include "widgets/WidgetSupport.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QFile>
#include <QGridLayout>
#include <QLCDNumber>
#include <QPainter>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

using SevenSegment::LCDNumber;

namespace {

// One Fusion style for every widget that asks: a widget does not own the
// style it is given, and this one stays to the end.
QStyle* Fusion() {
    static QStyle* const style = QStyleFactory::create(QStringLiteral("Fusion"));
    return style;
}

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

// ------------------------------------------------------------ one program, both classes

// Every member of QLCDNumber's interface, used as a program uses it; made of
// both classes, so that the one compiles wherever the other does.
template <class LCD> QString UseEveryMember(QWidget* parent) {
    LCD plain(parent);
    LCD lcd(8u, parent);
    int overflows = 0;
    QObject::connect(&lcd, &LCD::overflow, [&] { ++overflows; });
    QObject::connect(&plain, &LCD::overflow, &lcd, qOverload<>(&LCD::setHexMode));
    lcd.setDigitCount(lcd.digitCount() + 1);
    lcd.setSmallDecimalPoint(!lcd.smallDecimalPoint());
    lcd.setSmallDecimalPoint(false);
    lcd.setMode(LCD::Hex);
    lcd.setMode(lcd.mode() == LCD::Hex ? LCD::Dec : LCD::Oct);
    lcd.setSegmentStyle(LCD::Outline);
    lcd.setSegmentStyle(lcd.segmentStyle() == LCD::Outline ? LCD::Flat : LCD::Filled);
    lcd.setSegmentStyle(LCD::Filled);
    typename LCD::Mode modes[] = {LCD::Hex, LCD::Dec, LCD::Oct, LCD::Bin};
    typename LCD::SegmentStyle styles[] = {LCD::Outline, LCD::Filled, LCD::Flat};
    (void)styles;
    lcd.setHexMode();
    lcd.setOctMode();
    lcd.setBinMode();
    lcd.setDecMode();
    lcd.setMode(modes[1]);
    lcd.display(42);
    lcd.display(2.5);
    lcd.display(QStringLiteral("12:30"));
    const bool checks = lcd.checkOverflow(1e20) && !lcd.checkOverflow(7);
    lcd.setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lcd.setLineWidth(2);
    lcd.setProperty("intValue", 5);
    const double value = lcd.value() + lcd.property("value").toDouble();
    lcd.setProperty("value", 2.5);
    const int rounded = lcd.intValue();
    QSize hint = lcd.sizeHint();
    QFrame* frame = &lcd;
    frame->setFrameShadow(QFrame::Plain);
    QTimer::singleShot(0, &lcd, &LCD::setDecMode);
    QObject::connect(&plain, &QObject::objectNameChanged, &lcd, [&] { lcd.display(7); });
    QObject::connect(&plain, &QObject::objectNameChanged, &lcd,
                     qOverload<const QString&>(&LCD::display));
    return QStringLiteral("%1 %2 %3 %4 %5 %6x%7")
        .arg(overflows)
        .arg(checks)
        .arg(value)
        .arg(rounded)
        .arg(lcd.digitCount())
        .arg(hint.width())
        .arg(hint.height());
}

// ------------------------------------------------------------ reading pixels

struct Box {
    int X0, X1, Y0, Y1;
};

QImage Picture(QWidget& widget, int ratio = 1) {
    QImage image(widget.size() * ratio, QImage::Format_ARGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    widget.render(&image);
    return image;
}

// Gray levels over white: lit (black) and any ink (lit or faint).
bool Lit(const QImage& image, int x, int y) {
    return qGray(reinterpret_cast<const QRgb*>(image.constScanLine(y))[x]) < 100;
}
bool Ink(const QImage& image, int x, int y) {
    return qGray(reinterpret_cast<const QRgb*>(image.constScanLine(y))[x]) < 235;
}

// The runs of columns holding such pixels, each with its rows. Read row by
// row, as the picture lies in memory.
std::vector<Box> Runs(const QImage& image, bool (*Test)(const QImage&, int, int)) {
    std::vector<int> top(image.width(), image.height()), bottom(image.width(), -1);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (Test(image, x, y)) {
                top[x] = std::min(top[x], y);
                bottom[x] = y;
            }
    std::vector<Box> runs;
    for (int x = 0; x < image.width(); ++x) {
        if (bottom[x] < 0) continue;
        if (runs.empty() || runs.back().X1 != x - 1) runs.push_back({x, x, top[x], bottom[x]});
        Box& run = runs.back();
        run.X1 = x;
        run.Y0 = std::min(run.Y0, top[x]);
        run.Y1 = std::max(run.Y1, bottom[x]);
    }
    return runs;
}

// The character a cell's lit segments, a to g, stand for; both widgets'
// glyphs ('\'' for the degree sign, QLCDNumber's character for it).
QString CharOf(const QString& segments) {
    static const std::map<QString, char> glyphs = {
        {"1111110", '0'}, {"0110000", '1'},  {"1101101", '2'}, {"1111001", '3'}, {"0110011", '4'},
        {"1011011", '5'}, {"1011111", '6'},  {"1110000", '7'}, {"1111111", '8'}, {"1111011", '9'},
        {"1110111", 'A'}, {"0011111", 'b'},  {"1001110", 'C'}, {"0111101", 'd'}, {"1001111", 'E'},
        {"1000111", 'F'}, {"0110111", 'H'},  {"0010111", 'h'}, {"0001110", 'L'}, {"0011101", 'o'},
        {"1100111", 'P'}, {"0000101", 'r'},  {"0111110", 'U'}, {"0011100", 'u'}, {"0111011", 'y'},
        {"0000001", '-'}, {"1100011", '\''}, {"1011110", 'G'}, {"0000110", 'I'}, {"0111100", 'J'},
        {"0010101", 'n'}, {"0001111", 't'},  {"0001101", 'c'}, {"0001000", '_'}, {"0000000", ' '}};
    const auto found = glyphs.find(segments);
    return found == glyphs.end() ? "[" + segments + "]" : QString(QLatin1Char(found->second));
}

// Segments a to g of the digit in a box, read at points well inside each bar.
QString Segments(const QImage& image, const Box& b) {
    static const double at[7][2] = {{0.5, 0.03},  {0.95, 0.27}, {0.95, 0.73}, {0.5, 0.97},
                                    {0.05, 0.73}, {0.05, 0.27}, {0.5, 0.5}};
    QString code;
    for (const auto& p : at)
        code += Lit(image, int(b.X0 + p[0] * (b.X1 - b.X0)), int(b.Y0 + p[1] * (b.Y1 - b.Y0)))
                    ? '1'
                    : '0';
    return code;
}

// Where a box's lit pixels are, down: at the bottom (a point), in the middle
// (a colon's dots) or at the top.
QString MarkIn(const QImage& image, const Box& b, int top, int bottom) {
    bool high = false, middle = false, low = false;
    for (int x = b.X0; x <= b.X1; ++x)
        for (int y = b.Y0; y <= b.Y1; ++y)
            if (Lit(image, x, y)) {
                const double f = double(y - top) / std::max(1, bottom - top);
                (f > 0.88 ? low : f < 0.12 ? high : middle) = true;
            }
    if (middle && !low) return ":";
    if (low) return ".";
    if (high) return "'";
    return " ";
}

// Both readings alike: a blank cell that only carries a point is that point
// (QLCDNumber gives a '.' a cell of its own; LCDNumber puts it beside the
// cell before, or on a blank cell where there is none), and the blank cells
// at either end go.
QString Normal(QString s) {
    while (s.contains(" ."))
        s.replace(" .", ".");
    return s.trimmed();
}

void Calibrate(QWidget& w) {
    QPalette palette = w.palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::Light, Qt::white);
    palette.setColor(QPalette::Dark, Qt::white);
    w.setPalette(palette);
}

// What a QLCDNumber shows: its cells found by showing 8s in a twin of the
// same size, each read for its segments, a point or a colon in it, and a
// small point in the gap after it.
QString ReadPeer(QLCDNumber& peer) {
    Calibrate(peer);
    const auto style = peer.segmentStyle();
    peer.setSegmentStyle(QLCDNumber::Flat);
    const QImage image = Picture(peer);
    peer.setSegmentStyle(style);
    // The cells of each layout, found once.
    static std::map<std::tuple<int, bool, int, int, int>, std::vector<Box>> layouts;
    std::vector<Box>& cells = layouts[{peer.digitCount(), peer.smallDecimalPoint(),
                                       peer.frameStyle(), peer.width(), peer.height()}];
    if (cells.empty()) {
        QLCDNumber twin{uint(peer.digitCount())};
        Calibrate(twin);
        twin.setSegmentStyle(QLCDNumber::Flat);
        twin.setSmallDecimalPoint(peer.smallDecimalPoint());
        twin.setFrameStyle(peer.frameStyle());
        twin.resize(peer.size());
        twin.display(QString(peer.digitCount(), u'8'));
        cells = Runs(Picture(twin), Lit);
    }
    QString shown;
    for (std::size_t k = 0; k < cells.size(); ++k) {
        const Box& b = cells[k];
        QString c = CharOf(Segments(image, b));
        if (c == " ") c = MarkIn(image, b, b.Y0, b.Y1);
        shown += c;
        const int gapEnd = k + 1 < cells.size() ? cells[k + 1].X0 - 2 : image.width() - 1;
        const Box gap{b.X1 + 2, gapEnd, b.Y0 + (b.Y1 - b.Y0) * 9 / 10, b.Y1};
        if (gap.X0 <= gap.X1 && MarkIn(image, gap, b.Y0, b.Y1) == ".") shown += '.';
    }
    return shown;
}

// What an LCDNumber shows: with the unlit segments made plain, every cell is
// a run of ink; a tall one is a digit, a short one at the bottom its point, a
// narrow one with dots in the middle a colon. Read at twice the resolution,
// so that a point stands clear of the cells beside it.
QString ReadOurs(LCDNumber& ours) {
    Calibrate(ours);
    const qreal faint = ours.unlitOpacity();
    ours.setUnlitOpacity(0.35);
    const QImage image = Picture(ours, 2);
    ours.setUnlitOpacity(faint);
    std::vector<Box> runs = Runs(image, Ink);
    // The frame's lines are ink too: the runs inside the contents count.
    const QRect inside(ours.contentsRect().topLeft() * 2, ours.contentsRect().size() * 2);
    std::erase_if(runs,
                  [&](const Box& b) { return b.X1 < inside.left() || b.X0 > inside.right(); });
    int top = INT_MAX, bottom = -1;
    for (const Box& b : runs) {
        top = std::min(top, std::max(b.Y0, inside.top()));
        bottom = std::max(bottom, std::min(b.Y1, inside.bottom()));
    }
    QString shown;
    for (Box b : runs) {
        b.Y0 = std::max(b.Y0, inside.top());
        b.Y1 = std::min(b.Y1, inside.bottom());
        if (b.Y1 - b.Y0 > (bottom - top) * 3 / 4)
            shown += CharOf(Segments(image, b));
        else if (const QString mark = MarkIn(image, b, top, bottom); mark != " ")
            shown += mark;
    }
    return shown;
}

// ------------------------------------------------------------ the table

struct Request {
    enum { Int, Real, Text } Kind;
    int Whole = 0;
    double Number = 0;
    QString Str;

    std::string Name() const {
        if (Kind == Int) return "display(" + std::to_string(Whole) + ")";
        if (Kind == Real) return "display(" + QString::number(Number, 'g', 17).toStdString() + ")";
        return "display(\"" + Str.toStdString() + "\")";
    }
    template <class LCD> void To(LCD& lcd) const {
        if (Kind == Int)
            lcd.display(Whole);
        else if (Kind == Real)
            lcd.display(Number);
        else
            lcd.display(Str);
    }
};

std::vector<Request> Requests() {
    std::vector<Request> all;
    for (const int whole : {0, 7, -7, 255, -255, 99999, 100000, -9999, INT_MAX, INT_MIN})
        all.push_back({Request::Int, whole, 0, {}});
    for (const double real : {0.1, 2.675, 123.456, 1e-7, 1e10, NaN, Inf, -Inf, -0.0, -2.5, 0.5,
                              3.14159, 99999.5, 1234567.0, 0.000123, 2147483648.0})
        all.push_back({Request::Real, 0, real, {}});
    for (const char* text : {"12:30", "Err", "HELLO", "1.2.3", "\u00B0C", "", "12'30", "1..2", ".5",
                             "-12.5e3", "12:30:45", "Info", "gc", "  7"})
        all.push_back({Request::Text, 0, 0, QString::fromUtf8(text)});
    return all;
}

// The cells QLCDNumber gives a string: one a character, none for a '.'
// after a character with a small decimal point.
int PeerCells(const QString& text, bool small) {
    int cells = 0;
    bool pointFree = false;
    for (const char32_t c : text.toUcs4()) {
        if (small && c == U'.' && pointFree) {
            pointFree = false;
            continue;
        }
        ++cells;
        pointFree = c != U'.';
    }
    return cells;
}

struct Seen {
    QString Shown;
    double Value;
    int IntValue;
    int Overflows;
};

bool SameValue(double a, double b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

template <class LCD> Seen Show(LCD& lcd, const Request& r, QString (*Read)(LCD&)) {
    QSignalSpy overflows(&lcd, &LCD::overflow);
    r.To(lcd);
    return {Normal(Read(lcd)), lcd.value(), lcd.intValue(), int(overflows.count())};
}

// The differences docs/lcdnumber.md names, each a heading there; a case
// that differs in a way none of them explains fails.
const char* const TooLong = "Too long: a minus sign in every cell, and overflow()";
const char* const NoReading = "NaN: no reading";
const char* const Infinity = "The infinities are an overflow";
const char* const IntMin = "INT_MIN";
const char* const MoreGlyphs = "More characters";
const char* const IntValue = "intValue() beyond int";

bool Dashes(const QString& shown, int cells) {
    return shown == QString(cells, u'-');
}

} // namespace

// ------------------------------------------------------------ the interface

TEST(LCDNumber, AProgramForQLCDNumberCompilesAndRunsWithTheNameChanged) {
    QWidget parent;
    EXPECT_EQ(UseEveryMember<LCDNumber>(&parent), UseEveryMember<QLCDNumber>(&parent));
}

// The same properties (names, types, read and write), enums and keys, and
// every slot and signal of QLCDNumber's own, by signature.
TEST(LCDNumber, TheMetaObjectOffersEverythingQLCDNumbersDoes) {
    const QMetaObject& peer = QLCDNumber::staticMetaObject;
    const QMetaObject& ours = LCDNumber::staticMetaObject;
    EXPECT_STREQ(ours.superClass()->className(), "QFrame");
    for (int i = peer.propertyOffset(); i < peer.propertyCount(); ++i) {
        const QMetaProperty p = peer.property(i);
        const int found = ours.indexOfProperty(p.name());
        ASSERT_GE(found, ours.propertyOffset()) << p.name();
        const QMetaProperty q = ours.property(found);
        EXPECT_EQ(q.isWritable(), p.isWritable()) << p.name();
        EXPECT_EQ(q.isEnumType(), p.isEnumType()) << p.name();
        if (!p.isEnumType()) {
            EXPECT_EQ(q.metaType(), p.metaType()) << p.name();
        }
    }
    for (const char* name : {"Mode", "SegmentStyle"}) {
        const QMetaEnum p = peer.enumerator(peer.indexOfEnumerator(name));
        const QMetaEnum q = ours.enumerator(ours.indexOfEnumerator(name));
        ASSERT_TRUE(q.isValid()) << name;
        ASSERT_EQ(q.keyCount(), p.keyCount()) << name;
        for (int k = 0; k < p.keyCount(); ++k) {
            EXPECT_STREQ(q.key(k), p.key(k)) << name;
            EXPECT_EQ(q.value(k), p.value(k)) << name;
        }
    }
    for (int i = peer.methodOffset(); i < peer.methodCount(); ++i) {
        const QMetaMethod m = peer.method(i);
        const int found = ours.indexOfMethod(m.methodSignature());
        ASSERT_GE(found, 0) << m.methodSignature().data();
        EXPECT_EQ(ours.method(found).methodType(), m.methodType()) << m.methodSignature().data();
    }
    // A property QLCDNumber has is set as such, never made a dynamic one.
    LCDNumber lcd;
    EXPECT_TRUE(lcd.setProperty("intValue", 5));
    EXPECT_TRUE(lcd.dynamicPropertyNames().isEmpty());
    EXPECT_EQ(lcd.value(), 5.0);
    EXPECT_EQ(lcd.shownText(), "5");
}

// Defaults, size hints, policies, frame and palette roles, for every digit
// count and both decimal points; a grid of four keeps QLCDNumber's size.
TEST(LCDNumber, DefaultsSizesAndFrameAreQLCDNumbers) {
    LCDNumber ours;
    QLCDNumber peer;
    EXPECT_EQ(ours.digitCount(), peer.digitCount());
    EXPECT_EQ(int(ours.mode()), int(peer.mode()));
    EXPECT_EQ(int(ours.segmentStyle()), int(peer.segmentStyle()));
    EXPECT_EQ(ours.smallDecimalPoint(), peer.smallDecimalPoint());
    EXPECT_EQ(ours.value(), peer.value());
    EXPECT_EQ(ours.frameStyle(), peer.frameStyle());
    EXPECT_EQ(ours.lineWidth(), peer.lineWidth());
    EXPECT_EQ(ours.frameWidth(), peer.frameWidth());
    EXPECT_EQ(ours.contentsMargins(), peer.contentsMargins());
    EXPECT_EQ(ours.sizePolicy(), peer.sizePolicy());
    EXPECT_EQ(ours.minimumSizeHint(), peer.minimumSizeHint());
    EXPECT_EQ(ours.backgroundRole(), peer.backgroundRole());
    EXPECT_EQ(ours.foregroundRole(), peer.foregroundRole());
    EXPECT_EQ(ours.autoFillBackground(), peer.autoFillBackground());
    for (const bool small : {false, true})
        for (int n = 1; n <= 99; ++n) {
            ours.setDigitCount(n);
            peer.setDigitCount(n);
            ours.setSmallDecimalPoint(small);
            peer.setSmallDecimalPoint(small);
            ours.setLineWidth(n % 4);
            EXPECT_EQ(ours.sizeHint(), peer.sizeHint()) << n << (small ? " small" : "");
        }
    QWidget a, b;
    auto* ga = new QGridLayout(&a);
    auto* gb = new QGridLayout(&b);
    for (int i = 0; i < 4; ++i) {
        ga->addWidget(new LCDNumber(8), i / 2, i % 2);
        gb->addWidget(new QLCDNumber(8), i / 2, i % 2);
    }
    EXPECT_EQ(a.minimumSizeHint(), b.minimumSizeHint());
    EXPECT_EQ(a.sizeHint(), b.sizeHint());

    // Outside the enums and the range, as QLCDNumber takes them.
    ours.setMode(LCDNumber::Mode(7));
    peer.setMode(QLCDNumber::Mode(7));
    EXPECT_EQ(int(ours.mode()), int(peer.mode()));
    ours.setSegmentStyle(LCDNumber::SegmentStyle(-1));
    peer.setSegmentStyle(QLCDNumber::SegmentStyle(-1));
    EXPECT_EQ(int(ours.segmentStyle()), int(peer.segmentStyle()));
    // Refused, with a warning naming the count, where QLCDNumber warns too.
    static std::vector<std::pair<std::string, std::string>> warnings;
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext& where, const QString& text) {
            warnings.emplace_back(where.category ? where.category : "", text.toStdString());
        });
    ours.setDigitCount(4);
    ours.setDigitCount(100);
    ours.setDigitCount(-1);
    qInstallMessageHandler(previous);
    EXPECT_EQ(ours.digitCount(), 4);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0].first, "sevensegment.widgets");
    EXPECT_NE(warnings[0].second.find("100"), std::string::npos) << warnings[0].second;
    EXPECT_NE(warnings[1].second.find("-1"), std::string::npos) << warnings[1].second;
}

// The table, side by side.
TEST(LCDNumber, ShowsWhatQLCDNumberShows) {
    std::map<std::string, int> explained;
    int same = 0;
    for (const Request& r : Requests())
        for (int mode = 0; mode < 4; ++mode) {
            if (r.Kind == Request::Text && mode != 1) continue; // a string has no mode
            for (const bool small : {false, true})
                for (int n = 1; n <= 12; ++n) {
                    const std::string where = r.Name() + " on " + std::to_string(n) +
                                              (small ? " small" : "") + ", mode " +
                                              std::to_string(mode);
                    const QSize size(60 * n + 40, 100);
                    QLCDNumber peer{uint(n)};
                    peer.resize(size);
                    peer.setSmallDecimalPoint(small);
                    peer.setMode(QLCDNumber::Mode(mode));
                    LCDNumber ours{uint(n)};
                    ours.resize(size);
                    ours.setSmallDecimalPoint(small);
                    ours.setMode(LCDNumber::Mode(mode));
                    const Seen p = Show(peer, r, ReadPeer);
                    const Seen o = Show(ours, r, ReadOurs);
                    EXPECT_TRUE(SameValue(o.Value, p.Value)) << where;
                    EXPECT_EQ(ours.sizeHint(), peer.sizeHint()) << where;

                    // intValue(): the same within int.
                    const bool withinInt = p.Value >= INT_MIN && p.Value <= INT_MAX;
                    if (withinInt) {
                        EXPECT_EQ(o.IntValue, p.IntValue) << where;
                    } else {
                        EXPECT_EQ(o.IntValue, SevenSegment::NearestInt32(p.Value)) << where;
                        ++explained[IntValue];
                    }

                    if (o.Shown == p.Shown && o.Overflows == p.Overflows) {
                        ++same;
                        continue;
                    }
                    // What the peer asks for does not fit it.
                    const bool tooLong = r.Kind == Request::Text  ? PeerCells(r.Str, small) > n
                                         : r.Kind == Request::Int ? peer.checkOverflow(r.Whole)
                                                                  : peer.checkOverflow(r.Number);
                    const char* why = nullptr;
                    if (r.Kind == Request::Int && r.Whole == INT_MIN && mode == 1 && n >= 11) {
                        // The peer writes two minus signs, and so overflows
                        // on eleven cells.
                        why = IntMin;
                        EXPECT_TRUE(p.Shown == "--2147483648" || p.Overflows == 1) << where;
                        EXPECT_EQ(o.Shown, "-2147483648") << where;
                        EXPECT_EQ(o.Overflows, 0) << where;
                    } else if (r.Kind == Request::Real && std::isnan(r.Number)) {
                        why = NoReading;
                        EXPECT_TRUE(Dashes(o.Shown, n)) << where << ": " << o.Shown.toStdString();
                        EXPECT_EQ(o.Overflows, 0) << where;
                    } else if (r.Kind == Request::Real && std::isinf(r.Number)) {
                        why = Infinity;
                        EXPECT_TRUE(Dashes(o.Shown, n)) << where << ": " << o.Shown.toStdString();
                        EXPECT_EQ(o.Overflows, 1) << where;
                    } else if (tooLong) {
                        why = TooLong;
                        EXPECT_TRUE(Dashes(o.Shown, n)) << where << ": " << o.Shown.toStdString();
                        EXPECT_EQ(o.Overflows, 1) << where;
                    } else if (r.Kind == Request::Text) {
                        // Without the characters the peer has no segments
                        // for, ours reads as the peer.
                        QString plain = r.Str;
                        for (QChar& c : plain)
                            if (QStringLiteral("GIiJjnNtT_\u00B0").contains(c)) c = u' ';
                        LCDNumber without{uint(n)};
                        without.resize(size);
                        without.setSmallDecimalPoint(small);
                        why = MoreGlyphs;
                        EXPECT_EQ(Show(without, {Request::Text, 0, 0, plain}, ReadOurs).Shown,
                                  p.Shown)
                            << where;
                        EXPECT_EQ(o.Overflows, p.Overflows) << where;
                    }
                    if (!why) {
                        ADD_FAILURE() << where << ": QLCDNumber shows \"" << p.Shown.toStdString()
                                      << "\" (" << p.Overflows << " overflows), LCDNumber \""
                                      << o.Shown.toStdString() << "\" (" << o.Overflows << ")";
                        continue;
                    }
                    ++explained[why];
                }
            if (::testing::Test::HasFailure()) return;
        }
    EXPECT_GT(same, 1500);
    RecordProperty("same", same);
    for (const auto& [why, count] : explained)
        RecordProperty(why, count);
    // Each difference the documentation names is met, and named there.
    QFile doc(QStringLiteral(SEVSEG_SOURCE_DIR "/docs/lcdnumber.md"));
    ASSERT_TRUE(doc.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(doc.readAll());
    for (const char* why : {TooLong, NoReading, Infinity, IntMin, MoreGlyphs, IntValue}) {
        EXPECT_GT(explained[why], 0) << why;
        EXPECT_TRUE(text.contains(QStringLiteral("### ") + QString::fromUtf8(why))) << why;
    }
}

// After a change of mode both show value() anew in it; after a change of
// the cells LCDNumber shows the request again, as a new LCDNumber of those
// cells does (QLCDNumber keeps what it showed, cut or padded), and tells of
// an overflow.
TEST(LCDNumber, ChangesShowTheRequestAgain) {
    const Request requests[] = {{Request::Real, 0, 2.675, {}},
                                {Request::Int, 1234, 0, {}},
                                {Request::Text, 0, 0, "12:30"},
                                {Request::Text, 0, 0, "HELLO"}};
    for (const Request& r : requests)
        for (int mode = 0; mode < 4; ++mode) {
            const std::string where = r.Name() + ", mode " + std::to_string(mode);
            QLCDNumber peer(6u);
            LCDNumber ours(6u);
            for (QWidget* w : {static_cast<QWidget*>(&peer), static_cast<QWidget*>(&ours)})
                w->resize(400, 100);
            r.To(peer);
            r.To(ours);
            QSignalSpy peerOverflows(&peer, &QLCDNumber::overflow);
            QSignalSpy ourOverflows(&ours, &LCDNumber::overflow);
            peer.setMode(QLCDNumber::Mode(mode));
            ours.setMode(LCDNumber::Mode(mode));
            EXPECT_EQ(ourOverflows.count(), peerOverflows.count()) << where;
            // The peer keeps what it showed where the value does not fit.
            if (peerOverflows.count() == 0) {
                EXPECT_EQ(Normal(ReadOurs(ours)), Normal(ReadPeer(peer))) << where;
            } else {
                EXPECT_EQ(ours.shownText(), "------") << where;
            }
            for (const int n : {2, 3, 9}) {
                for (const bool small : {true, false}) {
                    ourOverflows.clear();
                    ours.setDigitCount(n);
                    ours.setSmallDecimalPoint(small);
                    LCDNumber fresh{uint(n)};
                    fresh.resize(400, 100);
                    fresh.setSmallDecimalPoint(small);
                    fresh.setMode(LCDNumber::Mode(mode));
                    QSignalSpy freshOverflows(&fresh, &LCDNumber::overflow);
                    fresh.display(ours.value());
                    EXPECT_EQ(Normal(ReadOurs(ours)), Normal(ReadOurs(fresh)))
                        << where << " on " << n;
                    EXPECT_EQ(ourOverflows.count() > 0, freshOverflows.count() > 0)
                        << where << " on " << n;
                }
            }
        }
}

// Nothing it is given breaks it: no digits, every count up to 99, the
// extremes of every kind.
TEST(LCDNumber, NoInputBreaksIt) {
    LCDNumber lcd(0u);
    lcd.resize(300, 80);
    QSignalSpy overflows(&lcd, &LCDNumber::overflow);
    lcd.display(1);
    EXPECT_EQ(overflows.count(), 1);
    lcd.display(QString());
    EXPECT_EQ(overflows.count(), 1) << "nothing fits no cells";
    EXPECT_EQ(lcd.shownText(), "");
    Picture(lcd);
    for (const int n : {1, 50, 99}) {
        lcd.setDigitCount(n);
        for (const double v : {NaN, Inf, -Inf, 1e308, -1e-308, 5e-324, 0.0})
            for (int mode = 0; mode < 4; ++mode) {
                lcd.setMode(LCDNumber::Mode(mode));
                lcd.display(v);
                Picture(lcd);
            }
        lcd.display(QString(200, u':'));
        lcd.display(QString::fromUtf8("\xF0\x9F\x98\x80..::''"));
        Picture(lcd);
    }
    lcd.resize(1, 1);
    Picture(lcd);
}

// ------------------------------------------------------------ looks

// The colour is the palette's WindowText, as QLCDNumber's: a style sheet's
// color, a palette, Fusion with a dark palette; the disabled group's when
// disabled. Unlit segments are the same colour, faint.
TEST(LCDNumber, FollowsThePaletteAsQLCDNumberDoes) {
    struct Case {
        const char* What;
        std::function<void(QWidget&)> Set;
        QColor Expected;
    };
    const Case cases[] = {
        {"style sheet color", [](QWidget& w) { w.setStyleSheet("color: #ff0000;"); }, Qt::red},
        {"palette WindowText",
         [](QWidget& w) {
             QPalette p = w.palette();
             p.setColor(QPalette::WindowText, Qt::red);
             w.setPalette(p);
         },
         Qt::red},
        {"Fusion, dark",
         [](QWidget& w) {
             w.setStyle(Fusion());
             QPalette p(QColor(40, 40, 40));
             p.setColor(QPalette::WindowText, QColor(230, 230, 230));
             w.setPalette(p);
         },
         QColor(230, 230, 230)},
    };
    for (const Case& c : cases) {
        LCDNumber ours(2u);
        QLCDNumber peer(2u);
        for (QWidget* w : {static_cast<QWidget*>(&ours), static_cast<QWidget*>(&peer)}) {
            w->resize(120, 60);
            c.Set(*w);
            w->ensurePolished();
        }
        ours.display(88);
        peer.display(88);
        peer.setSegmentStyle(QLCDNumber::Flat);
        auto colour = [&](QColor k) {
            return std::abs(k.red() - c.Expected.red()) < 8 &&
                   std::abs(k.green() - c.Expected.green()) < 8 &&
                   std::abs(k.blue() - c.Expected.blue()) < 8;
        };
        EXPECT_GT(BoxOf(Shot(peer), colour).width(), 40) << c.What << ": the peer";
        EXPECT_GT(BoxOf(Shot(ours), colour).width(), 50) << c.What;
    }
    QWidget parent;
    QPalette p;
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0, 200, 255));
    parent.setPalette(p);
    auto* ours = new LCDNumber(2u, &parent);
    ours->display(88);
    ours->resize(120, 60);
    parent.setEnabled(false);
    EXPECT_GT(BoxOf(Shot(*ours), [](QColor k) { return k == QColor(0, 200, 255); }).width(), 50);
}

std::vector<QObject*>* Named = nullptr;

[[maybe_unused]] void HearName(QAccessibleEvent* event) {
    if (Named && event->type() == QAccessible::NameChanged) Named->push_back(event->object());
}

// "12:30" on five cells, as on QLCDNumber: four digits and a colon, no
// overflow, read as 12:30 by a screen reader, told of each new reading; in
// every segment style.
TEST(LCDNumber, AClockInOneDisplay) {
    std::vector<QObject*> named;
    Named = &named;
#ifdef SEVSEG_WIDGETS_STATIC_DEFINE // the hook is the library's own, out of a shared one's reach
    const auto previous = SevenSegment::detail::SetAccessibleUpdate(HearName);
#endif
    for (const auto style : {LCDNumber::Outline, LCDNumber::Filled, LCDNumber::Flat}) {
        LCDNumber lcd;
        lcd.setSegmentStyle(style);
        lcd.resize(300, 90);
        QSignalSpy overflows(&lcd, &LCDNumber::overflow);
        named.clear();
        lcd.display(QStringLiteral("12:30"));
        lcd.display(QStringLiteral("12:30"));
#ifdef SEVSEG_WIDGETS_STATIC_DEFINE
        EXPECT_EQ(named, std::vector<QObject*>{&lcd}) << "once for a new reading";
#endif
        EXPECT_EQ(overflows.count(), 0);
        if (style != LCDNumber::Outline) {
            EXPECT_EQ(Normal(ReadOurs(lcd)), "12:30");
        }
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&lcd);
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->role(), QAccessible::StaticText);
        EXPECT_EQ(face->text(QAccessible::Name), "12:30");
        lcd.display(QStringLiteral("12:30:45"));
        EXPECT_EQ(overflows.count(), 1) << "eight characters on five cells";
        EXPECT_EQ(lcd.shownText(), "-----");
    }
#ifdef SEVSEG_WIDGETS_STATIC_DEFINE
    SevenSegment::detail::SetAccessibleUpdate(previous);
#endif
    Named = nullptr;
}

// The digits keep their proportions and stay centred in the frame's
// contents, however the widget is stretched, as QLCDNumber's do.
TEST(LCDNumber, KeepsItsProportionsInTheFrame) {
    for (const QSize size : {QSize(300, 500), QSize(600, 60), QSize(64, 23)}) {
        LCDNumber lcd(4u);
        lcd.display(8888);
        lcd.resize(size);
        Calibrate(lcd);
        lcd.setUnlitOpacity(0);
        const QRect lit = BoxOf(Shot(lcd), [](QColor c) { return qGray(c.rgb()) < 100; });
        const QRect inside = lcd.contentsRect();
        ASSERT_FALSE(lit.isEmpty()) << size.width();
        EXPECT_TRUE(inside.contains(lit)) << size.width();
        EXPECT_NEAR(lit.center().x(), inside.center().x(), 2) << size.width();
        EXPECT_NEAR(lit.center().y(), inside.center().y(), 2) << size.width();
        EXPECT_NEAR(double(lit.width()) / lit.height(), 2.45, 0.2) << size.width();
    }
}
