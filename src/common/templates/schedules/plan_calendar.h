#pragma once
// The working-day calendar of the schedules: weekends, the fixed public
// holidays and Easter Monday.
#include "common/text/date_time.h"

namespace kx {

// Easter Sunday of year by Gauss's algorithm for the Gregorian calendar;
// years outside 1583..2399 use the constants 0 and 0.
TDateTime EasterSunday(int year);
// True when the day is a working day.
bool CheckHolidays(TDateTime aDate);

}  // namespace kx
