// The database's views are listed for the client's language: a session asks
// for its templates in that language from its first request on, before any
// language switch of the main window.
#include <gtest/gtest.h>

#include "client/core/session/open_databases.h"
#include "client/ui/main/main_form.h"
#include "common/files/folders.h"
#include "common/language/language_manager.h"
#include "support/folder_roots.h"
#include "support/test_paths.h"

namespace kx {
namespace {

TEST(TreeViewsMenu, SessionsAskForTheViewsInTheClientsLanguageFromTheStart) {
    test::TestFolderRoots roots;
    const std::string langs = std::string(KX_SOURCE_DIR) + "/data/lang/";
    UseCompiledFiles = false;
    LanguageManager().Initialize("KARTEX", langs, "*.xml", langs, "");
    ASSERT_TRUE(LanguageManager().SetLanguage("czech.xml"));
    InitClientFolders();
    auto main = std::make_unique<TfrmMain>();
    ASSERT_NE(OpenDatabases(), nullptr);
    EXPECT_EQ(OpenDatabases()->LangId, "CZ");
    EXPECT_EQ(OpenDatabases()->ProductId, LanguageManager().ProjectName());
}

}  // namespace
}  // namespace kx
