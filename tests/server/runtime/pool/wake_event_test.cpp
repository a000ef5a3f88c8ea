#include "server/runtime/pool/wake_event.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

namespace kx {
namespace {

TEST(WakeEvent, ASetBeforeTheWaitEndsItAtOnceAndSetsBeforeItCountAsOne) {
    TWakeEvent event;
    EXPECT_FALSE(event.IsSet());
    event.Set();
    event.Set();
    EXPECT_TRUE(event.IsSet());
    event.Wait();
    EXPECT_FALSE(event.IsSet());
    // The second set was not kept for another wait: this one sleeps until
    // the other thread sets it again.
    std::atomic<bool> woken{false};
    std::thread waiter([&] {
        event.Wait();
        woken = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(woken);
    event.Set();
    waiter.join();
    EXPECT_TRUE(woken);
    EXPECT_FALSE(event.IsSet());
}

// Two threads hand a count back and forth through two events: every set
// wakes its sleeping waiter, none is lost, and what was written before a
// set is seen after the wait.
TEST(WakeEvent, HandOversBetweenTwoThreadsLoseNoWakeUp) {
    constexpr int kRounds = 20000;
    TWakeEvent toWorker, toOwner;
    int value = 0;  // written by one side at a time, handed over by the events
    std::thread worker([&] {
        for (int i = 0; i < kRounds; ++i) {
            toWorker.Wait();
            ++value;
            toOwner.Set();
        }
    });
    for (int i = 0; i < kRounds; ++i) {
        ++value;
        toWorker.Set();
        toOwner.Wait();
    }
    worker.join();
    EXPECT_EQ(value, 2 * kRounds);
}

TEST(WakeEvent, SetsFromManyThreadsWakeTheOneWaiter) {
    TWakeEvent event;
    std::promise<void> done;
    std::thread waiter([&] {
        event.Wait();
        done.set_value();
    });
    std::vector<std::thread> setters;
    for (int i = 0; i < 8; ++i) setters.emplace_back([&] { event.Set(); });
    for (auto& s : setters) s.join();
    EXPECT_EQ(done.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
    waiter.join();
}

}  // namespace
}  // namespace kx
