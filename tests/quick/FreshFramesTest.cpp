// Every frame shows what fresh items with the same properties show: a driver
// takes random steps (moves by fractions of a pixel, of the items and of their
// parents, reparenting, new values, colours, sizes, enabling and disabling,
// fading) and after each compares the window with a second window in which
// the same scene is built anew. SEVSEG_STEP_ROUNDS asks for a longer run.

#include <SevenSegment/SeparatorDisplay.h>
#include <SevenSegment/SevenSegmentDisplay.h>

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using SevenSegment::SeparatorDisplay;
using SevenSegment::SevenSegmentDisplay;

namespace {

const QColor Background(30, 30, 40);

// What a scene is made of, enough to build it anew.
struct State {
    std::array<QPointF, 2> Parents{QPointF(10.25, 20.5), QPointF(40.75, 60.125)};
    std::array<qreal, 2> ParentOpacity{1, 1};
    std::array<bool, 2> ParentEnabled{true, true};
    int DigitsParent = 0, ColonParent = 1;
    QPointF DigitsAt{5.5, 4.25}, ColonAt{160.5, 8};
    QSizeF DigitsSize{150, 60}, ColonSize{10, 50};
    int Value = 42, DigitCount = 4;
    QColor Lit = Qt::red, Unlit = Qt::darkRed;
    qreal UnlitOpacity = 0.2;
    bool DigitsEnabled = true, ColonEnabled = true, ColonLit = true;
};

// Two windows, a parent item in each: moving an item to the other parent
// moves it to the other window.
struct Scene {
    std::array<QQuickWindow, 2> Windows;
    std::array<QQuickItem*, 2> Parents{};
    SevenSegmentDisplay* Digits = nullptr;
    SeparatorDisplay* Colon = nullptr;

    // Side by side on the screen from x = At: a grab of one never shows
    // another.
    Scene(const State& s, int At) {
        for (std::size_t i = 0; i < Windows.size(); ++i) {
            Windows[i].setColor(Background);
            Windows[i].setFlag(Qt::FramelessWindowHint);
            Windows[i].setGeometry(At, int(i) * 220, 320, 200);
            Parents[i] = new QQuickItem(Windows[i].contentItem());
        }
        Digits = new SevenSegmentDisplay;
        Colon = new SeparatorDisplay;
        // Above the digits whichever came to its parent last, so that a fresh
        // scene stacks them alike.
        Colon->setZ(1);
        Apply(s);
        for (QQuickWindow& window : Windows) {
            window.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        }
    }
    ~Scene() {
        // The items go before the windows that show them.
        delete Digits;
        delete Colon;
    }

    void Apply(const State& s) {
        for (std::size_t i = 0; i < Parents.size(); ++i) {
            Parents[i]->setPosition(s.Parents[i]);
            Parents[i]->setOpacity(s.ParentOpacity[i]);
            Parents[i]->setEnabled(s.ParentEnabled[i]);
        }
        Digits->setParentItem(Parents[std::size_t(s.DigitsParent)]);
        Colon->setParentItem(Parents[std::size_t(s.ColonParent)]);
        Digits->setPosition(s.DigitsAt);
        Digits->setSize(s.DigitsSize);
        Digits->setDigitCount(s.DigitCount);
        Digits->setValue(s.Value);
        Digits->setLitColor(s.Lit);
        Digits->setUnlitColor(s.Unlit);
        Digits->setUnlitOpacity(s.UnlitOpacity);
        Digits->setEnabled(s.DigitsEnabled);
        Colon->setPosition(s.ColonAt);
        Colon->setSize(s.ColonSize);
        Colon->setLitColor(s.Lit);
        Colon->setLit(s.ColonLit);
        Colon->setEnabled(s.ColonEnabled);
    }

    // What the windows show, one above the other, after the first frame the
    // changes asked for: no frame is forced, so that a change that asks for
    // none shows as it would on a screen, and a frame that is mended only by
    // the next one is seen. Under X the windows' pixels are read back from
    // the server, as presented; elsewhere the scene graph renders them.
    QImage Shown() {
        for (QQuickWindow& window : Windows) {
            QSignalSpy swapped(&window, &QQuickWindow::frameSwapped);
            swapped.wait(200);
        }
        std::array<QImage, 2> images;
        for (std::size_t i = 0; i < Windows.size(); ++i)
            images[i] = (QGuiApplication::platformName() == QLatin1String("xcb")
                             ? Windows[i].screen()->grabWindow(Windows[i].winId()).toImage()
                             : Windows[i].grabWindow())
                            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        return Both(images);
    }

    // Waits until every frame asked for is done.
    void Settle() {
        for (QQuickWindow& window : Windows) {
            QSignalSpy swapped(&window, &QQuickWindow::frameSwapped);
            while (swapped.wait(60)) {
            }
        }
    }

    // What the windows show once every frame asked for is done.
    QImage Settled() {
        Settle();
        return Shown();
    }

    static QImage Both(const std::array<QImage, 2>& images) {
        QImage both(images[0].width(), images[0].height() + images[1].height(),
                    QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&both);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, images[0]);
        painter.drawImage(0, images[0].height(), images[1]);
        return both;
    }
};

int Difference(const QImage& a, const QImage& b, QPoint& at) {
    if (a.size() != b.size()) return 256;
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int d =
                std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                          std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
            if (d > worst) worst = d, at = QPoint(x, y);
        }
    return worst;
}

// A step of the driver: what it sets, in absolute values, so that any subset
// of a run can be replayed, and what it did, for the failure message.
struct Change {
    std::function<void(State&)> Apply;
    std::string What;
    // Whether the window is compared after the step; else the driver goes on
    // after letting events (and frames) run for so many milliseconds, so that
    // changes also arrive while a frame is under way.
    bool Check = true;
    int Pause = 0;
};

// The next random step from the scene as it is.
Change Step(std::mt19937& random, const State& s) {
    auto real = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(random);
    };
    auto whole = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    std::ostringstream what;
    std::function<void(State&)> apply;
    switch (whole(0, 9)) {
    case 0:
    case 1: {
        const std::size_t i = std::size_t(whole(0, 1));
        const QPointF moved = s.Parents[i] + QPointF(real(-1, 1), real(-1, 1));
        const QPointF at(std::clamp(moved.x(), 0.0, 80.0), std::clamp(moved.y(), 0.0, 80.0));
        apply = [i, at](State& t) { t.Parents[i] = at; };
        what << "parent " << i << " moved to " << at.x() << ", " << at.y();
        break;
    }
    case 2: {
        const QPointF at(real(0, 40), real(0, 40));
        apply = [at](State& t) { t.DigitsAt = at; };
        what << "digits moved to " << at.x() << ", " << at.y();
        break;
    }
    case 3:
        if (whole(0, 1)) {
            const int parent = s.DigitsParent ^ 1;
            apply = [parent](State& t) { t.DigitsParent = parent; };
            what << "digits to parent (and window) " << parent;
        } else {
            const int parent = s.ColonParent ^ 1;
            apply = [parent](State& t) { t.ColonParent = parent; };
            what << "colon to parent (and window) " << parent;
        }
        break;
    case 4: {
        const int value = whole(-999, 9999);
        apply = [value](State& t) { t.Value = value; };
        what << "value " << value;
        break;
    }
    case 5:
        if (whole(0, 1)) {
            const bool enabled = !s.DigitsEnabled;
            apply = [enabled](State& t) { t.DigitsEnabled = enabled; };
            what << "digits " << (enabled ? "enabled" : "disabled");
        } else {
            const bool enabled = !s.ColonEnabled;
            apply = [enabled](State& t) { t.ColonEnabled = enabled; };
            what << "colon " << (enabled ? "enabled" : "disabled");
        }
        break;
    case 6: {
        const std::size_t i = std::size_t(whole(0, 1));
        const bool enabled = !s.ParentEnabled[i];
        apply = [i, enabled](State& t) { t.ParentEnabled[i] = enabled; };
        what << "parent " << i << (enabled ? " enabled" : " disabled");
        break;
    }
    case 7: {
        const QColor lit = QColor::fromHsv(whole(0, 359), 255, 255, whole(0, 1) ? 255 : 160);
        const qreal unlit = real(0, 0.5);
        apply = [lit, unlit](State& t) {
            t.Lit = lit;
            t.UnlitOpacity = unlit;
        };
        what << "colours " << lit.name(QColor::HexArgb).toStdString() << ", unlit opacity "
             << unlit;
        break;
    }
    case 8: {
        const QSizeF digits(real(40, 200), real(20, 90));
        const int count = whole(1, 6);
        const QSizeF colon(real(4, 16), real(20, 90));
        apply = [digits, count, colon](State& t) {
            t.DigitsSize = digits;
            t.DigitCount = count;
            t.ColonSize = colon;
        };
        what << "digits " << count << " in " << digits.width() << "x" << digits.height()
             << ", colon " << colon.width() << "x" << colon.height();
        break;
    }
    default: {
        const std::size_t i = std::size_t(whole(0, 1));
        const qreal opacity = whole(0, 2) == 0 ? real(0.2, 1) : 1.0;
        apply = [i, opacity](State& t) { t.ParentOpacity[i] = opacity; };
        what << "parent " << i << " opacity " << opacity;
        break;
    }
    }
    const bool check = whole(0, 2) == 0;
    return {apply, what.str(), check, whole(0, 1) ? whole(1, 30) : 0};
}

} // namespace

TEST(QuickFrames, ShowWhatFreshItemsShowAfterEveryStep) {
    const int steps = qEnvironmentVariableIntValue("SEVSEG_STEP_ROUNDS") > 0
                          ? qEnvironmentVariableIntValue("SEVSEG_STEP_ROUNDS")
                          : 40;
    const unsigned seed = qEnvironmentVariableIsSet("SEVSEG_STEP_SEED")
                              ? unsigned(qEnvironmentVariableIntValue("SEVSEG_STEP_SEED"))
                              : 22u;
    std::mt19937 random(seed);
    std::vector<Change> changes;
    {
        State planned;
        for (int i = 0; i < steps; ++i) {
            changes.push_back(Step(random, planned));
            changes.back().Apply(planned);
        }
    }
    // SEVSEG_STEP_ONLY="3,17,27" replays those steps alone, to reduce a failure.
    std::vector<int> only;
    for (const QByteArray& part : qgetenv("SEVSEG_STEP_ONLY").split(','))
        if (!part.isEmpty()) only.push_back(part.toInt());
    State state;
    Scene shown(state, 0);
    std::vector<std::string> done;
    int failures = 0;
    for (int i = 0; i < steps && failures < 3; ++i) {
        if (!only.empty() && std::find(only.begin(), only.end(), i) == only.end()) continue;
        const Change& change = changes[std::size_t(i)];
        const bool check = !only.empty() || change.Check || i + 1 == steps;
        // A frame already under way shows what came before; the frame of a
        // checked step is the first one begun after it.
        if (check) shown.Settle();
        change.Apply(state);
        done.push_back(std::to_string(i) + ": " + change.What);
        shown.Apply(state);
        if (!check) {
            QTest::qWait(change.Pause);
            continue;
        }
        const QImage image = shown.Shown();
        Scene fresh(state, 400);
        const QImage expected = fresh.Settled();
        QPoint at;
        const int difference = Difference(expected, image, at);
        if (difference <= 2) continue;
        ++failures;
        // SEVSEG_STEP_DUMP=<path prefix> keeps both pictures of a failure.
        if (const QString dump = qEnvironmentVariable("SEVSEG_STEP_DUMP"); !dump.isEmpty()) {
            image.save(dump + QString::number(i) + QStringLiteral("-shown.png"));
            expected.save(dump + QString::number(i) + QStringLiteral("-fresh.png"));
        }
        std::ostringstream last;
        for (std::size_t k = done.size() > 8 ? done.size() - 8 : 0; k < done.size(); ++k)
            last << "\n  " << done[k];
        ADD_FAILURE() << "step " << i << " (seed " << seed << ", render loop "
                      << qgetenv("QSG_RENDER_LOOP").toStdString() << "): differs by " << difference
                      << " at " << at.x() << ", " << at.y() << " from fresh items; "
                      << "the last steps:" << last.str();
    }
}
