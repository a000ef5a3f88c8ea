/*
 * Checks that tick differences hold when the 32-bit counter wraps to 0.
 */
#include "common/text/tick_counter.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

TEST(TickCounter, DifferenceAcrossTheWrap) {
    struct Case {
        uint32_t start, now, diff;
    } cases[] = {
        {100, 100, 0},
        {100, 350, 250},
        {0xFFFFFFFFu - 295, 100, 396},  // 295 up to the maximum, one step to 0, 100 after it
        {0xFFFFFFFFu, 0, 1},
        {1, 0, 0xFFFFFFFFu},
    };
    for (const Case& c : cases) EXPECT_EQ(GetTickDiff(c.start, c.now), c.diff) << c.start << " " << c.now;
}

TEST(TickCounter, CounterDoesNotGoBack) {
    const uint32_t start = GetTickCount32();
    // Had the counter gone back by one tick, the unsigned difference would be 4294967295 and far
    // over the bound.
    EXPECT_LT(GetTickDiff(start), 60'000u);
}

}  // namespace
}  // namespace kx
