#pragma once
// Small calendar helpers over the date-time value (days since 1899-12-30, the
// time of day as the fraction), used by the time sheet, the reminders and the
// scheduler on both sides. Integer division and remainder truncate toward
// zero.
#include <cstdint>

#include "common/text/date_time.h"

namespace kx {

// value + Hours div 24 days + the rest of the sum as a day fraction; a
// negative sum gets one day added.
TDateTime IncTime(int hours, int minutes, int seconds, int milliseconds, TDateTime value);
TDateTime IncHour(int hours, TDateTime value);
TDateTime IncMinute(int minutes, TDateTime value);

// 1 = Monday .. 7 = Sunday.
int IsoDayOfWeek(TDateTime value);
// The ISO 8601 week number (the week of the Thursday of the date's week).
int IsoWeekOfYear(TDateTime value);

// Monday, first of the month, 1 January of the value's period, at 00:00.
TDateTime StartOfWeek(TDateTime value);
TDateTime StartOfMonth(TDateTime value);
TDateTime StartOfYear(TDateTime value);
// months later (earlier when negative), the day clipped to the month's
// length, the time of day kept.
TDateTime IncMonth(TDateTime value, int months);

// value x 86400000, rounded.
int64_t DateTimeToMilliseconds(TDateTime value);
// The value without its milliseconds.
TDateTime TruncMilliseconds(TDateTime value);

}  // namespace kx
