/*
 * Keeps the waiting item requests consistent when an item disappears or a change of it fails. A
 * snapshot filled by Take travels with an update and is written back by PutBack if the server
 * refuses it. The queue methods rely on the front request being the one on its way whenever Sent
 * is set, so they never remove that one.
 */
#include "client/ui/timesheet/items/timesheet_item_queue.h"

#include <algorithm>

#include "common/ui/planners/sp_source.h"

namespace kx {

void TTSDataToRevert::Take(const TTSPlanItem& item) {
    Values.Assign(&item);
    Values.AssignSaved(item);
}

void TTSDataToRevert::PutBack(TTSPlanItem& item) const {
    TSPCustomSource* source = item.Source();
    if (source) source->BeginUpdate();
    item.Name = Values.Name;
    item.ClassName = Values.ClassName;
    item.Note = Values.Note;
    item.ColorText = Values.ColorText;
    item.FullPath = Values.FullPath;
    item.IconKey = Values.IconKey;
    item.Key = Values.Key;
    item.ClassSolId = Values.ClassSolId;
    item.ClassId = Values.ClassId;
    item.SourceDb = Values.SourceDb;
    item.SourceId = Values.SourceId;
    item.TargetDb = Values.TargetDb;
    item.TargetId = Values.TargetId;
    item.StateFlag = Values.StateFlag;
    item.SystemFlag = Values.SystemFlag;
    item.NoEnd = Values.NoEnd;
    item.SetAllDay(Values.AllDay());
    item.SetText(Values.Text());
    item.SetStartTime(Values.StartTime());
    item.SetEndTime(Values.EndTime());
    item.SetColor(Values.Color());
    item.SetResourceItem(Values.ResourceItem());
    item.SetResource(Values.Resource());
    item.SetBarStyle(Values.BarStyle());
    item.SetLocked(Values.Locked());
    // Marked as saved before the bracket closes, so that the restored values do not remain as
    // unsaved changes.
    item.MarkSaved();
    if (source) source->EndUpdate();
}

void TTSItemRequests::Forget(const TTSPlanItem* item) {
    if (!item) return;
    for (auto it = Queue.begin(); it != Queue.end();) {
        const bool front = it == Queue.begin() && Sent;
        if (it->Item != item) {
            ++it;
        } else if (front) {
            // The reply still to come pops the front request, so erasing it here would make that
            // reply take the next one. It loses only its item.
            it->Item = nullptr;
            ++it;
        } else {
            it = Queue.erase(it);
        }
    }
}

void TTSItemRequests::DropWaitingUpdates(const TTSPlanItem* item) {
    if (!item) return;
    // The search starts behind the request already sent: with one sent and two waiting, only the
    // last two can be dropped. Deletions of the item stay queued.
    const auto from = Queue.begin() + (Sent && !Queue.empty() ? 1 : 0);
    Queue.erase(std::remove_if(from, Queue.end(),
                               [item](const TTSItemRequest& r) {
                                   return r.Item == item && r.Kind == TItemRequestKind::Update;
                               }),
                Queue.end());
}

}  // namespace kx
