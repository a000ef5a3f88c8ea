#pragma once
// Schedule plan codes: one short text of items separated by ";", each item a
// rule such as "B001WeekYearAft12:00" (every day, shifted after) or
// "C005FriYear18:00" (last Friday of every month). The scheduler of the server
// and the client's editors evaluate the same code.
//
// Day sets: bit 0 = Sunday .. bit 6 = Saturday. Month sets: bit 0 = January
// .. bit 11 = December. Shift: 0 none, 1 before, 2 after. Times are minutes
// of the day.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/text/date_time.h"

namespace kx {

inline constexpr int kDefaultPlanTime = 12 * 60;  // "D": no time chosen

// The trimmed, non-empty items of a code.
std::vector<std::string> SplitPlanCode(std::string_view code);

// Readers of one (lower-cased) item.
uint8_t ParsePlanDays(std::string_view item);
uint16_t ParsePlanMonths(std::string_view item);
uint8_t ParsePlanShift(std::string_view item);
int ParsePlanCount(std::string_view item);
// The item time in minutes; "d" at the end gives 12:00. A malformed time
// raises EConvertError "'%s' is not a valid time".
int PlanItemTime(std::string_view item);
// The daily window of A and T items; nullopt when absent or unreadable.
std::optional<int> ParsePlanTimeFrom(std::string_view item);
std::optional<int> ParsePlanTimeTo(std::string_view item);
// The F date (whole days); today when it cannot be read.
TDateTime ParsePlanItemDate(std::string_view item);

// Writers: lower-case tokens in bit order, Sunday and January first.
std::string PlanDaysToCode(uint8_t days);
std::string PlanMonthsToCode(uint16_t months);
std::string PlanShiftToCode(uint8_t shift);
std::string PlanTimeToText(int minutes);
// Below 100 padded with zeros to three digits.
std::string PlanCountToCode(int count);

// The earliest date-time at which any item fires after date (seconds
// dropped). True when one did and it differs from the start to the minute.
// Empty code: false, date unchanged. No item fires: false, date 9999-12-31
// 23:59:59. A malformed time or impossible date raises EConvertError.
bool GetNearestPlanDate(std::string_view code, TDateTime& date);
// The same operation under the name user scripts see.
inline bool GetNearestDate2(std::string_view period, TDateTime& dateTime) {
    return GetNearestPlanDate(period, dateTime);
}

// An item of an earlier form (d, h, m, t, w, y) rebuilt in the current form;
// current forms come back lower-cased; unknown letters give "".
std::string ConvertPlanItem(std::string_view item);

}  // namespace kx
