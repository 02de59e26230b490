#include "WidgetTestSupport.h"

#include "SevenSegment/components/SevenSegment.h"
#include "widgets/WidgetSupport.h"

#include <SevenSegment/SevenSegmentWidget.h>

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QGridLayout>
#include <QLCDNumber>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QSignalSpy>
#include <QSplitter>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fw = SevenSegment::fw;

using SevenSegment::SevenSegmentWidget;

namespace {

// All segments lit in red, unlit ones invisible: lit pixels cover the digits.
void ShowEights(SevenSegmentWidget& w) {
    w.setValue(88);
    w.setLitColor(Qt::red);
    w.setUnlitOpacity(0);
}

struct Layout {
    std::string Name;
    // Builds a top-level window holding the widget somewhere inside.
    std::function<QWidget*(SevenSegmentWidget*)> Make;
};

const std::vector<Layout>& Layouts() {
    static const std::vector<Layout> layouts = {
        {"box",
         [](SevenSegmentWidget* w) {
             auto* window = new QWidget;
             auto* box = new QVBoxLayout(window);
             box->addWidget(new QLabel("above"));
             box->addWidget(w);
             box->addWidget(new QLabel("below"));
             return window;
         }},
        {"grid",
         [](SevenSegmentWidget* w) {
             auto* window = new QWidget;
             auto* grid = new QGridLayout(window);
             grid->addWidget(new QLabel("corner"), 0, 0);
             grid->addWidget(new QLabel("top"), 0, 1);
             grid->addWidget(new QLabel("left"), 1, 0);
             grid->addWidget(w, 1, 1);
             return window;
         }},
        {"central under a menu bar",
         [](SevenSegmentWidget* w) {
             auto* window = new QMainWindow;
             window->menuBar()->addMenu("File");
             window->setCentralWidget(w);
             return window;
         }},
        {"splitter",
         [](SevenSegmentWidget* w) {
             auto* window = new QSplitter;
             window->addWidget(new QLabel("beside"));
             window->addWidget(w);
             return window;
         }},
    };
    return layouts;
}

} // namespace

// By default the row keeps its proportions (two cells half as wide as high
// and a gap: 1.15 times as wide as high), as large as fits and centred, as
// QLCDNumber's digits are; with stretchDigits it fills the widget.
TEST(SevenSegmentWidgetLayout, DigitsKeepTheirProportionsInEveryLayoutOrStretch) {
    for (const Layout& layout : Layouts()) {
        auto* w = new SevenSegmentWidget;
        ShowEights(*w);
        std::unique_ptr<QWidget> window(layout.Make(w));
        for (const QSize size : {QSize(420, 300), QSize(260, 190)}) {
            window->resize(size);
            window->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
            QApplication::processEvents();
            const std::string where = layout.Name + " at " + std::to_string(size.width());
            w->setStretchDigits(false);
            const QRect kept = BoxOf(Shot(*w), IsRed);
            ASSERT_FALSE(kept.isEmpty()) << where << ": nothing painted";
            EXPECT_NEAR(double(kept.width()) / kept.height(), 1.15, 0.03) << where;
            EXPECT_NEAR(kept.left(), w->width() - 1 - kept.right(), 2) << where << ": centred";
            EXPECT_NEAR(kept.top(), w->height() - 1 - kept.bottom(), 2) << where << ": centred";
            EXPECT_TRUE(kept.width() >= w->width() - 3 || kept.height() >= w->height() - 3)
                << where << ": as large as fits";

            w->setStretchDigits(true);
            EXPECT_EQ(w->control().Width(), w->width()) << where;
            EXPECT_EQ(w->control().Height(), w->height()) << where;
            EXPECT_EQ(w->control().Position().Point(), (fw::TPointF{0, 0})) << where;
            // The layout gave it room beyond its preferred size or near it.
            EXPECT_GT(w->width(), 100) << where;
            const QImage shot = Shot(*w);
            const QRect lit = BoxOf(shot, IsRed);
            ASSERT_FALSE(lit.isEmpty()) << where << ": nothing painted";
            EXPECT_LE(lit.left(), 2) << where;
            EXPECT_LE(lit.top(), 2) << where;
            EXPECT_GE(lit.right(), w->width() - 3) << where;
            EXPECT_GE(lit.bottom(), w->height() - 3) << where;
            // And on screen it is where the layout put it: the window's own
            // picture has the digits inside the widget's rectangle.
            const QRect inWindow(w->mapTo(window.get(), QPoint(0, 0)), w->size());
            const QRect litInWindow = BoxOf(Shot(*window), IsRed);
            EXPECT_TRUE(inWindow.adjusted(-1, -1, 1, 1).contains(litInWindow)) << where;
            EXPECT_GE(litInWindow.width(), inWindow.width() - 4) << where;
        }
    }
}

// QLCDNumber's height (23) and policy, so that swapping one keeps a form's
// rows: the row at that height, its gaps scaled with it (12 at 80), rounded up.
TEST(SevenSegmentWidgetLayout, HintsFollowTheDigitsAndTheAspectCanBeKept) {
    SevenSegmentWidget w;
    EXPECT_EQ(w.sizeHint(), QSize(27, 23));        // 2 x 11.5 + 3.45
    EXPECT_EQ(w.minimumSizeHint(), QSize(14, 12)); // 2 x 6 + 1.8
    w.setDigitCount(8);
    EXPECT_EQ(w.sizeHint(), QSize(117, 23)); // 8 x 11.5 + 7 x 3.45
    w.setDigitCount(-3);                     // shows nothing, still has a size
    EXPECT_EQ(w.sizeHint(), QSize(12, 23));
    EXPECT_EQ(w.sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
    EXPECT_EQ(w.sizePolicy().verticalPolicy(), QSizePolicy::Minimum);
    w.setDigitCount(4);
    w.setText("12:30");                     // the colon's narrow cell: as wide as a bar, and a gap
    EXPECT_EQ(w.sizeHint(), QSize(63, 23)); // 4 x 11.5 + 4 x 3.45 + 2.875
    QLCDNumber peer;
    EXPECT_EQ(w.sizeHint().height(), peer.sizeHint().height());
    EXPECT_EQ(w.sizePolicy(), peer.sizePolicy());

    w.setDigitCount(2);
    EXPECT_FALSE(w.hasHeightForWidth());
    w.setKeepAspectRatio(true);
    EXPECT_TRUE(w.hasHeightForWidth());
    EXPECT_TRUE(w.sizePolicy().hasHeightForWidth());
    EXPECT_EQ(w.heightForWidth(184), 160);
    w.setKeepAspectRatio(false);
    EXPECT_EQ(w.sizePolicy(), peer.sizePolicy()) << "back to QLCDNumber's";
}

TEST(SevenSegmentWidgetLayout, ResizingNeverMovesTheWidget) {
    QWidget window;
    auto* w = new SevenSegmentWidget(&window);
    w->setStretchDigits(true); // the control as large as the widget
    window.resize(400, 300);
    window.show();
    w->setGeometry(11, 128, 200, 90);
    w->control().SetWidth(250); // the widget's size stays the truth
    EXPECT_EQ(w->geometry(), QRect(11, 128, 200, 90));
    Shot(*w);
    EXPECT_EQ(w->control().Width(), 200) << "a paint brings the control back to the widget";
    w->resize(300, 100);
    EXPECT_EQ(w->pos(), QPoint(11, 128));
    EXPECT_EQ(w->control().Width(), 300);
}

TEST(SevenSegmentWidgetPaint, SharpAtFractionalAndDoubleDeviceScale) {
    SevenSegmentWidget w;
    ShowEights(w);
    w.setStretchDigits(true);
    w.resize(100, 80);
    for (const qreal ratio : {1.5, 2.0}) {
        QImage image(QSize(100, 80) * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        w.render(&image);
        const QRect lit = BoxOf(image, IsRed);
        EXPECT_LE(lit.left(), 2) << ratio;
        EXPECT_GE(lit.right(), image.width() - 3) << ratio;
        EXPECT_GE(lit.bottom(), image.height() - 3) << ratio;
        // Across the right bar of the second digit, halfway up its upper
        // half: each edge of the bar takes at most two partly covered pixels,
        // as a fill at full resolution does and an enlarged picture does not.
        const int y = static_cast<int>(20 * ratio);
        int partial = 0;
        for (int x = static_cast<int>(80 * ratio); x < image.width(); ++x) {
            const int alpha = qAlpha(image.pixel(x, y));
            if (alpha > 0 && alpha < 255) ++partial;
        }
        EXPECT_LE(partial, 4) << ratio;
    }
}

TEST(SevenSegmentWidgetPaint, BackgroundIsTransparentUnlessAskedFor) {
    QWidget parent;
    parent.setAutoFillBackground(true);
    QPalette yellow;
    yellow.setColor(QPalette::Window, Qt::yellow);
    parent.setPalette(yellow);
    auto* w = new SevenSegmentWidget(&parent);
    w->setValue(11); // the left part of each cell stays unlit
    w->setUnlitOpacity(0);
    w->setGeometry(0, 0, 100, 80);
    parent.resize(100, 80);
    const QPoint bare(10, 40);
    EXPECT_EQ(Shot(parent).pixelColor(bare), QColor(Qt::yellow)) << "over its parent";

    QPalette cyan;
    cyan.setColor(QPalette::Window, Qt::cyan);
    w->setPalette(cyan);
    w->setAutoFillBackground(true);
    EXPECT_EQ(Shot(*w).pixelColor(bare), QColor(Qt::cyan)) << "autoFillBackground";

    w->setAutoFillBackground(false);
    w->setStyleSheet("background: magenta;");
    EXPECT_EQ(Shot(*w).pixelColor(bare), QColor(Qt::magenta)) << "style sheet";
}

TEST(SevenSegmentWidgetPaint, StyleSheetPropertiesReachTheSegments) {
    SevenSegmentWidget w;
    ShowEights(w);
    w.resize(100, 80);
    w.setStyleSheet("SevenSegment--SevenSegmentWidget { qproperty-litColor: #0000ff; "
                    "qproperty-digitCount: 3; }");
    w.ensurePolished();
    EXPECT_EQ(w.litColor(), QColor(Qt::blue));
    EXPECT_EQ(w.digitCount(), 3);
    const QImage shot = Shot(w);
    EXPECT_TRUE(BoxOf(shot, IsRed).isEmpty());
    const QRect blue = BoxOf(shot, [](QColor c) { return c.blue() > 200 && c.red() < 60; });
    EXPECT_GE(blue.width(), 95);
}

// ------------------------------------------------------------- properties

TEST(SevenSegmentWidgetProperties, EachNotifiesOncePerRealChange) {
    const PropertyCase cases[] = {
        {"value", 42, 42, 1},
        {"value", 42, 42, 0},
        {"digitCount", 5, 5, 1},
        {"digitCount", 0, 1, 1}, // 0 cells are 1
        {"digitCount", 0, 1, 0}, // … and again is no change
        {"segmentThickness", 6.5, 6.5, 1},
        {"segmentThickness", 6.50001, 6.5, 0}, // the same within 1e-4
        {"segmentThickness", 0.0, 1.0, 1},
        {"segmentGap", -1.5, -1.5, 1},
        {"digitGap", 4.0, 4.0, 1},
        {"hideLeadingZeros", true, true, 1},
        {"litColor", QColor(Qt::red), QColor(Qt::red), 1},
        {"litColor", QColor(Qt::red), QColor(Qt::red), 0},
        {"litColor", QColor(), QColor(Qt::transparent), 1}, // no colour: transparent
        {"unlitColor", QColor(10, 20, 30, 40), QColor(10, 20, 30, 40), 1},
        {"unlitOpacity", 0.5, 0.5, 1},
        {"unlitOpacity", 3.0, 1.0, 1}, // kept within 0…1
        {"unlitOpacity", 7.0, 1.0, 0},
        {"keepAspectRatio", true, true, 1},
        {"keepAspectRatio", true, true, 0},
    };
    SevenSegmentWidget w;
    for (const PropertyCase& c : cases)
        ExpectProperty(w, c);
}

TEST(SevenSegmentWidgetProperties, DefaultsAreTheControlsAndItIsAQtObject) {
    SevenSegmentWidget w;
    const SevenSegment::TSevSeg defaults(nullptr);
    EXPECT_EQ(w.value(), defaults.Value());
    EXPECT_EQ(w.digitCount(), defaults.DigitCount());
    EXPECT_EQ(w.segmentThickness(), defaults.CellSize());
    EXPECT_EQ(w.segmentGap(), defaults.CellSpace());
    EXPECT_EQ(w.digitGap(), defaults.DigitSpace());
    // The colours are the palette's, as QLCDNumber's digits are.
    EXPECT_EQ(w.litColor(), w.palette().color(QPalette::WindowText));
    EXPECT_EQ(w.unlitColor(), w.litColor());
    EXPECT_FLOAT_EQ(w.unlitOpacity(), defaults.Opacity());

    QWidget window;
    auto* inside = new SevenSegmentWidget(&window);
    EXPECT_STREQ(inside->metaObject()->className(), "SevenSegment::SevenSegmentWidget");
    EXPECT_EQ(qobject_cast<SevenSegmentWidget*>(static_cast<QWidget*>(inside)), inside);
    EXPECT_EQ(window.findChild<SevenSegmentWidget*>(), inside);
    EXPECT_FALSE(SevenSegmentWidget().isVisible()) << "no window pops up by itself";
}

TEST(SevenSegmentWidgetProperties, ChangesThroughTheControlAreHeardToo) {
    SevenSegmentWidget w;
    QSignalSpy values(&w, &SevenSegmentWidget::valueChanged);
    QSignalSpy other(&w, &SevenSegmentWidget::digitCountChanged);
    w.control().SetValue(-7);
    ASSERT_EQ(values.count(), 1);
    EXPECT_EQ(values.at(0).at(0).toInt(), -7);
    EXPECT_EQ(other.count(), 0);

    // A slot that changes another property while the first is announced.
    QObject::connect(&w, &SevenSegmentWidget::valueChanged, &w,
                     [&](int v) { w.setDigitCount(v > 99 ? 3 : 2); });
    w.setValue(123);
    EXPECT_EQ(w.digitCount(), 3);
    EXPECT_EQ(other.count(), 1);
    EXPECT_EQ(values.count(), 2);
}

// ---------------------------------------------------------- accessibility

// Only a static build reaches the widgets' accessibility hook: a shared
// library keeps its internals to itself.
#ifdef SEVSEG_WIDGETS_STATIC_DEFINE
namespace {

std::vector<std::pair<QObject*, QAccessible::Event>>* Heard = nullptr;

void Hear(QAccessibleEvent* event) {
    if (Heard) Heard->emplace_back(event->object(), event->type());
}

} // namespace

TEST(SevenSegmentWidgetAccessibility, ReadsAsTheDigitsShow) {
    struct Case {
        int Value;
        int Digits;
        bool Hide;
        const char* Name;
    };
    // The sign stands first, and a number too long shows a dash per cell.
    const Case cases[] = {
        {7, 3, false, "007"}, {7, 3, true, "7"},     {-5, 2, false, "-5"},
        {-5, 3, true, "-5"},  {-5, 3, false, "-05"}, {123, 2, false, "--"},
        {0, 2, true, "0"},    {-5, -1, false, ""},   {-5, 1, false, "-"},
    };
    SevenSegmentWidget w;
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&w);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::StaticText);
    for (const Case& c : cases) {
        w.setValue(c.Value);
        w.setDigitCount(c.Digits);
        w.setHideLeadingZeros(c.Hide);
        EXPECT_EQ(face->text(QAccessible::Name).toStdString(), c.Name)
            << c.Value << " on " << c.Digits << (c.Hide ? " hidden" : "");
    }
}

// A row of cells no one could count is still read, and changed, at once.
TEST(SevenSegmentWidgetAccessibility, HugeCellCountsAreReadWithoutSpellingEveryZero) {
    SevenSegmentWidget w;
    w.setDigitCount(2'000'000'000);
    w.setValue(-12);
    const QString name = w.shownText();
    EXPECT_EQ(name.size(), 4096 + 3);
    EXPECT_TRUE(name.startsWith("-0"));
    EXPECT_TRUE(name.endsWith("012"));
    w.setHideLeadingZeros(true);
    EXPECT_EQ(w.shownText(), "-12");
}

TEST(SevenSegmentWidgetAccessibility, EveryShownChangeIsAnnounced) {
    std::vector<std::pair<QObject*, QAccessible::Event>> heard;
    Heard = &heard;
    const auto previous = SevenSegment::detail::SetAccessibleUpdate(Hear);
    SevenSegmentWidget w;
    QAccessible::queryAccessibleInterface(&w);
    heard.clear();
    auto names = [&] {
        return std::count(heard.begin(), heard.end(),
                          std::make_pair(static_cast<QObject*>(&w), QAccessible::NameChanged));
    };
    w.setValue(5);
    EXPECT_EQ(names(), 1);
    w.setLitColor(Qt::blue); // the digits read the same
    EXPECT_EQ(names(), 1);
    w.setHideLeadingZeros(true); // "05" → "5"
    EXPECT_EQ(names(), 2);
    w.setValue(5);
    EXPECT_EQ(names(), 2);
    w.setValue(57); // two cells: "57"
    EXPECT_EQ(names(), 3);
    w.setValue(573); // too long: "--"
    EXPECT_EQ(names(), 4);
    w.setValue(999); // still "--"
    EXPECT_EQ(names(), 4);
    SevenSegment::detail::SetAccessibleUpdate(previous);
    Heard = nullptr;
}
#endif
