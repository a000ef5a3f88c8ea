// The client's plug-ins loaded at start from a folder of real test
// libraries: one that fails to load stays marked in the cache with its text
// and reports nothing at start; a new load starts from an empty cache.
#include "client/app/plugin_loading.h"

#include <gtest/gtest.h>

#include "client/core/plugins/plugin_cache.h"
#include "client/core/plugins/plugin_test_folder.h"
#include "support/qt/qt_wait.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

TEST(ScriptLoading, APlugInThatFailsToLoadStaysMarkedAndTellsNothingAtStart) {
    test::QtApp();
    test::PlugInFolder folder;
    folder.Add("Quiet", "Quiet.so");
    folder.Add("NoInit", "NoInit.so");
    test::WriteFile(folder.Path("readme.txt"), "not a library");
    TPlugInCache cache;
    cache.UserFolder = folder.User();
    cache.ClientVersion = "4.0.3.0";
    cache.Application = &cache;

    std::vector<std::string> errors;
    LoadPlugIns(cache, {folder.Path("Quiet.so"), folder.Path("NoInit.so"), folder.Path("readme.txt")}, errors);
    EXPECT_TRUE(errors.empty()) << errors.front();
    ASSERT_EQ(cache.Items.size(), 2u);
    TPlugInItem* quiet = cache.FindItemByPath(folder.Path("Quiet.so"));
    TPlugInItem* broken = cache.FindItemByPath(folder.Path("NoInit.so"));
    ASSERT_NE(quiet, nullptr);
    ASSERT_NE(broken, nullptr);
    EXPECT_TRUE(quiet->Loaded());
    EXPECT_FALSE(broken->Loaded());
    EXPECT_FALSE(broken->LoadError.empty()) << "the failure is kept with the library";

    // Loading again starts from an empty cache.
    LoadPlugIns(cache, {folder.Path("Quiet.so")}, errors);
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(cache.Items.size(), 1u);
    EXPECT_EQ(cache.FindItemByPath(folder.Path("NoInit.so")), nullptr);
}

}  // namespace
}  // namespace kx
