#include "client/core/net/event_wait.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <gtest/gtest.h>

#include "support/qt/qt_wait.h"

namespace kx {
namespace {

// Each call posts the next one, as a page that loads or a reply that comes
// in parts does: the work arrives one event at a time.
void Chain(QObject* context, int* left) {
    if (--*left > 0) QTimer::singleShot(0, context, [context, left] { Chain(context, left); });
}

TEST(EventWait, NothingToDoSleepsInsteadOfSpinning) {
    test::QtApp();
    QElapsedTimer clock;
    clock.start();
    int waits = 0;
    while (clock.elapsed() < 300) {
        WaitForEvents(50);
        ++waits;
    }
    // A wait that returns at once would come round hundreds of thousands of times.
    EXPECT_LE(waits, 20);
}

TEST(EventWait, AnEventEndsTheWaitEarly) {
    test::QtApp();
    QObject context;
    bool fired = false;
    QTimer::singleShot(10, &context, [&] { fired = true; });
    QElapsedTimer clock;
    clock.start();
    while (!fired && clock.elapsed() < 5000) WaitForEvents(5000);
    EXPECT_TRUE(fired);
    EXPECT_LT(clock.elapsed(), 4000);
}

TEST(EventWait, ABurstOfWorkGoesOnBetweenTwoChecks) {
    test::QtApp();
    QObject context;
    int left = 2000;
    QTimer::singleShot(0, &context, [&] { Chain(&context, &left); });
    int waits = 0;
    while (left > 0 && waits < 1000) {
        WaitForEvents(1000);
        ++waits;
    }
    EXPECT_EQ(left, 0);
    // The chain's events are handled together, not one per wait.
    EXPECT_LT(waits, 100);
}

}  // namespace
}  // namespace kx
