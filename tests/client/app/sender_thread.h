#pragma once
// A sender of the hand-over blocks until it is answered: it runs on a thread
// of its own while the test's thread serves the event loop.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "support/qt/qt_wait.h"

namespace kx::test {

template <class F>
auto FromOtherThread(F send) {
    std::atomic<bool> done = false;
    decltype(send()) result{};
    std::thread sender([&] {
        result = send();
        done = true;
    });
    const bool finished = WaitUntil([&] { return done.load(); }, 40000);
    sender.join();
    EXPECT_TRUE(finished);
    return result;
}

}  // namespace kx::test
