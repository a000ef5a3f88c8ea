/*
 * Turns calendar dates and times into day-count doubles and back. Encoding goes through
 * DaysFromCivil, which counts from 1970-01-01, and then shifts by kUnixDateDelta. Decoding rounds
 * the value to whole milliseconds in TotalMs, splits that count into day and time, and hands the
 * day to CivilFromDays. The Try forms answer bad parts with false and leave the result untouched,
 * while the Encode forms and whatever goes through TotalMs raise EConvertError.
 */
#include "common/text/date_time.h"

#include <cmath>
#include <ctime>
#include <string>

#include "common/logging/errors.h"

namespace kx {
namespace {

// The value of 0001-01-01 and of the day after 9999-12-31.
constexpr double kMinDate = -693593.0;
constexpr double kMaxDate = 2958466.0;

int64_t TotalMs(TDateTime value) {
    // The time is subtracted below zero, so 18:00 on 0001-01-01 is -693593.75; the lower limit
    // therefore lies one day under kMinDate. NaN and infinities must stop here, as llround has no
    // defined result for them.
    if (!std::isfinite(value) || value <= kMinDate - 1 || value >= kMaxDate)
        throw EConvertError("Invalid date-time value " + std::to_string(value));
    return std::llround(value * static_cast<double>(kMSecsPerDay));
}

}  // namespace

int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years start on 1 March here, so the leap day comes last and one formula gives the days
    // before a month: (153 * 1 + 2) / 5 = 31 before April. 2000-03-01 has era 5 and doe 0, which
    // makes 5 * 146097 - 719468 = 11017.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out before dividing by 365. The last term serves the final day of an
    // era: doe 146096 gives 145999 / 365 = 399, where 146000 would give 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(static_cast<int64_t>(yoe) + era * 400 + (month <= 2));
}

bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return kDays[month - 1] + (month == 2 && IsLeapYear(year));
}

bool TryEncodeDate(int year, int month, int day, TDateTime& value) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return false;
    value = static_cast<double>(DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) +
                                kUnixDateDelta);
    return true;
}

bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime& value) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || msec < 0 || msec > 999)
        return false;
    const int64_t ms = ((hour * 60LL + minute) * 60 + second) * 1000 + msec;
    value = static_cast<double>(ms) / static_cast<double>(kMSecsPerDay);
    return true;
}

TDateTime EncodeDate(int year, int month, int day) {
    TDateTime value = 0;
    if (!TryEncodeDate(year, month, day, value))
        throw EConvertError("Invalid date " + std::to_string(year) + "-" + std::to_string(month) + "-" +
                            std::to_string(day));
    return value;
}

TDateTime EncodeTime(int hour, int minute, int second, int msec) {
    TDateTime value = 0;
    if (!TryEncodeTime(hour, minute, second, msec, value))
        throw EConvertError("Invalid time " + std::to_string(hour) + ":" + std::to_string(minute) + ":" +
                            std::to_string(second) + "." + std::to_string(msec));
    return value;
}

// -1 with 0.25 gives -1.25, 06:00 on 1899-12-29; plain addition would give -0.75, which decodes as
// 18:00 on 1899-12-30.
TDateTime CombineDateTime(TDateTime date, TDateTime time) { return date < 0 ? date - time : date + time; }

int64_t DatePart(TDateTime value) { return TotalMs(value) / kMSecsPerDay; }

int64_t TimeOfDayMs(TDateTime value) {
    const int64_t total = TotalMs(value);
    return (total < 0 ? -total : total) % kMSecsPerDay;
}

DateTimeParts DecodeDateTime(TDateTime value) {
    DateTimeParts p;
    // DatePart and TimeOfDayMs round the same way before they split, so 1.999999999 becomes day 2
    // at 00:00 and not hour 24 of day 1.
    CivilFromDays(DatePart(value) - kUnixDateDelta, p.year, p.month, p.day);
    int64_t ms = TimeOfDayMs(value);
    p.msec = static_cast<int>(ms % 1000);
    ms /= 1000;
    p.second = static_cast<int>(ms % 60);
    ms /= 60;
    p.minute = static_cast<int>(ms % 60);
    p.hour = static_cast<int>(ms / 60);
    return p;
}

int DayOfWeek(TDateTime value) {
    // 1899-12-30 was a Saturday.
    const int64_t r = (DatePart(value) + 6) % 7;
    // The remainder keeps the sign of the day count: day -8 gives -2, then 5, then 6 for Friday.
    return static_cast<int>(r < 0 ? r + 7 : r) + 1;
}

TDateTime Now() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    std::tm local{};
    const time_t secs = ts.tv_sec;
    localtime_r(&secs, &local);
    const TDateTime date = EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    // A leap second (tm_sec 60) counts as the last second of its minute.
    const TDateTime time = EncodeTime(local.tm_hour, local.tm_min, local.tm_sec > 59 ? 59 : local.tm_sec,
                                      static_cast<int>(ts.tv_nsec / 1'000'000));
    return date + time;
}

}  // namespace kx
