// The date keywords of filter inputs on a fixed clock: start and end of each
// range, calendar months clipped to the month's end, weeks from Monday.
#include <gtest/gtest.h>

#include "common/text/date_time.h"
#include "common/text/time_utils.h"
#include "server/engines/filter_dates.h"

namespace kx {
namespace {

// Runs a table of date keywords through DateKeywordRange with a given time and compares the start
// and end as text. An end is the first day after the range, so $TODAY on 31 January ends at
// 2009-02-01, where $TOMORROW starts. Keywords for a single point have no end, and
// IsDayRangeKeyword has to agree with that for each row of the table.
std::string Text(TDateTime v) { return KeywordValueText(v); }

TEST(FilterDates, KeywordsOnFixedClock) {
    struct Case {
        const char* keyword;
        TDateTime now;
        const char* start;
        const char* end;  // "" = a single point
    };
    // The 31st has no match in February, so $AFTERMONTH is clipped to 2009-02-28. The half past
    // ten shows which keywords keep the time: $BEFOREHOUR does, $AFTERMONTH does not.
    const TDateTime jan31 = EncodeDate(2009, 1, 31) + EncodeTime(10, 30, 0, 0);
    // The Monday of this week is 4 May, so $THISWEEK runs from 4 to 11 May. $BEFOREWEEK ignores
    // Mondays and goes back seven days, to 29 April.
    const TDateTime wed = EncodeDate(2009, 5, 6) + EncodeTime(8, 0, 0, 0);  // a Wednesday
    const Case cases[] = {
        {"$NEXTMONTH", jan31, "2009-02-01", "2009-03-01"},
        {"$TODAY", jan31, "2009-01-31", "2009-02-01"},
        {"$DATE", jan31, "2009-01-31", "2009-02-01"},
        {"$NOW", jan31, "2009-01-31 10:30:00", ""},
        {"$TIME", jan31, "10:30:00", ""},
        {"$BEFOREHOUR", jan31, "2009-01-31 09:30:00", ""},
        {"$AFTERTHOUR", jan31, "2009-01-31 11:30:00", ""},
        {"$THISMONTH", jan31, "2009-01-01", "2009-02-01"},
        {"$PASTMONTH", jan31, "2008-12-01", "2009-01-01"},
        {"$THISYEAR", jan31, "2009-01-01", "2010-01-01"},
        {"$PASTYEAR", jan31, "2008-01-01", "2009-01-01"},
        {"$NEXTYEAR", jan31, "2010-01-01", "2011-01-01"},
        {"$AFTERMONTH", jan31, "2009-02-28", ""},
        {"$BEFOREMONTH", EncodeDate(2009, 3, 31), "2009-02-28", ""},
        {"$YESTERDAY", jan31, "2009-01-30", "2009-01-31"},
        {"$2DAYSBEFORE", jan31, "2009-01-29", "2009-01-30"},
        {"$TOMORROW", jan31, "2009-02-01", "2009-02-02"},
        {"$2DAYSAFTER", jan31, "2009-02-02", "2009-02-03"},
        {"$THISWEEK", wed, "2009-05-04", "2009-05-11"},
        {"$PASTWEEK", wed, "2009-04-27", "2009-05-04"},
        {"$NEXTWEEK", wed, "2009-05-11", "2009-05-18"},
        {"$BEFOREWEEK", wed, "2009-04-29", ""},
        {"$AFTERWEEK", wed, "2009-05-13", ""},
        {"$BEFOREYEAR", jan31, "2008-01-31", ""},
        {"$AFTERYEAR", jan31, "2010-01-31", ""},
    };
    for (const Case& c : cases) {
        TKeywordRange r;
        ASSERT_TRUE(DateKeywordRange(c.keyword, c.now, r)) << c.keyword;
        EXPECT_EQ(Text(r.Start), c.start) << c.keyword;
        // An empty end text in the table means that HasEnd must be false, and End is then not
        // read.
        EXPECT_EQ(r.HasEnd, *c.end != '\0') << c.keyword;
        if (r.HasEnd) EXPECT_EQ(Text(r.End), c.end) << c.keyword;
        EXPECT_EQ(IsDayRangeKeyword(c.keyword), r.HasEnd) << c.keyword;
    }
    TKeywordRange r;
    EXPECT_FALSE(DateKeywordRange("$today", jan31, r)) << "keywords are upper case";
    EXPECT_FALSE(DateKeywordRange("$USER", jan31, r));
}

}  // namespace
}  // namespace kx
