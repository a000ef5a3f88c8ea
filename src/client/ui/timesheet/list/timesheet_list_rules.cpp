/*
 * Plain functions that work out what the items list shows, how a time range reads in the status
 * bar, and what one zoom or grouping step leads to. They keep no state: callers pass in items,
 * ranges and settings and apply the result themselves. Filtering goes through the two match
 * functions, which TItemsFilter::Matches combines by the pressed buttons. Times are day counts, so
 * a difference of 1 is one day and durations are plain subtractions.
 */
#include "client/ui/timesheet/list/timesheet_list_rules.h"

#include <algorithm>
#include <cmath>

#include "client/ui/timesheet/data/timesheet_records.h"
#include "common/language/language_manager.h"
#include "common/text/date_format.h"
#include "common/text/format_settings.h"
#include "common/text/text_case.h"
#include "common/text/time_utils.h"
#include "common/ui/planners/sp_calendar.h"

namespace kx {

bool ItemInRange(const TSPPlanItem& item, TDateTime start, TDateTime end) {
    const TDateTime s = item.StartTime(), e = item.EndTime();
    // An item that ends exactly at start is left out, while one without length at start is kept by
    // the first test. For the range 10 to 11, an item 9 to 10 fails all three tests, and 9 to 11
    // passes the last.
    return (s >= start && s < end) || (e > start && e < end) || (s < start && e >= end);
}

TDateTime ClippedDuration(const TSPPlanItem& item, TDateTime start, TDateTime end) {
    // The outer max turns the negative difference of an item outside the range into 0. An item 9.5
    // to 10.25 in the range 10 to 11 gives 0.25.
    return std::max(0.0, std::min(item.EndTime(), end) - std::max(item.StartTime(), start));
}

bool ItemTextMatches(const TTSPlanItem& item, const std::string& lowerText) {
    // The caller must pass lowerText already lower-cased, since only the item's side is converted
    // here. An empty lowerText is found in everything.
    return LowerCaseUser(item.Text()).find(lowerText) != std::string::npos ||
           LowerCaseUser(item.Note).find(lowerText) != std::string::npos;
}

bool ItemGroupMatches(const TSPPlanItem& item, const std::string& lowerGroup) {
    return LowerCaseUser(item.Resource()).find(lowerGroup) != std::string::npos;
}

bool TItemsFilter::Matches(const TTSPlanItem& item) const {
    const bool text = ItemTextMatches(item, Text);
    const bool group = ItemGroupMatches(item, Group);
    if (TextDown && GroupDown) return text && group;
    // With neither button down the text still decides, so InForce has to be asked first.
    return GroupDown ? group : text;
}

std::string ItemsSummaryText(int count, TDateTime sum) {
    return LangFormat("TS_NAVIGSUM", {count, DurationText(sum)}, "");
}

std::string RangeInfoText(bool withDate, TDateTime start, TDateTime end, const TItemTimeFormats& formats) {
    // The cells of the last day a date holds end at its last second.
    end = std::min(end, SPDatesEnd());
    const auto settings = RegionalSettings();
    const auto date = [&](TDateTime v) { return FormatDateTime(formats.Date, v, *settings); };
    const auto time = [&](TDateTime v) { return FormatDateTime(formats.Time, v, *settings); };
    const bool startTimed = TimeOfDayMs(start) != 0, endTimed = TimeOfDayMs(end) != 0;
    std::string text;
    if (DatePart(start) != DatePart(end)) {
        text = startTimed ? date(start) + " " + time(start) : date(start);
        // An end at midnight is written only when the range is longer than a day. Midnight of the
        // 5th to midnight of the 6th shows just the 5th, while an end at midnight of the 7th adds
        // that date.
        if (endTimed)
            text += " - " + date(end) + " " + time(end);
        else if (end - start > 1)
            text += " - " + date(end);
    } else {
        text = withDate ? date(start) + " " + time(start) : time(start);
        if (TimeOfDayMs(start) != TimeOfDayMs(end)) text += " - " + time(end);
    }
    if (end != start && end != 0) text += ", " + DurationText(end - start);
    return text;
}

TSPTimeScale ZoomTimeScale(TSPTimeScale scale, bool in) {
    // Relies on the scales being declared in order from ts5Minutes to ts1Hour. A step past either
    // end returns that end.
    return TSPTimeScale(std::clamp(int(scale) + (in ? -1 : 1), int(ts5Minutes), int(ts1Hour)));
}

// A timeline keeps at least one column: zooming in from two half-hour
// columns would leave none, which the planner refuses.
TTimelineZoom ZoomTimeline(TTimelineZoom z, bool in) {
    switch (z.Span) {
        case ct30Minutes:
            if (in) return z.Count > 2 ? TTimelineZoom{z.Span, z.Count - 2} : z;
            // Changing the unit also resets the count: 10 half-hour columns grow to 12, and 12
            // turn into 8 hour columns. Zooming in from those 8 gives the 12 back.
            return z.Count > 11 ? TTimelineZoom{ctHour, 8} : TTimelineZoom{z.Span, z.Count + 2};
        case ctHour:
            if (in) return z.Count < 9 ? TTimelineZoom{ct30Minutes, 12} : TTimelineZoom{z.Span, z.Count - 2};
            return z.Count > 95 ? TTimelineZoom{ctDay, 5} : TTimelineZoom{z.Span, z.Count + 2};
        case ctDay:
            if (in) return z.Count < 6 ? TTimelineZoom{ctHour, 96} : TTimelineZoom{z.Span, z.Count - 2};
            // Days are the widest unit, so above 92 columns the zoom comes back unchanged.
            return z.Count > 92 ? z : TTimelineZoom{z.Span, z.Count + 2};
        default: return z;
    }
}

TSPGroupBy GroupByOfTag(int tag) { return tag == 1 ? grDate : tag == 2 ? grResource : grNone; }

int TagOfGroupBy(TSPGroupBy groupBy) { return groupBy == grDate ? 1 : groupBy == grResource ? 2 : 0; }

TSPGroupBy NextGroupBy(TSPGroupBy groupBy) {
    return groupBy == grNone ? grResource : groupBy == grResource ? grDate : grNone;
}

}  // namespace kx
