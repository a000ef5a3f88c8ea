// Filling the items list from the planner source for the shown view's
// range, the filters applied to the list and to every planner with the
// summary of what they let through, and showing a row's item in the view.
#include <QAction>
#include <QStackedWidget>

#include "client/core/connections/connection_data.h"
#include "client/core/connections/connection_rec.h"
#include "client/ui/connections/search_text_tree.h"
#include "client/ui/timesheet/list/timesheet_list_rules.h"
#include "client/ui/timesheet/timesheet_window.h"
#include "common/templates/schedules/timesheet_template.h"
#include "common/text/date_time_utils.h"
#include "common/text/text_case.h"
#include "common/ui/planners/month/sp_month_planner.h"
#include "common/ui/planners/sp_calendar.h"
#include "common/ui/planners/sp_day_planner.h"
#include "common/ui/planners/timeline/sp_timeline_planner.h"
#include "common/ui/planners/year/sp_year_planner.h"

namespace kx {

// The end is the first moment after the view: seven days from the 10th end at the start of the
// 17th. A page without a case leaves both values as the caller set them, so callers start them at
// 0.
void TfrmTimeSheet::GetViewRange(TDateTime& start, TDateTime& end) const {
    switch (CurrentPage()) {
        case tpDay:
        case tpWeek: {
            // The cast is unchecked and rests on both pages showing a TSPDayPlanner.
            const auto* planner = static_cast<const TSPDayPlanner*>(CurrentPlanner());
            start = TDateTime(DatePart(planner->Date()));
            end = start + planner->DayCount();
            break;
        }
        case tpMonth:
            start = plMonth->FirstShownDay();
            // 42 days are six whole weeks, counted from the first day shown, which may lie in the
            // month before.
            end = start + 42;
            break;
        case tpYear:
            // The range is twelve months long: with a first month of 4, the year 2024 runs from 1
            // April 2024 to 1 April 2025.
            start = SPFirstOfMonth(plYear->Year(), plYear->FirstMonth());
            // The year 9999 ends with the last day a date holds.
            end = SPFirstOfMonth(plYear->Year() + 1, plYear->FirstMonth());
            break;
        case tpTimeLine:
            start = plTimeLine->StartTime();
            end = start + plTimeLine->Screen();
            break;
        case tpSheet: SheetViewRange(start, end); break;
        default: break;
    }
}

bool TfrmTimeSheet::ItemsFillAllowed() const {
    return RequestQueue.Empty() && Connection && !ConnectionBusy(Connection->Socket.get());
}

// Rebuilds all rows from the source. Without force it does nothing while requests are waiting or
// the connection is busy, and the old rows stay.
void TfrmTimeSheet::FillItemsList(bool force) {
    if (!force && !ItemsFillAllowed()) return;
    vstItems->BeginUpdate();
    vstItems->Clear();
    TDateTime start = 0, end = 0;
    GetViewRange(start, end);
    const TItemTimeFormats formats = ClientItemTimeFormats();
    for (int i = 0; i < plSource.Count(); ++i) {
        auto* item = static_cast<TTSPlanItem*>(plSource.Items(i));
        if (!ItemInRange(*item, start, end)) continue;
        PVirtualNode row = vstItems->AddChild(nullptr);
        // The row keeps a bare pointer to an item the source owns. ItemOfRow casts it back, and
        // RemoveItemRow takes the row away when the item is deleted.
        row->Data = reinterpret_cast<intptr_t>(item);
        SetRowTexts(row, *item, formats);
    }
    const bool resources = plTimeLine->Resources().Count() > 0;
    vstItems->setColumnHidden(4, !resources);
    tbItemsGroupFilter->setEnabled(resources);
    SortItems();
    vstItems->EndUpdate();
    // New rows start without any filter applied, so this has to follow the fill. It also renews
    // the summary and the state of the actions.
    ApplyItemsFilter();
}

// Brings the planners, the rows and the summary in line with the two buttons and their texts. A
// text counts only while its button is down, and both are lower-cased once here rather than for
// each item.
void TfrmTimeSheet::ApplyItemsFilter() {
    const TItemsFilter filter{tbItemsFilter->isChecked(), tbItemsGroupFilter->isChecked(),
                              LowerCaseUser(ItemsTextFilter), LowerCaseUser(ItemsGroupFilter)};
    Filtered = filter.InForce();
    // OnCanShowItem reads these two members, so they are set before the planners are told to
    // filter.
    plannerTextFilter_ = filter.PlannerText();
    plannerGroupFilter_ = filter.PlannerGroup();
    plSource.BeginUpdate();
    for (int page = tpDay; page <= tpTimeLine; ++page) {
        TSPBasePlanner* planner = PlannerOfPage(page);
        // When no filter is in force, a planner keeps its last texts and only its filtered flag is
        // cleared.
        if (Filtered) {
            planner->SetFilterText(filter.PlannerText());
            planner->SetFilterResource(filter.PlannerGroup());
        }
        planner->SetFiltered(Filtered);
    }
    plSource.EndUpdate();
    TDateTime start = 0, end = 0;
    GetViewRange(start, end);
    int count = 0;
    TDateTime sum = 0;
    for (PVirtualNode row = vstItems->GetFirst(); row; row = vstItems->GetNextSibling(row)) {
        const TTSPlanItem* item = ItemOfRow(row);
        const bool shown = !Filtered || filter.Matches(*item);
        if (vstItems->IsVisible(row) != shown) vstItems->SetVisible(row, shown);
        if (!shown) continue;
        ++count;
        sum += ClippedDuration(*item, start, end);
    }
    // A filter that lets nothing through still shows a summary with a count of 0. The panel is
    // empty only when there is no filter and no row.
    UpdateStatus(usPanel2, Filtered || count > 0 ? ItemsSummaryText(count, sum) : std::string());
    if (CurrentPage() == tpSheet) FillSheet(true);
    acGoToUpdate();
}

// Unforced, so a change of view during a running request leaves the list as it was.
void TfrmTimeSheet::ViewChanged() { FillItemsList(false); }

void TfrmTimeSheet::SelectItemByKey(const TRPL_KEY& key, TDateTime start, TDateTime end) {
    if (KeyIsEmpty(key)) return;
    for (PVirtualNode row = vstItems->GetFirst(); row; row = vstItems->GetNextSibling(row)) {
        const TTSPlanItem* item = ItemOfRow(row);
        // The key alone isn't enough, as several rows may carry the same key with different times.
        // The first row that matches in all three is shown.
        if (KeysEqual(item->Key, key) && item->StartTime() == start && item->EndTime() == end) {
            ShowItemInView(row);
            return;
        }
    }
}

// Compares pointers only and never reads the item. An item outside the view's range has no row,
// and then nothing changes.
void TfrmTimeSheet::RemoveItemRow(TTSPlanItem* item) {
    if (vstItems->TotalCount() == 0) return;
    for (PVirtualNode row = vstItems->GetFirst(); row; row = vstItems->GetNextSibling(row))
        if (ItemOfRow(row) == item) {
            vstItems->DeleteNode(row);
            // Closes the gap the deleted row left in the numbering.
            NumberRows();
            return;
        }
}

void TfrmTimeSheet::ShowItemInView(PVirtualNode row) {
    TTSPlanItem* item = ItemOfRow(row);
    if (!item) return;
    if (TSPBasePlanner* planner = CurrentPlanner()) {
        planner->SelectItem(item);
        planner->update();
        UpdateStatus(usPanel3, FormatItemTime(*item, false, 0, true));
    } else if (CurrentPage() == tpSheet) {
        ShowItemInSheet(item);
    }
    acGoToUpdate();
}

}  // namespace kx
