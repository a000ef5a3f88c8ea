#include "common/files/install_layout.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/files/folders.h"
#include "common/files/program_data_check.h"
#include "support/folder_roots.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using test::TestFolderRoots;
using test::WriteFile;

TEST(InstallLayout, AnInstalledModuleFindsEveryFolderFromItsPrefix) {
    TempDir dir;
    const std::string root = dir.path().string();
    for (const char* prefix : {"/usr", "/usr/local", "/opt/kartex4"}) fs::create_directories(root + prefix + "/share/kartex4");
    struct Case {
        std::string module, programs, data, settings, state, logs, runtime;
    } cases[] = {
        // A package unpacked into a folder keeps its etc, var and run beside usr.
        {"/usr/bin/KxSrv4", "/usr/bin/", "/usr/share/kartex4/", "/etc/kartex4/", "/var/lib/kartex4/", "/var/log/kartex4/",
         "/run/kartex4/"},
        {"/usr/lib/kartex4/sqlgate_firebird.so", "/usr/bin/", "/usr/share/kartex4/", "/etc/kartex4/", "/var/lib/kartex4/",
         "/var/log/kartex4/", "/run/kartex4/"},
        {"/usr/lib/kartex4/PlugIns/Stockpad.so", "/usr/bin/", "/usr/share/kartex4/", "/etc/kartex4/", "/var/lib/kartex4/",
         "/var/log/kartex4/", "/run/kartex4/"},
        {"/usr/local/bin/Kartex4", "/usr/local/bin/", "/usr/local/share/kartex4/", "/usr/local/etc/kartex4/",
         "/usr/local/var/lib/kartex4/", "/usr/local/var/log/kartex4/", "/usr/local/run/kartex4/"},
        {"/opt/kartex4/bin/KxMngr4", "/opt/kartex4/bin/", "/opt/kartex4/share/kartex4/", "/opt/kartex4/etc/kartex4/",
         "/opt/kartex4/var/lib/kartex4/", "/opt/kartex4/var/log/kartex4/", "/opt/kartex4/run/kartex4/"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.module);
        const auto layout = InstallLayoutOf(root + k.module);
        ASSERT_TRUE(layout.has_value());
        EXPECT_EQ(layout->Programs, root + k.programs);
        EXPECT_EQ(layout->Data, root + k.data);
        EXPECT_EQ(layout->Settings, root + k.settings);
        EXPECT_EQ(layout->State, root + k.state);
        EXPECT_EQ(layout->Logs, root + k.logs);
        // The settings are the service's to read only: its pid file lies elsewhere.
        EXPECT_EQ(layout->Runtime, root + k.runtime);
        EXPECT_EQ(layout->PlugIns, layout->Libraries + "PlugIns/");
    }
}

TEST(InstallLayout, ABuildOrAStrayFileHasNone) {
    TempDir dir;
    const std::string root = dir.path().string();
    fs::create_directories(root + "/build/bin");
    fs::create_directories(root + "/usr/share/kartex4");
    for (const std::string& module : {root + "/build/bin/KxSrv4",       // no share/kartex4 beside bin
                                      root + "/usr/sbin/KxSrv4",         // not a folder of ours
                                      root + "/usr/lib/other/lib.so",    // another package's libraries
                                      std::string("KxSrv4"), std::string()}) {
        EXPECT_FALSE(InstallLayoutOf(module).has_value()) << module;
    }
    // The running test program lies in the build.
    EXPECT_FALSE(InstalledLayout().has_value());
}

TEST(InstallLayout, ABuildKeepsItsProgramsLibrariesAndLogsWhereTheOverridesPutThem) {
    TestFolderRoots roots;
    const std::string root = roots.root().string() + "/";
    EXPECT_EQ(GetProgramsFolder(), root + "Bin/");
    EXPECT_EQ(GetInstallPlugInsFolder(), root + "PlugIns/");
    EXPECT_EQ(GetDefaultLogBaseFolder(), roots.common().string() + "/");
    EXPECT_EQ(GetRuntimeFolder(), GetModuleFolder());
    // The providers lie beside the running module, whatever the program folder.
    EXPECT_EQ(GetLibraryFolder(), fs::canonical("/proc/self/exe").parent_path().string() + "/");
}

TEST(ProgramData, AMissingLanguageFolderIsNamedInTheUsersLanguage) {
    TestFolderRoots roots;
    const std::string root = roots.root().string() + "/";
    struct Case {
        const char* language;
        const char* says;
    } cases[] = {{"czech.xml", "Program nenašel svá data ve složce „"},
                 {"", "Program nenašel svá data ve složce „"},
                 {"english.xml", "The program did not find its data in the folder \""}};
    for (const Case& k : cases) {
        const auto text = MissingProgramDataText(k.language);
        ASSERT_TRUE(text.has_value()) << k.language;
        EXPECT_EQ(text->rfind(k.says, 0), 0u) << *text;
        EXPECT_NE(text->find(root), std::string::npos) << *text;
        EXPECT_NE(text->find("KX_PROGRAM_DIR"), std::string::npos) << *text;
    }
    // An empty Langs folder, or one without a language file, is no better.
    fs::create_directories(roots.root() / "Langs");
    WriteFile((roots.root() / "Langs" / "notes.txt").string(), "x");
    EXPECT_TRUE(MissingProgramDataText("czech.xml").has_value());
    WriteFile((roots.root() / "Langs" / "czech.xml").string(), "<x/>");
    EXPECT_FALSE(MissingProgramDataText("czech.xml").has_value());
    EXPECT_TRUE(ProgramDataFound(root));
}

}  // namespace
}  // namespace kx
