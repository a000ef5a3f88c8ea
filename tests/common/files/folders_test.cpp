#include "common/files/folders.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "common/files/ini_file.h"
#include "support/folder_roots.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using test::ScopedEnv;
using test::TempDir;
using test::TestFolderRoots;
using test::WriteFile;

std::string Slash(const fs::path& p) { return p.string() + "/"; }

TEST(Folders, RootsFollowTheEnvironmentOverrides) {
    TestFolderRoots roots;
    EXPECT_EQ(GetModuleFolder(), Slash(roots.program()));
    EXPECT_EQ(GetAppRootFolder(), Slash(roots.root()));
    EXPECT_EQ(GetServerIniFileName(), Slash(roots.program()) + "ProductSrv.ini");
    EXPECT_EQ(GetModuleRelativeFileName("conn_srv.xml"), Slash(roots.program()) + "conn_srv.xml");
    EXPECT_EQ(GetUserDataFolder(TSpecialFolder::AppData), Slash(roots.user()));
    EXPECT_EQ(GetUserDataFolder(TSpecialFolder::LocalAppData), Slash(roots.user()));
    EXPECT_EQ(GetUserDataFolder(TSpecialFolder::CommonAppData), Slash(roots.common()));
    EXPECT_EQ(GetAppDataFolder(), Slash(roots.user()));
    // The module itself is still the real file, so its version can be read.
    EXPECT_EQ(GetModulePath(), fs::canonical("/proc/self/exe").string());
}

TEST(Folders, DefaultsFollowXdgAndHome) {
    ScopedEnv u("KX_USER_DIR", std::nullopt), c("KX_COMMON_DIR", std::nullopt), p("KX_PROGRAM_DIR", std::nullopt);
    ScopedEnv home("HOME", "/home/tester");
    struct Case {
        std::optional<std::string> config, data;
        std::string roam, local;
    } cases[] = {
        {std::nullopt, std::nullopt, "/home/tester/.config/Nordwell systems/Brandel4/",
         "/home/tester/.local/share/Nordwell systems/Brandel4/"},
        {"/x/cfg", "/x/data/", "/x/cfg/Nordwell systems/Brandel4/", "/x/data/Nordwell systems/Brandel4/"},
        // XDG ignores relative paths.
        {"rel/cfg", "", "/home/tester/.config/Nordwell systems/Brandel4/",
         "/home/tester/.local/share/Nordwell systems/Brandel4/"},
    };
    for (const Case& k : cases) {
        ScopedEnv config("XDG_CONFIG_HOME", k.config), data("XDG_DATA_HOME", k.data);
        EXPECT_EQ(GetUserDataFolder(TSpecialFolder::AppData), k.roam);
        EXPECT_EQ(GetUserDataFolder(TSpecialFolder::LocalAppData), k.local);
    }
    EXPECT_EQ(GetSpecialFolderPath(TSpecialFolder::Personal), "/home/tester/");
    EXPECT_EQ(GetUserDataFolder(TSpecialFolder::CommonAppData), "/var/lib/Nordwell systems/Brandel4/");
    EXPECT_EQ(GetModuleFolder(), Slash(fs::canonical("/proc/self/exe").parent_path()));
}

TEST(Folders, CommonFolderComesFromTheInstallationSettings) {
    TestFolderRoots roots;
    ScopedEnv noCommon("KX_COMMON_DIR", std::nullopt);
    WriteFile(roots.program() / "Folders.ini", "[Folders]\nCommonData=" + (roots.root() / "shared").string() + "\n");
    EXPECT_EQ(GetUserDataFolder(TSpecialFolder::CommonAppData), Slash(roots.root() / "shared"));
}

TEST(Folders, ProductIniIsCopiedFromTheCommonFolderOnce) {
    TestFolderRoots roots;
    const std::string userIni = Slash(roots.user()) + "Bin/Product.ini";
    // Neither file: the per-user path all the same.
    EXPECT_EQ(GetProductIniFileName(), userIni);
    EXPECT_FALSE(fs::exists(userIni));

    WriteFile(roots.common() / "Bin" / "Product.ini", "[Misc]\nLanguage=english.xml\n");
    EXPECT_EQ(GetProductIniFileName(), userIni);
    EXPECT_EQ(IniReadString(userIni, "Misc", "Language", ""), "english.xml");

    // The user's own file is never overwritten.
    IniWriteString(userIni, "Misc", "Language", "czech.xml");
    GetProductIniFileName();
    EXPECT_EQ(IniReadString(userIni, "Misc", "Language", ""), "czech.xml");
}

TEST(Folders, HashPathText) {
    struct Case {
        const char* text;
        int32_t hash;
    } cases[] = {{"", 0}, {"a", 97}, {"ab", 3105}, {"zzzzzzzzzzzz", 1097476992},
                 {"/opt/kartex/bin/kxsrv4", -927707989}};
    for (const Case& c : cases) EXPECT_EQ(HashPathText(c.text), c.hash) << c.text;
}

TEST(Folders, ClientFoldersAreKeptApartPerInstallation) {
    TestFolderRoots roots;
    InitClientFolders();
    const TClientFolders first = ClientFolders();
    const std::string key = first.InstallKey;
    ASSERT_FALSE(key.empty());
    EXPECT_EQ(key.back(), '/');
    const std::string user = Slash(roots.user()), common = Slash(roots.common());
    EXPECT_EQ(first.DesktopsFolder, user + key + "Desktops/");
    EXPECT_EQ(first.CacheFolder, user + key + "Cache/");
    EXPECT_EQ(first.TempFolder, user + key + "Temp/");
    EXPECT_EQ(first.UserPlugInsFolder, user + "PlugIns/");
    EXPECT_EQ(first.CommonPlugInsFolder, common + "PlugIns/");
    EXPECT_EQ(first.CommonScriptsFolder, common + key + "Scripts/");
    EXPECT_EQ(first.InstallTemplatesFolder, Slash(roots.root()) + "Templates/");
    for (const std::string& f : {first.DesktopsFolder, first.CacheFolder, first.ReportsFolder, first.TemplatesFolder,
                                 first.LogsFolder, first.TempFolder, common + "Temp/", first.UserPlugInsFolder,
                                 first.CommonPlugInsFolder, first.UserScriptsFolder, first.CommonScriptsFolder}) {
        EXPECT_TRUE(fs::is_directory(f)) << f;
    }
    EXPECT_FALSE(fs::exists(first.InstallTemplatesFolder));

    // A second installation of the same user: other working folders, the same
    // plug-in folders.
    ScopedEnv other("KX_PROGRAM_DIR", (roots.root() / "Other" / "Bin").string());
    InitClientFolders();
    EXPECT_NE(ClientFolders().InstallKey, key);
    EXPECT_NE(ClientFolders().DesktopsFolder, first.DesktopsFolder);
    EXPECT_EQ(ClientFolders().UserPlugInsFolder, first.UserPlugInsFolder);
}

TEST(Folders, LogFileNames) {
    TestFolderRoots roots;
    const std::string logs = Slash(roots.common()) + "Logs/";
    std::string name;
    ASSERT_TRUE(GetLogFileName(true, "KxSched_", name));
    EXPECT_EQ(name, logs + "KxSched_1.log");
    EXPECT_TRUE(fs::is_directory(logs));

    WriteFile(logs + "KxSched_1.log", "");
    WriteFile(logs + "KxSched_2.log", "");
    WriteFile(logs + "KxSched_10.log", "");  // numbers sort as numbers
    WriteFile(logs + "KxTxt_7.log", "");     // another kind
    ASSERT_TRUE(GetLogFileName(true, "KxSched_", name));
    EXPECT_EQ(name, logs + "KxSched_11.log");
    ASSERT_TRUE(GetLogFileName(false, "KxSched_", name));
    EXPECT_EQ(name, logs + "KxSched_10.log");

    // LogPath of the server settings wins.
    const fs::path custom = roots.root() / "custom";
    IniWriteString(GetServerIniFileName(), "Server", "LogPath", custom.string());
    ASSERT_TRUE(GetLogFileName(false, "KxTxt_", name));
    EXPECT_EQ(name, custom.string() + "/Logs/KxTxt_1.log");
}

TEST(Folders, LogFileNameFailsWhenTheFolderCannotBeMade) {
    TestFolderRoots roots;
    WriteFile(roots.root() / "blocker", "a file where the folder should be");
    IniWriteString(GetServerIniFileName(), "Server", "LogPath", (roots.root() / "blocker").string());
    std::string name = "stale";
    EXPECT_FALSE(GetLogFileName(true, "KxSched_", name));
    EXPECT_EQ(name, "");
}

TEST(Folders, ProtectedFolders) {
    TestFolderRoots roots;
    TempDir home;
    ScopedEnv h("HOME", home.str());
    for (const fs::path& p : {fs::path("/"), home.path(), home.path() / ".." , roots.root(), roots.program(),
                              roots.user(), roots.common(), roots.user() / "sub" / ".."}) {
        EXPECT_TRUE(IsProtectedFolder(p.string())) << p;
        EXPECT_TRUE(IsProtectedFolder(p.string() + "/")) << p;
    }
    EXPECT_FALSE(IsProtectedFolder((roots.user() / "Cache").string()));
    EXPECT_FALSE(IsProtectedFolder((home.path() / "Documents").string()));
}

TEST(Folders, ExpandEnvStr) {
    ScopedEnv a("KX_TEST_A", "alpha");
    ScopedEnv gone("KX_TEST_MISSING", std::nullopt);
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"%KX_TEST_A%/x", "alpha/x"},      {"${KX_TEST_A}/x", "alpha/x"},
        {"%KX_TEST_MISSING%", "%KX_TEST_MISSING%"}, {"100%", "100%"},
        {"a%%b", "a%%b"},                  {"$KX_TEST_A", "$KX_TEST_A"},
    };
    for (const Case& c : cases) EXPECT_EQ(ExpandEnvStr(c.in), c.out) << c.in;
}

TEST(Folders, ForceFolderCreatesParents) {
    TempDir t;
    EXPECT_TRUE(ForceFolder((t / "a/b/c/").string()));
    EXPECT_TRUE(fs::is_directory(t / "a/b/c"));
    WriteFile(t / "file", "x");
    EXPECT_FALSE(ForceFolder((t / "file/sub").string()));
    EXPECT_FALSE(ForceFolder(""));
}

}  // namespace
}  // namespace kx
