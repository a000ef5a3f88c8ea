// Clearing the temporary files: by age in the cache and reports folders,
// with the folders they leave empty; the crossroad's pages not from today.
#include <gtest/gtest.h>

#include <filesystem>

#include "client/ui/common_help_folder.h"
#include "client/ui/options/temp_files.h"
#include "common/files/folders.h"
#include "support/folder_roots.h"
#include "temp_tree.h"

namespace kx {
namespace {

namespace fs = std::filesystem;

class OptionsDialogTempFiles : public ::testing::Test {
protected:
    void SetUp() override {
        InitClientFolders();
        files = test::TempTreeFiles(ClientFolders().CacheFolder, ClientFolders().ReportsFolder, CommonHelpFolder());
        test::WriteTempTree(files, "/");
        fs::create_directories(fs::path(ClientFolders().CacheFolder) / "empty/inner");
        std::ofstream(fs::path(ClientFolders().TempFolder) / "t.tmp") << "x";
    }
    test::TestFolderRoots roots;
    std::vector<test::TTempTreeFile> files;
};

TEST_F(OptionsDialogTempFiles, OlderThanTheLimitGoWithTheFoldersTheyLeaveEmpty) {
    ClearTempFiles(false, 7);
    for (const test::TTempTreeFile& f : files) EXPECT_EQ(fs::exists(f.Path), f.Stays) << f.Path;
    const fs::path cache = ClientFolders().CacheFolder;
    EXPECT_FALSE(fs::exists(cache / "old"));
    EXPECT_FALSE(fs::exists(cache / "empty"));
    EXPECT_TRUE(fs::exists(cache));
    EXPECT_FALSE(fs::exists(fs::path(ClientFolders().ReportsFolder) / "r1"));
    EXPECT_FALSE(fs::exists(ClientFolders().TempFolder));
    EXPECT_TRUE(fs::exists(fs::path(CommonHelpFolder()) / "sub"));  // the Help folder's own folders stay
}

TEST_F(OptionsDialogTempFiles, AllTakesTheFoldersButOnlyTheOldCrossroadPages) {
    ClearTempFiles(true, 7);
    EXPECT_FALSE(fs::exists(ClientFolders().CacheFolder));
    EXPECT_FALSE(fs::exists(ClientFolders().ReportsFolder));
    const fs::path help = CommonHelpFolder();
    EXPECT_FALSE(fs::exists(help / "CrossRoad.htm"));
    EXPECT_TRUE(fs::exists(help / "CrossRoad1.htm"));
    EXPECT_TRUE(fs::exists(help / "KxHome.htm"));
}

TEST_F(OptionsDialogTempFiles, AFolderWithoutFilesGoesWhenEmpty) {
    const fs::path reports = ClientFolders().ReportsFolder;
    fs::remove_all(reports);
    fs::create_directories(reports);
    ClearTempFiles(false, 7);
    EXPECT_FALSE(fs::exists(reports));
    // Empty folders in it are tidied, the folder itself is not taken whole.
    fs::create_directories(reports / "a/b");
    ClearTempFiles(false, 7);
    EXPECT_TRUE(fs::exists(reports));
    EXPECT_FALSE(fs::exists(reports / "a"));
}

}  // namespace
}  // namespace kx
