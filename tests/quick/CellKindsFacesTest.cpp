// segmentCount and slant on both faces: the same requests, made directly or
// through control(), give the same reads, readings, preferred sizes and
// signals with the same arguments.

#include <SevenSegment/SevenSegmentDisplay.h>
#include <SevenSegment/SevenSegmentWidget.h>

#include "SevenSegment/components/DisplayFace.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

using SevenSegment::SevenSegmentDisplay;
using SevenSegment::SevenSegmentWidget;

// Both faces go through one list of steps in the same order, and each step starts from the state
// the last one left. After each, the reads, the shown text, the preferred width and the signals
// are compared.
TEST(CellKindsFaces, TheSameRequestsGiveTheSameReadingsAndSignals) {
    SevenSegmentWidget widget;
    SevenSegmentDisplay item;
    // Two spies on the same signal, one for each face, so that their records can be laid side by
    // side.
    struct Ear {
        QSignalSpy Widget, Item;
    };
    Ear count{{&widget, &SevenSegmentWidget::segmentCountChanged},
              {&item, &SevenSegmentDisplay::segmentCountChanged}};
    Ear slant{{&widget, &SevenSegmentWidget::slantChanged},
              {&item, &SevenSegmentDisplay::slantChanged}};
    Ear rejected{{&widget, &SevenSegmentWidget::textRejected},
                 {&item, &SevenSegmentDisplay::textRejected}};
    const double NaN = std::numeric_limits<double>::quiet_NaN();
    struct Step {
        const char* Name;
        std::function<void(QObject&)> Do;
    };
    // The lambda keeps the property's name as a bare pointer, so it has to be a string literal or
    // something else that outlives the steps.
    auto Write = [](const char* property, QVariant value) {
        return [=](QObject& o) { o.setProperty(property, value); };
    };
    // The change comes in by reference but [=] copies it into the returned lambda, which runs long
    // after the temporary argument is gone. An object that is no widget is taken for the item
    // without a check.
    auto Control = [](const std::function<void(SevenSegment::TSevSeg&)>& change) {
        return [=](QObject& o) {
            if (auto* w = qobject_cast<SevenSegmentWidget*>(&o))
                change(w->control());
            else
                change(static_cast<SevenSegmentDisplay&>(o).control());
        };
    };
    // The order matters: QUIZ? is still the text when 15 and then 7 segments are asked for, so the
    // same characters are compared under several requests. The accented text comes after the
    // control's own changes.
    const Step steps[] = {
        {"text WAIT", Write("text", QStringLiteral("WAIT"))},
        {"16 segments", Write("segmentCount", 16)},
        {"text QUIZ?", Write("text", QStringLiteral("QUIZ?"))},
        {"15 segments", Write("segmentCount", 15)},
        {"slant 10", Write("slant", 10.0)},
        {"slant NaN", Write("slant", NaN)},
        {"slant 1e9", Write("slant", 1e9)},
        {"control: 7 segments", Control([](SevenSegment::TSevSeg& c) { c.SetSegmentCount(7); })},
        {"control: slant -5", Control([](SevenSegment::TSevSeg& c) { c.SetSlant(-5); })},
        {"text \u00C9t\u00E9 W", Write("text", QStringLiteral("\u00C9t\u00E9 W"))},
        {"slant 0", Write("slant", 0.0)},
    };
    for (const Step& s : steps) {
        s.Do(widget);
        s.Do(item);
        // NaN is unequal to itself, so these comparisons would also fail if both faces kept the
        // NaN slant.
        for (const char* p : {"segmentCount", "slant", "text"})
            EXPECT_EQ(widget.property(p), item.property(p)) << p << " after " << s.Name;
        EXPECT_EQ(widget.shownText(), item.shownText()) << s.Name;
        // The item's implicit size is the face's preferred size of the same
        // digits (the widget's hint is as high as QLCDNumber's instead).
        EXPECT_EQ(SevenSegment::PreferredDigitsSize(widget.control()).Width,
                  int(item.implicitWidth()))
            << s.Name;
        for (Ear* ear : {&count, &slant, &rejected}) {
            // The spies are emptied after each step, so the counts are for this step alone.
            EXPECT_EQ(ear->Widget.count(), ear->Item.count()) << s.Name;
            // The shorter record sets the bound, so that differing counts are reported above and
            // do not lead to reading past the end.
            for (qsizetype k = 0; k < std::min(ear->Widget.count(), ear->Item.count()); ++k)
                EXPECT_EQ(ear->Widget.at(k), ear->Item.at(k)) << s.Name;
            ear->Widget.clear();
            ear->Item.clear();
        }
    }
}
