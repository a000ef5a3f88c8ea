/*
 * Checks the server's shared log and the journals kept per user, by comparing the files they leave
 * in a temporary folder. Both write one line per event, with time, numbers and text, and turn line
 * breaks inside a text into visible characters. The log belongs to one writer at a time, while
 * every opened journal gets a file of its own with the next free number. The journal tests go from
 * the choice of the name, through the user's part of it, to real files in the folder of the month.
 */
#include "server/runtime/server_log.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace kx {
namespace {

namespace fs = std::filesystem;

TEST(ServerLog, OneLinePerEventWithTimeAndLevel) {
    test::TempDir temp;
    TServerLog log;
    std::string error;
    ASSERT_TRUE(log.Open(ServerLogFileName(temp.str()), error)) << error;
    log.Write("start", 0);
    log.Write("", 2);  // nothing
    // Both kinds of line break come out as a backslash and an n, so the event stays on one line of
    // the file.
    log.Write("bad\r\nthings\nhappen", 2);
    log.Close();
    // Writing to a closed log is silently dropped. regex_match must cover the whole text, so a
    // third line would fail the test.
    log.Write("after close", 0);
    const std::string text = test::ReadFile(temp / "Logs" / "KxSrv4.log");
    EXPECT_TRUE(std::regex_match(text, std::regex("\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d;0;start\r\n"
                                                  "\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d;2;bad\\\\nthings\\\\nhappen\r\n")))
        << text;
}

TEST(ServerLog, ASecondWriterIsRefused) {
    test::TempDir temp;
    TServerLog first, second;
    std::string error;
    ASSERT_TRUE(first.Open(ServerLogFileName(temp.str()), error));
    // The first log is still open here; the refusal comes as false with a reason in error.
    EXPECT_FALSE(second.Open(ServerLogFileName(temp.str()), error));
    EXPECT_FALSE(error.empty());
}

TEST(ClientJournal, NumbersContinueAfterTheUsersJournals) {
    test::TempDir temp;
    const std::string folder = temp.str() + "/";
    EXPECT_EQ(NextJournalFileName(folder, "NOVAK"), folder + "NOVAK_1.log");
    // Runs of every length end where the next number is free.
    for (int n = 1; n <= 70; ++n) {
        test::WriteFile(temp / ("NOVAK_" + std::to_string(n) + ".log"), "");
        ASSERT_EQ(NextJournalFileName(folder, "NOVAK"), folder + "NOVAK_" + std::to_string(n + 1) + ".log");
    }
    // A suffix that is no number does not count, and the longer user name in the next file must
    // not be taken for NOVAK with a suffix.
    test::WriteFile(temp / "NOVAK_x.log", "");
    test::WriteFile(temp / "NOVAK_DVORAK_1.log", "");  // another user's file
    std::filesystem::create_directory(temp / "NOVAK_71.log");  // any entry takes the name
    // Files 1 to 70 and the folder named 71 are taken, which leaves 72.
    EXPECT_EQ(NextJournalFileName(folder, "NOVAK"), folder + "NOVAK_72.log");
    EXPECT_EQ(NextJournalFileName(folder, "NOVAK_DVORAK"), folder + "NOVAK_DVORAK_2.log");
    // The name must match from its start: NOVAK_DVORAK_1.log ends like a journal of DVORAK but
    // takes no number from that user.
    EXPECT_EQ(NextJournalFileName(folder, "DVORAK"), folder + "DVORAK_1.log");
}

TEST(ClientJournal, UserNamesNeverLeaveTheFolder) {
    // Separators are removed and dots stay, so what is left is a single name and no path. An empty
    // name gives "_", which keeps the user part of the file name filled.
    EXPECT_EQ(JournalUserName("../../etc/passwd"), "....etcpasswd");
    EXPECT_EQ(JournalUserName("a\nb*c"), "abc");
    EXPECT_EQ(JournalUserName(""), "_");
}

TEST(ClientJournal, OpensInTheFolderOfTheMonth) {
    test::TempDir temp;
    std::string error;
    auto journal = TClientJournal::Open(temp.str(), "NOVAK", error);
    ASSERT_NE(journal, nullptr) << error;
    const DateTimeParts today = DecodeDateTime(Now());
    // The month is written without a leading zero, so March is the folder 3 and not 03.
    const fs::path expected = temp / "Logs" / "Journal" / std::to_string(today.year) / std::to_string(today.month) /
                              "NOVAK_1.log";
    EXPECT_EQ(journal->FileName(), expected.string());
    journal->Write("getObject key=1\r\nx", 0, 0);
    EXPECT_EQ(test::ReadFile(expected), "") << "held until flushed";
    // Size counts text still held in memory: 19 characters of time, 5 for ";0;0;", 15 for
    // "getObject key=1", 2 for the escaped break, 1 for "x" and 2 for the line end make 44.
    // Flushing moves the text to the file and leaves the count alone.
    EXPECT_EQ(journal->Size(), 44);
    ASSERT_TRUE(journal->Flush());
    EXPECT_EQ(journal->Size(), 44);
    EXPECT_TRUE(std::regex_match(test::ReadFile(expected),
                                 std::regex("\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d;0;0;getObject key=1\\\\nx\r\n")));
}

TEST(ClientJournal, RotatedJournalsTakeTheNextFreeNumbers) {
    test::TempDir temp;
    std::string error;
    auto first = TClientJournal::Open(temp.str(), "NOVAK", error);
    ASSERT_NE(first, nullptr) << error;
    const fs::path folder = fs::path(first->FileName()).parent_path();
    test::WriteFile(folder / "NOVAK_2.log", "");  // taken meanwhile by someone else
    std::vector<std::string> names;
    // Each journal goes out of scope at the end of its pass, but its file stays and keeps the
    // number taken, so the numbers go on rising.
    for (int i = 0; i < 3; ++i) {
        auto next = TClientJournal::Open(temp.str(), "NOVAK", error);
        ASSERT_NE(next, nullptr) << error;
        names.push_back(fs::path(next->FileName()).filename().string());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"NOVAK_3.log", "NOVAK_4.log", "NOVAK_5.log"}));
    EXPECT_EQ(test::ReadFile(folder / "NOVAK_2.log"), "") << "never reused";
}

}  // namespace
}  // namespace kx
