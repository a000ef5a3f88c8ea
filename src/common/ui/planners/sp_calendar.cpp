#include "common/ui/planners/sp_calendar.h"

#include <QLocale>

#include <cmath>

namespace kx {

TSPDate SPDateOf(TDateTime value) {
    const DateTimeParts p = DecodeDateTime(std::floor(value + kSPOneMs));
    return {p.year, p.month, p.day};
}

int SPWeekdayPosition(TDateTime date, TSPWeekStart weekStart) {
    const int sunday0 = DayOfWeek(date) - 1;  // Sunday 0 .. Saturday 6
    return weekStart == wsMonday ? (sunday0 + 6) % 7 : sunday0;
}

int SPQtDayOfPosition(int position, TSPWeekStart weekStart) {
    position = ((position % 7) + 7) % 7;
    return weekStart == wsMonday ? position + 1 : (position == 0 ? 7 : position);
}

QString SPMonthName(int month) { return QLocale().monthName(month, QLocale::LongFormat); }

QString SPDayName(int qtDay, bool shortName) {
    return QLocale().dayName(qtDay, shortName ? QLocale::ShortFormat : QLocale::LongFormat);
}

TDateTime SPFirstOfMonth(int year, int month) {
    year += (month - 1) / 12;
    month = (month - 1) % 12 + 1;
    return EncodeDate(year, month, 1);
}

}  // namespace kx
