/*
 * Pins the serial form of dates, where whole days count from 1899-12-30 as 0 and the fraction is
 * the time of day. Known dates are encoded and decoded again, then come the refused inputs, the
 * sign rule below zero and the rounding to milliseconds.
 */
#include "common/text/date_time.h"

#include <gtest/gtest.h>

#include "common/logging/errors.h"

namespace kx {
namespace {

struct DateCase {
    int y, m, d;
    double serial;
};

TEST(DateTime, KnownSerialsBothWays) {
    // The rows include both ends of the accepted years, 1 and 9999, and the days on either side of
    // zero.
    const DateCase cases[] = {
        {1899, 12, 30, 0}, {1900, 1, 1, 2},         {1970, 1, 1, 25569}, {2000, 2, 29, 36585},
        {2024, 2, 29, 45351}, {1899, 12, 29, -1}, {1, 1, 1, -693593},   {9999, 12, 31, 2958465},
    };
    for (const DateCase& c : cases) {
        EXPECT_EQ(EncodeDate(c.y, c.m, c.d), c.serial) << c.y << "-" << c.m << "-" << c.d;
        const DateTimeParts p = DecodeDateTime(c.serial);
        EXPECT_EQ(p.year, c.y);
        EXPECT_EQ(p.month, c.m);
        EXPECT_EQ(p.day, c.d);
    }
}

TEST(DateTime, ImpossibleDatesAndTimesAreRefused) {
    TDateTime v = 0;
    EXPECT_FALSE(TryEncodeDate(2023, 2, 29, v));
    EXPECT_FALSE(TryEncodeDate(1900, 2, 29, v));  // not a leap year
    EXPECT_FALSE(TryEncodeDate(2024, 13, 1, v));
    EXPECT_FALSE(TryEncodeDate(0, 1, 1, v));
    EXPECT_FALSE(TryEncodeDate(10000, 1, 1, v));
    EXPECT_FALSE(TryEncodeTime(24, 0, 0, 0, v));
    EXPECT_FALSE(TryEncodeTime(0, 60, 0, 0, v));
    EXPECT_FALSE(TryEncodeTime(0, 0, 0, 1000, v));
    EXPECT_THROW(EncodeDate(2024, 2, 30), EConvertError);
    // 1e300 is far beyond the calendar, and NaN compares false with any bound, so a range check
    // must be written to catch both.
    EXPECT_THROW(DecodeDateTime(1e300), EConvertError);
    EXPECT_THROW(DecodeDateTime(std::numeric_limits<double>::quiet_NaN()), EConvertError);
}

TEST(DateTime, NegativeValuesSubtractTheirTime) {
    // -1.25 is 1899-12-29 06:00: the time stays a positive fraction.
    const TDateTime v = CombineDateTime(EncodeDate(1899, 12, 29), EncodeTime(6, 0, 0, 0));
    // Below zero the time is subtracted: -1 - 0.25 = -1.25, where a plain sum would give -0.75.
    EXPECT_DOUBLE_EQ(v, -1.25);
    const DateTimeParts p = DecodeDateTime(v);
    EXPECT_EQ(p.day, 29);
    EXPECT_EQ(p.hour, 6);
    EXPECT_EQ(DayOfWeek(v), 6);  // a Friday
    EXPECT_EQ(DayOfWeek(EncodeDate(2024, 2, 29)), 5);  // a Thursday
}

TEST(DateTime, RoundsToTheMillisecondAcrossMidnight) {
    // This lies 0.4 ms before midnight, so it rounds to a full day and the carry must reach the
    // month.
    const TDateTime almost = EncodeDate(2024, 2, 29) + (kMSecsPerDay - 0.4) / kMSecsPerDay;
    const DateTimeParts p = DecodeDateTime(almost);
    EXPECT_EQ(p.month, 3);
    EXPECT_EQ(p.day, 1);
    EXPECT_EQ(p.hour, 0);
    const DateTimeParts q = DecodeDateTime(EncodeDate(2024, 2, 29) + EncodeTime(23, 59, 59, 999));
    EXPECT_EQ(q.day, 29);
    EXPECT_EQ(q.msec, 999);
}

}  // namespace
}  // namespace kx
