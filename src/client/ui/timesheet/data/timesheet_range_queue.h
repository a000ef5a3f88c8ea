#pragma once
// The item ranges a time sheet still has to ask for, and the work its
// 50 ms one-shot TimerWait does by tag. The planner source reports each
// missing range once; the window asks for the newest one first, one request
// at a time.
//
//   queue.Push(start, end);                  // plSourceRequestItems
//   if (auto range = queue.TakeNewest()) ... // TimerWait with twNextRange
//   queue.Clear();                           // ClearData
#include <optional>
#include <vector>

#include "common/text/date_time.h"

namespace kx {

enum TTimerWaitTag : int {
    twGroups = 0,      // ask for the groups (or go on with twFirstRange)
    twFirstRange = 1,  // choose the first range to show
    twNextRange = 2,   // ask for the next queued range; none left: finish
    twFailure = 3,     // report a failed request or update
    twRefresh = 4,     // run acRefresh
    twDownload = 5,    // download the template chosen by a command
};

struct TItemRange {
    TDateTime From = 0, To = 0;
    bool operator==(const TItemRange&) const = default;
};

class TItemRangeQueue {
public:
    void Push(TDateTime from, TDateTime to) { ranges_.push_back({from, to}); }
    // The range pushed last, removed from the queue; none when empty.
    std::optional<TItemRange> TakeNewest();
    bool Empty() const { return ranges_.empty(); }
    int Count() const { return static_cast<int>(ranges_.size()); }
    void Clear() { ranges_.clear(); }

private:
    std::vector<TItemRange> ranges_;
};

}  // namespace kx
