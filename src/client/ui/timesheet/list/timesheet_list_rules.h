#pragma once
// The rules of the time sheet's items list without its widgets: which items
// a view range lists, what the text and group filters let through, the
// clipped durations the summary adds up, the time description of a
// selection, and the steps of zooming and grouping.
//
//   if (ItemInRange(*item, S, E)) add a row;
//   TItemsFilter f{textDown, groupDown, text, group};
//   visible = !f.InForce() || f.Matches(*item);
//   sum += ClippedDuration(*item, S, E);
//   panel 3 = RangeInfoText(withDate, start, end, ClientItemTimeFormats());
#include <string>

#include "client/ui/timesheet/data/timesheet_item_texts.h"
#include "common/text/date_time.h"
#include "common/ui/planners/sp_day_planner.h"
#include "common/ui/planners/timeline/sp_timeline_planner.h"

namespace kx {

class TSPPlanItem;
class TTSPlanItem;

// It starts in [start, end), ends after start and before end, or covers
// the whole range.
bool ItemInRange(const TSPPlanItem& item, TDateTime start, TDateTime end);
// The part of the item's time that lies in [start, end).
TDateTime ClippedDuration(const TSPPlanItem& item, TDateTime start, TDateTime end);

// The lower-cased text or NOTE holds lowerText.
bool ItemTextMatches(const TTSPlanItem& item, const std::string& lowerText);
// The lower-cased group name holds lowerGroup.
bool ItemGroupMatches(const TSPPlanItem& item, const std::string& lowerGroup);

// The two filter buttons of the list and their texts, lower-cased.
struct TItemsFilter {
    bool TextDown = false, GroupDown = false;
    std::string Text, Group;
    bool InForce() const { return (TextDown && !Text.empty()) || (GroupDown && !Group.empty()); }
    // The texts a planner is given: empty for a filter whose button is up.
    std::string PlannerText() const { return TextDown ? Text : std::string(); }
    std::string PlannerGroup() const { return GroupDown ? Group : std::string(); }
    // By the mode: both buttons down both conditions, the group button
    // alone the group, else the text.
    bool Matches(const TTSPlanItem& item) const;
};

// "TS_NAVIGSUM" with the count and the summed duration.
std::string ItemsSummaryText(int count, TDateTime sum);

// The time of a range as the status bar describes it (start and end on
// different days with their dates, one day with or without its date), with
// its duration when it has one.
std::string RangeInfoText(bool withDate, TDateTime start, TDateTime end, const TItemTimeFormats& formats);

// One step of the day and week planners' time scale.
TSPTimeScale ZoomTimeScale(TSPTimeScale scale, bool in);
// One step of the timeline's columns.
struct TTimelineZoom {
    TSPColumnTimeSpan Span = ct30Minutes;
    int Count = 24;
    bool operator==(const TTimelineZoom&) const = default;
};
TTimelineZoom ZoomTimeline(TTimelineZoom zoom, bool in);

// The grouping entries' tags: 0 none, 1 date, 2 resource.
TSPGroupBy GroupByOfTag(int tag);
int TagOfGroupBy(TSPGroupBy groupBy);
// The grouping button's step: none, resource, date, none.
TSPGroupBy NextGroupBy(TSPGroupBy groupBy);

}  // namespace kx
