#pragma once
// The item source of the planners: it owns the items, keeps them sorted,
// tells every planner that shows it of changes (once per outermost update
// bracket) and asks its owner only for the time ranges it has not asked for
// before. It knows no database: the owner fills it in OnRequestItems and
// writes items back in OnItemSave.
#include <functional>
#include <vector>

#include "common/ui/planners/sp_plan_item.h"

namespace kx {

class TSPCustomSource;

// How a planner hears its source's changes.
class TSPPlannerLink {
public:
    explicit TSPPlannerLink(std::function<void(TSPCustomSource*)> handler) : handler_(std::move(handler)) {}
    ~TSPPlannerLink();
    TSPPlannerLink(const TSPPlannerLink&) = delete;
    TSPPlannerLink& operator=(const TSPPlannerLink&) = delete;
    TSPCustomSource* Source() const { return source_; }
    void Notify() {
        if (handler_) handler_(source_);
    }

private:
    friend class TSPCustomSource;
    TSPCustomSource* source_ = nullptr;
    std::function<void(TSPCustomSource*)> handler_;
};

// A time range already asked for.
struct TSPRequest {
    TDateTime StartTime = 0, EndTime = 0;
};

using TSPPlanItemEvent = std::function<void(TSPCustomSource&, TSPPlanItem*)>;

class TSPCustomSource {
public:
    TSPCustomSource();
    virtual ~TSPCustomSource();
    TSPCustomSource(const TSPCustomSource&) = delete;
    TSPCustomSource& operator=(const TSPCustomSource&) = delete;

    // Creates the items of Add (a derived item class installs itself here).
    std::function<TSPPlanItem*()> ItemClass;
    bool ReadOnly = false;
    std::function<void(TSPCustomSource&)> OnChange;
    TSPPlanItemEvent OnItemChange, OnItemDelete, OnItemSave;
    std::function<void(TSPCustomSource&, TDateTime, TDateTime)> OnRequestItems;

    virtual bool CanModify() const { return !ReadOnly; }

    // A new item in the list; no change notice.
    TSPPlanItem* Add();
    // A new saved item with these values; a change notice.
    TSPPlanItem* AddItem(const std::string& resource, const std::string& text, TDateTime start, TDateTime end,
                         bool allDay = false, bool isPrivate = false, TColor color = clNone, uint8_t barStyle = 2);
    // OnItemDelete, then the item is freed.
    void DeleteItem(TSPPlanItem* item);
    // Frees every item with one change notice.
    void Clear();
    int Count() const { return static_cast<int>(items_.size()); }
    TSPPlanItem* Items(int index) const {
        SortIfDeferred();
        return items_.at(index);
    }
    int IndexOf(const TSPPlanItem* item) const;
    void MarkAllSaved();

    void BeginUpdate() { ++updating_; }
    void EndUpdate();
    bool Updating() const { return updating_ > 0; }
    void Change();

    // Asks OnRequestItems for the parts of [start, end) never asked for.
    void RequestItems(TDateTime start, TDateTime end);
    void ClearRequests();
    const std::vector<TSPRequest>& Requests() const { return requests_; }

    void AddLink(TSPPlannerLink* link);
    void RemoveLink(TSPPlannerLink* link);

protected:
    virtual void DoItemChange(TSPPlanItem* item);
    virtual void DoItemDelete(TSPPlanItem* item);
    virtual void DoItemSave(TSPPlanItem* item);
    virtual void DoRequestItems(TDateTime start, TDateTime end);

private:
    friend class TSPPlanItem;
    // Inside an update bracket the sorting waits for the end of the bracket
    // or the next look at the order: a reply of many items then sorts once.
    void Sort();
    void SortIfDeferred() const;
    // A change now, or at the end of the outermost bracket.
    void ChangeOrDefer();
    void ItemChanged(TSPPlanItem* item);
    void ItemGone(TSPPlanItem* item);
    std::vector<TSPPlannerLink*> links_;
    mutable std::vector<TSPPlanItem*> items_;
    mutable bool sortDeferred_ = false;
    std::vector<TSPRequest> requests_;
    int updating_ = 0;
    bool changePending_ = false;
    bool clearingRequests_ = false;
};

using TSPPlannerSource = TSPCustomSource;

}  // namespace kx
