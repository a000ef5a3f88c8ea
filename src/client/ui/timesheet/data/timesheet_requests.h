#pragma once
// The request documents of a time sheet: TS_GROUPS_REQUEST for the groups
// and TS_ITEMS_REQUEST for the items of one time range. They carry the
// template's statements as they stand and every value as a typed field; the
// server binds each ":NAME" of a statement from them, so no value is ever
// pasted into a statement.
//
//   SendStream("tsGroupsRequest", "", BuildGroupsRequest(params, groupSelects));
//   TItemsRequest r{params, itemSelects, from, to, rangeMode, &plTimeLine.Resources()};
//   SendStream("tsItemsRequest", "", BuildItemsRequest(r));
//
// The statements are the texts of the data-definition tree's statement
// nodes (kind 1 under GROUPS, kind 7 under ITEMS) in tree order; the
// resources are the timeline planner's, each with its TTimeSheetGroup as Data.
#include <string>
#include <string_view>
#include <vector>

#include "common/templates/reports/query_param.h"
#include "common/text/date_time.h"

namespace kx {

class TDataSetWriter;
class TSPPlannerResource;
class TSPPlannerResources;

std::string BuildGroupsRequest(const TQueryParamList& params, const std::vector<std::string>& statements);

struct TItemsRequest {
    const TQueryParamList& Params;
    const std::vector<std::string>& Statements;
    TDateTime From = 0, To = 0;
    // On: the range travels typed datetime, else as a string.
    bool RangeMode = false;
    // May be null: no groups.
    const TSPPlannerResources* Resources = nullptr;
};
std::string BuildItemsRequest(const TItemsRequest& request);

// The group fields that some statement refers to as ":GROUPS$<field>"
// (upper-cased text): the fixed ones in their order, then the extra values
// of the resources' groups in the order first met.
std::vector<std::string> ReferredGroupFields(const std::vector<std::string>& statements,
                                             const TSPPlannerResources* resources);

// The field of one parameter (two integers _DB and _ID for a record picker),
// as every time sheet request writes it under PARAMETERS.
void WriteTimeSheetParameter(TDataSetWriter& w, const TQueryParam& param);
// The element GROUP of a resource's group with those fields (the names
// ReferredGroupFields gives).
void WriteTimeSheetGroup(TDataSetWriter& w, const TSPPlannerResource& resource, const std::vector<std::string>& fields);

// "yyyy-mm-dd hh:nn:ss", or "yyyy-mm-dd" at midnight.
std::string TimeSheetTimeText(TDateTime value);

}  // namespace kx
