/*
 * Checks how uploaded client logs are dated, filed and unpacked, without a server. The time text
 * gives the files' timestamp, the user name and a date give the folder, and the container's
 * entries are written below it. The last test joins these steps on a temporary directory and looks
 * for files that escaped.
 */
#include "server/runtime/daemon/client_logs.h"

#include <gtest/gtest.h>

#include "common/files/file_utils.h"
#include "common/streams/hk_streams.h"
#include "support/temp_dir.h"

namespace kx::test {
namespace {

TEST(ClientLogs, TimeOfTheLogs) {
    const TDateTime march = EncodeDate(2024, 3, 1) + EncodeTime(10, 5, 7, 0);
    struct Case {
        const char* text;
        TDateTime time;
    };
    // Both separator styles are read and text after the seconds is ignored. A missing time, month
    // 13, hour 25 or empty text gives 0 rather than an error.
    const Case cases[] = {
        {"2024-03-01 10:05:07", march},
        {"2024-03-01_10-05-07", march},
        {"2024-03-01 10:05:07;rest", march},
        {"2024-03-01", 0},
        {"2024-13-01 10:05:07", 0},
        {"2024-03-01 25:00:00", 0},
        {"", 0},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(ClientLogsTime(c.text), c.time) << c.text;
}

TEST(ClientLogs, UserNamesBecomeFileSafeTokens) {
    struct Case {
        const char* user;
        const char* token;
    };
    // Slashes, backslashes and colons become underscores, while dots stay: "../x" turns into
    // ".._x". A bare ".." would still name the parent folder, so it gets a prefix, and an empty
    // name becomes "_".
    const Case cases[] = {
        {"SYSDBA", "SYSDBA"}, {"Novák", "Novák"},   {"a.b-c_d", "a.b-c_d"}, {"../x", ".._x"},
        {"..", "_.."},        {"", "_"},            {"a/b\\c:d", "a_b_c_d"},
    };
    for (const Case& c : cases) EXPECT_EQ(FileSafeUserName(c.user), c.token) << c.user;
    EXPECT_EQ(ClientLogsFolder("/base/", "eva", EncodeDate(2024, 3, 9)), "/base/Logs/Clients/eva/2024/3/");
}

TEST(ClientLogs, EntriesStayInsideTheFolder) {
    TempDir dir;
    THKStreams logs;
    // Each entry holds its own name as content, so a file read back shows which entry produced it.
    for (const char* name : {"a.log", "sub\\b.log", "../up.log", "/abs.log", "C:x.log", "sub/../../c.log"})
        logs.AddStream(name, name);
    const std::string folder = (dir / "in").string() + "/";
    std::string error;
    const TDateTime time = EncodeDate(2024, 3, 1) + EncodeTime(10, 0, 0, 0);
    ASSERT_TRUE(SaveClientLogs(logs.SaveToString(), folder, time, error)) << error;
    EXPECT_EQ(ReadFile(dir / "in/a.log"), "a.log");
    EXPECT_EQ(ReadFile(dir / "in/sub/b.log"), "sub\\b.log");
    EXPECT_NEAR(GetFileDateTime(folder + "a.log"), time, 1.0 / 86400);
    EXPECT_FALSE(std::filesystem::exists(dir / "up.log"));
    EXPECT_FALSE(std::filesystem::exists(dir / "c.log"));
    int files = 0;
    // Adds 1 per regular file in the whole temporary tree. Of six entries only two may remain,
    // which also covers the absolute and drive names that have no check of their own.
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir.path())) files += e.is_regular_file();
    EXPECT_EQ(files, 2);
}

}  // namespace
}  // namespace kx::test
