#include "client/core/connections/conn_log_backup.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <cerrno>
#include <thread>

#include <sys/resource.h>

#include "common/files/file_utils.h"
#include "common/streams/hk_streams.h"
#include "common/text/str_utils.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

constexpr TDateTime kMinute = 1.0 / 24 / 60;

struct LogFolders {
    test::TempDir dir;
    std::string logs() const { return (dir / "Logs").string() + "/"; }
    std::string program() const { return (dir / "Bin").string() + "/"; }
    // A file with content, last written minutesAgo minutes ago.
    void Put(const std::string& file, const std::string& content, double minutesAgo) const {
        test::WriteFile(file, content);
        ASSERT_TRUE(SetFileTime(file, Now() - minutesAgo * kMinute));
    }
};

std::vector<std::string> FileLines(const std::string& file) {
    StringList lines;
    SplitStr(test::ReadFile(file), "\n", lines, false);
    return lines;
}

TEST(ClientLogTest, TwoThousandAndOneLinesRollToANewFile) {
    LogFolders f;
    TConnLogBackup log(f.logs(), f.program(), "Kartex4", false);
    const std::string first = log.FileName();
    EXPECT_EQ(first.rfind("Kartex4_", 0), 0u);
    for (int i = 1; i <= 2000; ++i) log.AddLine("line " + std::to_string(i));
    log.RunPass();

    const auto saved = FileLines(f.logs() + first);
    ASSERT_EQ(saved.size(), 2001u);
    EXPECT_EQ(saved.front(), "init client log " + first);
    EXPECT_EQ(saved.back(), "line 2000");
    const std::string second = log.FileName();
    EXPECT_NE(second, first);
    ASSERT_EQ(log.PendingLines(), std::vector<std::string>{"new client log " + second});

    log.AddLine("more");
    log.RunPass();
    EXPECT_EQ(FileLines(f.logs() + second), (std::vector<std::string>{"new client log " + second, "more"}));
    EXPECT_EQ(FileLines(f.logs() + first).size(), 2001u);  // the first file is left alone
}

TEST(ClientLogTest, ThreadWritesTheLines) {
    LogFolders f;
    TConnLogBackup log(f.logs(), f.program(), "Kartex4");
    log.AddLine("setGui active");
    const std::string file = f.logs() + log.FileName();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        if (std::filesystem::exists(file) && FileLines(file).size() == 2) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(FileLines(file).back(), "setGui active");
    // The writer runs at the lowest priority.
    ASSERT_NE(log.WriterThreadId(), 0);
    errno = 0;
    EXPECT_EQ(getpriority(PRIO_PROCESS, static_cast<id_t>(log.WriterThreadId())), 19);
    EXPECT_EQ(errno, 0);
}

TEST(ClientLogTest, FirstPassDeletesOnlyOldHyphenLogs) {
    LogFolders f;
    f.Put(f.logs() + "Kartex4-old.log", "x", 60 * 24 * 40);
    f.Put(f.logs() + "Kartex4-recent.log", "x", 60 * 24 * 3);
    f.Put(f.logs() + "Kartex4_2020-01-01_00-00-00.log", "x", 60 * 24 * 40);
    TConnLogBackup log(f.logs(), f.program(), "Kartex4", false);
    log.RunPass();
    EXPECT_FALSE(std::filesystem::exists(f.logs() + "Kartex4-old.log"));
    EXPECT_TRUE(std::filesystem::exists(f.logs() + "Kartex4-recent.log"));
    EXPECT_TRUE(std::filesystem::exists(f.logs() + "Kartex4_2020-01-01_00-00-00.log"));
}

TEST(ClientLogTest, StampTexts) {
    const TDateTime t = TConnLogBackup::StampTime("2017-03-14_10-20-30");
    EXPECT_GT(t, 0);
    const std::pair<const char*, bool> cases[] = {
        {"2017-03-14 10:20:30", true},  {"2017-03-14_10-20-30;more", true}, {"", false},
        {"garbage", false},             {"2017-13-14_10-20-30", false},     {"2017-03-14_25-20-30", false},
    };
    for (const auto& [text, same] : cases) {
        if (same)
            EXPECT_DOUBLE_EQ(TConnLogBackup::StampTime(text), t) << text;
        else
            EXPECT_EQ(TConnLogBackup::StampTime(text), 0) << text;
    }
}

TEST(ClientLogTest, PackHoldsLogsAndOwnCrashReportsOnly) {
    LogFolders f;
    f.Put(f.logs() + "Kartex4_a.log", "first log\n", 5);
    f.Put(f.logs() + "Kartex4_b.log", std::string("second\0log\n", 11), 4);
    f.Put(f.program() + "Kartex4_crash.elf", "elf report", 3);
    f.Put(f.program() + "Kartex4_crash.zip", "zip report", 2);
    f.Put(f.program() + "customer-data.zip", "not ours", 1);
    TConnLogBackup log(f.logs(), f.program(), "Kartex4", false);

    std::string stamp, stream;
    ASSERT_TRUE(log.Pack(stamp, stream));
    THKStreams package;
    package.LoadFromStream(stream);
    ASSERT_EQ(package.Count(), 4);
    const std::pair<std::string, std::string> entries[] = {
        {"log\\Kartex4_a.log", f.logs() + "Kartex4_a.log"},
        {"log\\Kartex4_b.log", f.logs() + "Kartex4_b.log"},
        {"elf\\Kartex4_crash.elf", f.program() + "Kartex4_crash.elf"},
        {"elf\\Kartex4_crash.zip", f.program() + "Kartex4_crash.zip"},
    };
    for (const auto& [entry, file] : entries) {
        std::string data;
        ASSERT_TRUE(package.GetStream(entry, data)) << entry;
        EXPECT_EQ(data, test::ReadFile(file)) << entry;
    }
    EXPECT_EQ(package.FindStream("elf\\customer-data.zip"), nullptr);
    EXPECT_NEAR(TConnLogBackup::StampTime(stamp), GetFileDateTime(f.program() + "Kartex4_crash.zip"), 1.0 / 86400);

    // Within the hour, the returned stamp packs nothing, even a changed file.
    f.Put(f.logs() + "Kartex4_b.log", "changed", 0);
    std::string again = stamp;
    EXPECT_FALSE(log.Pack(again, stream));
    package.LoadFromStream(stream);
    EXPECT_EQ(package.Count(), 0);

    // The session's hook gives no package then.
    std::string newStamp;
    EXPECT_EQ(ClientLogPackerOf(log)(again, newStamp), "");
}

TEST(ClientLogTest, PackageIsCappedAndTheRestWaits) {
    LogFolders f;
    f.Put(f.logs() + "Kartex4_old.log", "123456", 3);
    f.Put(f.logs() + "Kartex4_new.log", "abcdef", 2);
    f.Put(f.logs() + "Kartex4_huge.log", std::string(100, 'h'), 4);
    TConnLogBackup log(f.logs(), f.program(), "Kartex4", false);
    log.MaxPackageBytes = 10;
    std::string stamp, stream;
    ASSERT_TRUE(log.Pack(stamp, stream));
    THKStreams package;
    package.LoadFromStream(stream);
    ASSERT_EQ(package.Count(), 1);
    EXPECT_EQ(package.Name(0), "log\\Kartex4_old.log");
    // The stamp stops at the packed file, so the newer one goes next time.
    EXPECT_LT(TConnLogBackup::StampTime(stamp), GetFileDateTime(f.logs() + "Kartex4_new.log"));
}

}  // namespace
}  // namespace kx
