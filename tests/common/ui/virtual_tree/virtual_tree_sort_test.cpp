// Sorting a level of the string tree: one layout change that keeps the
// focused node, the selection and the expanded rows with their nodes.
#include <gtest/gtest.h>

#include "common/ui/virtual_tree/virtual_tree.h"

namespace kx {
namespace {

std::vector<std::string> Texts(const TVirtualStringTree& tree, PVirtualNode parent) {
    std::vector<std::string> out;
    for (PVirtualNode n = tree.GetFirstChild(parent); n; n = tree.GetNextSibling(n)) out.push_back(tree.Text(n, -1));
    return out;
}

TEST(VirtualTreeSort, ALevelIsSortedStablyAndKeepsFocusAndExpansion) {
    TVirtualStringTree tree;
    tree.show();
    PVirtualNode c = tree.AddChild(nullptr, "c");
    PVirtualNode a1 = tree.AddChild(nullptr, "a");
    PVirtualNode b = tree.AddChild(nullptr, "b");
    PVirtualNode a2 = tree.AddChild(nullptr, "a");
    PVirtualNode child = tree.AddChild(c, "c0");
    tree.AddChild(child, "c00");
    tree.SetExpanded(c, true);
    tree.SetFocusedNode(c);
    int moved = 0;
    QObject::connect(tree.model(), &QAbstractItemModel::rowsRemoved, [&] { ++moved; });
    tree.SortChildren(nullptr, [&](PVirtualNode x, PVirtualNode y) { return tree.Text(x, -1) < tree.Text(y, -1); });
    EXPECT_EQ(Texts(tree, nullptr), (std::vector<std::string>{"a", "a", "b", "c"}));
    EXPECT_EQ(tree.GetFirstChild(nullptr), a1);  // stable: the first "a" stays first
    EXPECT_EQ(tree.GetNextSibling(a1), a2);
    EXPECT_EQ(b->Index, 2u);
    EXPECT_EQ(moved, 0);
    EXPECT_EQ(tree.FocusedNode(), c);
    EXPECT_TRUE(tree.isExpanded(tree.currentIndex()));
    EXPECT_EQ(tree.GetFirstChild(c), child);
    // Children of a node, in reverse.
    tree.AddChild(c, "c1");
    tree.SortChildren(c, [&](PVirtualNode x, PVirtualNode y) { return tree.Text(x, -1) > tree.Text(y, -1); });
    EXPECT_EQ(Texts(tree, c), (std::vector<std::string>{"c1", "c0"}));
    EXPECT_EQ(tree.FocusedNode(), c);
}

}  // namespace
}  // namespace kx
