// The Stockpad plug-in's menu merged into the real main window: the menu
// bar is the MainMenu its menu text names, so the operative store comes in
// as the fourth top-level menu with its items and captions.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <filesystem>

#include "client/core/plugins/plugin_cache.h"
#include "client/ui/main/main_form.h"
#include "client/ui/plugins/plugin_form_merge.h"
#include "common/ui/components/component_merge.h"
#include "common/files/folders.h"
#include "client/ui/main/main_form_boxes.h"
#include "support/folder_roots.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

// Runs the plug-in's whole life against one window: copy, load, merge into the menu bar, unload.
TEST(MainFormPlugInMenu, StockpadsMenuIsTheFourthOfTheMainMenu) {
    test::TestFolderRoots roots;
    InitClientFolders();
    test::TempDir dir;
    const std::filesystem::path built = std::filesystem::path(KX_STOCKPAD_SO).parent_path();
    std::filesystem::create_directories(dir.path() / "PlugIns");
    // Only these files go into the temporary folder, which is why exactly one plug-in is expected
    // after loading.
    for (const char* file : {"Stockpad.so", "STOCKPAD.CZ", "STOCKPAD.EN"})
        std::filesystem::copy_file(built / file, dir.path() / "PlugIns" / file);
    auto main = std::make_unique<TfrmMain>(std::vector<std::string>{});
    std::vector<std::string> boxes;
    test::RecordMainFormBoxes(*main, boxes);
    {
        // The inner block ends the cache's life before that of the main window it merged into and
        // of the folder the plug-in was loaded from.
        TPlugInCache cache;
        cache.ClientVersion = "4.0.3.0";
        cache.UserFolder = (dir.path() / "user").string();
        InstallPlugInHostProviders(cache);
        std::vector<std::string> mergeErrors;
        // Set before loading and InitForm, so that errors met while merging are collected here and
        // can be compared with an empty list at the end.
        cache.FormMerger = [&](TPlugInItem& item, QObject* window, const std::string& text) {
            MergeFormText(static_cast<QWidget*>(window), text, item.DisplayName,
                          [&](const std::string& error) { mergeErrors.push_back(error); });
        };
        cache.LoadFolder((dir.path() / "PlugIns").string(), true);
        std::string errors;
        ASSERT_TRUE(cache.LoadAll(errors)) << errors;
        ASSERT_EQ(cache.GetCount(), 1);
        cache.InitForm(main.get(), {});
        auto* bar = main->findChild<QMenuBar*>("MainMenu");
        ASSERT_NE(bar, nullptr);
        const QList<QAction*> top = bar->actions();
        // Guards the index below: top[3] is the fourth menu, and a size of at least 5 means
        // another one still follows it.
        ASSERT_GE(top.size(), 5);
        EXPECT_EQ(top[3]->objectName().toStdString(), "MNU_OPERATIVE_STORE");
        ASSERT_NE(top[3]->menu(), nullptr);
        std::vector<std::string> items;
        for (QAction* item : top[3]->menu()->actions()) items.push_back(item->objectName().toStdString());
        // Compares the whole list, so a missing, additional or reordered item fails as well.
        EXPECT_EQ(items, (std::vector<std::string>{"MNU_INCOME_INTO_STORE", "MNU_DISTRIBUTE_FROM_STORE",
                                                   "MNU_TRANSFER_BETWEEN_STORE"}));
        EXPECT_EQ(mergeErrors, std::vector<std::string>{});
        // The pointers in top must not be used after this, as the plug-in's action is expected to
        // be gone from the window.
        cache.UnloadAll();
        // Unloaded, the plug-in has taken its menu away again.
        EXPECT_EQ(main->findChild<QAction*>("MNU_OPERATIVE_STORE"), nullptr);
    }
}

}  // namespace
}  // namespace kx
