#pragma once
// Moving a time sheet in time, without its widgets: where a step of the
// range buttons leads in each view, and what GoToDate shows there.
//
//   TStepRangeState s{page, firstSelectedCellStart, viewDate, sheetPeriod, dayColumns};
//   GoToDate(groupName, StepRange(s, +1));
//   TGoToDate g = GoToDate(page, date, mcNavigator date, sheet start, sheet period);
//   plYear.SetYear(g.Year); pMonthCap caption = g.MonthCaption;
//   if (g.SheetMoves) { sheet date = g.Date; BuildSheetRows(); }
#include <string>

#include "common/text/date_time.h"

namespace kx {

// The pages of the view notebook.
enum TTimeSheetPage : int {
    tpDay = 0,
    tpWeek = 1,
    tpMonth = 2,
    tpYear = 3,
    tpTimeLine = 4,
    tpSheet = 5,
    tpGantt = 6,
};

// The sheet's periods.
enum TSheetPeriod : int { spWeek = 0, spMonth = 1, spYear = 2 };

struct TStepRangeState {
    int Page = tpDay;
    // The start of the first selected cell (on the sheet: of the focused
    // row's range); 0 without a selection.
    TDateTime SelectionStart = 0;
    // The view's own date: the day, week and month planners' date, 1 January
    // of the year planner's year, the sheet start, the timeline's start.
    TDateTime ViewDate = 0;
    int SheetPeriod = spMonth;
    // The timeline's columns span a day (it then steps by days, else hours).
    bool TimeLineDays = false;
};

// The date steps ranges away: 0 steps give the selection's start as it is;
// months keep their day where the month has it, else its last day; a step
// past either end of the dates stops on its day.
TDateTime StepRange(const TStepRangeState& state, int steps);

struct TGoToDate {
    TDateTime Date = 0;        // the date shown (the calendar's for 0), within the dates
    int Year = 0;              // year view: the date's year within the view's years
    std::string MonthCaption;  // month view: "   mmmm yyyy"
    bool SheetMoves = false;   // sheet: the date lies in another period
};
TGoToDate GoToDate(int page, TDateTime date, TDateTime calendarDate, TDateTime sheetStart, int sheetPeriod);

// Monday, the first of the month or 1 January of the date's period.
TDateTime SheetPeriodStart(TDateTime date, int period);

}  // namespace kx
