/*
 * Hands out the queued ranges last in, first out, removing each one taken.
 */
#include "client/ui/timesheet/data/timesheet_range_queue.h"

namespace kx {

std::optional<TItemRange> TItemRangeQueue::TakeNewest() {
    if (ranges_.empty()) return std::nullopt;
    const TItemRange newest = ranges_.back();
    ranges_.pop_back();
    return newest;
}

}  // namespace kx
