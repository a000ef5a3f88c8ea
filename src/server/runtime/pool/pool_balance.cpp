/*
 * Stateless arithmetic that turns queue and connection counts into whole numbers of connections to
 * open or give up.
 */
#include "server/runtime/pool/pool_balance.h"

#include <cmath>

namespace kx {
namespace {

int RoundHalfEven(double value) {
    const double floor = std::floor(value);
    const double diff = value - floor;
    if (diff > 0.5) return static_cast<int>(floor) + 1;
    if (diff < 0.5) return static_cast<int>(floor);
    const int lower = static_cast<int>(floor);
    return lower % 2 == 0 ? lower : lower + 1;
}

}  // namespace

int PoolBalanceTarget(int queued, int total) {
    if (total <= 0 || queued <= 0) return 0;
    // With 1 queued of 8, the share 12.5 rounds to 12 and the upper bound cuts it to 2.
    const int target = RoundHalfEven(static_cast<double>(queued) * kPoolConnectionBudget / total);
    if (target < 1) return 1;
    if (target > queued) return queued + 1;
    return target;
}

int PoolConnectRequestsToAdd(int target, int existing) { return target > existing ? target - existing + 1 : 0; }

int PoolIdleRemovals(int count) {
    if (count <= 1) return 0;
    // 5 gives 2.5, rounded to 2, so one goes; 6 gives two.
    const int removals = RoundHalfEven(count * 0.5) - 1;
    return removals > 0 ? removals : 0;
}

}  // namespace kx
