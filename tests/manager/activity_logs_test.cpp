// The lines of the server's logs and journals as the activity page reads
// them, table by table.
#include <gtest/gtest.h>

#include <algorithm>

#include "common/text/date_time.h"
#include "manager/activity_logs.h"

namespace kx::test {
namespace {

using namespace kx::mngr;

// Runs the parsers and helpers behind the activity page on literal lines, file names and dates, so
// no result depends on the clock or on files on disk. Both line tables drive a loop that starts
// each case with a new entry, so nothing carries over from the line before. The other tests call
// the helpers for time stamps, user names, file order, period starts and line splitting directly.
TEST(ActivityLogs, ShortLines) {
    const struct {
        const char* line;
        // The same "... " line counts as a database line only with this mark set; the text keeps
        // its dots either way.
        bool databaseMark;
        bool listed;
        // A type that is no number reads as 0 and the line is still listed.
        int type;
        bool database;
        const char* text;
    } cases[] = {
        {"2011-03-04 10:20:30;2;Client connected; user X", false, true, 2, false, "Client connected; user X"},
        {"2011-03-04 10:20:30;0;... kartex4", true, true, 0, true, "... kartex4"},
        {"2011-03-04 10:20:30;0;... kartex4", false, true, 0, false, "... kartex4"},
        {"2011-03-04 10:20:30;x;text", false, true, 0, false, "text"},
        {"2011-03-04 10:20:30;", false, true, 0, false, ""},
        {"no separator at all", false, false, 0, false, ""},
    };
    for (const auto& c : cases) {
        TLogEntry e;
        ASSERT_EQ(ParseShortLine(c.line, c.databaseMark, e), c.listed) << c.line;
        if (!c.listed) continue;
        EXPECT_EQ(e.Type, c.type) << c.line;
        EXPECT_EQ(e.Database, c.database) << c.line;
        EXPECT_EQ(e.Text, c.text) << c.line;
        EXPECT_EQ(e.Time, CombineDateTime(EncodeDate(2011, 3, 4), EncodeTime(10, 20, 30, 0))) << c.line;
    }
}

// Type 3 with subtype 2 carries number fields before its text: "7;1-2;3-4-5;the text" gives "the
// text", while a malformed "12" in place of "1-2" leaves the text empty. Other lines keep
// everything after the subtype, less one trailing separator.
TEST(ActivityLogs, JournalLines) {
    const struct {
        const char* line;
        int type, subType;
        const char* text;
    } cases[] = {
        {"2011-03-04 10:20:30;3;4;getObject key=1,2", 3, 4, "getObject key=1,2"},
        {"2011-03-04 10:20:30;1;0;a;b;c", 1, 0, "a;b;c"},
        {"2011-03-04 10:20:30;3;2;7;1-2;3-4-5;the text", 3, 2, "the text"},
        {"2011-03-04 10:20:30;3;2;7;1-2;3-4-5;one;two;three", 3, 2, "one;two;three"},
        {"2011-03-04 10:20:30;3;2;7;12;3-4-5;lost", 3, 2, ""},
        {"2011-03-04 10:20:30;7;12;text", 0, 0, "text"},
        {"2011-03-04 10:20:30;4;1;trailing;", 4, 1, "trailing"},
    };
    for (const auto& c : cases) {
        TJournalEntry e;
        ASSERT_TRUE(ParseJournalLine(c.line, e)) << c.line;
        EXPECT_EQ(e.Type, c.type) << c.line;
        EXPECT_EQ(e.SubType, c.subType) << c.line;
        EXPECT_EQ(e.Text, c.text) << c.line;
    }
    TJournalEntry e;
    // Unlike a short line, a journal line whose type is no number is refused.
    EXPECT_FALSE(ParseJournalLine("2011-03-04 10:20:30;x;1;text", e));
    ASSERT_TRUE(ParseJournalLine("2011-03-04 10:20:30;3;2;7;1-2;3-4-5;t", e));
    EXPECT_EQ(std::vector<int>(e.Extra, e.Extra + 6), (std::vector<int>{7, 1, 2, 3, 4, 5}));
}

TEST(ActivityLogs, JournalTimeStamps) {
    EXPECT_EQ(JournalTimeStamp("2011-03-04 10:20:30"), CombineDateTime(EncodeDate(2011, 3, 4), EncodeTime(10, 20, 30, 0)));
    // A missing time or an impossible month gives 0, but an unreadable hour only counts as hour 0.
    EXPECT_EQ(JournalTimeStamp("2011-03-04"), 0);
    EXPECT_EQ(JournalTimeStamp("2011-13-04 10:20:30"), 0);
    EXPECT_EQ(JournalTimeStamp("2011-03-04 xx:20:30"), CombineDateTime(EncodeDate(2011, 3, 4), EncodeTime(0, 20, 30, 0)));
}

TEST(ActivityLogs, FilesUsersAndPeriods) {
    EXPECT_EQ(JournalUser("/var/Logs/Journal/2026/12/user1_3.log"), "user1");
    EXPECT_EQ(JournalUser("my_name_12.log"), "my_name");
    EXPECT_EQ(JournalUser("plain.log"), "plain");
    std::vector<std::string> files = {"KxSched_10.log", "KxSched_9.log", "KxSched_x.log", "KxA_2.log"};
    std::sort(files.begin(), files.end(), LogFileBefore);
    // The numbers compare as numbers, so 9 comes before 10, and a suffix that is no number comes
    // before both.
    EXPECT_EQ(files, (std::vector<std::string>{"KxA_2.log", "KxSched_x.log", "KxSched_9.log", "KxSched_10.log"}));

    const TDateTime sunday = CombineDateTime(EncodeDate(2026, 12, 20), EncodeTime(15, 0, 0, 0));
    // The week starts on Monday, so Sunday the 20th still belongs to the week of the 14th.
    EXPECT_EQ(JournalPeriodStart(1, sunday), EncodeDate(2026, 12, 14));
    EXPECT_EQ(JournalPeriodStart(0, sunday), EncodeDate(2026, 12, 20));
    EXPECT_EQ(JournalPeriodStart(2, sunday), EncodeDate(2026, 12, 1));
    EXPECT_EQ(JournalPeriodStart(3, sunday), 0);
    EXPECT_EQ(SplitLogLines("a\r\nb\rc"), (std::vector<std::string>{"a", "b", "c"}));
}

}  // namespace
}  // namespace kx::test
