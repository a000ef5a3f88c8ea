#pragma once
// The places where a view shows items: one list per day column, all-day
// strip, week row or timeline row. A list turns item times into slots on its
// own time axis (Origin, SlotLength) and lays overlapping items out side by
// side in lanes, so that a view only scales slot and lane numbers to pixels.
#include <memory>
#include <vector>

#include "common/text/date_time.h"

namespace kx {

class TSPPlanItem;
class TSPDisplayItems;

class TSPDisplayItem {
public:
    TSPDisplayItem(TSPDisplayItems* owner, TSPPlanItem* item, TDateTime offset)
        : owner_(owner), item_(item), offset_(offset) {}
    TSPDisplayItems* Owner() const { return owner_; }
    TSPPlanItem* Item() const { return item_; }
    // Added to the item's times (the drag distance of a preview).
    TDateTime Offset() const { return offset_; }
    TDateTime Start() const;
    TDateTime End() const;
    int FirstSlot = 0, LastSlot = 0;
    double StartFraction = 0, EndFraction = 0;
    // Lanes Lane .. SpanEnd - 1 of LaneCount; LaneCount 0: overlaps nothing.
    int Lane = 0, SpanEnd = 0, LaneCount = 0;

private:
    TSPDisplayItems* owner_;
    TSPPlanItem* item_;
    TDateTime offset_;
};

class TSPDisplayItems {
public:
    TSPDisplayItem* Add(TSPPlanItem* item, TDateTime offset = 0);
    // Removes one display item and lays out again.
    void Remove(TSPDisplayItem* displayItem);
    void Clear();
    int Count() const { return static_cast<int>(items_.size()); }
    TSPDisplayItem* Items(int index) const { return items_.at(index).get(); }
    // The first display item of item; nullptr when it is not here.
    TSPDisplayItem* Find(const TSPPlanItem* item) const;
    void BeginUpdate() { ++updating_; }
    void EndUpdate();
    TDateTime Origin() const { return origin_; }
    TDateTime SlotLength() const { return slotLength_; }
    void SetOrigin(TDateTime value);
    void SetSlotLength(TDateTime value);
    // The greatest LaneCount of the list (0 when empty).
    int MaxLaneCount() const;
    void Layout();

private:
    void LayoutIfFree();
    void PlaceInSlots(TSPDisplayItem& d) const;
    std::vector<std::unique_ptr<TSPDisplayItem>> items_;
    int updating_ = 0;
    TDateTime origin_ = 0;
    TDateTime slotLength_ = 1.0;
};

// Lanes and widening of the cluster items[first .. last].
void SPLayOutCluster(const std::vector<TSPDisplayItem*>& items, size_t first, size_t last);

}  // namespace kx
