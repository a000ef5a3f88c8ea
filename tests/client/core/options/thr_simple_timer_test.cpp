/*
 * Runs the timer with a Qt event loop and counts the calls of its handler. A tick is first queued
 * and reaches the handler while the test runs the loop, in WaitUntil or DrainEvents, so the
 * counters can be plain integers. Each test sets the handler before it enables the timer, and the
 * fixture collects what a handler throws.
 */
#include "client/core/options/thr_simple_timer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "client/core/options/app_exception.h"
#include "support/qt/qt_wait.h"

namespace kx {
namespace {

using test::WaitUntil;

class TimerThreadTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::QtApp();
        // The handler holds this fixture's address, so TearDown has to take it away before the
        // fixture is destroyed.
        SetAppExceptionHandler([this](const std::exception& e, const void*) { reported.push_back(e.what()); });
    }
    void TearDown() override { SetAppExceptionHandler({}); }

    static void Count(TThrSimpleTimer& timer, int& ticks) {
        // The handler keeps a reference to the caller's counter and not a copy.
        timer.OnTimer = [&ticks](TThrSimpleTimer&) { ++ticks; };
    }

    std::vector<std::string> reported;
};

TEST_F(TimerThreadTest, IntervalZeroGivesNoTicksWhileAnotherTimerTicks) {
    TThrSimpleTimer silent, reference;
    int silentTicks = 0, referenceTicks = 0;
    Count(silent, silentTicks);
    Count(reference, referenceTicks);
    silent.SetInterval(0);
    silent.SetEnabled(true);
    reference.SetInterval(5);
    reference.SetEnabled(true);
    // The second timer serves as the clock: its five ticks prove that the loop ran long enough for
    // the silent one to have ticked.
    ASSERT_TRUE(WaitUntil([&] { return referenceTicks >= 5; }));
    EXPECT_EQ(silentTicks, 0);
}

TEST_F(TimerThreadTest, DisablingAndEnablingAgainTicksAgain) {
    TThrSimpleTimer timer;
    int ticks = 0;
    Count(timer, ticks);
    timer.SetInterval(5);
    timer.SetEnabled(true);
    ASSERT_TRUE(WaitUntil([&] { return ticks >= 2; }));
    timer.SetEnabled(false);
    // Ticks queued before the stop are worked off first, so none of them counts towards the two
    // new ticks expected below.
    test::DrainEvents();
    const int stopped = ticks;
    timer.SetEnabled(true);
    EXPECT_TRUE(WaitUntil([&] { return ticks >= stopped + 2; }));
}

TEST_F(TimerThreadTest, AnIntervalChangeRestartsTheWait) {
    TThrSimpleTimer timer;
    int ticks = 0;
    Count(timer, ticks);
    timer.SetInterval(60000);
    timer.SetEnabled(true);
    timer.SetInterval(5);  // the long wait already began; the new one counts now
    EXPECT_TRUE(WaitUntil([&] { return ticks >= 1; }));
}

TEST_F(TimerThreadTest, ChangingTheTypeKeepsTicking) {
    TThrSimpleTimer timer;
    int ticks = 0;
    Count(timer, ticks);
    timer.SetInterval(5);
    timer.SetEnabled(true);
    ASSERT_TRUE(WaitUntil([&] { return ticks >= 1; }));
    // The type changes while the timer is enabled, and no second SetEnabled follows: the ticking
    // has to go on by itself.
    timer.SetTimerType(TTimerType::ttxSleep);
    EXPECT_EQ(timer.TimerType(), TTimerType::ttxSleep);
    const int before = ticks;
    EXPECT_TRUE(WaitUntil([&] { return ticks >= before + 2; }));
}

TEST_F(TimerThreadTest, ARaisingHandlerIsReportedAndTicksGoOn) {
    TThrSimpleTimer timer;
    int ticks = 0;
    timer.OnTimer = [&](TThrSimpleTimer&) {
        // The first tick alone throws. Reaching three ticks shows that the timer outlives the
        // exception, and the report holds one message.
        if (++ticks == 1) throw std::runtime_error("tick failed");
    };
    timer.SetInterval(5);
    timer.SetEnabled(true);
    ASSERT_TRUE(WaitUntil([&] { return ticks >= 3; }));
    EXPECT_EQ(reported, std::vector<std::string>{"tick failed"});
}

TEST_F(TimerThreadTest, ATickQueuedForADestroyedTimerCallsNothing) {
    // Declared outside the block because it is read after the timer is gone.
    int ticks = 0;
    {
        TThrSimpleTimer timer;
        Count(timer, ticks);
        timer.SetInterval(1);
        timer.SetEnabled(true);
        // Not running the event loop: the tick stays queued.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (!timer.TickQueued() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
        // Without a queued tick the test would pass while proving nothing.
        ASSERT_TRUE(timer.TickQueued());
    }
    test::DrainEvents();
    EXPECT_EQ(ticks, 0);
}

}  // namespace
}  // namespace kx
