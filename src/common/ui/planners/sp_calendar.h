#pragma once
// Calendar arithmetic of the month and year views: the parts of a date,
// weekday positions from the week start and the locale's names.
#include <QString>

#include "common/text/date_time.h"
#include "common/ui/planners/sp_types.h"

namespace kx {

struct TSPDate {
    int Year = 0, Month = 0, Day = 0;
};

TSPDate SPDateOf(TDateTime value);
// 0 for the first day of the week (Monday or Sunday) .. 6.
int SPWeekdayPosition(TDateTime date, TSPWeekStart weekStart);
// The weekday of a position counted from the week start, as Qt numbers
// them (1 Monday .. 7 Sunday).
int SPQtDayOfPosition(int position, TSPWeekStart weekStart);
// The locale's long month name (1 .. 12) as a date names it ("4. března"),
// the name by itself ("březen", a month's label) and short or long day name.
QString SPMonthName(int month);
QString SPMonthLabel(int month);
QString SPDayName(int qtDay, bool shortName);
// The years a view shows: those a date holds.
inline constexpr int kSPFirstYear = 1;
inline constexpr int kSPLastYear = 9999;
// The first day of month (1 .. 12, months past 12 run into later years);
// past the last year the day after the last day a date holds.
TDateTime SPFirstOfMonth(int year, int month);
// The first and the last day a date holds (0001-01-01, 9999-12-31): every
// view and every range asked for stays between them.
TDateTime SPFirstDay();
TDateTime SPLastDay();
// The last second a date holds (9999-12-31 23:59:59): where every range a
// view asks for ends at the latest.
TDateTime SPDatesEnd();
// The date moved by whole months, the day clipped to the month; a move past
// either end of the dates stops on that end's day.
TDateTime SPIncMonthWithin(TDateTime date, int months);

}  // namespace kx
