// Reloading the common scripts from the script editor's refresh: the
// scripts' folder asked anew, the open editors refilled, what failed to load
// queued as a start message and the status text cleared at the end.
#include <gtest/gtest.h>

#include "client/core/options/kartex_conf.h"
#include "client/ui/main/main_form.h"
#include "client/ui/scripting/script_editor_window.h"
#include "common/files/folders.h"
#include "support/folder_roots.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

struct ScriptReload : ::testing::Test {
    ScriptReload() {
        InitClientFolders();
        main = std::make_unique<TfrmMain>(std::vector<std::string>{});
        InstallScriptEditor(*main);
        main->Hooks.LoadScripts = [this](const std::string& folder, const std::vector<std::string>&,
                                         std::vector<std::string>& errors) {
            folders.push_back(folder);
            statusWhileLoading = main->StatusText(3);
            errors.insert(errors.end(), failures.begin(), failures.end());
        };
    }
    TfrmScriptEdMDI* OpenEditor() {
        const TFormClass* editor = main->FormClasses.Find("TfrmScriptEdMDI");
        return editor && editor->Create ? qobject_cast<TfrmScriptEdMDI*>(editor->Create(main.get(), {})) : nullptr;
    }

    test::TestFolderRoots roots;
    test::TempDir config;
    test::ScopedEnv xdg{"XDG_CONFIG_HOME", config.str()};
    std::unique_ptr<TfrmMain> main;
    std::vector<std::string> folders, failures;
    std::string statusWhileLoading;
};

TEST_F(ScriptReload, TheRefreshLoadsTheCommonScriptsAgainUnderItsStatusText) {
    TfrmScriptEdMDI* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->RefreshHandler);
    editor->RefreshHandler();
    EXPECT_EQ(folders, (std::vector<std::string>{ClientFolders().CommonScriptsFolder}));
    EXPECT_FALSE(statusWhileLoading.empty());
    EXPECT_EQ(main->StatusText(3), "");
    EXPECT_FALSE(main->TimerMsg.isActive());  // nothing failed, nothing to tell
}

TEST_F(ScriptReload, WhatFailedToLoadIsToldAsAStartMessage) {
    failures = {"broken.pas: syntax error"};
    TfrmScriptEdMDI* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    editor->RefreshHandler();
    EXPECT_EQ(folders.size(), 1u);
    EXPECT_TRUE(main->TimerMsg.isActive());
}

}  // namespace
}  // namespace kx
