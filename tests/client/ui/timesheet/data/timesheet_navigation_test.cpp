// Steps in time per view, what GoToDate shows, the range queue, and the
// item texts: times, durations and the hint macros.
#include <gtest/gtest.h>

#include <string>

#include "client/ui/admin/classes/source_language.h"
#include "client/ui/timesheet/data/timesheet_item_texts.h"
#include "client/ui/timesheet/data/timesheet_navigation.h"
#include "client/ui/timesheet/data/timesheet_range_queue.h"
#include "client/ui/timesheet/data/timesheet_records.h"
#include "common/text/date_time.h"
#include "common/text/time_utils.h"
#include "common/ui/planners/sp_resources.h"

namespace kx {
namespace {

// A TDateTime counts days and holds the time of day as its fraction, so the two encoded parts
// simply add up. The tests below shift moments the same way: + 3 is three days later, + 0.5 on a
// midnight is noon.
TDateTime Day(int year, int month, int day, int hour = 0, int minute = 0) {
    return EncodeDate(year, month, day) + EncodeTime(hour, minute, 0, 0);
}
// Moments are compared as text to the second, so a rounding difference in the last bits of a
// computed fraction fails nothing. A midnight comes out as the bare date.
std::string Wire(TDateTime v) { return DateTimeToIsoStr(kDefDateTimeFormat, v); }

TEST(TimeSheetRequestsNavigation, StepRangeMovesByTheViewsPeriod) {
    const TDateTime jan31 = Day(2024, 1, 31, 9, 30);
    // The day, week, month and year rows move by their own unit although period says spMonth;
    // period decides for tpSheet. For tpTimeLine, days chooses between whole days and hours: three
    // steps back from 01:00 with days false end at 22:00 the day before.
    const struct {
        int page, steps, period;
        bool days;
        // A selection of 0 means none. A step then starts from the view's date, while zero steps
        // give back 0 itself, which prints as day zero of a TDateTime.
        TDateTime selection, view;
        // A day missing from the target month becomes that month's last: 31 January 09:30 plus a
        // month is 29 February 09:30. At the upper end the day and week rows stop at the last
        // second of 9999, the month and sheet rows at midnight of its last day. The closing row
        // reaches 11:00 within that day, so nothing holds it back.
        std::string expected;
    } cases[] = {
        {tpMonth, 1, spMonth, false, jan31, 0, "2024-02-29 09:30:00"},
        {tpMonth, -1, spMonth, false, Day(2024, 3, 31), 0, "2024-02-29"},
        {tpMonth, 0, spMonth, false, jan31, Day(2020, 1, 1), "2024-01-31 09:30:00"},
        {tpMonth, 0, spMonth, false, 0, Day(2020, 1, 1), "1899-12-30"},  // no selection: no date
        {tpMonth, 1, spMonth, false, 0, Day(2024, 1, 31), "2024-02-29"},  // the view's own date
        {tpDay, -1, spMonth, false, Day(2024, 3, 1), 0, "2024-02-29"},
        {tpWeek, 2, spMonth, false, Day(2024, 3, 1), 0, "2024-03-15"},
        {tpYear, 1, spMonth, false, Day(2024, 2, 29), 0, "2025-02-28"},
        {tpSheet, 1, spWeek, false, Day(2024, 3, 1), 0, "2024-03-08"},
        {tpSheet, 1, spMonth, false, Day(2024, 1, 31), 0, "2024-02-29"},
        {tpSheet, -1, spYear, false, Day(2024, 2, 29), 0, "2023-02-28"},
        {tpTimeLine, 1, spMonth, true, Day(2024, 3, 1, 8), 0, "2024-03-02 08:00:00"},
        {tpTimeLine, -3, spMonth, false, Day(2024, 3, 1, 1), 0, "2024-02-29 22:00:00"},
        {tpGantt, 1, spMonth, false, Day(2024, 3, 1), 0, "2024-03-01"},
        // Steps past either end of the dates stop there.
        {tpDay, 1, spMonth, false, Day(9999, 12, 31), 0, "9999-12-31 23:59:59"},
        {tpWeek, 1, spMonth, false, Day(9999, 12, 27), 0, "9999-12-31 23:59:59"},
        {tpMonth, 1, spMonth, false, Day(9999, 12, 15), 0, "9999-12-31"},
        {tpYear, -1, spMonth, false, Day(1, 6, 1), 0, "0001-01-01"},
        {tpSheet, 1, spYear, false, Day(9999, 3, 1), 0, "9999-12-31"},
        {tpTimeLine, 1, spMonth, false, Day(9999, 12, 31, 10), 0, "9999-12-31 11:00:00"},
    };
    for (const auto& c : cases) {
        // Filled by position and in another order than the table: selection and view come before
        // period.
        const TStepRangeState s{c.page, c.selection, c.view, c.period, c.days};
        EXPECT_EQ(Wire(StepRange(s, c.steps)), c.expected) << c.page << " " << c.steps;
    }
}

TEST(TimeSheetRequestsNavigation, GoToDateShowsTheDateInEachView) {
    const TDateTime calendar = Day(2024, 5, 20);
    // A date of 0 falls back to the calendar's date.
    EXPECT_EQ(GoToDate(tpDay, 0, calendar, 0, spMonth).Date, calendar);
    // Dates before 30 December 1899 are negative TDateTimes. A check for date > 0 would take this
    // one as missing and show the calendar's 2024.
    EXPECT_EQ(GoToDate(tpYear, Day(1850, 6, 1), calendar, 0, spMonth).Year, 1850);
    EXPECT_EQ(GoToDate(tpYear, Day(2024, 6, 1), calendar, 0, spMonth).Year, 2024);
    EXPECT_EQ(GoToDate(tpYear, Day(9999, 12, 31), calendar, 0, spMonth).Year, 9999);
    EXPECT_EQ(Wire(GoToDate(tpWeek, Day(9999, 12, 31) + 3, calendar, 0, spMonth).Date), "9999-12-31 23:59:59");
    // The three leading spaces and the year at the end are checked, the month's name is not.
    const std::string caption = GoToDate(tpMonth, Day(2024, 6, 1), calendar, 0, spMonth).MonthCaption;
    EXPECT_EQ(caption.substr(0, 3), "   ");
    EXPECT_EQ(caption.substr(caption.size() - 4), "2024");
    // SheetMoves turns true once the date leaves the period that begins at sheetStart, whose end
    // is exclusive: the week from 20 May still holds the 26th, and the 27th moves the sheet.
    const struct {
        TDateTime date, sheetStart;
        int period;
        bool moves;
    } sheet[] = {
        {Day(2024, 5, 31), Day(2024, 5, 1), spMonth, false}, {Day(2024, 6, 1), Day(2024, 5, 1), spMonth, true},
        {Day(2024, 5, 26), Day(2024, 5, 20), spWeek, false}, {Day(2024, 5, 27), Day(2024, 5, 20), spWeek, true},
        {Day(2024, 12, 31), Day(2024, 1, 1), spYear, false},
    };
    for (const auto& c : sheet)
        EXPECT_EQ(GoToDate(tpSheet, c.date, calendar, c.sheetStart, c.period).SheetMoves, c.moves) << Wire(c.date);
}

TEST(TimeSheetRequestsNavigation, TheNewestRangeIsAskedForFirst) {
    TItemRangeQueue queue;
    EXPECT_FALSE(queue.TakeNewest());
    // Pushed out of numeric order, so that taking 3-4 before 5-6 shows that arrival decides and
    // not the numbers.
    queue.Push(1, 2);
    queue.Push(5, 6);
    queue.Push(3, 4);
    EXPECT_EQ(queue.Count(), 3);
    EXPECT_EQ(*queue.TakeNewest(), (TItemRange{3, 4}));
    EXPECT_EQ(*queue.TakeNewest(), (TItemRange{5, 6}));
    queue.Push(7, 8);
    EXPECT_EQ(*queue.TakeNewest(), (TItemRange{7, 8}));
    // The range 1-2, pushed first and overtaken by 7-8, is still queued here, so Clear has
    // something to drop.
    queue.Clear();
    EXPECT_TRUE(queue.Empty());
}

class TimeSheetRequestsTexts : public ::testing::Test {
protected:
    void SetUp() override {
        // The expected durations end in the Czech "hod.", so the language has to be loaded before
        // a text is formatted.
        test::UseSourceLanguage("czech.xml");
        TSPPlannerResource& r = resources.Add("Sál");
        group.SolId = 3;
        group.ObjectId = 44;
        // The resource reaches its group record through this plain pointer; the $GROUP_GUID macros
        // get their 3 and 44 by it.
        r.Data = &group;
    }
    std::string Time(TDateTime start, TDateTime end, bool allDay, bool noEnd, bool shortForm, bool duration) {
        TTSPlanItem item;
        item.SetStartTime(start);
        item.SetEndTime(end);
        item.SetAllDay(allDay);
        item.NoEnd = noEnd;
        return FormatItemTime(item, shortForm, 0, duration, formats);
    }
    // In these format strings m is the month, so minutes are written nn. A single h gives 9:00
    // without a leading zero.
    TItemTimeFormats formats{"d.m.yyyy", "h:nn"};
    TSPPlannerResources resources;
    TTimeSheetGroup group;
};

TEST_F(TimeSheetRequestsTexts, ItemTimesFollowTheClientFormats) {
    const TDateTime d = Day(2024, 3, 1);
    const struct {
        // Fractions of a day: 0.375 is 9:00, 0.4375 is 10:30 and 0.5 is noon.
        TDateTime start, end;
        // The short form drops the date when start and end share a day, and keeps it otherwise:
        // 9:00 on 1 March to midnight of 3 March shows both dates and 48 - 9 = 39 hours. An item
        // without an end shows no duration even when one is asked for.
        bool allDay, noEnd, shortForm, duration;
        std::string expected;
    } cases[] = {
        {d, d + 1, true, false, false, true, "1.3.2024, 24:00 hod."},
        {d + 0.5, d + 0.5, false, true, true, false, "12:00"},
        {d + 0.5, d + 0.5, false, true, false, true, "1.3.2024 12:00"},
        {d + 0.375, d + 0.4375, false, false, true, true, "9:00 - 10:30, 1:30 hod."},
        {d + 0.375, d + 0.4375, false, false, false, false, "1.3.2024 9:00 - 10:30"},
        {d + 0.375, d + 2, false, false, true, true, "1.3.2024 9:00 - 3.3.2024, 39:00 hod."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Time(c.start, c.end, c.allDay, c.noEnd, c.shortForm, c.duration), c.expected);
    // The seconds count: 5 minutes 31 seconds become 6 minutes, where cutting them off would give
    // 0:05.
    EXPECT_EQ(DurationText(EncodeTime(0, 5, 31, 0)), "0:06 hod.");
}

TEST_F(TimeSheetRequestsTexts, HintMacrosNeverCutALongerName) {
    TTSPlanItem item;
    item.SetStartTime(Day(2024, 3, 1, 9));
    item.SetEndTime(Day(2024, 3, 1, 10, 30));
    item.SetText("Porada $NAME");
    item.Name = "Týdenní";
    item.Key = {1, 20};
    // NAME2 and ROOM_NO begin with the shorter names NAME and ROOM, so a replacement that tried
    // the short ones first would leave a stray "2" or "_NO" behind.
    item.Extra = {"NAME2=druhé", "ROOM=12", "ROOM_NO=7"};
    const struct {
        // The longest known name wins and the rest stays as text, so $ROOMS becomes 12 and an S.
        // Without a group, $GROUP turns empty while $GROUP_GUID_ID stays as written, like an
        // unknown macro or a lone $.
        std::string hint, expected;
    } cases[] = {
        {"$NAME/$NAME2", "Týdenní/druhé"},
        {"$ROOM_NO $ROOM $ROOMS", "7 12 12S"},
        {"  $TITLE  ", "Porada $NAME"},  // values are not expanded again
        {"$DATETIME ($DURATION)", "9:00 - 10:30 (1:30 hod.)"},
        {"$TIME_FROM|$ALLDAY_EVENT|$RPL_GUID_DB,$RPL_GUID_ID", "2024-03-01 09:00:00|0|1,20"},
        {"$GROUP_GUID_ID/$GROUP", "$GROUP_GUID_ID/"},
        {"$UNKNOWN $", "$UNKNOWN $"},
    };
    for (const auto& c : cases) EXPECT_EQ(ExpandHint(item, c.hint, formats), c.expected) << c.hint;
    // Set after the loop, because the table above expects an item without a group.
    item.SetResourceItem(&resources.Items(0));
    EXPECT_EQ(ExpandHint(item, "$GROUP_GUID_ID/$GROUP", formats), "44/Sál");
    EXPECT_EQ(ExpandHint(item, "$GROUP_GUID_DB", formats), "3");
}

TEST_F(TimeSheetRequestsTexts, RememberItemCopiesKeyAndTimesOrClearsThem) {
    TTSPlanItem from, to;
    from.SetStartTime(Day(2024, 3, 1, 9));
    from.SetEndTime(Day(2024, 3, 1, 10));
    from.Key = {1, 20};
    // A start of its own lets the comparison below fail if RememberItem left the target's times
    // alone.
    to.SetStartTime(Day(2030, 1, 1));
    RememberItem(&from, to);
    EXPECT_EQ(to.Key, from.Key);
    EXPECT_EQ(to.StartTime(), from.StartTime());
    EXPECT_EQ(to.EndTime(), from.EndTime());
    RememberItem(nullptr, to);
    EXPECT_TRUE(to.Key.IsEmpty());
    EXPECT_EQ(to.StartTime(), 0);
    EXPECT_EQ(to.EndTime(), 0);
}

}  // namespace
}  // namespace kx
