/*
 * Builds the rows of a week, month or year sheet and distributes items over their cells.
 * BuildSheetPeriods creates root rows with null cells; PlaceSheetItem enters an item in each
 * period it overlaps and adds child rows where a cell is taken; ClearSheetCells returns to the
 * empty state for the next filling. Rows are in ascending order and each End is exclusive, equal
 * to the Start of the row after it. Cells merely point to items and do not own them.
 */
#include "client/ui/timesheet/sheet/timesheet_sheet_rows.h"

#include "client/ui/timesheet/data/timesheet_navigation.h"
#include "client/ui/timesheet/data/timesheet_records.h"
#include "common/language/language_manager.h"
#include "common/text/date_format.h"
#include "common/text/date_time_utils.h"
#include "common/text/format_settings.h"
#include "common/ui/planners/sp_calendar.h"

namespace kx {

namespace {

std::string SheetFormat(std::string_view pattern, TDateTime value) {
    return FormatDateTime(pattern, value, *RegionalSettings());
}

TSheetRow SheetRow(TDateTime start, TDateTime end, int columns) {
    TSheetRow row;
    row.Start = start;
    row.End = end;
    row.Cells.assign(size_t(columns), nullptr);
    return row;
}

// True if the row starts inside the item, ends inside it, or contains it. The item's end is
// exclusive: 3 May 22:00 to 4 May 00:00 meets the row of 3 May but not that of 4 May.
bool RowOverlaps(const TSheetRow& row, TDateTime start, TDateTime end) {
    return (row.Start >= start && row.Start < end) || (row.End > start && row.End < end) ||
           (start > row.Start && end <= row.End);
}

// Copies the dates and weekend marks of the root, but starts with empty cells.
TSheetRow ChildRow(const TSheetRow& root) {
    TSheetRow child = SheetRow(root.Start, root.End, int(root.Cells.size()));
    child.Weekend = root.Weekend;
    child.WeekEnd = root.WeekEnd;
    return child;
}

// The first day of the month that many months after a month's first day;
// after December 9999 the day after the last day a date holds.
TDateTime MonthsOn(TDateTime first, int months) {
    const TDateTime next = SPIncMonthWithin(first, months);
    return next == SPLastDay() ? next + 1 : next;
}

}  // namespace

TSheetRows BuildSheetPeriods(TDateTime date, int period, int columns) {
    TSheetRows rows;
    rows.Period = period;
    const TDateTime s = SheetPeriodStart(date, period);
    rows.Start = s;
    if (period == spWeek) {
        rows.Caption = "   " + std::to_string(IsoWeekOfYear(s)) + ". " + LangConst("STR_AWEEK") + ", " +
                       SheetFormat("mmmm yyyy", s);
        // The week containing the last possible date stops there and has fewer than seven rows.
        for (int i = 0; i < 7 && s + i <= SPLastDay(); ++i) {
            rows.Rows.push_back(SheetRow(s + i, s + i + 1, columns));
            // Relies on s being a Monday, so that 5 and 6 are Saturday and Sunday.
            rows.Rows.back().Weekend = i >= 5;
            rows.Rows.back().WeekEnd = i == 6;
        }
    } else if (period == spMonth) {
        rows.Caption = SheetFormat("   mmmm yyyy", s);
        // Runs up to, but not including, the first day of the next month: February 2024 gives 29
        // rows, the last ending on 1 March.
        for (TDateTime day = s; day < MonthsOn(s, 1); day += 1) {
            rows.Rows.push_back(SheetRow(day, day + 1, columns));
            const int weekday = IsoDayOfWeek(day);
            rows.Rows.back().Weekend = weekday >= 6;
            rows.Rows.back().WeekEnd = weekday == 7;
        }
    } else {
        rows.Caption = SheetFormat("   yyyy", s);
        for (int i = 0; i < 12; ++i) {
            rows.Rows.push_back(SheetRow(IncMonth(s, i), MonthsOn(s, i + 1), columns));
            // In a year sheet the mark has nothing to do with days: it alternates, falling on the
            // second, fourth and every further even row.
            rows.Rows.back().Weekend = i % 2 == 1;
        }
    }
    // Without rows the sheet still spans one day, so End stays after Start.
    rows.End = rows.Rows.empty() ? s + 1 : rows.Rows.back().End;
    return rows;
}

void ClearSheetCells(TSheetRows& rows) {
    for (TSheetRow& row : rows.Rows) {
        // Destroys the child rows, so pointers to them are invalid afterwards; root rows keep
        // their address and dates.
        row.Children.clear();
        std::fill(row.Cells.begin(), row.Cells.end(), nullptr);
    }
}

bool SheetShows(const TSheetRows& rows, const TTSPlanItem& item) {
    const TDateTime start = item.StartTime(), end = item.EndTime();
    // The last case catches an item that begins before the period and runs through to its end or
    // beyond.
    return (start >= rows.Start && start < rows.End) || (end > rows.Start && end < rows.End) ||
           (start < rows.Start && end >= rows.End);
}

// Compares by pointer, not by name. Items without a group, or with one that has no column, go to
// column 0.
int SheetColumnOf(const TTSPlanItem& item, const std::vector<TSPPlannerResource*>& columns) {
    const TSPPlannerResource* resource = item.ResourceItem();
    if (!resource) return 0;
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i] == resource) return int(i);
    return 0;
}

// Uses the root's cell if free, then the first child with a free cell, and otherwise a new child.
// Three items on one day in one column fill the root, child 0 and child 1; a fourth in another
// column still goes into the root. An item from 3 May 10:00 to 5 May 12:00 is entered in three
// rows.
void PlaceSheetItem(TSheetRows& rows, TTSPlanItem* item, int column) {
    const TDateTime start = item->StartTime(), end = item->EndTime();
    for (TSheetRow& root : rows.Rows) {
        // Ending the loop here is correct only because the rows ascend.
        if (root.Start > end) break;
        if (!RowOverlaps(root, start, end) || column >= int(root.Cells.size())) continue;
        TSheetRow* target = root.Cells[size_t(column)] ? nullptr : &root;
        for (TSheetRow& child : root.Children)
            if (!target && !child.Cells[size_t(column)]) target = &child;
        if (!target) target = &root.Children.emplace_back(ChildRow(root));
        target->Cells[size_t(column)] = item;
    }
}

std::string SheetRowCaption(const TSheetRow& row, int period) {
    // A row without dates, such as an unfilled TSheetRow with both at 0, gets no caption instead
    // of a formatted zero date.
    if (row.Start == 0 && row.End == 0) return {};
    return SheetFormat(period == spYear ? "MMMM" : "ddd d", row.Start);
}

}  // namespace kx
