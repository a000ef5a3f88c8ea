/*
 * Checks two families of date and number conversions: wire texts, which have a fixed form with ISO
 * dates and a decimal dot, and regional texts, which follow a FormatSettings value. The earlier
 * tests pass their settings explicitly where a regional form matters. The last one switches the
 * process to a comma locale and calls the overloads without settings, refreshing the regional
 * settings after each switch so that they follow it.
 */
#include "common/text/time_utils.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>

#include "common/logging/errors.h"
#include "support/comma_locale.h"

namespace kx {
namespace {

// Set by hand so that the results do not depend on the machine. The thousand separator is a narrow
// no-break space, three bytes in UTF-8, so code that handles it as a single char fails.
FormatSettings CzechDateTimeSettings() {
    FormatSettings s;
    s.decimalSeparator = ",";
    s.thousandSeparator = "\u202F";
    s.dateSeparator = ".";
    s.shortDateFormat = "d.m.yyyy";
    s.longTimeFormat = "hh:nn:ss";
    return s;
}

const TDateTime kLeapDay = EncodeDate(2024, 2, 29);

// The whole part of a value is the day and the fraction the time, even below zero: -1.25 is day
// -1, 1899-12-29, plus 6 hours. Text that cannot be read gives 0 instead of an exception.
TEST(WireDateTime, Reading) {
    struct Case {
        const char* text;
        TDateTime value;
    } cases[] = {
        {"2024-02-29 13:45:10.050", kLeapDay + EncodeTime(13, 45, 10, 50)},
        {"2024-02-29 13:45:10", kLeapDay + EncodeTime(13, 45, 10, 0)},
        {"2024-02-29", kLeapDay},
        {"13:45:10", EncodeTime(13, 45, 10, 0)},
        {"13:45:10.007", EncodeTime(13, 45, 10, 7)},
        {"2024-02-29 13:45:10.5", kLeapDay + EncodeTime(13, 45, 10, 500)},  // a fraction, not 5 ms
        {"1899-12-29 06:00:00", -1.25},
        {"2024-02-30 00:00:00", 0},
        {"2024-02-29 24:00:00", 0},
        {"", 0},
        {"2", 0},
        {"garbage text", 0},
        {"2024-xx-29 13:45:10", EncodeTime(13, 45, 10, 0)},  // a part that is no number counts as 0
    };
    // The tolerance of 1e-10 day is about 9 microseconds: wide enough for rounding in the sums,
    // yet far too narrow to hide a lost millisecond.
    for (const auto& c : cases) EXPECT_NEAR(DEF_DateTimeFormatToDateTime(c.text), c.value, 1e-10) << c.text;
    // This reader ignores the milliseconds: 50 of them are about 5.8e-7 of a day, well beyond the
    // tolerance.
    EXPECT_NEAR(DefStrToDateTime("2024-02-29 13:45:10.050"), kLeapDay + EncodeTime(13, 45, 10, 0), 1e-10);
    EXPECT_THROW(DefStrToDateTime("2024-02-30 00:00:00"), EConvertError);
}

TEST(WireDateTime, Writing) {
    const TDateTime v = kLeapDay + EncodeTime(13, 45, 10, 999);
    // The 999 ms are cut off, not rounded up to second 11.
    EXPECT_EQ(DateTimeToDEF_DateTimeFormat(v), "2024-02-29 13:45:10");
    EXPECT_EQ(TimeToStrDefFmt(v), "13:45:10");
    EXPECT_EQ(DateTimeToIsoStr(kDefDateTimeFormat, v), "2024-02-29 13:45:10");
    // With this format a part that is zero is left out: no time at midnight, no date for a bare
    // time.
    EXPECT_EQ(DateTimeToIsoStr(kDefDateTimeFormat, kLeapDay), "2024-02-29");
    EXPECT_EQ(DateTimeToIsoStr(kDefDateTimeFormat, EncodeTime(8, 0, 1, 0)), "08:00:01");
    EXPECT_EQ(DateTimeToIsoStr("yyyy-mm-dd hh:nn:ss.zzz", v), "2024-02-29 13:45:10.999");
    EXPECT_EQ(DateTimeToDEF_DateTimeFormat(-1.25), "1899-12-29 06:00:00");
    EXPECT_EQ(DEF_DateTimeFormatToDateTime(DateTimeToIsoStr("yyyy-mm-dd hh:nn:ss.zzz", v)), v);
}

TEST(WireDateTime, DisplayForm) {
    EXPECT_EQ(IsoStrToDisplayStr("2024-02-29 13:45:10", "", CzechDateTimeSettings()), "29.2.2024 13:45:10");
    EXPECT_EQ(IsoStrToDisplayStr("2024-02-29 00:00:00", "", CzechDateTimeSettings()), "29.2.2024");
    EXPECT_EQ(IsoStrToDisplayStr("13:45:10", "", CzechDateTimeSettings()), "13:45:10");
    // The slash in a format stands for the date separator of the settings, here a dot.
    EXPECT_EQ(IsoStrToDisplayStr("2024-02-29 13:45:10", "dd/mm", CzechDateTimeSettings()), "29.02");
    EXPECT_EQ(IsoStrToDisplayStr("  ", "", CzechDateTimeSettings()), "");
}

TEST(WireNumbers, DotForm) {
    EXPECT_EQ(DotStrToFloat("1.5", CzechDateTimeSettings()), 1.5);
    EXPECT_EQ(DotStrToFloat("-2.25e2", CzechDateTimeSettings()), -225);
    EXPECT_EQ(DotStrToFloat("abc", CzechDateTimeSettings()), 0);
    EXPECT_EQ(DotStrToFloat("1.5", InvariantSettings()), 1.5);
    EXPECT_EQ(FormatDotFloatStr("1234.5", "", CzechDateTimeSettings()), "1234,5");
    // In the pattern the comma and the dot are fixed marks for grouping and decimals; the settings
    // supply the characters that are written.
    EXPECT_EQ(FormatDotFloatStr("1234.5", "#,##0.00", CzechDateTimeSettings()), "1\u202F234,50");
    EXPECT_EQ(FloatToDEF_FloatStr(0.5), "0.5");
}

TEST(RegionalNumbers, TolerantReading) {
    const FormatSettings cz = CzechDateTimeSettings();
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"1,5", 1.5},          {"1.5", 1.5},           {"1.234.567,89", 1234567.89}, {"1,234.56", 1234.56},
        {"1 234,5", 1234.5},   {"1\u202F234,5", 1234.5}, {"12 abc", 7},             {"", 7},
        {"1,2,3", 123},        {"-3,5e2", -350},
    };
    // The default 7 shows which texts are refused. When both marks occur, the last one is the
    // decimal mark; a mark that repeats is grouping, so "1,2,3" is 123.
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(StrToFloatGeneral(c.text, 7, cz), c.value) << c.text;
    EXPECT_THROW(StrToFloatEx("12 abc", cz), EConvertError);
    EXPECT_DOUBLE_EQ(StrToFloatEx("1.234.567,89", cz), 1234567.89);
    // Under a dot locale the same repair finds the comma.
    EXPECT_DOUBLE_EQ(StrToFloatGeneral("1.234.567,89", 0, InvariantSettings()), 1234567.89);

    EXPECT_TRUE(IsNumberText("", cz));
    EXPECT_TRUE(IsNumberText(" +1\u202F234,5e-3", cz));
    EXPECT_FALSE(IsNumberText("12 abc", cz));
    EXPECT_EQ(StrToIntDefEx("1 234", 0, cz), 1234);
    EXPECT_EQ(StrToIntDefEx("-42", 0, cz), -42);
    EXPECT_EQ(StrToIntDefEx("1,5", 9, cz), 15);
    EXPECT_EQ(StrToIntDefEx("1E3", 9, cz), 9);
    EXPECT_EQ(StrToIntDefEx("x1", 9, cz), 9);
}

TEST(RegionalDates, TolerantReading) {
    const FormatSettings cz = CzechDateTimeSettings();
    EXPECT_EQ(StrToDateTimeDef("29.2.2024", 1, cz), kLeapDay);
    // The default 1 marks a refusal: this reader wants the order and separator of the settings,
    // while the General one below also takes dashes and slashes.
    EXPECT_EQ(StrToDateTimeDef("2024-02-29", 1, cz), 1);
    EXPECT_EQ(StrToDateTimeGeneral("29-2-2024", 1, cz), kLeapDay);
    EXPECT_EQ(StrToDateTimeGeneral("29/02/2024 10:00", 1, cz), kLeapDay + EncodeTime(10, 0, 0, 0));
    EXPECT_EQ(StrToDateTimeGeneral("yesterday", 1, cz), 1);
    EXPECT_EQ(StrToDateTimeGen("29/2/2024", cz), kLeapDay);
    EXPECT_THROW(StrToDateTimeGen("31/2/2024", cz), EConvertError);
}

TEST(Durations, HoursMinutesAndText) {
    int h = 0, m = 0;
    // The day adds 24 hours to the 2. Seconds of 30.600 raise the minutes to 30 but 30.400 leave
    // them at 29, though both exceed half a minute, so rounding straight to the nearest minute
    // would not pass.
    DateTimeToHourMin(1 + EncodeTime(2, 29, 30, 600), h, m);
    EXPECT_EQ(h, 26);
    EXPECT_EQ(m, 30);
    DateTimeToHourMin(EncodeTime(2, 29, 30, 400), h, m);
    EXPECT_EQ(m, 29);
    // Rounding up to 60 minutes must carry into the hour.
    DateTimeToHourMin(EncodeTime(2, 59, 59, 0), h, m);
    EXPECT_EQ(h, 3);
    EXPECT_EQ(m, 0);

    EXPECT_EQ(DurationToStr(true, true, EncodeTime(1, 5, 7, 250)), "1:05:7,250");
    EXPECT_EQ(DurationToStr(false, false, 2.5), "2 12:00");
    EXPECT_EQ(DurationToStr(false, true, -EncodeTime(0, 3, 9, 0)), "-0:03:9");
    EXPECT_EQ(DurationToStr(false, false, 40 + EncodeTime(1, 0, 0, 0)), "1-9 1:00");  // 40 days: 1 month 9 days
    // 365 days make the year and 31 the month, which leaves 4 of the 400.
    EXPECT_EQ(DurationToStr(false, false, 400), "1-1-4 0:00");
}

// Wire texts must not follow the locale; regional readers must.
TEST(CommaDecimalLocale, WireFormStaysFixed) {
    test::CommaLocale locale;
    if (!locale.active()) GTEST_SKIP() << locale.error();
    RefreshRegionalSettings();
    char probe[16];
    // Proves that the C library itself now writes a comma; otherwise the checks below could pass
    // without testing anything.
    std::snprintf(probe, sizeof probe, "%.1f", 0.5);
    ASSERT_STREQ(probe, "0,5") << "the locale did not take effect";

    EXPECT_EQ(RegionalSettings()->decimalSeparator, ",");
    EXPECT_EQ(FloatToDEF_FloatStr(0.5), "0.5");
    EXPECT_EQ(FloatToDEF_FloatStr(-1234.125), "-1234.125");
    EXPECT_EQ(DotStrToFloat("1.5"), 1.5);
    EXPECT_EQ(DateTimeToDEF_DateTimeFormat(kLeapDay + EncodeTime(13, 45, 10, 0)), "2024-02-29 13:45:10");
    EXPECT_EQ(DateTimeToIsoStr("yyyy-mm-dd hh:nn:ss.zzz", kLeapDay + EncodeTime(1, 2, 3, 4)), "2024-02-29 01:02:03.004");
    EXPECT_NEAR(DEF_DateTimeFormatToDateTime("2024-02-29 13:45:10.050"), kLeapDay + EncodeTime(13, 45, 10, 50), 1e-10);

    EXPECT_DOUBLE_EQ(StrToFloatGeneral("1.5", 0), 1.5);
    EXPECT_DOUBLE_EQ(StrToFloatGeneral("1.234.567,89", 0), 1234567.89);
    EXPECT_DOUBLE_EQ(StrToFloatGeneral("1,234.56", 0), 1234.56);
    EXPECT_DOUBLE_EQ(StrToFloatGeneral("12 abc", 7), 7);
    EXPECT_EQ(StrToIntDefEx("1 234", 0), 1234);
    EXPECT_EQ(FormatDotFloatStr("2.5"), "2,5");
    EXPECT_EQ(StrToDateTimeGeneral("29.2.2024", 0), kLeapDay);
    EXPECT_EQ(IsoStrToDisplayStr("2024-02-29 00:00:00"), "29.2.2024");

    // A refresh must follow the change back to a dot locale as well.
    std::setlocale(LC_ALL, "C");
    RefreshRegionalSettings();
    EXPECT_EQ(RegionalSettings()->decimalSeparator, ".");
}

}  // namespace
}  // namespace kx
