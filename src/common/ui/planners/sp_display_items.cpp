/*
 * Turns the times of a list's items into slots and lanes. A change to the items, the origin or the
 * slot length ends in Layout; between BeginUpdate and EndUpdate it waits, and the outermost
 * EndUpdate runs it once. Layout sorts the list, places each item on the slot axis and hands each
 * run of overlapping items to SPLayOutCluster. Start and End read the plan item afresh, but slots
 * and lanes keep their values until the next layout.
 */
#include "common/ui/planners/sp_display_items.h"

#include <algorithm>
#include <cmath>

#include "common/ui/planners/sp_plan_item.h"
#include "common/ui/planners/sp_types.h"

namespace kx {
namespace {


// All-day items come first, then the earlier start, then the earlier end; with equal times the
// greater text leads, so "B" precedes "A". Items equal in all of these keep their order, since the
// sort is stable.
bool DisplayBefore(const std::unique_ptr<TSPDisplayItem>& a, const std::unique_ptr<TSPDisplayItem>& b) {
    if (a->Item()->AllDay() != b->Item()->AllDay()) return a->Item()->AllDay();
    if (a->Start() != b->Start()) return a->Start() < b->Start();
    if (a->End() != b->End()) return a->End() < b->End();
    return a->Item()->Text() > b->Item()->Text();
}

// Lanes lane .. spanEnd - 1 by slots first .. last meet another box.
bool BoxesMeet(const TSPDisplayItem& a, int spanEnd, const TSPDisplayItem& b) {
    // Lane ranges exclude their end while slot ranges include it: boxes that share a slot meet,
    // boxes in neighbouring lanes do not. spanEnd is passed separately so that a wider box can be
    // tried before it is stored.
    return a.Lane < b.SpanEnd && b.Lane < spanEnd && a.FirstSlot <= b.LastSlot && b.FirstSlot <= a.LastSlot;
}

}  // namespace

TDateTime TSPDisplayItem::Start() const { return item_->StartTime() + offset_; }
TDateTime TSPDisplayItem::End() const { return item_->EndTime() + offset_; }

TSPDisplayItem* TSPDisplayItems::Add(TSPPlanItem* item, TDateTime offset) {
    items_.push_back(std::make_unique<TSPDisplayItem>(this, item, offset));
    TSPDisplayItem* added = items_.back().get();
    LayoutIfFree();
    return added;
}

// Erasing destroys the display item, so the pointer is dead afterwards. A pointer not in the list
// changes nothing.
void TSPDisplayItems::Remove(TSPDisplayItem* displayItem) {
    const auto it = std::find_if(items_.begin(), items_.end(), [&](const auto& d) { return d.get() == displayItem; });
    if (it == items_.end()) return;
    items_.erase(it);
    LayoutIfFree();
}

void TSPDisplayItems::Clear() {
    if (items_.empty()) return;
    BeginUpdate();
    items_.clear();
    EndUpdate();
}

TSPDisplayItem* TSPDisplayItems::Find(const TSPPlanItem* item) const {
    for (const auto& d : items_)
        if (d->Item() == item) return d.get();
    return nullptr;
}

void TSPDisplayItems::EndUpdate() {
    // An EndUpdate without its BeginUpdate is ignored, which keeps the counter from going
    // negative.
    if (updating_ <= 0) return;
    if (--updating_ == 0) Layout();
}

void TSPDisplayItems::SetOrigin(TDateTime value) {
    if (value == origin_) return;
    origin_ = value;
    LayoutIfFree();
}

void TSPDisplayItems::SetSlotLength(TDateTime value) {
    if (value == slotLength_) return;
    slotLength_ = value;
    LayoutIfFree();
}

int TSPDisplayItems::MaxLaneCount() const {
    int most = 0;
    for (const auto& d : items_) most = std::max(most, d->LaneCount);
    return most;
}

void TSPDisplayItems::LayoutIfFree() {
    if (updating_ == 0) Layout();
}

// SlotLength must be above 0. With half-hour slots from midnight, 9:10 to 10:00 gives FirstSlot 18
// with StartFraction 0.33 and LastSlot 19 with EndFraction 1: the small tolerance keeps an end on
// a slot edge out of the next slot.
void TSPDisplayItems::PlaceInSlots(TSPDisplayItem& d) const {
    const double s = d.Start(), e = d.End(), o = origin_, l = slotLength_;
    d.FirstSlot = static_cast<int>(std::floor((s + kSPOneMs - o) / l));
    d.StartFraction = (s - o) / l - d.FirstSlot;
    // An item without length would end one slot before it starts, so it is held in its first slot.
    d.LastSlot = std::max(d.FirstSlot, static_cast<int>(std::floor((e - (o + kSPOneMs)) / l)));
    d.EndFraction = (e - o) / l - d.LastSlot;
    if (std::fabs(d.EndFraction) < kSPOneMs && d.FirstSlot < d.LastSlot) {
        --d.LastSlot;
        d.EndFraction = 1;
    }
    // Old lanes must go, because Layout sets lanes only for clusters; a lone item keeps LaneCount
    // 0.
    d.Lane = d.SpanEnd = d.LaneCount = 0;
}

void TSPDisplayItems::Layout() {
    if (updating_ > 0) return;
    std::stable_sort(items_.begin(), items_.end(), DisplayBefore);
    std::vector<TSPDisplayItem*> sorted;
    sorted.reserve(items_.size());
    for (auto& d : items_) {
        PlaceInSlots(*d);
        sorted.push_back(d.get());
    }
    // A cluster runs while the next item starts at or before the latest
    // last slot seen so far.
    int reach = 0;
    size_t open = 0;
    bool inCluster = false;
    // Slots 0-5, 1-2, 4-6 and 8-9 give one cluster of the first three, as 8 lies beyond the reach
    // of 6; the last item stays alone.
    for (size_t i = 0; i < sorted.size(); ++i) {
        reach = std::max(reach, sorted[i]->LastSlot);
        const bool nextMeets = i + 1 < sorted.size() && sorted[i + 1]->FirstSlot <= reach;
        if (!inCluster && nextMeets) {
            inCluster = true;
            open = i;
        } else if (inCluster && !nextMeets) {
            SPLayOutCluster(sorted, open, i);
            inCluster = false;
            reach = 0;
        }
    }
}

// Items must come in order of FirstSlot. Each takes the lowest lane free at its start: slots 0-5,
// 1-2, 2-4 and 5-7 get lanes 0, 1, 2 and 1.
void SPLayOutCluster(const std::vector<TSPDisplayItem*>& items, size_t first, size_t last) {
    int lanes = 0;
    for (size_t i = first; i <= last; ++i) {
        TSPDisplayItem& d = *items[i];
        int lane = 0;
        for (; lane < lanes; ++lane) {
            bool taken = false;
            for (size_t j = first; j < i && !taken; ++j)
                taken = items[j]->Lane == lane && items[j]->LastSlot >= d.FirstSlot;
            if (!taken) break;
        }
        d.Lane = lane;
        d.SpanEnd = lane + 1;
        lanes = std::max(lanes, d.SpanEnd);
    }
    // Widening needs the lanes of the whole cluster, hence a second pass. In that example 5-7
    // grows over lane 2, while 1-2 is stopped there by 2-4. A new SpanEnd is stored at once, so
    // later items respect it.
    for (size_t i = first; i <= last; ++i) {
        TSPDisplayItem& d = *items[i];
        d.LaneCount = lanes;
        for (int k = d.SpanEnd + 1; k <= lanes; ++k) {
            bool meets = false;
            for (size_t j = first; j <= last && !meets; ++j)
                meets = j != i && BoxesMeet(d, k, *items[j]);
            if (meets) break;
            d.SpanEnd = k;
        }
    }
}

}  // namespace kx
