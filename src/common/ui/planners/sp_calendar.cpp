/*
 * Splits dates into parts, converts weekdays and steps months, holding results to the years 1 to
 * 9999. The other functions that need a date's parts take them from SPDateOf, so they agree on
 * which day a value belongs to.
 */
#include "common/ui/planners/sp_calendar.h"

#include <QLocale>

#include <cmath>

#include "common/text/date_time_utils.h"

namespace kx {

TSPDate SPDateOf(TDateTime value) {
    // kSPOneMs is added before the floor, so a time a rounding error short of midnight counts as
    // the next day.
    const DateTimeParts p = DecodeDateTime(std::floor(value + kSPOneMs));
    return {p.year, p.month, p.day};
}

int SPWeekdayPosition(TDateTime date, TSPWeekStart weekStart) {
    const int sunday0 = DayOfWeek(date) - 1;  // Sunday 0 .. Saturday 6
    // With a Monday start, Sunday (0) becomes 6 and Wednesday (3) becomes 2.
    return weekStart == wsMonday ? (sunday0 + 6) % 7 : sunday0;
}

int SPQtDayOfPosition(int position, TSPWeekStart weekStart) {
    // The double modulo brings negative positions into 0 .. 6: -1 becomes 6.
    position = ((position % 7) + 7) % 7;
    return weekStart == wsMonday ? position + 1 : (position == 0 ? 7 : position);
}

QString SPMonthName(int month) { return QLocale().monthName(month, QLocale::LongFormat); }

QString SPMonthLabel(int month) { return QLocale().standaloneMonthName(month, QLocale::LongFormat); }

QString SPDayName(int qtDay, bool shortName) {
    return QLocale().dayName(qtDay, shortName ? QLocale::ShortFormat : QLocale::LongFormat);
}

TDateTime SPFirstOfMonth(int year, int month) {
    // Month 14 of 2024 gives year 2025, month 2.
    year += (month - 1) / 12;
    month = (month - 1) % 12 + 1;
    return year > kSPLastYear ? SPLastDay() + 1 : EncodeDate(year, month, 1);
}

TDateTime SPFirstDay() { return EncodeDate(1, 1, 1); }

TDateTime SPLastDay() { return EncodeDate(9999, 12, 31); }

TDateTime SPDatesEnd() { return SPLastDay() + EncodeTime(23, 59, 59, 0); }

TDateTime SPIncMonthWithin(TDateTime date, int months) {
    const TSPDate d = SPDateOf(date);
    // Months are counted from year 0, so January of year 1 is 12 and December 9999 is 119999; 64
    // bits keep a huge step from overflowing.
    const int64_t total = int64_t(d.Year) * 12 + d.Month - 1 + months;
    if (total < 12) return SPFirstDay();
    if (total >= 10000 * 12) return SPLastDay();
    return IncMonth(date, months);
}

}  // namespace kx
