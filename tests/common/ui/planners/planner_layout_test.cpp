// Display items on their slots and lanes: the 1 ms rule at slot edges,
// clusters of overlapping items, lanes and widening.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ui/planners/sp_display_items.h"
#include "common/ui/planners/sp_source.h"
#include "planner_times.h"

namespace kx {
namespace {

using test::At;

// An item to lay out, with times in days.
struct TIn {
    std::string name;
    TDateTime start, end;
};
// The expected place of an item. first and last are both inclusive, while span is the lane after
// the last one covered. An item that overlaps no other has 0 for lane, span and lanes.
struct TOut {
    int first, last, lane, span, lanes;
    bool operator==(const TOut&) const = default;
};
// Lets a failed comparison print the fields by name instead of raw bytes.
std::ostream& operator<<(std::ostream& o, const TOut& t) {
    return o << "first=" << t.first << " last=" << t.last << " lane=" << t.lane << " span=" << t.span
             << " lanes=" << t.lanes;
}

// Lays the items out in one bracket and returns the results in the order of the input, whatever
// order the source sorts them into. The results are plain numbers because the display items do not
// outlive the local list.
std::vector<TOut> LayOut(const std::vector<TIn>& in, int slotMinutes = 30) {
    TSPCustomSource source;
    TSPDisplayItems list;
    // Slot lengths are fractions of a day: 30 of 1440 minutes.
    list.SetSlotLength(slotMinutes / 1440.0);
    std::vector<TSPPlanItem*> items;
    list.BeginUpdate();
    for (const TIn& i : in) {
        items.push_back(source.AddItem("", i.name, i.start, i.end));
        list.Add(items.back());
    }
    list.EndUpdate();
    std::vector<TOut> out;
    // Read only after EndUpdate, when the lanes of all items are settled.
    for (TSPPlanItem* item : items) {
        const TSPDisplayItem* d = list.Find(item);
        out.push_back({d->FirstSlot, d->LastSlot, d->Lane, d->SpanEnd, d->LaneCount});
    }
    return out;
}

// With half-hour slots 9:00 is slot 18, and an end at 10:00 still belongs to slot 19. In the
// widening case C, B and A take lanes 0, 1 and 2; D at 10:00 finds lanes 0 and 1 free and spreads
// over both, up to A's lane.
TEST(PlannerLayout, SlotsAndLanes) {
    struct TCase {
        const char* name;
        std::vector<TIn> in;
        std::vector<TOut> out;
    } cases[] = {
        {"touching items form no cluster",
         {{"a", At(9), At(10)}, {"b", At(10), At(11)}},
         {{18, 19, 0, 0, 0}, {20, 21, 0, 0, 0}}},
        {"a lane frees up",
         {{"a", At(9), At(11)}, {"b", At(9, 30), At(10)}, {"c", At(10), At(10, 30)}},
         {{18, 21, 0, 1, 2}, {19, 19, 1, 2, 2}, {20, 20, 1, 2, 2}}},
        {"a chain",
         {{"A", At(9), At(10)}, {"B", At(9, 30), At(12)}, {"C", At(11), At(11, 30)}},
         {{18, 19, 0, 1, 2}, {19, 23, 1, 2, 2}, {22, 22, 0, 1, 2}}},
        {"equal times: the later text first, and widening",
         {{"A", At(9), At(11)}, {"B", At(9), At(9, 30)}, {"C", At(9), At(9, 30)}, {"D", At(10), At(10, 30)}},
         {{18, 21, 2, 3, 3}, {18, 18, 1, 2, 3}, {18, 18, 0, 1, 3}, {20, 20, 0, 2, 3}}},
        {"a zero-length item takes one slot", {{"z", At(10), At(10)}}, {{20, 20, 0, 0, 0}}},
        {"a start 1 ms before a slot edge counts from the next slot",
         {{"e", At(10) - 0.5 / 86'400'000.0, At(11)}},
         {{20, 21, 0, 0, 0}}},
        {"hour slots", {{"a", At(9, 10), At(9, 40)}, {"b", At(9, 30), At(10, 30)}}, {{9, 9, 0, 1, 2}, {9, 10, 1, 2, 2}}},
    };
    for (const TCase& c : cases) {
        // The slot length hangs on the case's name, so renaming that case needs a change here too.
        const int slot = std::string(c.name) == "hour slots" ? 60 : 30;
        EXPECT_EQ(LayOut(c.in, slot), c.out) << c.name;
    }
}

// Fractions are measured within the first and the last slot: 9:10 is 10 of 30 minutes into slot
// 18, and 9:40 is 10 minutes into slot 19. An end on a slot edge fills the slot before it, giving
// 1.0 in slot 19 rather than 0 in slot 20.
TEST(PlannerLayout, FractionsMarkTheExactTimes) {
    TSPCustomSource source;
    TSPDisplayItems list;
    list.SetSlotLength(30 / 1440.0);
    TSPPlanItem* item = source.AddItem("", "a", At(9, 10), At(9, 40));
    TSPDisplayItem* d = list.Add(item);
    EXPECT_EQ(d->FirstSlot, 18);
    EXPECT_EQ(d->LastSlot, 19);
    EXPECT_NEAR(d->StartFraction, 1.0 / 3, 1e-9);
    EXPECT_NEAR(d->EndFraction, 1.0 / 3, 1e-9);
    TSPPlanItem* edge = source.AddItem("", "b", At(9), At(10));
    d = list.Add(edge);
    EXPECT_EQ(d->LastSlot, 19);
    EXPECT_NEAR(d->EndFraction, 1.0, 1e-9);
}

TEST(PlannerLayout, OriginAndOffsetMoveTheSlots) {
    TSPCustomSource source;
    TSPDisplayItems list;
    list.SetSlotLength(1.0);
    TSPPlanItem* item = source.AddItem("", "a", 45'000, 45'002, true);
    // The offset of one day shifts the displayed span to 45001 to 45003. With the origin at 45000
    // that gives slots 1 and 2, since the end lies on the edge of slot 3.
    TSPDisplayItem* d = list.Add(item, 1.0);
    EXPECT_EQ(d->FirstSlot, 45'001);
    list.SetOrigin(45'000);  // laid out at once
    EXPECT_EQ(d->FirstSlot, 1);
    EXPECT_EQ(d->LastSlot, 2);
    list.Remove(d);
    EXPECT_EQ(list.Count(), 0);
}

}  // namespace
}  // namespace kx
