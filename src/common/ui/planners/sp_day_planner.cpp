/*
 * Keeps the state of the day view (date, number of days, time scale, active hours) and sorts the
 * items into its columns. The setters store a value and call Recalc, which settles the days and
 * rows and then calls LayoutChanged. That makes one list of timed items per column and one of
 * all-day items per group, and RebuildItems fills them from the source and from a running drag.
 * The drawing and hit testing of the view read these lists, so they must match the column count.
 * Until ready_ is set, Recalc does nothing.
 */
#include "common/ui/planners/sp_day_planner.h"

#include <algorithm>
#include <cmath>

#include "common/text/date_time.h"
#include "common/ui/planners/sp_calendar.h"
#include "common/ui/planners/sp_errors.h"

namespace kx {
namespace {

// Indexed by timeScale_, so the order has to follow that enum. Each value divides 60, which the
// slot counts per hour and per day rely on.
constexpr int kMinutesPerSlot[] = {5, 10, 15, 20, 30, 60};
// Indexed by viewMode_. Recalc reads no entry for vmDays, where dayCount_ is the caller's own
// number.
constexpr int kDaysOfMode[] = {0, 1, 5, 6, 7};

// Half a second is added before dividing, so 8:59:59.6 counts as minute 540 and not 539; a
// rounding error in the time would otherwise move it to the slot before.
int MinutesOfDay(TDateTime t) { return static_cast<int>((TimeOfDayMs(t) + 500) / 60000); }

}  // namespace

TSPDayPlanner::TSPDayPlanner(QWidget* parent) : TSPBasePlanner(parent) {
    SetHeaderLines(1);
    SetAllDayLines(0);
    SetFooterLines(0);
    MoveAllDayByDays = true;
    date_ = Now();
    // Set only after the date, so changes made by the setters above cannot build a layout from
    // unfinished state. Recalc then builds it once.
    ready_ = true;
    Recalc();
}

int TSPDayPlanner::MinutesPerSlot() const { return kMinutesPerSlot[timeScale_]; }

// A single resource counts as no grouping: the columns are then simply the days, whichever
// grouping is set.
int TSPDayPlanner::GroupCount() const {
    return GroupBy() != grNone && Resources().Count() > 1 ? Resources().Count() : 1;
}

void TSPDayPlanner::SetViewMode(TSPDayViewMode value) {
    if (value == viewMode_) return;
    viewMode_ = value;
    Recalc();
}

void TSPDayPlanner::SetDayCount(int value) {
    value = std::max(1, value);
    // The same count still goes on when another mode is active, because the call also switches to
    // vmDays.
    if (value == dayCount_ && viewMode_ == vmDays) return;
    dayCount_ = value;
    viewMode_ = vmDays;
    Recalc();
}

void TSPDayPlanner::SetDate(TDateTime value) {
    if (value == date_) return;
    date_ = value;
    Recalc();
}

void TSPDayPlanner::SetTimeScale(TSPTimeScale value) {
    if (value == timeScale_) return;
    timeScale_ = value;
    Recalc();
    // Comes after Recalc, since the scale changes both the number of rows and the row at which the
    // active time starts.
    ScrollToActiveStart();
}

void TSPDayPlanner::SetShowActiveTimeOnly(bool value) {
    if (value == activeOnly_) return;
    activeOnly_ = value;
    Recalc();
    ScrollToActiveStart();
}

void TSPDayPlanner::SetActiveDayStart(TDateTime value) {
    if (value == activeStart_) return;
    activeStart_ = value;
    // A start later than the end moves the end along, so the start never exceeds it.
    // SetActiveDayEnd refuses such a value instead, before anything is changed.
    if (TimeOfDayMs(activeStart_) > TimeOfDayMs(activeEnd_)) activeEnd_ = value;
    Recalc();
    ScrollToActiveStart();
}

void TSPDayPlanner::SetActiveDayEnd(TDateTime value) {
    if (TimeOfDayMs(value) < TimeOfDayMs(activeStart_))
        throw ESPPlannerError("ActiveDayEnd cannot be smaller than ActiveDayStart");
    if (value == activeEnd_) return;
    activeEnd_ = value;
    Recalc();
    ScrollToActiveStart();
}

void TSPDayPlanner::Recalc() {
    if (!ready_) return;
    if (viewMode_ != vmDays) dayCount_ = kDaysOfMode[viewMode_];
    if (viewMode_ != vmDays && viewMode_ != vmOneDay) {
        // DayOfWeek counts from Sunday = 1. With a Monday start, a Wednesday (4) goes back 2 days.
        // A Sunday (1) first moves forward 1 and then back 7, landing on the Monday before it.
        const int d = DayOfWeek(date_), w = WeekStart() == wsMonday ? 2 : 1;
        date_ -= d - w;
        if (d < w) date_ -= 7;
    }
    // The shown days end with the last day a date holds: the week holding
    // it shows its days up to that one; days counted from the date end there
    // by starting earlier.
    const TDateTime overshoot = std::trunc(date_) + dayCount_ - (SPLastDay() + 1);
    if (overshoot > 0 && viewMode_ != vmDays && viewMode_ != vmOneDay)
        dayCount_ -= static_cast<int>(overshoot);
    else if (overshoot > 0)
        date_ -= overshoot;
    const int mps = MinutesPerSlot();
    firstActiveSlot_ = MinutesOfDay(activeStart_) / mps;
    const int endMinutes = MinutesOfDay(activeEnd_);
    int e = endMinutes / mps;
    // An end exactly on a slot border does not use the slot that begins there. From 8:00 to 17:00
    // in 30-minute slots, the first slot is 16 and the last 33, which makes 18. Equal start and
    // end still leave one slot.
    if (e > firstActiveSlot_ && endMinutes % mps == 0) --e;
    activeSlotCount_ = e - firstActiveSlot_ + 1;
    // Must come before LayoutChanged, which limits the selection to the row count.
    SetRowCount(activeOnly_ ? activeSlotCount_ : (60 / mps) * 24);
    LayoutChanged();
    const TDateTime day = std::trunc(date_);
    RequestRange(day, day + dayCount_);
    emit ViewChanged();
}

void TSPDayPlanner::ScrollToActiveStart() {
    // kSPOneMs keeps a start exactly on a slot border from being truncated into the slot before:
    // 8:00 in 30-minute slots gives row 16.
    SetTopRow(static_cast<int>(std::trunc((TimeOfDayMs(activeStart_) / 86'400'000.0 + kSPOneMs) / SlotLength())));
}

TDateTime TSPDayPlanner::ShownDayLength() const { return activeOnly_ ? activeSlotCount_ * SlotLength() : 1.0; }

// This, DayOfColumn and ColumnOf have to stay inverse to each other. By date with 2 groups, column
// 5 is group 1 of day 2, and 2 * 2 + 1 gives 5 again. By resource with 3 days, 5 / 3 and 5 % 3
// also give group 1 and day 2, and 1 * 3 + 2 leads back to 5.
int TSPDayPlanner::GroupOfColumn(int col) const {
    if (GroupCount() == 1) return 0;
    return GroupBy() == grDate ? col % GroupCount() : col / dayCount_;
}

int TSPDayPlanner::DayOfColumn(int col) const {
    if (GroupCount() == 1) return col;
    return GroupBy() == grDate ? col / GroupCount() : col % dayCount_;
}

int TSPDayPlanner::ColumnOf(int group, int day) const {
    return GroupBy() == grDate && GroupCount() > 1 ? day * GroupCount() + group : group * dayCount_ + day;
}

void TSPDayPlanner::LayoutChanged() {
    if (!ready_) {
        TSPBasePlanner::LayoutChanged();
        return;
    }
    const int groups = GroupCount(), columns = dayCount_ * groups;
    SetColumnCount(columns);
    while (static_cast<int>(columnItems_.size()) < columns) columnItems_.push_back(std::make_unique<TSPDisplayItems>());
    // Only ever shrinks, as the loop above has added the lists needed; growing by resize would
    // leave null pointers in the vector.
    columnItems_.resize(columns);
    while (static_cast<int>(allDayItems_.size()) < groups) allDayItems_.push_back(std::make_unique<TSPDisplayItems>());
    allDayItems_.resize(groups);
    const TDateTime day0 = std::trunc(date_);
    for (auto& list : allDayItems_) {
        list->SetOrigin(day0);
        // With slots of one day, the slot numbers of all-day items are day indexes from the first
        // shown day, which AllDayRectOf relies on.
        list->SetSlotLength(1.0);
    }
    // Row 0 is the first active slot when only active time is shown, so every column's origin
    // starts there and not at midnight.
    const TDateTime base = day0 + (activeOnly_ ? firstActiveSlot_ * SlotLength() : 0);
    const bool withResources = GroupBy() != grNone && Resources().Count() > 0;
    for (int g = 0; g < groups; ++g)
        for (int d = 0; d < dayCount_; ++d) {
            const int col = ColumnOf(g, d);
            TSPPlannerColumn& c = Columns(col);
            c.ImageIndex = -1;
            c.Header.clear();
            c.ShortHeader.clear();
            c.BackColor = clNone;
            if (withResources) {
                const TSPPlannerResource& r = Resources().Items(std::min(g, Resources().Count() - 1));
                c.BackColor = r.Color();
                if (GroupBy() == grDate) {
                    c.Header = r.Name();
                    c.ShortHeader = r.ShortName();
                    c.ImageIndex = r.ImageIndex();
                }
            }
            columnItems_[col]->SetOrigin(base + d);
            columnItems_[col]->SetSlotLength(SlotLength());
        }
    SetHeaderLines(withResources ? 2 : 1);
    SetRulerWidth(10);
    TSPCellRange s = Selection();
    // The last column and row are limited first, because the first ones are then limited to them;
    // this keeps the range in order when the view shrinks.
    s.LastCol = std::min(s.LastCol, columns - 1);
    s.FirstCol = std::min(s.FirstCol, s.LastCol);
    s.LastRow = std::min(s.LastRow, RowCount() - 1);
    s.FirstRow = std::min(s.FirstRow, s.LastRow);
    SelectCells(s);
    RebuildItems();
    TSPBasePlanner::LayoutChanged();
}

void TSPDayPlanner::ItemsChanged() {
    TSPBasePlanner::ItemsChanged();
    if (!ready_) return;
    RebuildItems();
    RefreshItems();
}

void TSPDayPlanner::RefreshItems() {
    const TDateTime day = std::trunc(date_);
    RequestRange(day, day + dayCount_);
}

// Adds an item to the lists of one group, moved by offset while it is dragged. When grouped, an
// item whose resource is unknown is not shown at all; ungrouped, everything goes to group 0.
void TSPDayPlanner::PlaceItem(TSPPlanItem* item, const std::string& resource, TDateTime offset) {
    if (!CanShowItem(item)) return;
    int group = 0;
    if (GroupBy() != grNone && Resources().Count() > 0) {
        group = Resources().IndexOfNameNoCase(resource);
        if (group < 0 || group >= GroupCount()) return;
    }
    if (item->AllDay()) {
        allDayItems_[group]->Add(item, offset);
        return;
    }
    const TDateTime rangeStart = std::trunc(date_);
    const TDateTime s = item->StartTime() + offset, e = item->EndTime() + offset;
    // Starts at the item's first day, or at the first shown day if it began earlier. An item from
    // 22:00 to 2:00 lands in two columns, while one ending exactly at a column's origin stays out
    // of it. With only active time shown, an item outside those hours gets no column.
    for (int d = std::max(0, static_cast<int>(std::trunc(s - rangeStart))); d < dayCount_; ++d) {
        TSPDisplayItems& list = *columnItems_[ColumnOf(group, d)];
        if (e > list.Origin() && s < list.Origin() + ShownDayLength()) list.Add(item, offset);
    }
}

void TSPDayPlanner::RebuildItems() {
    if (columnItems_.empty()) return;
    for (auto& l : columnItems_) {
        l->BeginUpdate();
        l->Clear();
    }
    for (auto& l : allDayItems_) {
        l->BeginUpdate();
        l->Clear();
    }
    const TDateTime rangeStart = std::trunc(date_), rangeEnd = rangeStart + dayCount_;
    TSPBasePlanner* from = DragSourcePlanner();
    const bool grouped = GroupBy() != grNone && Resources().Count() > 0;
    if (TSPCustomSource* source = Source()) {
        for (int i = 0; i < source->Count(); ++i) {
            TSPPlanItem* item = source->Items(i);
            // Ends the search at the first item starting after the shown days, which relies on the
            // source being sorted by start time.
            if (item->StartTime() >= rangeEnd) break;
            if (item->EndTime() <= rangeStart) continue;
            const bool dragged = from && from->Source() == source && from->IsItemSelected(item);
            // A dragged item is left out at its old place, as the loop below adds it where it
            // would drop. When grouped and dragged over another resource, it also stays visible
            // under its own.
            if (dragged && !(grouped && item->Resource() != DropResource())) continue;
            PlaceItem(item, item->Resource(), 0);
        }
    }
    if (from)
        for (int i = 0; i < from->SelectedCount(); ++i) {
            TSPPlanItem* item = from->SelectedItems(i);
            // All-day items move by the day delta and timed ones by the exact delta.
            const TDateTime offset = item->AllDay() ? DragDayDelta() : DragDelta();
            if (item->EndTime() + offset > rangeStart && item->StartTime() + offset < rangeEnd)
                PlaceItem(item, grouped ? DropResource() : item->Resource(), offset);
        }
    // Start values for which, without timed items, neither scroll mark in PaintRuler is shown.
    minItemSlot_ = RowCount() + 1;
    maxItemSlot_ = -1;
    for (auto& l : columnItems_) {
        l->EndUpdate();
        for (int i = 0; i < l->Count(); ++i) {
            // The largest first slot and the smallest last slot, read only after EndUpdate has
            // closed the batch of changes. They tell whether an item starts below or ends above
            // the visible rows.
            maxItemSlot_ = std::max(maxItemSlot_, l->Items(i)->FirstSlot);
            minItemSlot_ = std::min(minItemSlot_, l->Items(i)->LastSlot);
        }
    }
    // One lane at least, so the all-day area keeps a line even when it holds no items.
    int lanes = 1;
    for (auto& l : allDayItems_) {
        l->EndUpdate();
        lanes = std::max(lanes, l->MaxLaneCount());
    }
    SetAllDayLines(lanes);
    InvalidateCells();
}

void TSPDayPlanner::DoInsertItem(TSPPlanItem* item) {
    if (Resources().Count() > 0) {
        const int col = Selection().FirstCol;
        const int index = GroupBy() == grDate ? col % Resources().Count() : col / dayCount_;
        // The new item takes the resource of the selected column before the base class inserts it.
        // The clamp covers a selection without a column; ungrouped, the first resource is taken.
        item->SetResource(Resources().Items(std::clamp(index, 0, Resources().Count() - 1)).Name());
    }
    TSPBasePlanner::DoInsertItem(item);
}

}  // namespace kx
