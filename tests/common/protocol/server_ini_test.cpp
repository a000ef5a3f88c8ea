/*
 * Checks how the settings file is read into TServerIniSettings and written back. Reading is
 * compared first with the built-in defaults and then with the golden file. Writing is judged by
 * the resulting text and by the permission bits that ModeOf reports. Tests that write work on
 * files in their own temporary directory, so the golden file in the source tree stays as it is.
 */
#include "common/protocol/server_ini.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "server_files.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

namespace fs = std::filesystem;

// The struct starts zeroed, so a failed stat gives mode 0, which matches none of the modes
// expected below.
int ModeOf(const fs::path& file) {
    struct stat st {};
    ::stat(file.c_str(), &st);
    return st.st_mode & 0777;
}

TEST(ServerIni, MissingFileGivesEveryDefault) {
    test::TempDir temp;
    const TServerIniSettings s = ReadServerIniFile((temp / "ProductSrv.ini").string());
    EXPECT_EQ(s.Port, "4050");
    EXPECT_EQ(s.Addr, "0.0.0.0");
    EXPECT_EQ(s.Encoding, "windows-1250");
    EXPECT_FALSE(s.Service);
    EXPECT_TRUE(s.Startup);
    EXPECT_TRUE(s.LogClientActions);
    EXPECT_EQ(s.DisconnectInactive, 30);
    // The setting is in minutes and the limit in milliseconds: 30 * 60000 = 1800000.
    EXPECT_EQ(s.InactivityLimitMs(), 1800000);
    EXPECT_TRUE(s.ASyncMode);
    EXPECT_TRUE(s.CheckODS);
    EXPECT_EQ(s.LogPath, "");
    // An absent key leaves the optional without a value, which differs from a key that is present
    // but empty.
    EXPECT_FALSE(s.Library.has_value());
    EXPECT_EQ(s.MaxLineLength, kDefaultMaxLineLength);
    EXPECT_EQ(s.MaxStreamSize, 256 * 1024 * 1024);
    EXPECT_EQ(s.MaxQueuedOutput, 256 * 1024);
    EXPECT_EQ(s.QueuedOutputTimeout, 60);
    EXPECT_EQ(s.LoginTimeout, 30);
    EXPECT_EQ(s.SmtpServer, "");
    EXPECT_EQ(s.SmtpPort, "25");
    EXPECT_EQ(s.MailFrom, kDefaultMailFrom);
    EXPECT_EQ(s.SmtpPassword, "");
    EXPECT_FALSE(s.ShowConsole);
    EXPECT_FALSE(s.Left.has_value());
    EXPECT_EQ(s.DBListStyle, 0);
    EXPECT_EQ(s.Language, "czech.xml");
}

TEST(ServerIni, ReadsEveryKeyOfTheGoldenFile) {
    const TServerIniSettings s = ReadServerIniFile((test::kServerFiles / "ProductSrv.ini").string());
    EXPECT_EQ(s.Port, "4051");
    EXPECT_EQ(s.Addr, "127.0.0.1");
    EXPECT_TRUE(s.Service);
    EXPECT_FALSE(s.Startup) << "StartUp is the same key as Startup";
    EXPECT_FALSE(s.ASyncMode) << "AsyncMode is the same key as ASyncMode";
    EXPECT_FALSE(s.LogClientActions);
    EXPECT_EQ(s.InactivityLimitMs(), 20 * 60000);
    EXPECT_FALSE(s.CheckODS);
    EXPECT_EQ(s.LogPath, "/var/log/kartex");
    // ASSERT rather than EXPECT, because the next check dereferences the optional.
    ASSERT_TRUE(s.Library.has_value()) << "an empty Library key is an empty folder, not the default";
    EXPECT_EQ(*s.Library, "");
    EXPECT_EQ(s.MaxLineLength, 65536);
    EXPECT_EQ(s.MaxStreamSize, 1048576);
    EXPECT_EQ(s.MaxQueuedOutput, 131072);
    EXPECT_EQ(s.QueuedOutputTimeout, 90);
    EXPECT_EQ(s.LoginTimeout, 45);
    EXPECT_EQ(s.SmtpPort, "587");
    EXPECT_EQ(s.AdminPass, "0A29AF557D9451E673EA093A") << "kept in the stored form";
    EXPECT_EQ(s.AdminPassword(), "Admin-Heslo1");
    EXPECT_EQ(s.SmtpPasswordPlain(), "smtp heslo");
    EXPECT_TRUE(s.ShowConsole);
    EXPECT_EQ(s.Left, 100);
    EXPECT_EQ(s.Top, 50);
    EXPECT_EQ(s.DBListStyle, 3);
    EXPECT_EQ(s.DBBackUp, "/srv/zalohy");
    EXPECT_EQ(s.Language, "english.xml");
}

// Reads and rewrites a copy, then compares the whole text, so a key that is dropped, moved or
// respelled on the way fails here.
TEST(ServerIni, WritingWhatWasReadLeavesTheGoldenFileUnchanged) {
    test::TempDir temp;
    const fs::path file = temp / "ProductSrv.ini";
    const std::string golden = test::ReadFile(test::kServerFiles / "ProductSrv.ini");
    test::WriteFile(file, golden);
    WriteServerIniFile(file.string(), ReadServerIniFile(file.string()));
    EXPECT_EQ(test::ReadFile(file), golden);
}

TEST(ServerIni, NewFileHoldsTheManagerKeysForItsOwnerOnly) {
    test::TempDir temp;
    const fs::path file = temp / "ProductSrv.ini";
    TServerIniSettings s;
    s.SetSmtpPassword("smtp heslo");
    WriteServerIniFile(file.string(), s);
    const std::string text = test::ReadFile(file);
    EXPECT_EQ(ModeOf(file), 0600);
    // The password may appear in its stored form but not as plain text.
    EXPECT_EQ(text.find("smtp heslo"), std::string::npos);
    EXPECT_NE(text.find("Password=38F1AC56EE04E51A5EEA"), std::string::npos);
    for (const char* key : {"Language=czech.xml", "Port=4050", "StartUp=1", "AsyncMode=1", "DisconnectInactive=30",
                            "MailFrom=", "State=0", "DBListStyle=0", "ShowConsole=0"})
        EXPECT_NE(text.find(key), std::string::npos) << key;
    EXPECT_EQ(text.find("Addr="), std::string::npos) << "the manager never writes Addr";
    EXPECT_EQ(text.find("Left="), std::string::npos) << "no window position yet";
}

// 0644 loses the bits for others and keeps the group's read bit, giving 0640. The mode is set
// explicitly first, so the umask has no say in the starting point. The password goes into a
// section the file did not have before, and reading it back shows it was added.
TEST(ServerIni, RewritingAFileEveryoneReadsKeepsItFromOthers) {
    test::TempDir temp;
    const fs::path file = temp / "ProductSrv.ini";
    test::WriteFile(file, "[Server]\nPort=4050\n");
    fs::permissions(file, fs::perms(0644));
    WriteServerIniValue(file.string(), "SMTP", "Password", "38F1AC56EE04E51A5EEA");
    EXPECT_EQ(ModeOf(file), 0640);
    EXPECT_EQ(ReadServerIniFile(file.string()).SmtpPasswordPlain(), "smtp heslo");
}

// "0" and "-5" are numbers but no usable limits, and "12x" is refused as a whole instead of being
// read as 12. The empty value stands for a key with nothing after the equals sign.
TEST(ServerIni, BadLimitsFallBackToTheDefaults) {
    for (const char* value : {"abc", "0", "-5", "12x", ""}) {
        const TServerIniSettings s =
            ReadServerIni(TIniDocument::FromText(std::string("[Server]\nMaxLineLength=") + value + "\n"));
        EXPECT_EQ(s.MaxLineLength, kDefaultMaxLineLength) << value;
    }
}

}  // namespace
}  // namespace kx
