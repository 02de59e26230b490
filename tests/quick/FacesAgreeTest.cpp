// The QML items against the widgets, from outside: every property, slot and
// signal a widget declares is there on its item by the same name, and the
// same random requests (fixed seeds, bad input among them) give the same
// reads, the same readings, the same preferred sizes and the same signals
// with the same arguments, also for changes made through control(). This is
// the one QML test binary that links Qt Widgets: it holds both faces.

#include <SevenSegment/SeparatorDisplay.h>
#include <SevenSegment/SeparatorWidget.h>
#include <SevenSegment/SevenSegmentDisplay.h>
#include <SevenSegment/SevenSegmentWidget.h>

#include "SevenSegment/components/DisplayFace.h"
#include "SevenSegment/components/SevenSegment.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QSignalSpy>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

using SevenSegment::SeparatorDisplay;
using SevenSegment::SeparatorWidget;
using SevenSegment::SevenSegmentDisplay;
using SevenSegment::SevenSegmentWidget;

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();
// Has no positive counterpart in an int, so code that negates a value meets its edge here.
constexpr int IntMin = std::numeric_limits<int>::min();
constexpr int IntMax = std::numeric_limits<int>::max();

// What a face's class itself declares (not what QWidget or QQuickItem do).
std::vector<QMetaProperty> OwnProperties(const QMetaObject& meta) {
    // The offset is the index of the first property the class adds itself; those below it are
    // inherited.
    std::vector<QMetaProperty> own;
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i)
        own.push_back(meta.property(i));
    return own;
}

std::vector<QMetaMethod> OwnMethods(const QMetaObject& meta) {
    // Holds signals, slots and invokable methods alike; callers sort them by methodType().
    std::vector<QMetaMethod> own;
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i)
        own.push_back(meta.method(i));
    return own;
}

// Enums of the two faces are different types of the same order: compared as
// numbers. NaN is NaN.
::testing::AssertionResult Same(const QVariant& widget, const QVariant& item) {
    // One enum is enough to compare as numbers: 2 on the widget equals 2 on the item, though the
    // types differ. Unequal numbers fall through to the failure at the end.
    if (widget.metaType().flags().testFlag(QMetaType::IsEnumeration) ||
        item.metaType().flags().testFlag(QMetaType::IsEnumeration)) {
        if (widget.toInt() == item.toInt()) return ::testing::AssertionSuccess();
    } else if (widget.typeId() == QMetaType::Double && item.typeId() == QMetaType::Double) {
        const double a = widget.toDouble(), b = item.toDouble();
        // Exact equality, with no rounding allowed for: both faces should do the same arithmetic.
        // It also takes -0.0 and 0.0 as the same.
        if (a == b || (std::isnan(a) && std::isnan(b))) return ::testing::AssertionSuccess();
    } else if (widget == item) {
        return ::testing::AssertionSuccess();
    }
    // The type names are there for values that print alike and yet differ in type.
    return ::testing::AssertionFailure()
           << "the widget has " << widget.toString().toStdString() << " (" << widget.typeName()
           << "), the item " << item.toString().toStdString() << " (" << item.typeName() << ")";
}

// A spy on every signal the widget declares, and on the item's namesake.
struct Ears {
    // The three lists run in step: entry s of each belongs to the same signal.
    std::vector<std::string> Names;
    std::vector<std::unique_ptr<QSignalSpy>> Widget, Item;

    // The spies are connected to both faces here, so requests made before this are not recorded.
    Ears(QObject& widget, QObject& item) {
        for (const QMetaMethod& signal : OwnMethods(*widget.metaObject())) {
            if (signal.methodType() != QMetaMethod::Signal) continue;
            const QMetaObject& meta = *item.metaObject();
            // Matched by name alone, since an enum argument has a different type on each face. A
            // signal without a namesake gets no spy; the first test is the one that reports a
            // missing signal.
            for (int i = meta.methodOffset(); i < meta.methodCount(); ++i)
                if (meta.method(i).methodType() == QMetaMethod::Signal &&
                    meta.method(i).name() == signal.name()) {
                    Names.push_back(signal.name().toStdString());
                    Widget.push_back(std::make_unique<QSignalSpy>(&widget, signal));
                    Item.push_back(std::make_unique<QSignalSpy>(&item, meta.method(i)));
                }
        }
    }

    // Both heard the same signals, with the same arguments, since last time.
    void ExpectSame(const std::string& step) {
        // Compares the counts first, then the arguments pairwise. Same() is used for these because
        // an argument may be an enum or NaN.
        for (std::size_t s = 0; s < Names.size(); ++s) {
            QSignalSpy& w = *Widget[s];
            QSignalSpy& i = *Item[s];
            EXPECT_EQ(w.count(), i.count()) << Names[s] << " after " << step;
            // Bounded by the shorter record, as differing counts have already been reported.
            for (qsizetype k = 0; k < std::min(w.count(), i.count()); ++k)
                for (qsizetype a = 0; a < w.at(k).size() && a < i.at(k).size(); ++a)
                    EXPECT_TRUE(Same(w.at(k).at(a), i.at(k).at(a)))
                        << Names[s] << " after " << step;
            // Emptied even after a mismatch, so that each step answers for its own signals.
            w.clear();
            i.clear();
        }
    }
};

// What only a widget has: a layout's room to stretch into.
bool WidgetOnly(QByteArrayView name) {
    // The property, its setter and its signal are all named, since both the property loop and the
    // method loops ask here.
    return name == "stretchDigits" || name == "setStretchDigits" || name == "stretchDigitsChanged";
}

// The widgets take their colours from the palette, the items keep theirs:
// the widget starts with the item's.
void SameColours(QObject& widget, const QObject& item) {
    // The tests call this before they make the Ears, so these first writes leave no signals
    // behind.
    for (const char* name : {"litColor", "unlitColor"})
        widget.setProperty(name, item.property(name));
}

// Goes by the widget's list: what the item has beyond it is not compared. A property the item
// lacks reads as an invalid QVariant, which does not match a valid one.
void ExpectSameProperties(const QObject& widget, const QObject& item, const std::string& step) {
    for (const QMetaProperty& p : OwnProperties(*widget.metaObject())) {
        if (WidgetOnly(p.name())) continue;
        EXPECT_TRUE(Same(p.read(&widget), item.property(p.name())))
            << p.name() << " after " << step;
    }
}

// Values to ask for: the ordinary and the bad ones from the issue.
struct Draw {
    // One generator serves every kind of draw, so a seed fixes the whole run. An added, removed or
    // reordered draw changes all the requests after it.
    std::mt19937 Random;
    explicit Draw(unsigned seed) : Random(seed) {}

    // Both ends are included; Real() leaves out its upper end.
    int Int(int low, int high) { return std::uniform_int_distribution<int>(low, high)(Random); }
    double Real(double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(Random);
    }
    // Takes the array by reference, so that its length is deduced. The result refers into the
    // caller's array and has to be copied before that goes out of scope, as the functions below do
    // by returning values.
    template <class T, std::size_t N> const T& Pick(const T (&from)[N]) {
        return from[static_cast<std::size_t>(Int(0, int(N) - 1))];
    }

    int Integer() {
        const int odd[] = {0, 7, -5, 99, -99, 255, 1000, 12345, IntMin, IntMax, IntMin + 1};
        // A third are edge cases, a third have up to four digits and a third come from the whole
        // range of int.
        return Int(0, 2) == 0 ? Pick(odd) : Int(0, 1) ? Int(-9999, 9999) : Int(IntMin, IntMax);
    }
    double Number() {
        // Mostly rounding and range traps: 2.675 is stored slightly below itself, so two decimals
        // give 2.67; -0.04 rounds to a negative zero at one decimal; 0.125 and -2.5 are exact
        // ties; 2147483647.4999 still rounds into an int while 5e9 does not.
        const double odd[] = {NaN,  Inf,   -Inf, 1e300, -1e300,        2.675,           -0.04,
                              -0.5, 0.125, -2.5, 5e9,   -2147483648.5, 2147483647.4999, 1e-300,
                              -0.0, 23.456};
        return Int(0, 2) == 0 ? Pick(odd) : Real(-1e5, 1e5);
    }
    QString Text() {
        // Among them are a letter followed by a combining accent, a character that takes two
        // QChars, and half a surrogate pair, which has no valid UTF-8 form.
        const QString odd[] = {"Err",
                               "",
                               "23.5",
                               "-1F",
                               "HI LO",
                               "21.5\u00B0C",
                               "...",
                               "1..2",
                               ".5",
                               "W\u00F6rld E\u0301 " + QString::fromUcs4(U"\U0001F600"),
                               QString(QChar(0xD800)) + "8",
                               QString(40, '8'),
                               "--.-"};
        if (Int(0, 1) == 0) return Pick(odd);
        // Random characters: glyphs, points, and some without a glyph.
        const QString alphabet = QString::fromUtf8("0123456789AbCdEFHhLoPrtUuny-_ .°WXZ?é");
        QString text;
        // The length is drawn once, from 0 to 14, so an empty text can come from here as well.
        for (int n = Int(0, 14); n > 0; --n)
            text += alphabet.at(Int(0, int(alphabet.size()) - 1));
        return text;
    }
    double Length() {
        const double odd[] = {NaN, Inf, -Inf, -1e30, 1e30, 0, 1e-5, -3};
        // A quarter are edge cases; of the others about a fifth are negative.
        return Int(0, 3) == 0 ? Pick(odd) : Real(-5, 20);
    }
    QColor Colour() {
        if (Int(0, 9) == 0) return QColor(); // invalid: transparent
        return QColor(Int(0, 255), Int(0, 255), Int(0, 255), Int(0, 255));
    }
};

// A request made of both faces alike; the name says what it was.
struct Step {
    // The two functions differ where the faces have to be called through their own types, as for
    // display() or a resize.
    std::string Name;
    std::function<void(QObject&)> Widget, Item;
};

// The same value written to the property of the same name on both.
Step Write(const char* property, const QVariant& value) {
    // Copies the value but keeps only the pointer to the property's name, so that has to outlive
    // the step.
    auto write = [property, value](QObject& o) { o.setProperty(property, value); };
    return {std::string(property) + " = " + value.toString().toStdString(), write, write};
}

// Only wraps its argument for Write(); Draw::Number() is what draws one.
QVariant Number(double value) {
    return QVariant(value);
}

} // namespace

// Works on the static meta-objects, so no face is made. It goes from the widget to the item only:
// the item may have more.
TEST(FacesAgree, TheItemsHaveEveryPropertySlotAndSignalOfTheWidgets) {
    const std::pair<const QMetaObject*, const QMetaObject*> pairs[] = {
        {&SevenSegmentWidget::staticMetaObject, &SevenSegmentDisplay::staticMetaObject},
        {&SeparatorWidget::staticMetaObject, &SeparatorDisplay::staticMetaObject},
    };
    for (const auto& [widget, item] : pairs) {
        for (const QMetaProperty& p : OwnProperties(*widget)) {
            if (WidgetOnly(p.name())) continue;
            // This search takes in base classes, so a property that the item inherits counts as
            // found.
            const int found = item->indexOfProperty(p.name());
            // A fatal check, because the lines below would otherwise describe an invalid property.
            ASSERT_GE(found, 0) << item->className() << " has no " << p.name();
            const QMetaProperty q = item->property(found);
            EXPECT_TRUE(q.isWritable()) << p.name();
            ASSERT_TRUE(q.hasNotifySignal()) << p.name();
            EXPECT_EQ(q.notifySignal().name(), p.notifySignal().name()) << p.name();
            EXPECT_EQ(q.isEnumType(), p.isEnumType()) << p.name();
            // Each face has its own enum type, so for enums the types are not compared; their keys
            // and values are.
            if (!p.isEnumType()) {
                EXPECT_EQ(q.metaType(), p.metaType()) << p.name();
                continue;
            }
            // Each of the widget's keys must have the same number on the item, since Same() and
            // the mode requests rely on the numbers alone.
            for (int k = 0; k < p.enumerator().keyCount(); ++k)
                EXPECT_EQ(q.enumerator().keyToValue(p.enumerator().key(k)), p.enumerator().value(k))
                    << p.name() << "." << p.enumerator().key(k);
        }
        for (const QMetaMethod& m : OwnMethods(*widget)) {
            if (WidgetOnly(m.name())) continue;
            bool found = false;
            // Compares name and kind but not parameters: the widget's display() overloads are
            // answered by one method that takes a QVariant.
            for (int i = item->methodOffset(); i < item->methodCount(); ++i)
                found = found || (item->method(i).name() == m.name() &&
                                  item->method(i).methodType() == m.methodType());
            EXPECT_TRUE(found) << item->className() << " has no " << m.methodSignature().data();
        }
    }
}

// Random requests, the same to both faces; after each, both read the same.
TEST(FacesAgree, TheSameRequestsGiveTheSameReadingsAndSignals) {
    // Each seed starts with fresh faces and makes 400 requests, 1600 in all.
    for (const unsigned seed : {1u, 2u, 3u, 4u}) {
        SevenSegmentWidget widget;
        SevenSegmentDisplay item;
        SameColours(widget, item);
        Ears ears(widget, item);
        Draw draw(seed);
        const char* lengths[] = {"segmentThickness", "segmentGap", "digitGap"};
        const char* flags[] = {"scaleWithSize", "hideLeadingZeros", "alwaysShowDecimalPoints",
                               "keepAspectRatio"};
        for (int n = 0; n < 400; ++n) {
            Step step;
            // Cases 0 to 11 come up once in sixteen each; 12 to 15 fall to the default, so a
            // quarter of the steps are resizes.
            switch (draw.Int(0, 15)) {
            case 0:
                step = Write("value", draw.Integer());
                break;
            case 1:
                step = Write("realValue", Number(draw.Number()));
                break;
            case 2: {
                const int decimals[] = {-3, 0, 1, 2, 3, 99, 500, IntMin};
                step = Write("decimals", draw.Pick(decimals));
                break;
            }
            case 3:
                step = Write("mode", draw.Int(0, 4));
                break; // 4 is no mode: Dec
            case 4:
                step = Write("text", draw.Text());
                break;
            case 5: {
                // Far beyond any sensible range at both ends, to see that both faces limit the
                // count alike.
                const int counts[] = {-3, 0, 1, 2, 3, 4, 5, 8, 12, 33, 100000};
                step = Write("digitCount", draw.Pick(counts));
                break;
            }
            case 6:
                step = Write(draw.Pick(lengths), Number(draw.Length()));
                break;
            case 7:
                // The comparison makes it a bool, so that the QVariant holds one and not an int.
                step = Write(draw.Pick(flags), draw.Int(0, 1) == 1);
                break;
            case 8:
                step = Write(draw.Int(0, 1) ? "litColor" : "unlitColor",
                             QVariant::fromValue(draw.Colour()));
                break;
            case 9: {
                const double odd[] = {NaN, -1, 2, 0, 1};
                // Half the time an edge case, otherwise an ordinary value between 0 and 1.
                step = Write("unlitOpacity",
                             Number(draw.Int(0, 1) ? draw.Pick(odd) : draw.Real(0, 1)));
                break;
            }
            case 10: { // QLCDNumber's display(), one overload on the widget, a var on the item
                const int kind = draw.Int(0, 2);
                // All three values are drawn whatever the kind, so this case moves the generator
                // on without regard to it. The lambdas copy them, as they run after this block has
                // ended.
                const int whole = draw.Integer();
                const double real = draw.Number();
                const QString text = draw.Text();
                step.Name = "display(" +
                            (kind == 0   ? std::to_string(whole)
                             : kind == 1 ? std::to_string(real)
                                         : "\"" + text.toStdString() + "\"") +
                            ")";
                step.Widget = [=](QObject& o) {
                    auto& w = static_cast<SevenSegmentWidget&>(o);
                    if (kind == 0)
                        w.display(whole);
                    else if (kind == 1)
                        w.display(real);
                    else
                        w.display(text);
                };
                // The kind decides the QVariant's type, which is how the item can tell which of
                // the widget's overloads is meant.
                step.Item = [=](QObject& o) {
                    static_cast<SevenSegmentDisplay&>(o).display(kind == 0   ? QVariant(whole)
                                                                 : kind == 1 ? QVariant(real)
                                                                             : QVariant(text));
                };
                break;
            }
            case 11: { // straight to the control, as a program may
                // Changes made behind the face's back still have to reach its properties and
                // signals, which the checks after the switch compare.
                const int kind = draw.Int(0, 3);
                const int whole = draw.Integer();
                const std::string text = draw.Text().toStdString();
                const int count = draw.Int(1, 9);
                const auto content = static_cast<SevenSegment::TSevSegContent>(draw.Int(0, 3));
                step.Name = "control " + std::to_string(kind);
                // Written once for both faces and copied into each lambda below, which differ only
                // in how they get at the control.
                auto change = [=](SevenSegment::TSevSeg& c) {
                    if (kind == 0)
                        c.SetValue(whole);
                    else if (kind == 1)
                        c.SetText(text);
                    else if (kind == 2)
                        c.SetContent(content);
                    else
                        c.SetDigitCount(count);
                };
                step.Widget = [=](QObject& o) {
                    change(static_cast<SevenSegmentWidget&>(o).control());
                };
                step.Item = [=](QObject& o) {
                    change(static_cast<SevenSegmentDisplay&>(o).control());
                };
                break;
            }
            default: { // a new size, which the keepAspectRatio hint follows
                // Drawn once here and not in the lambdas, or the two faces would get different
                // sizes.
                const int width = draw.Int(1, 2000), height = draw.Int(1, 600);
                step.Name = "size " + std::to_string(width) + " x " + std::to_string(height);
                step.Widget = [=](QObject& o) { static_cast<QWidget&>(o).resize(width, height); };
                step.Item = [=](QObject& o) {
                    static_cast<QQuickItem&>(o).setSize(QSizeF(width, height));
                };
                break;
            }
            }
            step.Widget(widget);
            step.Item(item);
            // The seed and step number are enough to find the failing request again, as the draws
            // are repeatable.
            const std::string where =
                "step " + std::to_string(n) + " (" + step.Name + "), seed " + std::to_string(seed);
            ExpectSameProperties(widget, item, where);
            EXPECT_EQ(widget.shownText(), item.shownText()) << where;
            ears.ExpectSame(where);
            // The widget's hint is QLCDNumber's height, the item's implicit
            // size the face's preferred size: of the same digits.
            const SevenSegment::TFaceSize preferred =
                SevenSegment::PreferredDigitsSize(widget.control());
            EXPECT_EQ(preferred.Width, int(item.implicitWidth())) << where;
            // With keepAspectRatio on, the height hint follows the current size, so the heights
            // are compared only when it is off; the widths are compared either way.
            if (!widget.keepAspectRatio()) {
                EXPECT_EQ(preferred.Height, int(item.implicitHeight())) << where;
            }

            // Asking beforehand tells the same, and shows nothing.
            const int whole = draw.Integer();
            const double real = draw.Number();
            const QString text = draw.Text();
            // The int, double and text overloads are asked in turn. Each value is drawn anew in
            // every step, apart from the one the step itself wrote.
            EXPECT_EQ(widget.checkOverflow(whole), item.checkOverflow(whole))
                << where << ", " << whole;
            EXPECT_EQ(widget.checkOverflow(real), item.checkOverflow(real))
                << where << ", " << real;
            EXPECT_EQ(widget.checkOverflow(text), item.checkOverflow(text))
                << where << ", " << text.toStdString();
            // Once the faces differ their states have parted, and later steps would only repeat
            // the same failure.
            if (::testing::Test::HasFailure()) return; // the first step that differs says it
        }
    }
}

// The same method as above, on the separators: one seed of its own and 200 steps. Shown text and
// overflow are left out, and the size hint is compared instead.
TEST(FacesAgree, TheSeparatorsAgreeToo) {
    SeparatorWidget widget;
    SeparatorDisplay item;
    SameColours(widget, item);
    Ears ears(widget, item);
    Draw draw(5);
    for (int n = 0; n < 200; ++n) {
        Step step;
        // Eight equally likely requests; 7 is the only one that reaches the default.
        switch (draw.Int(0, 7)) {
        case 0:
            step = Write("dotCount", draw.Int(-2, 4));
            break;
        case 1:
            step = Write("lit", draw.Int(0, 1) == 1);
            break;
        case 2:
            step = Write("litColor", QVariant::fromValue(draw.Colour()));
            break;
        case 3:
            step = Write("unlitColor", QVariant::fromValue(draw.Colour()));
            break;
        case 4:
            // About a third fall below 0 and a third above 1, so both limits are tried often.
            step = Write("unlitOpacity", Number(draw.Real(-1, 2)));
            break;
        case 5:
            step = Write("scaleWithSize", draw.Int(0, 1) == 1);
            break;
        case 6: {
            // The 0 is listed twice, to come up in two of five draws. No event loop runs between
            // the steps, so a Qt timer cannot fire between reading one face and the other.
            const int intervals[] = {-4, 0, 0, 250, 500};
            step = Write("blinkInterval", draw.Pick(intervals));
            break;
        }
        default: {
            // A quarter of the heights are from 0 to 10, where rounding and lower limits tell
            // most; the rest go up to 100000.
            const int height = draw.Int(0, 3) == 0 ? draw.Int(0, 10) : draw.Int(1, 100000);
            step.Name = "height " + std::to_string(height);
            step.Widget = [=](QObject& o) { static_cast<QWidget&>(o).resize(12, height); };
            step.Item = [=](QObject& o) { static_cast<QQuickItem&>(o).setHeight(height); };
            break;
        }
        }
        step.Widget(widget);
        step.Item(item);
        const std::string where = "step " + std::to_string(n) + " (" + step.Name + ")";
        ExpectSameProperties(widget, item, where);
        ears.ExpectSame(where);
        // A widget is never less than 1 high, whatever it was asked.
        if (widget.height() == item.height()) {
            // Asked for height 0 the widget has 1 and the item 0, so the hints are not compared
            // then. Otherwise the item's implicit size, cut to whole pixels, must be the widget's
            // hint.
            EXPECT_EQ(widget.sizeHint(),
                      QSize(int(item.implicitWidth()), int(item.implicitHeight())))
                << where;
        }
        if (::testing::Test::HasFailure()) return;
    }
}
