/*
 * Runs date and time text through one fixed set of Czech-style settings, in both directions.
 * FormatDateTime turns a value into text by a pattern, and TryStrToDateTime reads text back by the
 * settings' short date pattern and separators. The last two tests cover where such patterns come
 * from: WithDisplayFormats puts a user's patterns into a copy of the settings, and
 * StrftimeToPattern translates strftime patterns.
 */
#include "common/text/date_format.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

// The names are set just for the test date: index 1 is February and index 4 is Thursday, counted
// from Sunday as 0.
FormatSettings CzechDateSettings() {
    FormatSettings s;
    s.decimalSeparator = ",";
    s.dateSeparator = ".";
    s.shortDateFormat = "d.m.yyyy";
    s.longTimeFormat = "hh:nn:ss";
    s.longMonthNames[1] = "únor";
    s.longDayNames[4] = "čtvrtek";
    return s;
}

// One-digit parts and 50 ms make padding visible: "zzz" has to give 050, while "h:n:s" gives
// 13:5:7.
const TDateTime kLeapDayAfternoon = EncodeDate(2024, 2, 29) + EncodeTime(13, 5, 7, 50);

TEST(DateFormat, Patterns) {
    struct Case {
        const char* pattern;
        const char* text;
    } cases[] = {
        {"yyyy-mm-dd hh:nn:ss.zzz", "2024-02-29 13:05:07.050"},
        {"d.m.yy h:n:s", "29.2.24 13:5:7"},
        {"dd/mm/yyyy", "29.02.2024"},   // "/" is the settings' date separator
        {"hh:mm", "13:05"},             // "m" right after an hour is the minute
        {"dddd d. mmmm", "čtvrtek 29. únor"},
        {"h:nn am/pm", "1:05 pm"},
        {"'yyyy' yyyy", "yyyy 2024"},
        {"c", "29.2.2024 13:05:07"},
        {"ddddd", "29.2.2024"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDateTime(c.pattern, kLeapDayAfternoon, CzechDateSettings()), c.text) << c.pattern;
}

TEST(DateFormat, RegionalReading) {
    struct Case {
        const char* text;
        TDateTime value;
    } cases[] = {
        {"29.2.2024", EncodeDate(2024, 2, 29)},
        {" 29. 2. 2024 13:05 ", EncodeDate(2024, 2, 29) + EncodeTime(13, 5, 0, 0)},
        {"29.2.2024 13:05:07,5", EncodeDate(2024, 2, 29) + EncodeTime(13, 5, 7, 500)},
        {"13:05:07", EncodeTime(13, 5, 7, 0)},
        {"1:05 PM", EncodeTime(13, 5, 0, 0)},
        {"12:00 AM", 0},
        {"1.1.99", EncodeDate(1999, 1, 1)},
    };
    for (const auto& c : cases) {
        // Starts at -1 because "12:00 AM" has to store 0; from 0, a reader that stored nothing
        // would pass.
        TDateTime v = -1;
        EXPECT_TRUE(TryStrToDateTime(c.text, v, CzechDateSettings())) << c.text;
        // 1e-9 of a day is about 0.09 ms, finer than a millisecond but wide enough for the
        // rounding of added fractions.
        EXPECT_NEAR(v, c.value, 1e-9) << c.text;
    }
    for (const char* bad : {"", "30.2.2024", "29-2-2024", "29.2.2024x", "25:00", "1.2.3.4", "123456.1.2024", "13:00 PM"}) {
        TDateTime v = 0;
        EXPECT_FALSE(TryStrToDateTime(bad, v, CzechDateSettings())) << bad;
    }
}

// A user's display patterns take the place of the settings' own; the
// separators follow them, blanks and names aside, and an empty pattern
// keeps what was there.
TEST(DateFormat, UserDisplayPatterns) {
    struct Case {
        const char *date, *time;
        const char *shortDate, *dateSeparator, *longTime, *timeSeparator;
    } cases[] = {
        {"yyyy-MM-dd", "HH:mm:ss", "yyyy-MM-dd", "-", "HH:mm:ss", ":"},
        {"dddd d. MMMM yyyy", "h.mm.ss ampm", "dddd d. MMMM yyyy", ".", "h.mm.ss ampm", "."},
        {"", "", "d.m.yyyy", ".", "hh:nn:ss", ":"},
    };
    // In the second row the blank after "dddd" is passed over and "." becomes the separator.
    for (const Case& c : cases) {
        const FormatSettings s = WithDisplayFormats(CzechDateSettings(), c.date, c.time);
        EXPECT_EQ(s.shortDateFormat, c.shortDate) << c.date;
        EXPECT_EQ(s.dateSeparator, c.dateSeparator) << c.date;
        EXPECT_EQ(s.longTimeFormat, c.longTime) << c.time;
        EXPECT_EQ(s.timeSeparator, c.timeSeparator) << c.time;
        EXPECT_EQ(s.decimalSeparator, ",");
    }
    // The new pattern also changes reading: the year now comes first, with "-" between the parts.
    TDateTime v = 0;
    EXPECT_TRUE(TryStrToDateTime("2024-02-29", v, WithDisplayFormats(CzechDateSettings(), "yyyy-MM-dd", "")));
    EXPECT_EQ(v, EncodeDate(2024, 2, 29));
}

TEST(DateFormat, LocalePatterns) {
    // Minutes become "nn" and months "mm", so %M and %m stay apart; "%-d" gives the unpadded
    // single letter.
    EXPECT_EQ(StrftimeToPattern("%-d.%-m.%Y"), "d.m.yyyy");
    EXPECT_EQ(StrftimeToPattern("%m/%d/%y"), "mm/dd/yy");
    EXPECT_EQ(StrftimeToPattern("%H:%M:%S"), "hh:nn:ss");
    EXPECT_EQ(StrftimeToPattern("%r"), "hh:nn:ss ampm");
    EXPECT_EQ(StrftimeToPattern("%Y年%m月%d日"), "yyyy\"年\"mm\"月\"dd\"日\"");
}

}  // namespace
}  // namespace kx
