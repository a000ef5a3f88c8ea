/*
 * Checks Min, Max and Factorial with ordinary values and at the ends of their ranges, where a
 * negative or unrepresentable factorial is expected as zero.
 */
#include "common/templates/math_utils.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kx {
namespace {

TEST(MathUtils, MinMax) {
    EXPECT_EQ(Min(3, -7), -7);
    EXPECT_EQ(Max(3, -7), 3);
    EXPECT_EQ(Min(INT32_MIN, INT32_MAX), INT32_MIN);
    EXPECT_EQ(Max(INT32_MIN, INT32_MAX), INT32_MAX);
}

TEST(MathUtils, FactorialWithinAndOutsideTheExtendedRange) {
    EXPECT_EQ(Factorial(0), 1.0L);
    EXPECT_EQ(Factorial(1), 1.0L);
    EXPECT_EQ(Factorial(10), 3628800.0L);
    // 1754! = 1.979...e4930, the largest the extended type holds.
    const long double largest = Factorial(1754);
    EXPECT_TRUE(std::isfinite(largest));
    EXPECT_GT(largest, 1.97e4930L);
    EXPECT_LT(largest, 1.98e4930L);
    // 1755! would be about 3.47e4933, above the extended type's limit of about 1.19e4932, so
    // overflow is reported as zero and not as infinity.
    EXPECT_EQ(Factorial(1755), 0.0L);
    EXPECT_EQ(Factorial(-1), 0.0L);
    EXPECT_EQ(Factorial(INT32_MIN), 0.0L);
}

}  // namespace
}  // namespace kx
