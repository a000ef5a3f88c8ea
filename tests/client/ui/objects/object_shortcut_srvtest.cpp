// Shortcuts of the objects window's tree over the real server: the focused
// object is shown, with Shift a new object of its class is made under its parent.
#include <gtest/gtest.h>

#include "client/core/caches/shortcut_list.h"
#include "client/ui/shortcuts/shortcut_creation.h"
#include "client/ui/objects/objects_server.h"
#include "common/text/str_utils.h"

namespace kx {
namespace {

class ShortcutCreationObjectTree : public test::ObjectsServer {};

TEST_P(ShortcutCreationObjectTree, TheFocusedObjectIsShownOrWithShiftGetsASibling) {
    auto window = OpenWindow();
    ASSERT_TRUE(Settled(*window));
    PVirtualNode top = window->vstTree->GetFirst();
    ASSERT_NE(top, nullptr);
    window->vstTree->SetFocusedNode(top);
    const TObjectData& object = *window->NodeData(top);
    TKX_ShortCutList list;
    std::vector<std::string> boxes;
    TShortCutCreation how;
    how.ErrorBox = [&boxes](const std::string& text) { boxes.push_back(text); };
    TKX_ShortCut* shown = CreateShortCut(list, window->vstTree, how);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->Command.GetName(), "system.showObject");
    EXPECT_EQ(shown->Caption, TrimWhiteSpace(object.ClassName + " " + object.Name));
    EXPECT_EQ(shown->Command.GetParam("key"), KeyToStr(object.Key));
    EXPECT_EQ(shown->Command.GetParam("ckey"), KeyToStr(object.ClassKey));
    EXPECT_EQ(shown->Command.GetParam("dbalias"), ShortCutTargetOf(rec).DbAlias);
    how.Keys.Shift = true;
    TKX_ShortCut* made = CreateShortCut(list, window->vstTree, how);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->Command.GetName(), "system.newObject");
    EXPECT_EQ(made->Command.GetParam("ukey"), "");  // a top-level object has no parent
    EXPECT_TRUE(boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(Generations, ShortcutCreationObjectTree, ::testing::Values(test::SchemaGeneration::V4),
                         test::GenerationName);

}  // namespace
}  // namespace kx
