/*
 * Follows settings from the INI files to the values the daemon runs with. ReadServerSettings
 * merges the server's file and the user's file, its last argument choosing which of them gives the
 * formats, and MakeDaemonSettings turns the result into limits in bytes and milliseconds.
 * IoThreadCount then makes a number of threads from the IOThreads setting and the cores. The tests
 * write small INI files into temporary roots, and missing files or keys stand for the defaults.
 */
#include "server/runtime/server_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "common/files/folders.h"
#include "common/text/format_settings.h"
#include "server/runtime/daemon/io_threads.h"
#include "server/runtime/pool/cpu_pause.h"
#include "support/folder_roots.h"

namespace kx {
namespace {

TEST(ServerSettings, NoFilesGiveEveryDefault) {
    // The roots are fresh and no INI file is written, so every value below is a default.
    test::TestFolderRoots roots;
    const TServerSettings s = ReadServerSettings((roots.program() / "ProductSrv.ini").string(),
                                                 (roots.user() / "Bin" / "Product.ini").string(), false);
    const TDaemonSettings d = MakeDaemonSettings(s);
    EXPECT_EQ(d.Port, "4050");
    EXPECT_EQ(d.Addr, "0.0.0.0");
    EXPECT_TRUE(d.LogClientActions);
    // Half an hour: 30 * 60 * 1000 ms.
    EXPECT_EQ(d.InactivityLimitMs, 1800000);
    EXPECT_TRUE(d.CheckODS);
    EXPECT_EQ(d.LibraryFolder, GetAppRootFolder() + "Library/");
    EXPECT_EQ(d.MaxLineLength, 8u * 1024 * 1024);
    EXPECT_EQ(d.MaxStreamSize, 256u * 1024 * 1024);
    EXPECT_EQ(d.MaxQueuedOutput, 256u * 1024);
    EXPECT_EQ(d.OutputStallMs, 60000);
    EXPECT_EQ(d.LoginLimitMs, 30000);
    EXPECT_EQ(d.IOThreads, 0) << "from the cores";
    EXPECT_EQ(s.Ini.Encoding, "windows-1250");
    EXPECT_EQ(s.Ini.LogPath, "");
    EXPECT_EQ(s.Ini.SmtpServer, "");
    EXPECT_EQ(s.Ini.SmtpPort, "25");
    EXPECT_EQ(s.Ini.MailFrom, kDefaultMailFrom);
    EXPECT_EQ(s.Ini.SmtpUserName, "");
    EXPECT_EQ(s.Ini.SmtpPassword, "");
    EXPECT_FALSE(s.Ini.Service);
    EXPECT_EQ(s.FloatFormat, "#0.00");
    // The date format is compared with the regional settings of the machine, unlike the number and
    // time formats, which are expected as fixed texts.
    EXPECT_EQ(s.DateFormat, RegionalSettings()->shortDateFormat);
    EXPECT_EQ(s.TimeFormat, "H:mm");
    EXPECT_EQ(s.LanguageFile, "czech.xml");
    EXPECT_FALSE(s.XMLIndent);
}

TEST(ServerSettings, FormatsComeFromTheServerFileAsAProgramAndFromTheUserFileAsAService) {
    test::TestFolderRoots roots;
    const std::string server = (roots.program() / "ProductSrv.ini").string();
    const std::string product = (roots.user() / "Bin" / "Product.ini").string();
    test::WriteFile(server, "[Server]\nDisconnectInactive=0\nLibrary=\nMaxQueuedOutput=4096\nQueuedOutputTimeout=5\nLoginTimeout=0\n[Kartex]\nFloatFormat=#0.000\n");
    // Both files set FloatFormat, but differently, and only this one sets TimeFormat, so the
    // values read show which file was used.
    test::WriteFile(product, "[Misc]\nLanguage=english.xml\nXMLIndent=1\n[Kartex]\nFloatFormat=0.0\nTimeFormat=hh:nn\n");
    const TServerSettings program = ReadServerSettings(server, product, false);
    EXPECT_EQ(program.FloatFormat, "#0.000");
    // The user's hh:nn is not used to fill the gap: the server file has no TimeFormat, so the
    // default applies.
    EXPECT_EQ(program.TimeFormat, "H:mm");
    // Language and XMLIndent come from the user's file even when the formats do not.
    EXPECT_EQ(program.LanguageFile, "english.xml");
    EXPECT_TRUE(program.XMLIndent);
    EXPECT_EQ(program.LibraryFolder, "") << "an empty Library key is an empty folder";
    EXPECT_EQ(MakeDaemonSettings(program).InactivityLimitMs, 0) << "0 switches the inactivity limit off";
    EXPECT_EQ(MakeDaemonSettings(program).MaxQueuedOutput, 4096u);
    // The file gives seconds and the daemon takes milliseconds: 5 becomes 5000.
    EXPECT_EQ(MakeDaemonSettings(program).OutputStallMs, 5000);
    EXPECT_EQ(MakeDaemonSettings(program).LoginLimitMs, 0) << "0 switches the login time off";
    // The same two files again; only the service flag differs.
    const TServerSettings service = ReadServerSettings(server, product, true);
    EXPECT_EQ(service.FloatFormat, "0.0");
    EXPECT_EQ(service.TimeFormat, "hh:nn");
}

// One line placed under [Server] and the IOThreads value expected from it; an empty line stands
// for a missing key.
struct IoThreadsCase {
    const char* line;
    int setting;
};

TEST(ServerSettings, IOThreadsGiveTheSessionsThreadsAndNothingUsableMeansFromTheCores) {
    // A negative number and a word both end as 0, the same as no key at all.
    const IoThreadsCase cases[] = {{"IOThreads=3", 3}, {"IOThreads=1", 1}, {"IOThreads=0", 0},
                                   {"IOThreads=-2", 0}, {"IOThreads=many", 0}, {"", 0}};
    for (const IoThreadsCase& c : cases) {
        // New roots for each case keep the file of an earlier case out of the next one.
        test::TestFolderRoots roots;
        const std::string server = (roots.program() / "ProductSrv.ini").string();
        test::WriteFile(server, std::string("[Server]\n") + c.line + "\n");
        const TServerSettings s = ReadServerSettings(server, (roots.user() / "Product.ini").string(), false);
        EXPECT_EQ(MakeDaemonSettings(s).IOThreads, c.setting) << c.line;
        const int threads = IoThreadCount(MakeDaemonSettings(s).IOThreads);
        // A positive setting is the thread count itself. Otherwise the short form must agree with
        // the full form given this machine's cores, so the test holds on any machine.
        if (c.setting > 0) EXPECT_EQ(threads, c.setting) << c.line;
        else EXPECT_EQ(threads, IoThreadCount(0, static_cast<int>(std::thread::hardware_concurrency()), UsableCores()))
            << c.line;
    }
}

// The three inputs of IoThreadCount, then the threads expected.
struct IoThreadCountCase {
    int setting, cores, usable, threads;
};

TEST(ServerSettings, IOThreadsFromTheCoresAreNoMoreThanTheProcessMayRunOn) {
    // With setting 0 the count is half the cores, rounded down, at least 1 and at most the usable
    // cores: 15 cores give 7, but 5 when only 5 are usable. A usable count of 0 sets no bound, so
    // 16 cores still give 8. A positive setting overrides both, as 12 does on 4 cores.
    const IoThreadCountCase cases[] = {
        {0, 16, 16, 8}, {0, 15, 15, 7}, {0, 15, 7, 7}, {0, 15, 5, 5}, {0, 15, 2, 2}, {0, 15, 1, 1},
        {0, 2, 2, 1},   {0, 1, 1, 1},   {0, 0, 0, 1},  {0, 16, 0, 8}, {3, 15, 2, 3}, {12, 4, 4, 12},
    };
    for (const IoThreadCountCase& c : cases)
        EXPECT_EQ(IoThreadCount(c.setting, c.cores, c.usable), c.threads)
            << c.setting << " " << c.cores << " " << c.usable;
}

TEST(ServerSettings, OptionsListEveryKeyWithItsSection) {
    test::TempDir temp;
    test::WriteFile(temp / "ProductSrv.ini", "[Server]\nPort=4051\nLogPath=/x\n\n[SMTP]\nPassword=3F6B987E5C\n");
    // Entries keep the order of the file, and values are listed as they are written there; the
    // blank line adds nothing.
    EXPECT_EQ(ReadServerOptions((temp / "ProductSrv.ini").string()),
              (StringList{"Server.Port=4051", "Server.LogPath=/x", "SMTP.Password=3F6B987E5C"}));
    // A missing file gives an empty list, not a failure.
    EXPECT_TRUE(ReadServerOptions((temp / "none.ini").string()).empty());
}

}  // namespace
}  // namespace kx
