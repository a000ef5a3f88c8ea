#include "common/templates/schedules/plan_calendar.h"

#include <array>
#include <utility>

namespace kx {

namespace {

struct CenturyConstants {
    int first, last, m, n;
};

constexpr std::array<CenturyConstants, 6> kCenturies{{{1583, 1699, 22, 2},
                                                       {1700, 1799, 23, 3},
                                                       {1800, 1899, 23, 4},
                                                       {1900, 2099, 24, 5},
                                                       {2100, 2199, 24, 6},
                                                       {2200, 2399, 25, 0}}};

constexpr std::array<std::pair<int, int>, 11> kFixedHolidays{{{1, 1},
                                                              {5, 1},
                                                              {5, 8},
                                                              {7, 5},
                                                              {7, 6},
                                                              {9, 28},
                                                              {10, 28},
                                                              {11, 17},
                                                              {12, 24},
                                                              {12, 25},
                                                              {12, 26}}};

}  // namespace

TDateTime EasterSunday(int year) {
    int m = 0, n = 0;
    for (const CenturyConstants& c : kCenturies)
        if (year >= c.first && year <= c.last) {
            m = c.m;
            n = c.n;
        }
    const int a = year % 19, b = year % 4, c = year % 7;
    const int d = (19 * a + m) % 30;
    const int e = (2 * b + 4 * c + 6 * d + n) % 7;
    int day = 22 + d + e, month = 3;
    if (day > 31) {
        day -= 31;
        month = 4;
        if (day == 26) day = 19;
        else if (day == 25 && d == 28 && e == 6 && a > 10) day = 18;
    }
    return EncodeDate(year, month, day);
}

bool CheckHolidays(TDateTime aDate) {
    const int dow = DayOfWeek(aDate);
    if (dow == 1 || dow == 7) return false;
    const DateTimeParts p = DecodeDateTime(aDate);
    for (const auto& [month, day] : kFixedHolidays)
        if (p.month == month && p.day == day) return false;
    return DatePart(aDate) != DatePart(EasterSunday(p.year)) + 1;
}

}  // namespace kx
