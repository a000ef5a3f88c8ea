/*
 * Works out where navigation in the time sheet leads: the date reached by a number of steps in the
 * current view, and what a page needs to show a given date. Nothing is stored here; the state
 * comes in as arguments and the caller applies the result.
 */
#include "client/ui/timesheet/data/timesheet_navigation.h"

#include <algorithm>

#include "common/text/date_format.h"
#include "common/text/date_time_utils.h"
#include "common/text/format_settings.h"
#include "common/ui/planners/sp_calendar.h"
#include "common/ui/planners/year/sp_year_planner.h"

namespace kx {
namespace {

TDateTime StepSheet(TDateTime date, int period, int steps) {
    switch (period) {
    // Dates count in days, so a week is 7.0 and negative steps go back.
    case spWeek: return date + 7.0 * steps;
    case spYear: return SPIncMonthWithin(date, 12 * steps);
    default: return SPIncMonthWithin(date, steps);
    }
}

TDateTime StepView(const TStepRangeState& s, TDateTime date, int steps) {
    switch (s.Page) {
    case tpDay: return date + steps;
    case tpWeek: return date + 7.0 * steps;
    case tpMonth: return SPIncMonthWithin(date, steps);
    case tpYear: return SPIncMonthWithin(date, 12 * steps);
    case tpSheet: return StepSheet(date, s.SheetPeriod, steps);
    case tpTimeLine: return s.TimeLineDays ? date + steps : IncHour(steps, date);
    default: return date;
    }
}

}  // namespace

TDateTime StepRange(const TStepRangeState& s, int steps) {
    TDateTime date = s.SelectionStart;
    // Returned as it is, without the fallback or the limits below, so a missing selection stays 0.
    if (steps == 0) return date;
    if (date == 0) date = s.ViewDate;
    // Steps stop at either end of the dates.
    return std::clamp(StepView(s, date, steps), SPFirstDay(), SPDatesEnd());
}

TDateTime SheetPeriodStart(TDateTime date, int period) {
    switch (period) {
    case spWeek: return StartOfWeek(date);
    case spYear: return StartOfYear(date);
    default: return StartOfMonth(date);
    }
}

TGoToDate GoToDate(int page, TDateTime date, TDateTime calendarDate, TDateTime sheetStart, int sheetPeriod) {
    TGoToDate to;
    // A date of 0 means none was given, and the calendar's date is used. Limited first, because
    // the caption, year and sheet test below are derived from it.
    to.Date = std::clamp(date == 0 ? calendarDate : date, SPFirstDay(), SPDatesEnd());
    switch (page) {
    case tpMonth: to.MonthCaption = FormatDateTime("   mmmm yyyy", to.Date, *RegionalSettings()); break;
    case tpYear: to.Year = std::clamp(DecodeDateTime(to.Date).year, kSPFirstYear, kSPLastYear); break;
    // True only when the date falls in another period: with a month sheet starting on 1 May, 20
    // May gives false and 2 June gives true.
    case tpSheet: to.SheetMoves = SheetPeriodStart(to.Date, sheetPeriod) != sheetStart; break;
    default: break;
    }
    return to;
}

}  // namespace kx
