/*
 * Runs the shared frame loop, and the timers and delayed calls built on it, against a virtual
 * clock that moves when a test sets it, so due times can be compared exactly. The fixture gives
 * the loop that clock and takes it away again. A test queues work, moves the clock and then calls
 * frame() or runDue(), or lets advance() do both. The wall clock and random tests need no loop:
 * they pin a moment or inject a source through static functions and undo that at the end.
 */
#include "platform/time/FrameLoop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/time/Clock.h"
#include "platform/time/Random.h"
#include "platform/time/Timer.h"
#include "platform/time/WallClock.h"

using namespace platform;

namespace {

class FrameLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        loop().reset();
        loop().setClock(&clock);
    }
    void TearDown() override {
        loop().reset();
        // The loop is a singleton that outlives the fixture, so it must let go of the clock before
        // that member is destroyed.
        loop().setClock(nullptr);
    }
    static FrameLoop& loop() { return FrameLoop::instance(); }

    // Steps the virtual clock to each due task in turn, then to the end.
    void advance(double ms) {
        const double end = clock.nowMs() + ms;
        // The next due time is asked for afresh each round because a task may queue another, as a
        // repeating timer does. A task due exactly at the end still runs.
        while (auto due = loop().nextDueMs()) {
            if (*due > end) break;
            // An overdue task must not pull the clock backwards.
            clock.set(std::max(clock.nowMs(), *due));
            loop().runDue();
        }
        clock.set(end);
    }

    VirtualClock clock;
};

}  // namespace

TEST_F(FrameLoopTest, PhasesRunInOrderAndListenersMayDetachThemselves) {
    std::vector<std::string> order;
    FrameListenerId user = 0;
    // The listener needs its own id, which exists once addEnterFrame has returned, so the variable
    // is declared first and captured by reference.
    user = loop().addEnterFrame([&] {
        order.push_back("user");
        loop().removeEnterFrame(user);
    });
    loop().addEnterFrame([&] { order.push_back("tween"); }, FrameLoop::Phase::Tween);
    loop().addEnterFrame([&] { order.push_back("pump"); }, FrameLoop::Phase::Pump);
    loop().schedule(0, [&] { order.push_back("task"); });

    loop().frame();
    loop().frame();
    // Frame one runs the due task, then the phases in their own order, although user was added
    // first. Frame two lacks the one-shot task and the detached listener: four entries plus two.
    EXPECT_EQ(order, (std::vector<std::string>{"task", "pump", "tween", "user", "pump", "tween"}));
    EXPECT_EQ(loop().frameCount(), 2u);
    EXPECT_FALSE(loop().hasEnterFrame(user));
}

TEST_F(FrameLoopTest, TasksRunByDueTimeThenBySchedulingOrder) {
    std::vector<int> order;
    loop().schedule(30, [&] { order.push_back(3); });
    loop().schedule(10, [&] { order.push_back(1); });
    loop().schedule(10, [&] { order.push_back(2); });
    auto cancelled = loop().schedule(20, [&] { order.push_back(99); });
    loop().cancel(cancelled);
    // One jump makes all the tasks due in the same pass, so the order comes from the loop: the two
    // due at 10 as scheduled, then 30. The cancelled 20 leaves no trace.
    clock.set(30);
    loop().runDue();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(FrameLoopTest, ZeroDelayChainRunsOncePerPass) {
    int runs = 0;
    std::function<void()> again = [&] {
        ++runs;
        // The clock stands still, so this task is due at once. It must wait for the next pass, or
        // runDue() would never return.
        loop().schedule(clock.nowMs(), again);
    };
    loop().schedule(0, again);
    loop().runDue();
    EXPECT_EQ(runs, 1);
    loop().runDue();
    EXPECT_EQ(runs, 2);
}

TEST_F(FrameLoopTest, KillingATargetCancelsOnlyItsDelayedCalls) {
    int mine = 0, other = 0;
    // The addresses of these ints serve as keys; their values play no part.
    int targetA = 0, targetB = 0;
    DelayedCall::call(&targetA, 100, [&] { ++mine; });
    DelayedCall::call(&targetA, 200, [&] { ++mine; });
    DelayedCall::call(&targetB, 100, [&] { ++other; });
    DelayedCall::killOf(&targetA);
    advance(500);
    EXPECT_EQ(mine, 0);
    EXPECT_EQ(other, 1);
}

TEST_F(FrameLoopTest, TimerTicksWithoutDriftAndCompletes) {
    struct Case {
        double delay;
        int repeat;
        double runFor;
        int ticks;
        bool completed;
    };
    // The first row ticks at 100, 200 and 300 and is then complete. The second has its tenth tick
    // at 1000 and the next at 1100, past the 1050 it runs for.
    const Case cases[] = {
        {100, 3, 1000, 3, true},    // stops after its repeat count
        {100, 0, 1050, 10, false},  // repeats forever
        {250, 2, 499, 1, false},    // the second tick is due at 500
        {0, 2, 10, 2, true},        // a zero delay ticks every millisecond
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delay);
        loop().reset();
        clock.set(0);
        Timer timer(c.delay, c.repeat);
        int ticks = 0;
        bool completed = false;
        std::vector<double> times;
        timer.addEventListener(Timer::TIMER, [&](Event&) {
            ++ticks;
            times.push_back(clock.nowMs());
        });
        timer.addEventListener(Timer::TIMER_COMPLETE, [&](Event&) { completed = true; });
        timer.start();
        advance(c.runFor);
        EXPECT_EQ(ticks, c.ticks);
        EXPECT_EQ(completed, c.completed);
        EXPECT_EQ(timer.currentCount(), c.ticks);
        // Tick i is due at (i + 1) delays from the start, with the delay raised to at least 1 ms:
        // a delay of 0 gives ticks at 1 and 2.
        for (size_t i = 0; i < times.size(); ++i)
            EXPECT_DOUBLE_EQ(times[i], std::max(1.0, c.delay) * static_cast<double>(i + 1));
    }
}

TEST_F(FrameLoopTest, TimerStopResetAndDestroyFromItsOwnListener) {
    auto timer = std::make_unique<Timer>(50, 0);
    int ticks = 0;
    timer->addEventListener(Timer::TIMER, [&](Event&) {
        if (++ticks == 2) timer.reset();  // the listener destroys its own timer
    });
    timer->start();
    // The clock goes far past the second tick at 100 ms, so a tick still queued for the destroyed
    // timer would show up here.
    advance(1000);
    EXPECT_EQ(ticks, 2);

    Timer again(50, 0);
    again.start();
    advance(120);
    EXPECT_EQ(again.currentCount(), 2);
    // This is Timer::reset(), unlike the unique_ptr reset above. It stops the timer and clears the
    // count, and the tick that was pending must not fire in the next 200 ms.
    again.reset();
    EXPECT_FALSE(again.running());
    EXPECT_EQ(again.currentCount(), 0);
    advance(200);
    EXPECT_EQ(again.currentCount(), 0);
}

TEST(WallClock, PinnedNowReadsInTheChosenZone) {
    WallClock::setNowOverride(1767225600000LL);  // 2026-01-01 00:00:00 UTC, a Thursday
    struct Case {
        const char* zone;
        int year, month, day, hour, weekday;
    };
    // Weekdays count from Sunday as 0. New York is five hours behind UTC, so the same moment is
    // 19:00 on Wednesday, the last day of the year before.
    const Case cases[] = {
        {"UTC", 2026, 1, 1, 0, 4},
        {"America/New_York", 2025, 12, 31, 19, 3},
        {"Asia/Tokyo", 2026, 1, 1, 9, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        WallClock::setTimeZone(c.zone);
        WallTime t = WallClock::now();
        EXPECT_EQ(t.year, c.year);
        EXPECT_EQ(t.month, c.month);
        EXPECT_EQ(t.day, c.day);
        EXPECT_EQ(t.hour, c.hour);
        EXPECT_EQ(t.weekday, c.weekday);
    }
    WallClock::setTimeZone("Europe/Berlin");
    // Berlin is one hour ahead of UTC in winter, so 01:00 there is the pinned midnight.
    EXPECT_EQ(WallClock::fromLocal(2026, 1, 1, 1, 0, 0), 1767225600000LL);
    EXPECT_EQ(WallClock::fromLocal(2025, 13, 1, 1, 0, 0), 1767225600000LL) << "month 13 rolls over";
    EXPECT_EQ(WallClock::fromLocal(2025, 12, 31, 25, 0, 0), 1767225600000LL)
        << "hour 25 rolls over";
    // The day the clocks go forward: 18:05 local is 16:05 UTC.
    EXPECT_EQ(WallClock::fromLocal(2020, 3, 29, 18, 5, 0), 1585497900000LL);
    // Zone and pinned time are static state and would carry over into later tests.
    WallClock::setTimeZone("");
    WallClock::setNowOverride(std::nullopt);
}

TEST(Random, InjectedSourceIsUsedAndKeptInRange) {
    double values[] = {0.25, 1.0, -0.5};
    int i = 0;
    // The source is called once per next(). The array holds three values, so a fourth call would
    // read past its end.
    Random::setSource([&] { return values[i++]; });
    EXPECT_DOUBLE_EQ(Random::next(), 0.25);
    // Both 1.0 and -0.5 lie outside the range from 0 up to but excluding 1, and both come out as
    // 0.
    EXPECT_DOUBLE_EQ(Random::next(), 0.0);
    EXPECT_DOUBLE_EQ(Random::next(), 0.0);
    // The lambda refers to locals, so it must be removed before they go out of scope.
    Random::setSource(nullptr);
    double r = Random::next();
    EXPECT_GE(r, 0.0);
    EXPECT_LT(r, 1.0);
}
