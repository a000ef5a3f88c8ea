#pragma once
// The date-time value that stored data and the wire use: days since
// 1899-12-30 as a double, the time of day as the fraction. For dates before
// 1899-12-30 the value is negative and the time is still a positive fraction
// that is subtracted (-1.25 is 1899-12-29 06:00).
#include <cstdint>

namespace kx {

using TDateTime = double;

inline constexpr int64_t kMSecsPerDay = 86'400'000;
// 1970-01-01 as a date-time value.
inline constexpr int kUnixDateDelta = 25569;

struct DateTimeParts {
    int year = 0, month = 0, day = 0;
    int hour = 0, minute = 0, second = 0, msec = 0;
};

// False for a date outside 0001-01-01 .. 9999-12-31 or a time outside
// 00:00:00.000 .. 23:59:59.999.
bool TryEncodeDate(int year, int month, int day, TDateTime& value);
bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime& value);
// Raise EConvertError where the Try forms give false.
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int minute, int second, int msec);
// A date and a time of day as one value (the time subtracted for negative dates).
TDateTime CombineDateTime(TDateTime date, TDateTime time);

// The parts of a value, rounded to the millisecond. Raises EConvertError for
// a value that is not finite or lies outside the years 1 to 9999.
DateTimeParts DecodeDateTime(TDateTime value);
// Whole days (toward zero) and the time of day in milliseconds.
int64_t DatePart(TDateTime value);
int64_t TimeOfDayMs(TDateTime value);
// 1 = Sunday .. 7 = Saturday.
int DayOfWeek(TDateTime value);
bool IsLeapYear(int year);
int DaysInMonth(int year, int month);
// Days since 1970-01-01 of a proleptic Gregorian date, and the date of such a
// day count (H. Hinnant's algorithms; no range checks).
int64_t DaysFromCivil(int64_t year, unsigned month, unsigned day);
void CivilFromDays(int64_t days, int& year, int& month, int& day);

// The date-time value of now, local time.
TDateTime Now();

}  // namespace kx
