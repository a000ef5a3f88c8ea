// The calendar helpers of the time sheet and the reminders.
#include <gtest/gtest.h>

#include "common/text/date_time_utils.h"
#include "common/text/time_utils.h"

namespace kx {
namespace {

// Goes through text so that the tables can hold readable dates.
TDateTime At(const char* text) { return DefStrToDateTime(text); }
// A value without a time part comes out as the date alone, which is why starts of weeks, months
// and years are compared with text such as "2024-06-03".
std::string Text(TDateTime value) { return DateTimeToIsoStr(kDefDateTimeFormat, value); }

TEST(DateTimeUtils, IncTimeAddsWholeDaysAndWrapsANegativeSum) {
    const TDateTime halfPastMidnight = EncodeTime(0, 30, 0, 0);
    // 0.5/24 - 1/24 is -0.5/24; a whole day is added, which gives 23.5/24.
    EXPECT_NEAR(IncHour(-1, halfPastMidnight), 23.5 / 24, 1e-9);  // 1899-12-30 23:30
    EXPECT_EQ(Text(IncHour(25, At("2024-06-03 10:00:00"))), "2024-06-04 11:00:00");
    EXPECT_EQ(Text(IncMinute(90, At("2024-06-03 23:00:00"))), "2024-06-04 00:30:00");
    EXPECT_EQ(Text(IncTime(1, 2, 3, 0, At("2024-06-03 10:00:00"))), "2024-06-03 11:02:03");
}

TEST(DateTimeUtils, IsoWeeksAndDays) {
    // An ISO week belongs to the year that holds its Thursday: Friday 2021-01-01 is still in week
    // 53, while Monday 2024-12-30 is already in week 1.
    struct Case {
        const char* date;
        int isoDay, isoWeek;
        const char* weekStart;
    } cases[] = {
        {"2021-01-01 08:00:00", 5, 53, "2020-12-28"},
        {"2021-01-04 00:00:00", 1, 1, "2021-01-04"},
        {"2024-06-09 23:00:00", 7, 23, "2024-06-03"},  // a Sunday: the Monday six days before
        {"2024-12-30 12:00:00", 1, 1, "2024-12-30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        EXPECT_EQ(IsoDayOfWeek(At(c.date)), c.isoDay);
        EXPECT_EQ(IsoWeekOfYear(At(c.date)), c.isoWeek);
        EXPECT_EQ(Text(StartOfWeek(At(c.date))), c.weekStart);
    }
}

TEST(DateTimeUtils, StartsOfPeriodsAndMilliseconds) {
    // The 999 ms put the value just below the next second, so rounding where truncation is meant
    // would show 10:20:31.
    const TDateTime value = At("2024-06-09 10:20:30") + 999.0 / kMSecsPerDay;
    EXPECT_EQ(Text(StartOfMonth(value)), "2024-06-01");
    EXPECT_EQ(Text(StartOfYear(value)), "2024-01-01");
    EXPECT_EQ(DateTimeToMilliseconds(value) % 1000, 999);
    EXPECT_EQ(DateTimeToMilliseconds(1.5), 129'600'000);
    EXPECT_EQ(DateTimeToMilliseconds(TruncMilliseconds(value)) % 1000, 0);
    EXPECT_EQ(Text(TruncMilliseconds(value)), "2024-06-09 10:20:30");
}

}  // namespace
}  // namespace kx
