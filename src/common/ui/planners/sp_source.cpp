/*
 * Owns the items and passes their changes on. An item's Changed or destructor calls back into
 * ItemChanged or ItemGone, which update the list; ChangeOrDefer then notifies the links and
 * OnChange, or leaves that to EndUpdate while a bracket is open. Sorting is put off in the same
 * way. RequestItems remembers the ranges asked for until ClearRequests forgets them.
 */
#include "common/ui/planners/sp_source.h"

#include <algorithm>

#include "common/ui/planners/sp_calendar.h"

namespace kx {

TSPPlannerLink::~TSPPlannerLink() {
    if (source_) source_->RemoveLink(this);
}

TSPCustomSource::TSPCustomSource() {
    ItemClass = [] { return new TSPPlanItem; };
}

TSPCustomSource::~TSPCustomSource() {
    // A link may outlive the source; without this its destructor would call RemoveLink on a source
    // that is gone.
    for (TSPPlannerLink* link : links_) link->source_ = nullptr;
    std::vector<TSPPlanItem*> items;
    // With the list emptied and source_ cleared, the item destructors do not call back and send no
    // notices.
    items.swap(items_);
    for (TSPPlanItem* item : items) {
        item->source_ = nullptr;
        delete item;
    }
}

TSPPlanItem* TSPCustomSource::Add() {
    TSPPlanItem* item = ItemClass();
    item->source_ = this;
    items_.push_back(item);
    Sort();
    return item;
}

TSPPlanItem* TSPCustomSource::AddItem(const std::string& resource, const std::string& text, TDateTime start,
                                      TDateTime end, bool allDay, bool isPrivate, TColor color, uint8_t barStyle) {
    TSPPlanItem* item = Add();
    // Written past the setters, so that these values give one item notice instead of one for each.
    TSPPlanItem::TValues& v = item->now_;
    v.resource = resource;
    v.text = text;
    v.start = start;
    v.end = std::max(start, end);
    v.allDay = allDay;
    v.isPrivate = isPrivate;
    v.color = color;
    v.barStyle = barStyle;
    // Add sorted the item by its default values, so it has to be placed again.
    Sort();
    item->MarkSaved();
    DoItemChange(item);
    ChangeOrDefer();
    return item;
}

void TSPCustomSource::DeleteItem(TSPPlanItem* item) {
    DoItemDelete(item);
    // The destructor calls ItemGone, which takes the item off the list and sends the change.
    delete item;
}

void TSPCustomSource::Clear() {
    // Each delete shortens items_ through ItemGone, which is what ends the loop; the bracket joins
    // the notices.
    BeginUpdate();
    try {
        while (!items_.empty()) delete items_.front();
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

int TSPCustomSource::IndexOf(const TSPPlanItem* item) const {
    SortIfDeferred();
    const auto it = std::find(items_.begin(), items_.end(), item);
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

void TSPCustomSource::MarkAllSaved() {
    for (TSPPlanItem* item : items_) item->MarkSaved();
}

void TSPCustomSource::EndUpdate() {
    if (updating_ <= 0) return;
    if (--updating_ > 0) return;
    SortIfDeferred();
    if (changePending_) Change();
}

void TSPCustomSource::Change() {
    changePending_ = false;
    // A copy, because a handler may add or remove links while the loop runs.
    const std::vector<TSPPlannerLink*> links = links_;
    for (TSPPlannerLink* link : links) link->Notify();
    if (OnChange) OnChange(*this);
}

// Splits the range at the edge of an earlier request and handles the pieces in turn. With [10, 20)
// known, [5, 25) splits at 10 and [5, 10) is asked for; the rest, [10, 25), splits at 20, where
// [10, 20) is known and [20, 25) is asked for.
void TSPCustomSource::RequestItems(TDateTime start, TDateTime end) {
    if (clearingRequests_) return;
    // A view at the last day a date holds asks no further.
    end = std::min(end, SPDatesEnd());
    if (end <= start) return;
    bool asked = false;
    for (const TSPRequest& r : requests_) {
        if (r.StartTime <= start && r.EndTime >= end) return;
        if (start < r.StartTime && r.StartTime < end) {
            // Copied, as the nested calls change requests_ and r may dangle; the loop must be left
            // afterwards for the same reason.
            const TDateTime split = r.StartTime;
            RequestItems(start, split);
            RequestItems(split, end);
            asked = true;
            break;
        }
        if (start < r.EndTime && r.EndTime < end) {
            const TDateTime split = r.EndTime;
            RequestItems(start, split);
            RequestItems(split, end);
            asked = true;
            break;
        }
    }
    if (!asked) {
        // Noted before asking, so that a handler that leads back here with the same range returns
        // at once.
        requests_.push_back({start, end});
        DoRequestItems(start, end);
    }
    // Neighbours in request order join.
    for (size_t i = requests_.size(); i-- > 1;) {
        if (requests_[i - 1].EndTime == requests_[i].StartTime) {
            requests_[i - 1].EndTime = requests_[i].EndTime;
            requests_.erase(requests_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

void TSPCustomSource::ClearRequests() {
    clearingRequests_ = true;
    requests_.clear();
    clearingRequests_ = false;
}

void TSPCustomSource::AddLink(TSPPlannerLink* link) {
    // A link has one source at a time, and adding it to the same one again does not list it twice.
    if (link->source_) link->source_->RemoveLink(link);
    link->source_ = this;
    links_.push_back(link);
}

void TSPCustomSource::RemoveLink(TSPPlannerLink* link) {
    const auto it = std::find(links_.begin(), links_.end(), link);
    if (it == links_.end()) return;
    link->source_ = nullptr;
    links_.erase(it);
}

void TSPCustomSource::DoItemChange(TSPPlanItem* item) {
    if (OnItemChange) OnItemChange(*this, item);
}

void TSPCustomSource::DoItemDelete(TSPPlanItem* item) {
    if (OnItemDelete) OnItemDelete(*this, item);
}

void TSPCustomSource::DoItemSave(TSPPlanItem* item) {
    if (OnItemSave) OnItemSave(*this, item);
}

void TSPCustomSource::DoRequestItems(TDateTime start, TDateTime end) {
    if (OnRequestItems) OnRequestItems(*this, start, end);
}

void TSPCustomSource::Sort() {
    sortDeferred_ = true;
    if (updating_ == 0) SortIfDeferred();
}

void TSPCustomSource::SortIfDeferred() const {
    if (!sortDeferred_) return;
    sortDeferred_ = false;
    // Stable, so items equal in every key keep their present order.
    std::stable_sort(items_.begin(), items_.end(), SPItemBefore);
}

void TSPCustomSource::ChangeOrDefer() {
    if (updating_ > 0)
        changePending_ = true;
    else
        Change();
}

void TSPCustomSource::ItemChanged(TSPPlanItem* item) {
    Sort();
    DoItemChange(item);
    ChangeOrDefer();
}

// Runs from the item's destructor, when a derived part is already gone. The item leaves the list
// before the notice, so listeners no longer find it there; removing it needs no new sort.
void TSPCustomSource::ItemGone(TSPPlanItem* item) {
    const auto it = std::find(items_.begin(), items_.end(), item);
    if (it == items_.end()) return;
    items_.erase(it);
    item->source_ = nullptr;
    ChangeOrDefer();
}

}  // namespace kx
