#pragma once
// The replies of a time sheet's requests: tsGroups rows become planner
// resources with their TTimeSheetGroup, tsItems rows become TTSPlanItem items
// of the planner source. Neither touches a widget: the window copies the
// resources to its other planners and its sheet, and fills its items list.
//
//   TGroupsReading g{plTimeLine.Resources(), groups, groupStatementNodes, iconIndex};
//   TTimeSheetReadResult r = ReadGroups(stream, g);
//   if (r.Failed) StatusBar panel 0 = r.Message();   // the log has the detail
//   TItemsReading i{plSource, &plTimeLine.Resources(), itemStatementNodes, iconIndex, progress};
//   r = ReadItems(stream, i);
//   if (RemoveDuplicateItems(plSource, progress) > 0) FillItemsList(true);
//
// A reply that cannot be read whole is never silent: reading stops at the
// row that failed, the rows read before it stay, the client log gets what
// failed and the result says so.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "client/ui/timesheet/data/timesheet_records.h"

namespace kx {

class TSPCustomSource;
class TSPPlannerResources;

using TTimeSheetGroupList = std::vector<std::unique_ptr<TTimeSheetGroup>>;
// The cached icon index of an icon key, -1 when unknown.
using TTimeSheetIconIndex = std::function<int(const TRPL_KEY&)>;
// Percent of the loading done, for status panel 0.
using TTimeSheetProgress = std::function<void(int percent)>;

struct TTimeSheetReadResult {
    std::string Reply;  // "tsGroups", "tsItems"
    int Rows = 0;       // rows met, skipped ones included
    int Added = 0;      // resources or items made
    bool Failed = false;
    std::string Error;  // what failed (for the log)
    // The text for status panel 0 when Failed, else empty.
    std::string Message() const;
};

struct TGroupsReading {
    TSPPlannerResources& Resources;  // the timeline planner's
    TTimeSheetGroupList& Groups;     // owns the records the resources point to
    // The group statement nodes by sid (kind 1 under GROUPS, in tree order).
    const std::vector<PTreeNode>& Definitions;
    TTimeSheetIconIndex IconIndex;  // may be empty
};
TTimeSheetReadResult ReadGroups(std::string_view reply, TGroupsReading& to);

struct TItemsReading {
    TSPCustomSource& Source;  // its ItemClass makes TTSPlanItem
    const TSPPlannerResources* Resources = nullptr;  // the timeline planner's
    // The item statement nodes by sid (kind 7 under ITEMS, in tree order).
    const std::vector<PTreeNode>& Definitions;
    TTimeSheetIconIndex IconIndex;
    TTimeSheetProgress Progress;
};
// Inside one update bracket of the source; every item is marked saved.
TTimeSheetReadResult ReadItems(std::string_view reply, TItemsReading& to);

// Deletes each item whose start, end, key and resource equal those of the
// item before it; the count deleted.
int RemoveDuplicateItems(TSPCustomSource& source, const TTimeSheetProgress& progress = {});

// Resources whose group's class name and name give name (case ignored).
int CountResourcesNamed(const TSPPlannerResources& resources, std::string_view name);

// MARK: 0, 1, 2, 3, 5 give bar styles 0, 4, 1, 5, 3; anything else 2.
uint8_t BarStyleOfMark(std::string_view mark);

}  // namespace kx
