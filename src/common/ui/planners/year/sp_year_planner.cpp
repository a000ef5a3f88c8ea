// The year view's state: the twelve month rows from the first month, their
// place in the weekday columns and their lists of items.
#include "common/ui/planners/year/sp_year_planner.h"

#include <QEvent>

#include <algorithm>
#include <cmath>

#include "common/ui/planners/sp_calendar.h"
#include "common/ui/planners/sp_errors.h"

namespace kx {

// The setters below can reach overrides of this class while it is half built. Until ready_ is set,
// MonthLayout, RebuildItems, RefreshItems, ItemsChanged and MoveToFirstValidCell do no work of
// their own, and the layout is then made once at the end.
TSPYearPlanner::TSPYearPlanner(QWidget* parent) : TSPBasePlanner(parent) {
    months_.resize(12);
    // Each row owns its list for the planner's whole life. The other methods use Items without a
    // null check.
    for (TMonthRow& m : months_) m.Items = std::make_unique<TSPDisplayItems>();
    // A month can start up to 6 columns in and have 31 days, and 6 + 31 is 37.
    SetColumnCount(37);
    // Saturday and Sunday with the default week start; set once.
    for (int c = 0; c < 37; ++c)
        if (c % 7 >= 5) Columns(c).BackColor = kSPBtnShadow;
    year_ = SPDateOf(Now()).Year;
    SelectionMode = 0;
    SetRowCount(12);
    SetAutoSizeRows(true);
    SetHeaderLines(1);
    SetAllDayLines(0);
    SetFooterLines(0);
    SetGroupBy(grNone);
    SetFilter(flAllDay | flPrivate);
    // Must come before MonthLayout, which returns at once while this is false.
    ready_ = true;
    UpdateDayNumberHeight();
    MonthLayout();
    MoveToFirstValidCell();
}

void TSPYearPlanner::SetYear(int value) {
    if (value == year_) return;
    if (value < kSPFirstYear || value > kSPLastYear) throw ESPPlannerError("Invalid year value");
    year_ = value;
    // The order counts: MonthLayout moves the origins from which the lists count their slots, and
    // RebuildItems then fills the lists for the new year.
    MonthLayout();
    RebuildItems();
    ShowRange();
    // The corner names the year.
    update();
    emit ViewChanged();
}

void TSPYearPlanner::SetFirstMonth(int value) {
    if (value == firstMonth_) return;
    if (value < 1 || value > 12) throw ESPPlannerError("Invalid month value");
    firstMonth_ = value;
    MonthLayout();
    RebuildItems();
    ShowRange();
}

// Asks for twelve months, ending on the first day after them. Year 2024 with first month 4 gives 1
// April 2024 to 1 April 2025.
void TSPYearPlanner::ShowRange() {
    RequestRange(SPFirstOfMonth(year_, firstMonth_), SPFirstOfMonth(year_ + 1, firstMonth_));
}

void TSPYearPlanner::RefreshItems() {
    if (ready_) ShowRange();
}

QFont TSPYearPlanner::DayNumberFont(const QFont& base) const {
    QFont f = base;
    // Only fonts above 7 points shrink: 10 becomes 8, while 7 stays. A font sized in pixels
    // reports -1 in Qt and is left alone as well.
    if (f.pointSizeF() > 7) f.setPointSizeF(f.pointSizeF() * 0.8);
    return f;
}

void TSPYearPlanner::UpdateDayNumberHeight() { dayNumberHeight_ = QFontMetrics(DayNumberFont(font())).height(); }

void TSPYearPlanner::changeEvent(QEvent* event) {
    TSPBasePlanner::changeEvent(event);
    if (event->type() == QEvent::FontChange) UpdateDayNumberHeight();
    // Month and day names depend on the locale, and with them the column headers and the ruler's
    // width.
    if (event->type() == QEvent::LocaleChange) MonthLayout();
}

// Works out where each month lies. It must run after a change of year, first month or week start
// and before items are added, since it sets the origin of each row's list.
void TSPYearPlanner::MonthLayout() {
    if (!ready_) return;
    for (int i = 0; i < 12; ++i) {
        TMonthRow& m = months_[i];
        // The month number may pass 12: with first month 4, the tenth row asks for month 13, which
        // has to mean January of the next year.
        m.First = SPFirstOfMonth(year_, firstMonth_ + i);
        const TSPDate d = SPDateOf(m.First);
        // Months after the last day a date holds stay empty rows.
        m.Days = m.First > SPLastDay() ? 0 : DaysInMonth(d.Year, d.Month);
        m.FirstColumn = SPWeekdayPosition(m.First, WeekStart());
        // With slots of one day from the first of the month, slot 0 is day 1.
        m.Items->SetOrigin(m.First);
        m.Items->SetSlotLength(1.0);
    }
    int longest = 0;
    for (int month = 1; month <= 12; ++month) {
        int length = SPMonthLabel(month).size();
        // MonthLabel adds the year to January and to the first row when the view does not start in
        // January, so these names need more room. A longest name of 9 gives a ruler of 13, and 20
        // if it is one of these.
        if (firstMonth_ != 1 && (month == 1 || month == firstMonth_)) length += 7;
        longest = std::max(longest, length);
    }
    for (int c = 0; c < 37; ++c) Columns(c).Header = SPDayName(SPQtDayOfPosition(c, WeekStart()), true).left(1).toStdString();
    SetRulerWidth(std::max(8, 4 + longest));
    // The same cell may now be blank, as the months have moved in their columns.
    MoveToFirstValidCell();
}

void TSPYearPlanner::MoveToFirstValidCell() {
    if (!ready_) return;
    const TSPCellRange& s = Selection();
    // A selection whose two ends are both real days is kept. Otherwise the first day of the first
    // row is selected.
    if (IsValidCell(s.FirstCol, s.FirstRow) && IsValidCell(s.LastCol, s.LastRow)) return;
    const int col = months_[0].FirstColumn;
    SelectCells({col, 0, col, 0});
}

void TSPYearPlanner::LayoutChanged() {
    TSPBasePlanner::LayoutChanged();
    RebuildItems();
}

void TSPYearPlanner::WeekStartChanged() {
    // The months are laid out first, so the base class already finds them in their new columns.
    MonthLayout();
    TSPBasePlanner::WeekStartChanged();
}

void TSPYearPlanner::ItemsChanged() {
    TSPBasePlanner::ItemsChanged();
    if (!ready_) return;
    RebuildItems();
    ShowRange();
}

// Adds the item to each month it overlaps, so one item can have bars in several rows. An end at
// midnight does not reach into the day it begins: an item ending at 0:00 on 1 February stays out
// of February.
void TSPYearPlanner::AddToMonths(TSPPlanItem* item, TDateTime offset) {
    const TDateTime s = item->StartTime() + offset, e = item->EndTime() + offset;
    for (TMonthRow& m : months_)
        if (m.First < e && m.First + m.Days > s) m.Items->Add(item, offset);
}

// Fills the lists in two passes: the source's items in their places, then the items being dragged,
// shifted by the drag. All lists stay in an update from the first Clear until both passes are
// done.
void TSPYearPlanner::RebuildItems() {
    if (!ready_) return;
    for (TMonthRow& m : months_) {
        m.Items->BeginUpdate();
        m.Items->Clear();
    }
    const TDateTime first = SPFirstOfMonth(year_, firstMonth_), end = SPFirstOfMonth(year_ + 1, firstMonth_);
    TSPBasePlanner* from = DragSourcePlanner();
    if (TSPCustomSource* source = Source())
        for (int i = 0; i < source->Count(); ++i) {
            TSPPlanItem* item = source->Items(i);
            // Leaving the loop here relies on the source keeping its items in order of start time.
            if (item->StartTime() >= end) break;
            // A dragged item is left out here, or it would show at its old place as well as at its
            // new one.
            const bool dragged = from && from->Source() == source && from->IsItemSelected(item);
            if (item->EndTime() > first && CanShowItem(item) && !dragged) AddToMonths(item, 0);
        }
    if (from)
        for (int i = 0; i < from->SelectedCount(); ++i) {
            TSPPlanItem* item = from->SelectedItems(i);
            const TDateTime offset = item->AllDay() && MoveAllDayByDays ? DragDayDelta() : DragDelta();
            if (item->EndTime() + offset > first && item->StartTime() + offset < end && CanShowItem(item))
                AddToMonths(item, offset);
        }
    for (TMonthRow& m : months_) m.Items->EndUpdate();
    InvalidateCells();
}

void TSPYearPlanner::DoInsertItem(TSPPlanItem* item) {
    // Cells here are whole days, so an item inserted in this view becomes an all-day one before
    // the base class takes it.
    item->SetAllDay(true);
    item->MarkSaved();
    TSPBasePlanner::DoInsertItem(item);
}

void TSPYearPlanner::DateTextSourceChanged() {
    TSPBasePlanner::DateTextSourceChanged();
    MonthLayout();
}

QString TSPYearPlanner::DayText(int col, int row) const {
    TDateTime day = -1, end = -1;
    GetCellTimes(col, row, day, end);
    if (!DateTextSource() || day < 0) return {};
    return QString::fromStdString(DateTextSource()->FirstDateText(day));
}

QString TSPYearPlanner::MonthText(int row) const {
    if (!DateTextSource()) return {};
    const TMonthRow& m = months_.at(row);
    const QString first = QString::fromStdString(DateTextSource()->SecondDateText(m.First));
    const QString last = QString::fromStdString(DateTextSource()->SecondDateText(m.First + m.Days - 1));
    // One text is enough when the other is empty or the same. Two different ones, A and B, give
    // "A-B".
    if (first.isEmpty() || last.isEmpty() || first == last) return first.isEmpty() ? last : first;
    return first + "-" + last;
}

// A view that starts after January touches two years: 2024 with first month 4 gives "2024-2025".
QString TSPYearPlanner::CornerText() const {
    if (firstMonth_ == 1) return QString::number(year_);
    return QString::number(year_) + "-" + QString::number(year_ + 1);
}

QString TSPYearPlanner::MonthLabel(int row) const {
    const TSPDate d = SPDateOf(months_.at(row).First);
    QString text = SPMonthLabel(d.Month);
    // The year is named only where it begins to apply: from April 2024, the first row gets 2024
    // and the January row 2025.
    if (firstMonth_ != 1 && (d.Month == 1 || row == 0)) text += " " + QString::number(d.Year);
    const QString extra = MonthText(row);
    if (!extra.isEmpty()) text += "\r\n" + extra;
    return text;
}

}  // namespace kx
