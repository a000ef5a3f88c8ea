/*
 * Turns a date keyword and a given now into a point in time or a range, and turns such a value
 * back into text. DateKeywordRange picks a helper by the keyword: Point for a single value, or
 * Day, Week, Month and Year for ranges whose end is the first instant after them. A TDateTime
 * counts days, with the time of day as its fraction.
 */
#include "server/engines/filter_dates.h"

#include <cmath>
#include <cstdio>


namespace kx {

namespace {

TDateTime Today(TDateTime now) { return std::floor(now); }

// A Sunday steps back (1 + 5) % 7 = 6 days, a Monday (2 + 5) % 7 = 0 and a Saturday 5.
TDateTime Monday(TDateTime day) {
    // DayOfWeek: 1 Sunday .. 7 Saturday; weeks begin on Monday.
    return Today(day) - (DayOfWeek(day) + 5) % 7;
}

// Calendar months: the day is kept or clipped to the month's last day.
TDateTime AddMonths(TDateTime value, int months) {
    const DateTimeParts p = DecodeDateTime(value);
    int index = p.year * 12 + (p.month - 1) + months;
    // Counting in months carries over the end of a year: January 2024 minus one month is index
    // 24287, which gives year 2023 and month 11 + 1 = 12.
    const int year = index / 12, month = index % 12 + 1;
    // $PASTMONTH on March 31, 2023 becomes February 28 and so stays in February, where
    // FirstOfMonth then starts the range.
    const int day = std::min(p.day, DaysInMonth(year, month));
    return EncodeDate(year, month, day) + (value - std::floor(value));
}

TDateTime FirstOfMonth(TDateTime value) {
    const DateTimeParts p = DecodeDateTime(value);
    return EncodeDate(p.year, p.month, 1);
}

TDateTime FirstOfYear(TDateTime value) { return EncodeDate(DecodeDateTime(value).year, 1, 1); }

TKeywordRange Point(TDateTime start) { return {start, 0, false}; }
TKeywordRange Range(TDateTime start, TDateTime end) { return {start, end, true}; }
TKeywordRange Month(TDateTime day) { return Range(FirstOfMonth(day), AddMonths(FirstOfMonth(day), 1)); }
TKeywordRange Year(TDateTime day) { return Range(FirstOfYear(day), AddMonths(FirstOfYear(day), 12)); }
TKeywordRange Week(TDateTime day) { return Range(Monday(day), Monday(day) + 7); }
TKeywordRange Day(TDateTime day) { return Range(Today(day), Today(day) + 1); }

}  // namespace

// Keywords must match exactly, capitals included, and r keeps its old value for an unknown one.
// $PASTWEEK is the whole calendar week before this one, but $BEFOREWEEK is the single midnight
// seven days ago.
bool DateKeywordRange(std::string_view k, TDateTime now, TKeywordRange& r) {
    const TDateTime today = Today(now);
    const double hour = 1.0 / 24;
    if (k == "$DATE" || k == "$TODAY") r = Day(today);
    else if (k == "$TIME") r = Point(now - today);
    else if (k == "$NOW" || k == "$ATPRESENT") r = Point(now);
    else if (k == "$THISWEEK") r = Week(today);
    else if (k == "$THISMONTH") r = Month(today);
    else if (k == "$THISYEAR") r = Year(today);
    else if (k == "$BEFOREHOUR") r = Point(now - hour);
    else if (k == "$YESTERDAY") r = Day(today - 1);
    else if (k == "$2DAYSBEFORE") r = Day(today - 2);
    else if (k == "$PASTWEEK") r = Week(now - 7);
    else if (k == "$BEFOREWEEK") r = Point(today - 7);
    else if (k == "$PASTMONTH") r = Month(AddMonths(now, -1));
    else if (k == "$BEFOREMONTH") r = Point(AddMonths(today, -1));
    else if (k == "$PASTYEAR") r = Year(AddMonths(now, -12));
    else if (k == "$BEFOREYEAR") r = Point(AddMonths(today, -12));
    else if (k == "$AFTERTHOUR") r = Point(now + hour);
    else if (k == "$TOMORROW") r = Day(today + 1);
    else if (k == "$2DAYSAFTER") r = Day(today + 2);
    else if (k == "$NEXTWEEK") r = Week(now + 7);
    else if (k == "$NEXTMONTH") r = Month(AddMonths(now, 1));
    else if (k == "$NEXTYEAR") r = Year(AddMonths(now, 12));
    else if (k == "$AFTERWEEK") r = Point(today + 7);
    else if (k == "$AFTERMONTH") r = Point(AddMonths(today, 1));
    else if (k == "$AFTERYEAR") r = Point(AddMonths(today, 12));
    else return false;
    return true;
}

bool IsDayRangeKeyword(std::string_view keyword) {
    TKeywordRange range;
    // HasEnd depends on the keyword and not on the time, so a fixed now is enough here.
    return keyword != "$TIME" && DateKeywordRange(keyword, 45000, range) && range.HasEnd;
}

std::string KeywordValueText(TDateTime value) {
    const DateTimeParts p = DecodeDateTime(value);
    char date[16], time[16];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", p.year, p.month, p.day);
    std::snprintf(time, sizeof time, "%02d:%02d:%02d", p.hour, p.minute, p.second);
    // The date is tested first, so the value 0 gives 00:00:00 and not a date.
    if (DatePart(value) == 0) return time;
    if (p.hour == 0 && p.minute == 0 && p.second == 0) return date;
    return std::string(date) + " " + time;
}

}  // namespace kx
