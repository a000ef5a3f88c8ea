// Navigation in the objects window against the real KxSrv4: going up one
// level keeps the loaded subtree, expand-all loads every level below, a
// deleted object leaves the tree and the security levels show the pages.
#include <gtest/gtest.h>

#include <QTabWidget>
#include <QToolButton>

#include "client/ui/objects/objects_server.h"

namespace kx {
namespace {

using test::SchemaGeneration;
using test::WaitUntil;

// Drives the objects window through loading, moving up, expanding, deleting and switching detail
// pages, with the server's answers arriving after the calls that ask for them. The tests therefore
// wait on Settled or on a condition before they read nodes. Nodes are found by key, and comparing
// node pointers shows whether a subtree was kept or built anew. The class adds nothing to its
// base; it gives these tests a suite name of their own to instantiate by schema generation.
class ObjectTreeNavigationServer : public test::ObjectsServer {};

TEST_P(ObjectTreeNavigationServer, GoingUpOneLevelKeepsTheLoadedSubtree) {
    auto window = OpenWindow();
    ASSERT_TRUE(Settled(*window));
    const TRPL_KEY fifth{1, 5};
    window->ShowFromObject(&fifth);
    ASSERT_TRUE(Settled(*window));
    PVirtualNode root = window->vstTree->GetFirst();
    ASSERT_EQ(window->NodeData(root)->Key, fifth);
    ASSERT_EQ(root->ChildCount(), 2u);
    PVirtualNode child = window->vstTree->GetFirstChild(root);
    window->UpOneLevel();
    // UpRoot stays set while the step up is under way, so its clearing marks the end of the move.
    ASSERT_TRUE(WaitUntil([&] { return !window->UpRoot; }));
    ASSERT_TRUE(Settled(*window));
    PVirtualNode top = window->vstTree->GetFirst();
    EXPECT_EQ(window->NodeData(top)->Key, (TRPL_KEY{1, 10}));
    EXPECT_EQ(window->vstTree->RootNode()->ChildCount(), 1u);
    EXPECT_EQ(top->ChildCount(), 3u);  // the old root once, among its siblings
    PVirtualNode kept = window->FindNode(fifth);
    // Equal pointers, not just equal keys: the old root was hung under its parent and not loaded a
    // second time. The check on its first child proves the same one level lower.
    ASSERT_EQ(kept, root);
    EXPECT_EQ(window->vstTree->GetFirstChild(kept), child);
    // The database root's children have no parent to go up to.
    window->vstTree->SetFocusedNode(top);
    window->UpOneLevel();
    // Read straight after the call without waiting, because no move may even begin.
    EXPECT_FALSE(window->UpRoot);
    EXPECT_EQ(window->NodeData(window->vstTree->GetFirst())->Key, (TRPL_KEY{1, 10}));
}

TEST_P(ObjectTreeNavigationServer, ExpandAllLoadsEveryLevelBelow) {
    auto window = OpenWindow();
    ASSERT_TRUE(Settled(*window));
    const TRPL_KEY alfa{1, 10};
    window->ShowFromObject(&alfa);
    ASSERT_TRUE(Settled(*window));
    // Expanding starts from the focused node, so the focus is set first.
    window->vstTree->SetFocusedNode(window->vstTree->GetFirst());
    window->ExpandAll();
    ASSERT_TRUE(WaitUntil([&] { return !window->ExpandingAll; }));
    ASSERT_TRUE(Settled(*window));
    // This node lies one level below the start and its two children lie two below, so finding them
    // shows that loading went past the first level.
    PVirtualNode fifth = window->FindNode({1, 5});
    ASSERT_NE(fifth, nullptr);
    EXPECT_EQ(fifth->ChildCount(), 2u);
    EXPECT_TRUE(fifth->Expanded);
    EXPECT_TRUE(window->vstTree->GetFirst()->Expanded);
}

TEST_P(ObjectTreeNavigationServer, ADeletedObjectLeavesTheTreeAndItsSiblingTakesTheFocus) {
    auto window = OpenWindow();
    ASSERT_TRUE(Settled(*window));
    PVirtualNode twenty = window->FindNode({1, 20});
    ASSERT_NE(twenty, nullptr);
    window->vstTree->SetFocusedNode(twenty);
    window->SendCommand("deleteObject", "\"key=1,20\",SOL_ID=1");
    ASSERT_TRUE(WaitUntil([&] { return window->FindNode({1, 20}) == nullptr; }));
    ASSERT_NE(window->vstTree->FocusedNode(), nullptr);
    EXPECT_EQ(window->NodeData(window->vstTree->FocusedNode())->Key, (TRPL_KEY{1, 5}));
    // The message operand is evaluated only when the check fails, so front is not called on an
    // empty list.
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

TEST_P(ObjectTreeNavigationServer, TheSystemEditPageNeedsLevelTwoOnA4xDatabase) {
    auto window = OpenWindow();
    // The new form action appears from level 1 and the page at index 1 from level 2; level 3 shows
    // that both are lower bounds.
    for (const auto& [level, visible] : {std::pair{0, false}, {1, false}, {2, true}, {3, true}}) {
        window->ApplySecurityLevel(level);
        EXPECT_EQ(window->nbDetail->isTabVisible(1), visible) << level;
        EXPECT_EQ(window->acNewForm->isVisible(), level > 0) << level;
    }
}

TEST_P(ObjectTreeNavigationServer, TheHistoryPageAsksForTheObjectsHistory) {
    auto window = OpenWindow();
    ASSERT_TRUE(Settled(*window));
    window->SetDetailIndex(2);
    ASSERT_TRUE(Settled(*window));
    // Drops the requests made while the window opened, so the count below covers the change of
    // focus alone.
    sent.clear();
    window->vstTree->SetFocusedNode(window->FindNode({1, 5}));
    ASSERT_TRUE(WaitUntil([&] { return window->HistoryLoaded; }));
    // Exactly one request: a second would mean that one focus change loads the history twice.
    EXPECT_EQ(Count("getHistoryForObject ,\"key=1,5\",SOL_ID=1"), 1u);
    ASSERT_TRUE(Settled(*window));
    ASSERT_TRUE(WaitUntil([&] { return window->vstHistory->TotalCount() > 0; }));  // the answer is listed
}

INSTANTIATE_TEST_SUITE_P(Generations, ObjectTreeNavigationServer, ::testing::Values(SchemaGeneration::V4),
                         test::GenerationName);

}  // namespace
}  // namespace kx
