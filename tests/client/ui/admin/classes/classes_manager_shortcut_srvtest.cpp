// Shortcuts of the classes manager's tree over the real server: the root row
// logs the database in, a class makes a new object of it, with Shift edits it.
#include <gtest/gtest.h>

#include "classes_manager_server.h"
#include "client/core/caches/shortcut_list.h"
#include "client/ui/shortcuts/shortcut_creation.h"
#include "client/ui/shortcuts/shortcut_from_control.h"

namespace kx {
namespace {

// Selects a row of the classes tree, lets CreateShortCut turn it into a shortcut and checks the
// resulting command, parameters and caption. The root row, a class and a class with Shift run
// through one loop and one shortcut list, so the final counts also show how the shortcuts are
// grouped. Errors are collected in a vector instead of a dialog.
class ShortcutCreationClassTree : public test::ClassesManagerServer {};

TEST_P(ShortcutCreationClassTree, TheFocusedClassOrDatabaseBecomesItsShortcut) {
    const TShortCutTarget target = ShortCutTargetOf(rec);
    // A null caption means the database alias is expected; any other is a prefix to the class
    // name. So "Nový " gives "Nový Person", and the empty prefix gives "Person".
    struct Case {
        bool root, shift;
        const char *command, *caption, *ckey;
    } cases[] = {{true, false, "system.loginDatabase", nullptr, ""},
                 {false, false, "system.newObject", "Nový ", "1,1"},
                 {false, true, "system.editClass", "", "1,1"}};
    TKX_ShortCutList list;
    std::vector<std::string> boxes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        PVirtualNode node = c.root ? root() : Node({1, 1});
        ASSERT_NE(node, nullptr);
        Select({node});
        TShortCutCreation how;
        how.Keys.Shift = c.shift;
        how.ErrorBox = [&boxes](const std::string& text) { boxes.push_back(text); };
        TKX_ShortCut* made = CreateShortCut(list, window->vstTree, how);
        ASSERT_TRUE(made);
        EXPECT_EQ(made->Group->Caption, ShortCutGroupCaption(window->vstTree));
        EXPECT_EQ(made->Command.GetName(), c.command);
        EXPECT_EQ(made->Command.GetParam("server"), target.Server);
        EXPECT_EQ(made->Command.GetParam("dbalias"), target.DbAlias);
        EXPECT_EQ(made->Command.GetParam("ckey"), c.ckey);
        const std::string name = window->NodeData(node)->Data.Name;
        EXPECT_EQ(made->Caption, c.caption ? c.caption + name : target.DbAlias);
    }
    EXPECT_TRUE(boxes.empty());
    ASSERT_EQ(list.GetGroupCount(), 1);
    // All three come from the same tree and share its group caption, so they land in one group.
    EXPECT_EQ(list.GetGroup(0)->GetCount(), 3);
}

INSTANTIATE_TEST_SUITE_P(ClassesManager, ShortcutCreationClassTree, ::testing::Values(test::SchemaGeneration::V4),
                         test::GenerationName);

}  // namespace
}  // namespace kx
