/*
 * Counts a timer's ticks while QTest runs the event loop, to pin down when it fires, on which
 * thread, and what follows when its handler throws or deletes it. Waits for expected ticks end as
 * soon as the count is reached, with five seconds as the limit. Waits for silence last several
 * intervals instead.
 */
#include "QtTestSupport.h"

#include "SevenSegment/framework/core/RunTime.h"
#include "SevenSegment/framework/qt/Timer.h"

#include <QPointer>
#include <QThread>
#include <QTimer>

namespace fw = SevenSegment::fw;

using fw::qt::TTimer;

TEST(Timer, TicksOnTheGuiThreadOnlyWhileEnabled) {
    fw::TComponent Owner(nullptr);
    auto* Timer = new TTimer(&Owner);
    int Ticks = 0;
    bool OnGuiThread = true;
    Timer->OnTimer = [&](fw::TObject* Sender) {
        EXPECT_EQ(Sender, Timer);
        // One tick on another thread leaves this false for good, whatever the later ticks do.
        OnGuiThread = OnGuiThread && QThread::currentThread() == qApp->thread();
        ++Ticks;
    };
    Timer->SetInterval(10);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Ticks >= 3; }, 5000));
    EXPECT_TRUE(OnGuiThread);

    Timer->SetEnabled(false);
    EXPECT_FALSE(Timer->IsActive());
    const int Before = Ticks;
    // Six intervals of 10 ms, time enough for a timer that is still running to show itself.
    QTest::qWait(60);
    EXPECT_EQ(Ticks, Before);

    Timer->SetEnabled(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Ticks > Before; }, 5000));
}

TEST(Timer, NeverTicksWhenDisabledOrWithoutInterval) {
    struct Case {
        bool Enabled;
        std::uint32_t Interval;
    };
    // Each case has just one of the two reasons not to run. An interval of 0 means no ticks here,
    // unlike a plain QTimer, which would fire as often as it can.
    for (const Case& C : {Case{false, 10}, Case{true, 0}}) {
        TTimer Timer(nullptr);
        int Ticks = 0;
        Timer.OnTimer = [&](fw::TObject*) { ++Ticks; };
        Timer.SetEnabled(C.Enabled);
        Timer.SetInterval(C.Interval);
        EXPECT_FALSE(Timer.IsActive());
        QTest::qWait(60);
        EXPECT_EQ(Ticks, 0) << C.Enabled << " " << C.Interval;
    }
}

TEST(Timer, StartsEnabledWithASecondAndEachTickCanFailOrFreeTheTimer) {
    TRecordedErrors Errors;
    fw::TComponent Owner(nullptr);
    auto* Timer = new TTimer(&Owner);
    EXPECT_TRUE(Timer->Enabled());
    EXPECT_EQ(Timer->Interval(), 1000u);
    EXPECT_TRUE(Timer->IsActive());

    Timer->SetInterval(5);
    int Ticks = 0;
    Timer->OnTimer = [&](fw::TObject*) {
        // The first tick's exception must end up in the error report and leave the timer running,
        // or the second tick would never come.
        if (++Ticks == 1) throw fw::EConvertError("'x' is not a valid integer value");
        delete Timer; // the handler frees its own timer
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return Ticks == 2; }, 5000));
    QTest::qWait(30);
    EXPECT_EQ(Ticks, 2);
    // The freed timer has to be off its owner's list, or the owner would be left with a dangling
    // pointer.
    EXPECT_TRUE(Owner.Components().empty());
    EXPECT_EQ(Errors.Messages, (std::vector<std::string>{"'x' is not a valid integer value"}));
}
