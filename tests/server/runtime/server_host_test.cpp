/*
 * Covers the helpers around the server's start: the parsing of command line switches, the boot
 * failure record kept in the log file, and the text and installation of a systemd unit. The log
 * test reads its file back twice, as an INI document and as raw text, because the record has to
 * live among ordinary log lines. The unit tests look for whole lines in the built text, and
 * KX_SYSTEMD_DIR moves installation to a temporary folder.
 */
#include "server/runtime/server_host.h"

#include <gtest/gtest.h>

#include "common/files/ini_file.h"
#include "common/protocol/service_control.h"
#include "support/folder_roots.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

TEST(ServerHost, SwitchesTakeDashOrSlashInAnyCase) {
    TServerSwitches s = ParseServerSwitches({"-install", "/SILENT", "other", "install"});
    EXPECT_TRUE(s.Install);
    EXPECT_TRUE(s.Silent);
    EXPECT_FALSE(s.Uninstall);
    // The result is built anew by each call: Install was true above and is false here.
    s = ParseServerSwitches({"/UnInstall"});
    EXPECT_TRUE(s.Uninstall);
    EXPECT_FALSE(s.Install);
    // A bare word is no switch, nor is a prefix with nothing after it. The "install" in the first
    // list proves nothing by itself, since "-install" already set the flag there.
    s = ParseServerSwitches({"install", "-", "/"});
    EXPECT_FALSE(s.Install || s.Uninstall || s.Silent);
}

TEST(ServerHost, BootFailureIsRecordedInTheLogAsAnIniSection) {
    test::TempDir temp;
    const auto log = temp / "Logs" / "KxSrv4.log";
    WriteBootFailed(log.string(), "first\r\nfailure");
    // An ordinary log line now follows the first record, so the second call has to replace its
    // section in a file that is not pure INI.
    test::WriteFile(log, test::ReadFile(log) + "2026-01-01 10:00:00;0;a line of the log\r\n");
    WriteBootFailed(log.string(), "second\nfailure");
    const TIniDocument ini = TIniDocument::Load(log.string());
    // An INI value ends with its line, so the line break inside the message is stored as a space.
    EXPECT_EQ(ini.ReadString("BootFailed", "Error", ""), "second failure");
    const std::string text = test::ReadFile(log);
    EXPECT_NE(text.find("a line of the log"), std::string::npos);
    EXPECT_EQ(text.find("first"), std::string::npos) << "the earlier record is replaced";
}

TEST(ServiceUnit, QuotesWhatSystemdWouldExpand) {
    TServiceUnit unit;
    unit.Description = "Brandel4 - Server";
    unit.ExecPath = "/opt/Kartex 4/Bin/KxSrv4";
    unit.Arguments = {"50%", "$HOME"};
    unit.Environment = {"KX_PROGRAM_DIR=/opt/Kartex 4/Bin"};
    const std::string text = BuildServiceUnitText(unit);
    // systemd expands % and $ in ExecStart, so both are doubled: 50% becomes 50%% and $HOME
    // becomes $$HOME. The quotes keep the path with a space as one word.
    EXPECT_NE(text.find("ExecStart=\"/opt/Kartex 4/Bin/KxSrv4\" \"50%%\" \"$$HOME\"\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Environment=\"KX_PROGRAM_DIR=/opt/Kartex 4/Bin\"\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Description=Brandel4 - Server\n"), std::string::npos);
    EXPECT_NE(text.find("KillSignal=SIGTERM\n"), std::string::npos);
    EXPECT_NE(text.find("WantedBy=multi-user.target\n"), std::string::npos);
}

TEST(ServiceUnit, AnotherUnitFolderIsJustFiles) {
    test::TempDir temp;
    test::ScopedEnv folder("KX_SYSTEMD_DIR", temp.str());
    EXPECT_FALSE(IsSystemUnitFolder());
    EXPECT_FALSE(ServiceExists(kServerServiceName));
    InstallService(kServerServiceName, TServiceUnit{"Brandel4 - Server", "/bin/true", {}, {}});
    EXPECT_TRUE(ServiceExists(kServerServiceName));
    EXPECT_FALSE(IsServiceRunning(kServerServiceName));
    UninstallService(kServerServiceName);
    EXPECT_FALSE(ServiceExists(kServerServiceName));
    // Removing a unit that is already gone is no error, so an uninstall can be repeated.
    EXPECT_NO_THROW(UninstallService(kServerServiceName));
}

}  // namespace
}  // namespace kx
