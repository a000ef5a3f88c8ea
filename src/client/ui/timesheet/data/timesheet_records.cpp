/*
 * Copies time sheet items, whole or just their key and times, and finds the group record behind a
 * planner resource.
 */
#include "client/ui/timesheet/data/timesheet_records.h"

#include "common/ui/planners/sp_resources.h"

namespace kx {

void TTSPlanItem::Assign(const TSPPlanItem* other) {
    TSPPlanItem::Assign(other);
    // For a plain planner item the copy ends with the base fields. A field added to TTSPlanItem
    // needs its own line below, or copies lose it.
    const auto* from = dynamic_cast<const TTSPlanItem*>(other);
    if (!from || from == this) return;
    Name = from->Name;
    ClassName = from->ClassName;
    Note = from->Note;
    TitleGiven = from->TitleGiven;
    ColorText = from->ColorText;
    FullPath = from->FullPath;
    IconKey = from->IconKey;
    Key = from->Key;
    ClassSolId = from->ClassSolId;
    ClassId = from->ClassId;
    SourceDb = from->SourceDb;
    SourceId = from->SourceId;
    TargetDb = from->TargetDb;
    TargetId = from->TargetId;
    StateFlag = from->StateFlag;
    SystemFlag = from->SystemFlag;
    NoEnd = from->NoEnd;
    Extra = from->Extra;
    Definition = from->Definition;
    Reminder = from->Reminder;
    AnyReminder = from->AnyReminder;
    Stamp = from->Stamp;
}

void RememberItem(const TSPPlanItem* from, TTSPlanItem& to) {
    const auto* item = dynamic_cast<const TTSPlanItem*>(from);
    // An item of another class gives an empty key but still its times.
    to.Key = item ? item->Key : TRPL_KEY{};
    // The start first: a start after the old end drags the end along, so the
    // new end is never before it.
    to.SetStartTime(from ? from->StartTime() : 0);
    to.SetEndTime(from ? from->EndTime() : to.StartTime());
}

TTimeSheetGroup* GroupOfResource(const TSPPlannerResource* resource) {
    // The cast is unchecked, so Data must hold a TTimeSheetGroup or null.
    return resource ? static_cast<TTimeSheetGroup*>(resource->Data) : nullptr;
}

}  // namespace kx
