#pragma once
// The rows of the time sheet's sheet view, without widgets: the periods of
// a week (7 days), a month (its days) or a year (12 months), and the items
// placed into them, one per cell; items overlapping in a cell push further
// child rows under the period's row.
//
//   TSheetRows rows = BuildSheetPeriods(date, spMonth, columnCount);
//   ClearSheetCells(rows);
//   for (item : source) if (SheetShows(rows, *item)) PlaceSheetItem(rows, item, SheetColumnOf(*item, tags));
#include <string>
#include <vector>

#include "common/text/date_time.h"

namespace kx {

class TSPPlannerResource;
class TTSPlanItem;

struct TSheetRow {
    TDateTime Start = 0, End = 0;  // the period, its end exclusive
    std::vector<TTSPlanItem*> Cells;  // one per column, null for an empty cell
    bool Weekend = false;  // shaded: a weekend day, every second month
    bool WeekEnd = false;  // the last day of a week: a stronger separator under it
    std::vector<TSheetRow> Children;  // root rows: the further items of the same period
};

struct TSheetRows {
    std::string Caption;
    TDateTime Start = 0, End = 0;  // the sheet's period
    int Period = 0;                // TSheetPeriod
    std::vector<TSheetRow> Rows;
};

// The periods of the sheet that holds date (its start: SheetPeriodStart);
// every row with columns empty cells. The end is that of the last row.
TSheetRows BuildSheetPeriods(TDateTime date, int period, int columns);

// Every cell empty, no child rows.
void ClearSheetCells(TSheetRows& rows);

// The item overlaps the sheet's period.
bool SheetShows(const TSheetRows& rows, const TTSPlanItem& item);

// The column whose resource is the item's (0 when none matches).
int SheetColumnOf(const TTSPlanItem& item, const std::vector<TSPPlannerResource*>& columns);

// Into every root row whose period overlaps the item: its cell, the first
// child row with that cell empty, or a new child row.
void PlaceSheetItem(TSheetRows& rows, TTSPlanItem* item, int column);

// The row header text: "ddd d" (week, month) or "MMMM" (year).
std::string SheetRowCaption(const TSheetRow& row, int period);

}  // namespace kx
