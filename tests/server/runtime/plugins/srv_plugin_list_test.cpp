// Which libraries of the plug-in folder are loaded: marked ones from a folder
// and files no one else may write; their commands in any letter case.
#include "server/runtime/plugins/srv_plugin.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace kx {
namespace {

namespace fs = std::filesystem;

class SrvPluginList : public ::testing::Test {
protected:
    void SetUp() override {
        folder = dir / "PlugIns";
        fs::create_directories(folder);
        fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
        fs::copy_file(KX_PING_PLUGIN, folder / "ping.so");
        fs::copy_file(KX_UNMARKED_PLUGIN, folder / "unmarked.so");
    }
    test::TempDir dir;
    fs::path folder;
};

TEST_F(SrvPluginList, OnlyMarkedLibrariesDeclareCommands) {
    TSrvPluginList list;
    list.LoadFromFolder(folder.string());
    ASSERT_EQ(list.Count(), 1u);
    EXPECT_GE(list.IndexOf("PINGX"), 0);
    EXPECT_GE(list.IndexOf("formdatax"), 0);
    EXPECT_EQ(list.IndexOf("pingU"), -1);
    // No context yet: the call is refused before it reaches the library.
    std::string name = "pingX", text, result;
    EXPECT_THROW(list.ProcessCommand(list.IndexOf("pingX"), "", nullptr, name, text, result), EKxError);
    const StringList params = {"UserName=SYSDBA"};
    int transaction = 0;
    list.SetConnection(&transaction, &params);
    EXPECT_TRUE(list.ProcessCommand(list.IndexOf("pingX"), "x=1", nullptr, name, text, result));
    EXPECT_EQ(name + " " + text, "pongX x=1,calls=1");
    EXPECT_THROW(list.SetConnection(&transaction, nullptr), ESetPluginConnection);  // no parameters: refused
    list.UnloadAll();
    EXPECT_EQ(list.Count(), 0u);
}

TEST_F(SrvPluginList, FoldersAndFilesOthersMayWriteAreRefused) {
    fs::permissions(folder / "ping.so", fs::perms::group_write, fs::perm_options::add);
    TSrvPluginList byFile;
    byFile.LoadFromFolder(folder.string());
    EXPECT_EQ(byFile.Count(), 0u);
    EXPECT_FALSE(byFile.Refused().empty());
    fs::permissions(folder / "ping.so", fs::perms::group_write, fs::perm_options::remove);
    fs::permissions(folder, fs::perms::others_write, fs::perm_options::add);
    TSrvPluginList byFolder;
    byFolder.LoadFromFolder(folder.string());
    EXPECT_EQ(byFolder.Count(), 0u);
    TSrvPluginList missing;
    missing.LoadFromFolder((dir / "none").string());
    EXPECT_EQ(missing.Count(), 0u);
}

}  // namespace
}  // namespace kx
