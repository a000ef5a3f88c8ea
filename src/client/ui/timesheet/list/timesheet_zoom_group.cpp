// Grouping the planners by resource or date, and zooming the shown view:
// the day and week planners' time scale, the timeline's columns, the
// sheet's period.
#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include "client/ui/timesheet/list/timesheet_list_rules.h"
#include "client/ui/timesheet/timesheet_window.h"
#include "common/ui/planners/month/sp_month_planner.h"
#include "common/ui/planners/sp_day_planner.h"
#include "common/ui/planners/timeline/sp_timeline_planner.h"

namespace kx {

void TfrmTimeSheet::pumGroupByPopup() {
    const int page = CurrentPage();
    const bool grouped = page == tpDay || page == tpWeek || page == tpMonth || page == tpTimeLine;
    // On other pages the planner is not touched and the tag stays 0, which checks the "none"
    // entry.
    const int tag = grouped ? TagOfGroupBy(CurrentPlanner()->GroupBy()) : 0;
    miGBNone->setChecked(tag == 0);
    miGBDate->setChecked(tag == 1);
    miGBResource->setChecked(tag == 2);
}

// The year planner keeps its own grouping.
void TfrmTimeSheet::miGBNoneClick(int tag) {
    const TSPGroupBy groupBy = GroupByOfTag(tag);
    for (TSPBasePlanner* planner : {static_cast<TSPBasePlanner*>(plDay), static_cast<TSPBasePlanner*>(plWeek),
                                    static_cast<TSPBasePlanner*>(plMonth), static_cast<TSPBasePlanner*>(plTimeLine)}) {
        planner->SetGroupBy(groupBy);
        // Only removing the grouping also replaces the cell selection, in each of the four
        // planners.
        if (groupBy == grNone) planner->SelectCells({-1, -2, -1, -2});
    }
}

// The timeline's grouping stands for all four planners, because miGBNoneClick sets them alike.
// From grNone the step gives grResource, passed on as tag 2.
void TfrmTimeSheet::tbGroupByClick() { miGBNoneClick(TagOfGroupBy(NextGroupBy(plTimeLine->GroupBy()))); }

void TfrmTimeSheet::Zoom(bool in) {
    switch (CurrentPage()) {
        case tpDay:
        case tpWeek: {
            // The cast is unchecked, so the planners of both pages must derive from TSPDayPlanner.
            auto* planner = static_cast<TSPDayPlanner*>(CurrentPlanner());
            planner->SetTimeScale(ZoomTimeScale(planner->TimeScale(), in));
            break;
        }
        case tpTimeLine: {
            // Span and count are read together before either is set, since a step can change both:
            // 8 hour columns zoomed in become 12 half-hour ones.
            const TTimelineZoom zoom = ZoomTimeline({plTimeLine->ColTimeSpan(), plTimeLine->ColCount()}, in);
            plTimeLine->SetColTimeSpan(zoom.Span);
            plTimeLine->SetColCount(zoom.Count);
            break;
        }
        case tpSheet: ZoomSheet(in); break;
        default: break;
    }
}

}  // namespace kx
