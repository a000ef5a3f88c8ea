#pragma once
// The time sheet's item requests, one at a time: a save, deletion or
// insertion made while another waits for its reply goes behind it, so that
// each reply finds the item it was sent for, and a failed change is undone
// on exactly that item (later changes of it, made on top, are dropped too).
#include <deque>
#include <memory>
#include <string>

#include "client/ui/timesheet/data/timesheet_records.h"

namespace kx {

// What a failed update puts back: the item's own values and the planner
// values it was last saved with, taken when the save started.
struct TTSDataToRevert {
    TTSPlanItem Values;
    void Take(const TTSPlanItem& item);
    // Inside one update bracket of the item's source; the item is saved as
    // it was.
    void PutBack(TTSPlanItem& item) const;
};

enum class TItemRequestKind { Update, Delete, Insert };

struct TTSItemRequest {
    TItemRequestKind Kind = TItemRequestKind::Update;
    std::string Document;
    std::string Params;  // "", "delete", "insert" or "insert,showform"
    std::string Status;  // the text of status panel 0 while it runs
    TTSPlanItem* Item = nullptr;  // null for insertions and once it is deleted
    std::unique_ptr<TTSDataToRevert> Revert;
};

struct TTSItemRequests {
    std::deque<TTSItemRequest> Queue;  // the front one is sent when Sent
    bool Sent = false;
    // The item is gone: no request refers to it any longer.
    void Forget(const TTSPlanItem* item);
    // Drops the waiting updates of the item (they were made on a change
    // that failed).
    void DropWaitingUpdates(const TTSPlanItem* item);
};

}  // namespace kx
