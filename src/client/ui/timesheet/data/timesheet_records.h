#pragma once
// The records of an open time sheet: one TTimeSheetGroup per group row (a
// planner resource owns it through its Data), one TTSPlanItem per item row
// (the item class of the window's planner source).
//
//   plSource.ItemClass = [] { return new TTSPlanItem; };
//   resource.Data = group;   // the window frees the groups with the resources
//   auto* item = static_cast<TTSPlanItem*>(plSource.Items(i));
//   RememberItem(selected, remembered);  // selected may be null
//
// Definition points at the statement node of the data-definition tree that
// produced the row (kind 1 for groups, kind 7 for items; null when the row's
// sid names no statement).
#include <cstdint>
#include <string>

#include "client/core/records/node_tree.h"
#include "common/records/rpl_key.h"
#include "common/text/param_list.h"
#include "common/ui/planners/sp_plan_item.h"

namespace kx {

// The colour text of a row that gave none.
inline constexpr const char* kTimeSheetNoColor = "white";

struct TTimeSheetGroup {
    std::string Name;
    std::string ClassName;
    std::string Note;
    std::string Color = kTimeSheetNoColor;
    std::string FullPath;
    TRPL_KEY IconKey;  // (0, ICON_ID)
    int64_t SolId = 0;
    int64_t ObjectId = 0;
    int64_t ClassSolId = 0;  // preset by SOL_ID
    int64_t ClassId = 0;
    int16_t StateFlag = 0;
    int16_t SystemFlag = 0;
    uint8_t ReadOnly = 0;
    StringList Extra;  // name=value of every other column, in row order
    PTreeNode Definition = nullptr;
};

class TTSPlanItem : public TSPPlanItem {
public:
    std::string Name;
    std::string ClassName;
    std::string Note;
    uint8_t TitleGiven = 0;  // the row had TITLE
    std::string ColorText = kTimeSheetNoColor;
    std::string FullPath;
    TRPL_KEY IconKey;  // (0, ICON_ID)
    TRPL_KEY Key;      // (SOL_ID, OBJECT_ID)
    int64_t ClassSolId = 0;
    int64_t ClassId = 0;
    int64_t SourceDb = 0;
    int64_t SourceId = 0;
    int64_t TargetDb = 0;
    int64_t TargetId = 0;
    int16_t StateFlag = 0;
    int16_t SystemFlag = 0;
    uint8_t NoEnd = 0;  // the row gave no end after the start
    StringList Extra;   // name=value of every other column, in row order
    PTreeNode Definition = nullptr;
    uint8_t Reminder = 0;
    uint8_t AnyReminder = 0;
    // The change stamp of the item's object as its row was read, then as
    // the item's last stored change left it (0: none); a change sent with
    // it is refused when the object has changed since.
    double Stamp = 0;

    // Copies the time sheet fields too when other is a TTSPlanItem.
    void Assign(const TSPPlanItem* other) override;
};

// Key, start and end of from into to; from null clears them.
void RememberItem(const TSPPlanItem* from, TTSPlanItem& to);

// The group of a planner resource (its Data), null for none.
class TSPPlannerResource;
TTimeSheetGroup* GroupOfResource(const TSPPlannerResource* resource);

}  // namespace kx
