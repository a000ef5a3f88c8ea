/*
 * Shifts values by hours, minutes or months and finds the start and the ISO number of their
 * periods. IncTime with its two wrappers and DateTimeToMilliseconds are plain arithmetic without a
 * range check; the others go through the decoding in date_time.h and raise EConvertError for
 * values it refuses.
 */
#include "common/text/date_time_utils.h"

#include <algorithm>
#include <cmath>

namespace kx {

TDateTime IncTime(int hours, int minutes, int seconds, int milliseconds, TDateTime value) {
    const int64_t ms = int64_t{hours % 24} * 3'600'000 + int64_t{minutes} * 60'000 +
                       int64_t{seconds} * 1'000 + milliseconds;
    TDateTime result = value + hours / 24 + static_cast<double>(ms) / kMSecsPerDay;
    // A time-only value wraps past midnight: 0.25 less 12 hours is -0.25, which becomes 0.75, or
    // 18:00.
    if (result < 0) result += 1;
    return result;
}

TDateTime IncHour(int hours, TDateTime value) { return IncTime(hours, 0, 0, 0, value); }

TDateTime IncMinute(int minutes, TDateTime value) { return IncTime(0, minutes, 0, 0, value); }

int IsoDayOfWeek(TDateTime value) {
    const int dow = DayOfWeek(value);  // 1 = Sunday
    return dow == 1 ? 7 : dow - 1;
}

TDateTime StartOfWeek(TDateTime value) {
    return static_cast<double>(DatePart(value) - IsoDayOfWeek(value) + 1);
}

TDateTime StartOfMonth(TDateTime value) {
    const DateTimeParts p = DecodeDateTime(value);
    return EncodeDate(p.year, p.month, 1);
}

TDateTime StartOfYear(TDateTime value) { return EncodeDate(DecodeDateTime(value).year, 1, 1); }

TDateTime IncMonth(TDateTime value, int months) {
    const DateTimeParts p = DecodeDateTime(value);
    // Counting in months makes year borders need no extra case: 2024-01-31 plus 1 is 24289, hence
    // 2024, month 2, and the day clipped to 29.
    const int total = p.year * 12 + p.month - 1 + months;
    const int year = total / 12, month = total % 12 + 1;
    const TDateTime date = EncodeDate(year, month, std::min(p.day, DaysInMonth(year, month)));
    return CombineDateTime(date, EncodeTime(p.hour, p.minute, p.second, p.msec));
}

int IsoWeekOfYear(TDateTime value) {
    // 2021-01-01 is a Friday; its Thursday is 2020-12-31, 365 days after 1 January 2020, so the
    // week is 1 + 365 / 7 = 53.
    const double thursday = static_cast<double>(DatePart(value) - IsoDayOfWeek(value) + 4);
    const auto days = static_cast<int64_t>(thursday - StartOfYear(thursday));
    return static_cast<int>(1 + days / 7);
}

int64_t DateTimeToMilliseconds(TDateTime value) {
    return std::llround(value * static_cast<double>(kMSecsPerDay));
}

TDateTime TruncMilliseconds(TDateTime value) {
    const DateTimeParts p = DecodeDateTime(value);
    return CombineDateTime(static_cast<double>(DatePart(value)), EncodeTime(p.hour, p.minute, p.second, 0));
}

}  // namespace kx
