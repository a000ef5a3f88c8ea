// The month view's state: the shown month, its page of six weeks, the
// groups of resources and the week lists of items.
#include "common/ui/planners/month/sp_month_planner.h"

#include <algorithm>
#include <cmath>

#include "common/ui/planners/sp_calendar.h"
#include "common/ui/planners/sp_errors.h"

namespace kx {
namespace {

// Six weeks of seven days.
constexpr int kShownDays = 42;

}  // namespace

// Holds the shown month and derives the page from it. ShowDate sets the month, MonthLayout
// computes the days, the grid size and the week lists, RebuildItems fills those lists, and
// RefreshItems requests the date range. The lists lie group after group, six to each, and every
// cell position is reduced to a week and a day by the remainders of 6 and 7. While a drag is over
// the planner, the lists also hold the dragged items at their would-be place.
TSPMonthPlanner::TSPMonthPlanner(QWidget* parent) : TSPBasePlanner(parent) {
    SetHeaderLines(1);
    SetAllDayLines(0);
    SetFooterLines(0);
    SetAutoSizeRows(true);
    SelectionMode = 0;
    // Until this is set, MonthLayout, RefreshItems and the list part of ItemsChanged do nothing.
    ready_ = true;
    const TSPDate today = SPDateOf(Now());
    // ShowDate returns early for the month already shown; -1 differs from the current month's
    // first day, so the first layout does run.
    firstOfMonth_ = -1;
    ShowDate(EncodeDate(today.Year, today.Month, 1));
}

int TSPMonthPlanner::Month() const { return SPDateOf(firstOfMonth_).Month; }
int TSPMonthPlanner::Year() const { return SPDateOf(firstOfMonth_).Year; }

void TSPMonthPlanner::SetMonth(int value) {
    if (value < 1 || value > 12) throw ESPPlannerError("Invalid month value");
    ShowDate(EncodeDate(Year(), value, 1));
}

void TSPMonthPlanner::SetYear(int value) {
    if (value < kSPFirstYear || value > kSPLastYear) throw ESPPlannerError("Invalid year value");
    ShowDate(EncodeDate(value, Month(), 1));
}

// Any day selects its whole month. The order matters: MonthLayout works from firstOfMonth_ and
// sets the range that RefreshItems then requests.
void TSPMonthPlanner::ShowDate(TDateTime date) {
    const TSPDate d = SPDateOf(date);
    const TDateTime first = EncodeDate(d.Year, d.Month, 1);
    if (first == firstOfMonth_) return;
    firstOfMonth_ = first;
    MonthLayout();
    RefreshItems();
    emit ViewChanged();
}

// A result of 1 can mean a single resource or no grouping at all, which is why MonthLayout checks
// for resources separately.
int TSPMonthPlanner::GroupCount() const {
    return GroupBy() != grNone && Resources().Count() > 0 ? Resources().Count() : 1;
}

int TSPMonthPlanner::GroupOfCell(int col, int row) const {
    if (GroupCount() == 1) return 0;
    return GroupBy() == grDate ? row / 6 : col / 7;
}

void TSPMonthPlanner::MonthLayout() {
    if (!ready_ || firstOfMonth_ < 0) return;
    const TSPDate d = SPDateOf(firstOfMonth_);
    // If the month starts on a Wednesday and weeks start on Monday, two days lead and the page
    // begins on that Monday.
    leadingDays_ = SPWeekdayPosition(firstOfMonth_, WeekStart());
    firstShown_ = firstOfMonth_ - leadingDays_;
    // The page of the last month a date holds ends with its last day.
    rangeEnd_ = std::min<TDateTime>(firstOfMonth_ + kShownDays, SPLastDay() + 1);
    daysOfMonth_ = DaysInMonth(d.Year, d.Month);
    firstShownDayNumber_ = SPDateOf(firstShown_).Day;
    const bool withResources = GroupBy() != grNone && Resources().Count() > 0;
    SetHeaderLines(GroupBy() == grResource && withResources ? 2 : 1);
    SetRulerWidth(GroupBy() == grDate && withResources ? 3 : 0);
    const int n = GroupCount();
    // Three resources give 18 rows by 7 columns when grouped by date, and 6 rows by 21 columns
    // when grouped by resource.
    SetRowCount(GroupBy() == grDate ? 6 * n : 6);
    SetColumnCount(GroupBy() == grDate ? 7 : 7 * n);
    while (static_cast<int>(weeks_.size()) < 6 * n) weeks_.push_back(std::make_unique<TSPDisplayItems>());
    // This only drops surplus lists. Growing is left to the loop before it, because resize would
    // append null pointers.
    weeks_.resize(6 * n);
    for (int i = 0; i < 6 * n; ++i) {
        // Each group covers the same six weeks: list 8 is week 2 of group 1 and starts 14 days
        // after the first shown day. Origins must be set before RebuildItems, which compares items
        // with them.
        weeks_[i]->SetOrigin(firstShown_ + 7 * (i % 6));
        weeks_[i]->SetSlotLength(1.0);
    }
    RebuildItems();
}

void TSPMonthPlanner::LayoutChanged() {
    MonthLayout();
    TSPBasePlanner::LayoutChanged();
}

void TSPMonthPlanner::WeekStartChanged() {
    MonthLayout();
    TSPBasePlanner::WeekStartChanged();
}

// Also runs when a drag preview changes, so the lists are rebuilt with the new offsets.
void TSPMonthPlanner::ItemsChanged() {
    TSPBasePlanner::ItemsChanged();
    if (!ready_) return;
    RebuildItems();
    RefreshItems();
}

void TSPMonthPlanner::RefreshItems() {
    if (ready_ && firstOfMonth_ >= 0) RequestRange(firstShown_, rangeEnd_);
}

void TSPMonthPlanner::AddToWeeks(TSPPlanItem* item, int group, TDateTime offset) {
    if (!CanShowItem(item)) return;
    const TDateTime s = item->StartTime() + offset, e = item->EndTime() + offset;
    for (int w = 0; w < 6; ++w) {
        TSPDisplayItems& list = *weeks_[w + 6 * group];
        // An item goes into every week it overlaps, ends excluded. With weeks starting at 100 and
        // 107, an item from 105 to 109 enters both, while one ending exactly at 107 stays in the
        // first.
        if (e > list.Origin() && list.Origin() + 7 > s) list.Add(item, offset);
    }
}

void TSPMonthPlanner::RebuildItems() {
    if (weeks_.empty()) return;
    for (auto& l : weeks_) {
        l->BeginUpdate();
        l->Clear();
    }
    const bool grouped = GroupBy() != grNone && Resources().Count() > 0;
    auto groupOf = [&](const std::string& resource) {
        // Without grouping everything lands in group 0. When grouped, items whose resource is not
        // found get a negative index and are left out.
        return grouped ? Resources().IndexOfNameNoCase(resource) : 0;
    };
    TSPBasePlanner* from = DragSourcePlanner();
    if (TSPCustomSource* source = Source()) {
        for (int i = 0; i < source->Count(); ++i) {
            TSPPlanItem* item = source->Items(i);
            // Stopping here relies on the source being ordered by start time. End times follow no
            // such order, so items that end too early are skipped one by one.
            if (item->StartTime() >= rangeEnd_) break;
            if (item->EndTime() <= firstShown_) continue;
            const bool dragged = from && from->Source() == source && from->IsItemSelected(item);
            // A dragged item disappears from its old place, since the loop below adds it at the
            // new one. It stays visible there when the drag is over another resource's group.
            if (dragged && !(grouped && item->Resource() != DropResource())) continue;
            const int g = groupOf(item->Resource());
            if (g >= 0) AddToWeeks(item, g, 0);
        }
    }
    if (from)
        for (int i = 0; i < from->SelectedCount(); ++i) {
            TSPPlanItem* item = from->SelectedItems(i);
            // The offset is chosen as in DropItems, so the preview shows the times a drop would
            // give. The item itself is not changed.
            const TDateTime offset = item->AllDay() && MoveAllDayByDays ? DragDayDelta() : DragDelta();
            if (item->EndTime() + offset <= firstShown_ || item->StartTime() + offset >= rangeEnd_) continue;
            const int g = groupOf(grouped ? DropResource() : item->Resource());
            if (g >= 0) AddToWeeks(item, g, offset);
        }
    for (auto& l : weeks_) l->EndUpdate();
    InvalidateCells();
}

void TSPMonthPlanner::DoInsertItem(TSPPlanItem* item) {
    if (GroupBy() != grNone && Resources().Count() > 0) {
        const int index = GroupBy() == grDate ? Selection().FirstRow / 6 : Selection().FirstCol / 7;
        // The clamp turns a selection outside the groups into the nearest resource, for example
        // index -1 into 0.
        item->SetResource(Resources().Items(std::clamp(index, 0, Resources().Count() - 1)).Name());
    }
    if (Filter() & flAllDay) item->SetAllDay(true);
    TSPBasePlanner::DoInsertItem(item);
}

std::string TSPMonthPlanner::DayLabel(int col, int row, bool wide) const {
    // Day index on the page, 0 to 41, the same in each group.
    const int w = (row % 6) * 7 + col % 7;
    if (firstShown_ + w > SPLastDay()) return {};
    const TSPDate shown = SPDateOf(firstOfMonth_);
    int day = 0, month = shown.Month, year = shown.Year;
    if (w < leadingDays_) {
        // With two leading days, a first number of 29 and a month of 31 days, index 0 gives 29,
        // index 2 gives 1 and index 33 gives 1 of the next month.
        day = firstShownDayNumber_ + w;
        month = month == 1 ? 12 : month - 1;
        // Stepping back into December means the previous year; stepping on into January below
        // means the next.
        if (month == 12) --year;
    } else if (w < leadingDays_ + daysOfMonth_) {
        day = w - leadingDays_ + 1;
    } else {
        day = w - leadingDays_ - daysOfMonth_ + 1;
        month = month == 12 ? 1 : month + 1;
        if (month == 1) ++year;
    }
    std::string text = std::to_string(day);
    if (!wide) return text;
    const bool firstOfGroup = w == 0 && day != 1;
    if (day != 1 && !firstOfGroup) return text;
    // Only the first of a month and the page's first cell get here, so each month's name appears
    // where its days begin.
    text += ". " + SPMonthName(month).toStdString();
    // A name of another year than the shown one carries the year.
    if (year != shown.Year && (month == 1 || month == 12)) text += " " + std::to_string(year);
    return text;
}

bool TSPMonthPlanner::InShownMonth(int col, int row) const {
    const int w = (row % 6) * 7 + col % 7;
    return w >= leadingDays_ && w < leadingDays_ + daysOfMonth_;
}

}  // namespace kx
