#pragma once
// The document of one tsItemUpdate: TS_ITEM_UPDATE for a changed or deleted
// item, TS_ITEM_INSERT for a new one. Only the values the statement names
// (":NAME", names written in capitals) travel, each as a typed field; the
// server binds them, so no value is ever pasted into a statement.
//
//   TItemRequest r{params, statement, rangeMode, &plTimeLine.Resources()};
//   r.Item = item;                               // an update or deletion
//   // or r.Start, r.End, r.Group, r.Values     // an insertion
//   SendStream(WriteItemRequest(r), "tsItemUpdate", "");
#include <functional>
#include <string>
#include <string_view>

#include "common/templates/reports/query_param.h"
#include "common/text/date_time.h"
#include "common/text/param_list.h"

namespace kx {

class TSPPlannerResource;
class TSPPlannerResources;
class TTSPlanItem;

// The statements of one request are joined by this separator.
inline constexpr std::string_view kItemStatementSeparator = "\r\n///\r\n";

struct TItemRequest {
    const TQueryParamList& Params;
    const std::string& Statement;
    bool RangeMode = false;
    const TSPPlannerResources* Resources = nullptr;  // the timeline's; null: none
    const TTSPlanItem* Item = nullptr;               // an update or deletion
    // An insertion: the selected range, its group and the definition's pairs.
    TDateTime Start = 0, End = 0;
    const TSPPlannerResource* Group = nullptr;
    StringList Values;
};

// Empty for an empty statement.
std::string WriteItemRequest(const TItemRequest& request);

// The update or deletion with the item's change stamp as its REC_VERSION,
// taken when it is sent (after the replies to the item's earlier changes),
// so that the server refuses it when the item has changed since; the
// document as it is for an item without a stamp.
std::string StampedItemRequest(const std::string& document, const TTSPlanItem* item);
// The stamp a tsItemUpdateDone reply gives the item it stored (0: none).
double StampOfItemReply(const std::string& text);

// statement + separator + more (no separator before the first).
void AppendStatement(std::string& statement, const std::string& more);

// The MARK a request carries: the stored code of the item's bar style
// (styles 0, 4, 1, 5, 3 give 0, 1, 2, 3, 5; style 2 gives 4), so that a
// statement writes back what the item query read.
int MarkOfBarStyle(uint8_t barStyle);

// The form parameters "A,B" as the parameter text of A=<value of $A> and
// B=<value of $B>, each value expanded alone and its pair quoted as the
// comma text needs: a value holding "," or "\"" adds no parameter.
std::string FormParamText(std::string_view names, const std::function<std::string(const std::string& macro)>& expand);

}  // namespace kx
