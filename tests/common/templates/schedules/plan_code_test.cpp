// Plan codes: the next run of each rule, the working-day calendar, the
// readers and writers and the conversion of earlier item forms.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/logging/errors.h"
#include "common/templates/schedules/plan_calendar.h"
#include "common/templates/schedules/plan_code.h"
#include "common/text/time_utils.h"
#include "support/fb_test_db.h"

namespace kx {
namespace {

// Result of one search. The date is kept as text so that a failed comparison prints a readable
// time, and it is filled even when found is false, because the tables check the value left behind
// in that case too.
struct Next {
    bool found;
    std::string date;
};

// GetNearestPlanDate reads its start from the date argument and writes the result into the same
// variable. The flag is therefore stored first and the date formatted only after the call has
// changed it.
Next Nearest(const std::string& code, const char* start) {
    TDateTime date = DefStrToDateTime(start);
    const bool found = GetNearestPlanDate(code, date);
    return {found, DateTimeToDEF_DateTimeFormat(date)};
}

// 2024-06-03 is a Monday.
TEST(PlanCode, NextRunOfEachRule) {
    // Each row is one search. A day rule moves on and then looks for an allowed weekday: B003Work
    // from Wednesday 5 June reaches Saturday 8 June and slides forward to Monday 10 June, while
    // Bef slides back, so B002 from Thursday 6 June gives Friday 7 June. Work means Monday to
    // Friday here, so Y24.12WorkAft moves Sunday 24 December 2023 to Monday the 25th.
    struct Case {
        // Several items may be joined by semicolons, and the earliest run wins: from Tuesday 4
        // June the Monday item offers 10 June and the Friday item 7 June, so 7 June is expected.
        const char* code;
        // A run must lie after the start, not on it: the daily 12:00 item started at exactly
        // 12:00:00 gives the following day. An interval is added to the start itself, so two hours
        // from 23:30 gives 01:30 on the next day.
        const char* start;
        // An unknown letter, a missing day or month selection and a fixed date in the past all
        // count as no next run and raise nothing.
        bool found;
        // Without a next run the date becomes 9999-12-31 23:59:59. The zero interval differs: it
        // returns the start with its seconds cut, 10:30:45 becoming 10:30:00. Month steps shorten
        // the day and keep it short: 31 January goes to 29 February, and on to 29 March when only
        // March is allowed.
        const char* next;
    } cases[] = {
        {"B001WeekYear12:00", "2024-06-03 10:30:00", true, "2024-06-03 12:00:00"},
        {"B001WeekYear12:00", "2024-06-03 12:00:00", true, "2024-06-04 12:00:00"},
        {"AWeekYear00:00", "2024-06-03 10:30:45", false, "2024-06-03 10:30:00"},
        {"B003WorkYear09:00", "2024-06-07 10:00:00", true, "2024-06-10 09:00:00"},
        {"B003WorkYear09:00", "2024-06-05 10:00:00", true, "2024-06-10 09:00:00"},
        {"B002WorkYearBef09:00", "2024-06-06 10:00:00", true, "2024-06-07 09:00:00"},
        {"E-01WeekYearD", "2024-06-03 10:00:00", true, "2024-06-30 12:00:00"},
        {"E-01WeekYearD", "2024-06-30 13:00:00", true, "2024-07-31 12:00:00"},
        {"E031WeekYear12:00", "2024-06-03 10:00:00", true, "2024-07-31 12:00:00"},
        {"E031WeekYearAft12:00", "2024-06-03 10:00:00", true, "2024-06-30 12:00:00"},
        {"E015WorkYearAft12:00", "2024-06-03 10:00:00", true, "2024-06-17 12:00:00"},
        {"C005FriYear18:00", "2024-06-03 10:00:00", true, "2024-06-28 18:00:00"},
        {"C005FriYear18:00", "2024-06-28 19:00:00", true, "2024-07-26 18:00:00"},
        {"C001MonYear08:00", "2024-06-03 12:00:00", true, "2024-07-01 08:00:00"},
        {"C002TueYear08:00", "2024-06-03 12:00:00", true, "2024-06-11 08:00:00"},
        {"AWeekYear02:00", "2024-06-03 23:30:00", true, "2024-06-04 01:30:00"},
        {"A08:00-17:00WorkYear01:00", "2024-06-07 16:30:00", true, "2024-06-10 08:00:00"},
        {"A08:00-17:00WorkYear01:00", "2024-06-03 06:00:00", true, "2024-06-03 08:00:00"},
        {"A08:00-17:00WorkYear01:00", "2024-06-03 09:10:00", true, "2024-06-03 10:10:00"},
        {"B001MonYear08:00; B001FriYear08:00", "2024-06-04 10:00:00", true, "2024-06-07 08:00:00"},
        {"F2013-05-01WeekYearD", "2024-06-03 10:00:00", false, "9999-12-31 23:59:59"},
        {"F2024-06-08WeekYearAft10:00", "2024-06-03 10:00:00", true, "2024-06-08 10:00:00"},
        {"F2024-06-08WorkYearAft10:00", "2024-06-03 10:00:00", true, "2024-06-10 10:00:00"},
        {"G002WeekYear12:00", "2024-06-03 10:00:00", true, "2024-06-17 12:00:00"},
        {"G001SatYearAft12:00", "2024-06-03 10:00:00", true, "2024-06-15 12:00:00"},
        {"I001WeekYear12:00", "2024-01-31 10:00:00", true, "2024-02-29 12:00:00"},
        {"I001WeekMarYear12:00", "2024-01-31 10:00:00", true, "2024-02-29 12:00:00"},
        {"I001WeekMar12:00", "2024-01-31 10:00:00", true, "2024-03-29 12:00:00"},
        {"J001WeekYear12:00", "2024-06-03 10:00:00", true, "2025-06-03 12:00:00"},
        {"HWeek08:00", "2024-06-03 10:00:00", true, "2024-06-04 08:00:00"},
        {"D2WorkYear08:00", "2024-06-07 10:00:00", true, "2024-06-10 08:00:00"},
        {"M1MonYear08:00", "2024-06-03 12:00:00", true, "2024-07-01 08:00:00"},
        {"T08:00-10:00Week00:30", "2024-06-03 09:00:00", true, "2024-06-03 09:30:00"},
        {"T08:00-10:00Week00:30", "2024-06-03 09:45:00", true, "2024-06-04 08:00:00"},
        {"W2Week08:00", "2024-06-03 12:00:00", true, "2024-06-11 08:00:00"},
        {"Y24.12Week18:00", "2024-06-03 12:00:00", true, "2024-12-24 18:00:00"},
        {"Y24.12WorkAft18:00", "2023-06-03 12:00:00", true, "2023-12-25 18:00:00"},
        {"XWeek12:00", "2024-06-03 10:00:00", false, "9999-12-31 23:59:59"},
        {"B001Year12:00", "2024-06-03 10:00:00", false, "9999-12-31 23:59:59"},
        // Rules that can never reach an allowed day or month end with nothing.
        {"G002SunYear12:00", "2024-06-03 10:00:00", false, "9999-12-31 23:59:59"},
        {"I012WeekFeb12:00", "2024-01-15 10:00:00", false, "9999-12-31 23:59:59"},
        {"J001WeekFeb12:00", "2024-01-15 10:00:00", false, "9999-12-31 23:59:59"},
        {"C001MonWeek12:00", "2024-01-15 10:00:00", false, "9999-12-31 23:59:59"},
        {"M001Mon12:00", "2024-01-15 10:00:00", false, "9999-12-31 23:59:59"},
    };
    for (const Case& c : cases) {
        // The start belongs in the trace because the same code appears with several starts.
        SCOPED_TRACE(std::string(c.code) + " from " + c.start);
        const Next next = Nearest(c.code, c.start);
        EXPECT_EQ(next.found, c.found);
        EXPECT_EQ(next.date, c.next);
    }
}

// At the end of the calendar no rule steps past it: they end with nothing.
TEST(PlanCode, NothingBeyondTheLastDay) {
    // The twelve-digit count must end in the same quiet result as the ordinary ones. The last item
    // would need to go two days past the end before Bef could bring it back, so it finds nothing
    // either.
    for (const char* code : {"B001WeekYear12:00", "AWeekYear02:00", "C001MonYear08:00", "E-01WeekYear12:00",
                             "I001WeekYear12:00", "J001WeekYear12:00", "G001WeekYear12:00", "M1MonYear08:00",
                             "Y01.01Week12:00", "TWeek01:00", "HWeek08:00", "W1Week08:00", "D1Week08:00",
                             "B999999999999WeekYear12:00", "B002WeekYearBef12:00"}) {
        SCOPED_TRACE(code);
        // At 23:30 every time of day in these codes has already passed, and adding one or two
        // hours crosses midnight, so the last day itself has no run left to offer.
        const Next next = Nearest(code, "9999-12-31 23:30:00");
        EXPECT_FALSE(next.found);
        EXPECT_EQ(next.date, "9999-12-31 23:59:59");
    }
    // The other end of the calendar works normally: 1 January of year 1 is a Monday, hence the
    // first Monday of its month, and 08:00 is still ahead.
    EXPECT_EQ(Nearest("C001MonYear08:00", "0001-01-01 00:00:00").date, "0001-01-01 08:00:00");
}

TEST(PlanCode, EmptyCodeLeavesTheDate) {
    TDateTime date = DefStrToDateTime("2024-06-03 10:30:00");
    const TDateTime before = date;
    // Separators and blanks alone give no items. The date then keeps its value, unlike a code
    // whose items find no run, which ends at 9999-12-31.
    EXPECT_FALSE(GetNearestPlanDate(" ; ", date));
    EXPECT_EQ(date, before);
}

TEST(PlanCode, MalformedItemsRaiseTheConversionError) {
    struct Case {
        // The time is taken from the last five characters of the lower-cased item, so an item
        // without a time reports the tail of its words: B001WeekYear complains about kyear. A
        // shorter item such as Bsat is reported whole.
        const char* code;
        // Null marks an item that may either return or raise EConvertError; with a text, the error
        // is required and its message must match exactly.
        const char* message;
    } cases[] = {
        {"B001WeekYear25:00", "'25:00' is not a valid time"},
        {"B001WeekYear", "'kyear' is not a valid time"},
        {"Bsat", "'bsat' is not a valid time"},
        {"Tx8:00Week00:30", nullptr},
        {"T08:x0Week00:30", "'08:x0' is not a valid time"},
        {"Y31.02Week12:00", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        TDateTime date = DefStrToDateTime("2024-06-03 10:30:00");
        if (!c.message) {
            // An EConvertError is swallowed here, but an exception of another type leaves the
            // block and still fails the test.
            EXPECT_NO_FATAL_FAILURE({
                try {
                    GetNearestPlanDate(c.code, date);
                } catch (const EConvertError&) {
                }
            });
            continue;
        }
        try {
            GetNearestPlanDate(c.code, date);
            // Reached only if the call returns. The failure is recorded without ending the test,
            // so the remaining rows still run.
            ADD_FAILURE() << "no error";
        } catch (const EConvertError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST(PlanCode, EverySecondYearFromALeapDayRaises) {
    TDateTime date = DefStrToDateTime("2024-02-29 10:30:00");
    // J001 moves one year ahead, and 29 February does not exist in 2025. The year step raises in
    // this case, whereas the month step falls back to the last day of a short month.
    EXPECT_THROW(GetNearestPlanDate("J001WeekYear12:00", date), EConvertError);
}

TEST(PlanCode, ReadersAndWriters) {
    // Days are a bit mask with Sunday as 1 and Saturday as 64. Work is Monday to Friday, 2 + 4 + 8
    // + 16 + 32 = 62, and Sunday with Saturday is 1 + 64 = 65. The readers get lower-case items
    // throughout.
    EXPECT_EQ(ParsePlanDays("b001weekyear"), 127);
    EXPECT_EQ(ParsePlanDays("b001workyear"), 62);
    EXPECT_EQ(ParsePlanDays("b001sunsatyear"), 65);
    // Months use bit 0 for January up to bit 11 for December, so the two ends give 1 + 2048 =
    // 0x801 and a full year 4095.
    EXPECT_EQ(ParsePlanMonths("b001weekjandec"), 0x801);
    EXPECT_EQ(ParsePlanMonths("b001weekyear"), 4095);
    EXPECT_EQ(ParsePlanShift("b001weekyearaft12:00"), 2);
    EXPECT_EQ(ParsePlanShift("b001weekyearbef12:00"), 1);
    EXPECT_EQ(ParsePlanCount("b 012weekyear"), 12);
    // A lone digit at the end of the item reads as 0, the same as no digits at all.
    EXPECT_EQ(ParsePlanCount("b7"), 0);
    EXPECT_EQ(ParsePlanCount("bweek"), 0);
    // Times are minutes after midnight: a closing d means noon, 12 * 60 = 720, and 08:15 is 8 * 60
    // + 15 = 495.
    EXPECT_EQ(PlanItemTime("b001weekyeard"), 720);
    EXPECT_EQ(PlanItemTime("b001weekyear08:15"), 495);
    EXPECT_EQ(ParsePlanTimeFrom("a08:00-17:00workyear01:00"), 480);
    EXPECT_EQ(ParsePlanTimeTo("a08:00-17:00workyear01:00"), 1020);
    // With no window in the item the reader's result tests as false; an item with a start but no
    // hyphen and end still has no upper limit.
    EXPECT_FALSE(ParsePlanTimeFrom("aweekyear02:00"));
    EXPECT_FALSE(ParsePlanTimeTo("a08:00workyear01:00"));
    EXPECT_EQ(DateTimeToDEF_DateTimeFormat(ParsePlanItemDate("f2013-05-01weekyeard")), "2013-05-01 00:00:00");
    // The writer lists days from Sunday in bit order and spells them all out, so the short words
    // week and work are not restored from 127 or 62.
    EXPECT_EQ(PlanDaysToCode(127), "sunmontuewedthufrisat");
    EXPECT_EQ(PlanDaysToCode(6), "montue");
    EXPECT_EQ(PlanMonthsToCode(0x801), "jandec");
    EXPECT_EQ(PlanShiftToCode(1), "Bef");
    EXPECT_EQ(PlanShiftToCode(2), "Aft");
    EXPECT_EQ(PlanShiftToCode(0), "");
    EXPECT_EQ(PlanTimeToText(495), "08:15");
    EXPECT_EQ(PlanCountToCode(7), "007");
    EXPECT_EQ(PlanCountToCode(123), "123");
    EXPECT_EQ(SplitPlanCode(" a ;; b ;"), (std::vector<std::string>{"a", "b"}));
}

TEST(PlanCode, ConvertsEarlierItemForms) {
    const std::string allDays = "sunmontuewedthufrisat", allMonths = "janfebmaraprmayjunjulaugsepoctnovdec";
    struct Case {
        // W counts weeks and becomes a day rule, 2 * 7 = 14 giving B014. Y24.12 becomes day 24
        // limited to December, E024 with dec. Missing days or months are filled in completely, and
        // the unreadable count in Dx08:00 becomes 001.
        const char* item;
        // A B item is merely lower-cased. An empty result stands for an unknown letter.
        std::string converted;
    } cases[] = {
        {"B001WeekYearAft12:00", "b001weekyearaft12:00"},
        {"HWeek12:00", "B001" + allDays + allMonths + "12:00"},
        {"D003Work08:00", "B003montuewedthufri" + allMonths + "08:00"},
        {"Dx08:00", "B001" + allDays + allMonths + "08:00"},
        {"W002MonJan08:00", "B014monjan08:00"},
        {"M005FriBef18:00", "C005fri" + allMonths + "Bef18:00"},
        {"T08:00-17:00Work01:00", "T08:00-17:00montuewedthufri" + allMonths + "01:00"},
        {"T08:00Week01:00", "T08:00" + allDays + allMonths + "01:00"},
        {"TWeek01:00", "T" + allDays + allMonths + "01:00"},
        {"Y24.12WorkAft18:00", "E024montuewedthufridecAft18:00"},
        {"Q12:00", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        EXPECT_EQ(ConvertPlanItem(c.item), c.converted);
    }
    try {
        // Unlike a count, an unreadable day and month has no fallback and raises.
        ConvertPlanItem("Yab.cdWeek12:00");
        ADD_FAILURE() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_EQ(std::string(e.what()), "'ab.cd' is not a valid date");
    }
}

TEST(PlanCalendar, WorkingDaysFrom2000To2100) {
    for (int year = 2000; year <= 2100; ++year) {
        SCOPED_TRACE(year);
        // Dates count in whole days, so adding 1 to Easter Sunday gives Easter Monday.
        EXPECT_FALSE(CheckHolidays(EasterSunday(year) + 1));
        EXPECT_FALSE(CheckHolidays(EncodeDate(year, 10, 28)));
        // DayOfWeek numbers Sunday as 1, so 7 is Saturday. From the first one found, steps of
        // seven days visit every Saturday of the year.
        TDateTime saturday = EncodeDate(year, 1, 1);
        while (DayOfWeek(saturday) != 7) saturday += 1;
        // ASSERT stops at the first wrong Saturday, so one broken rule does not print thousands of
        // failures.
        for (; saturday < EncodeDate(year + 1, 1, 1); saturday += 7) ASSERT_FALSE(CheckHolidays(saturday));
    }
    struct Case {
        const char* date;
        bool working;
    } cases[] = {{"2024-04-01", false}, {"2024-04-02", true},  {"2024-06-03", true},  {"2024-12-24", false},
                 {"2024-05-08", false}, {"2019-04-22", false}, {"2000-04-24", false}, {"2024-06-09", false}};
    for (const Case& c : cases) EXPECT_EQ(CheckHolidays(DefStrToDateTime(c.date)), c.working) << c.date;
    EXPECT_EQ(DateTimeToIsoStr("yyyy-mm-dd", EasterSunday(2024)), "2024-03-31");
    // The plain Easter formula gives 26 April for 1981 and 25 April for 1954; both must move a
    // week earlier. The loop above covers neither year.
    EXPECT_EQ(DateTimeToIsoStr("yyyy-mm-dd", EasterSunday(1981)), "1981-04-19");  // 26 April rule
    EXPECT_EQ(DateTimeToIsoStr("yyyy-mm-dd", EasterSunday(1954)), "1954-04-18");  // 25 April rule
}

test::ProcessResult PlanNext(std::vector<std::string> args) {
    // The program path has to come first in the list that RunProcess receives. The arguments are
    // taken by value, so the caller's row stays as it was.
    args.insert(args.begin(), KX_PLANNEXT);
    return test::RunProcess(args);
}

TEST(PlanNext, PrintsTheNextRunAndWorkingDays) {
    struct Case {
        std::vector<std::string> args;
        // Finding no next run is a normal answer with exit code 0; 1 is for arguments that cannot
        // be used.
        int exitCode;
        // Null checks just that the output begins with the error prefix. A text of the wrong
        // shape, such as tomorrow, and one of the right shape with an impossible month, such as
        // 2024-00-03, have different messages.
        const char* output;
    } cases[] = {
        {{"B001WeekYear12:00", "2024-06-03 10:30:00"}, 0, "true 2024-06-03 12:00:00\n"},
        {{"B001WeekYear12:00", "2024-06-03 12:00:00"}, 0, "true 2024-06-04 12:00:00\n"},
        {{"C001MonYear08:00", "2024-06-03 12:00:00"}, 0, "true 2024-07-01 08:00:00\n"},
        {{"A08:00-17:00WorkYear01:00", "2024-06-07 16:30:00"}, 0, "true 2024-06-10 08:00:00\n"},
        {{"XWeek12:00", "2024-06-03 12:00:00"}, 0, "false 9999-12-31 23:59:59\n"},
        {{"G002SunYear12:00", "2024-06-03 12:00:00"}, 0, "false 9999-12-31 23:59:59\n"},
        {{"--workday", "2024-04-01"}, 0, "false\n"},
        {{"--workday", "2024-06-03"}, 0, "true\n"},
        {{"B001WeekYear25:00", "2024-06-03 12:00:00"}, 1, "error: '25:00' is not a valid time\n"},
        {{"B001WeekYear12:00", "tomorrow"}, 1,
         "error: 'tomorrow' is not a date in the form dddd-dd-dd dd:dd:dd\n"},
        {{"--workday", "2024-02-30"}, 1, nullptr},
        {{"B001WeekYear12:00", "0000-06-03 12:00:00"}, 1, "error: '0000-06-03 12:00:00' is not a valid date\n"},
        {{"B001WeekYear12:00", "2024-00-03 12:00:00"}, 1, "error: '2024-00-03 12:00:00' is not a valid date\n"},
        {{"--workday", "2024-06-00"}, 1, "error: '2024-06-00' is not a valid date\n"},
        {{"B001WeekYear12:00"}, 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        const test::ProcessResult r = PlanNext(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode);
        if (c.output) EXPECT_EQ(r.output, c.output);
        else EXPECT_EQ(r.output.rfind("error: ", 0), 0u) << r.output;
    }
}

}  // namespace
}  // namespace kx
