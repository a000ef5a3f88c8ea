// The loaders' node tree over a window's tree list: the filtered tree's
// moves and deletions and the children reader's placeholder swap run the
// same as over the in-memory tree.
#include <gtest/gtest.h>

#include "client/core/session/filtered_tree_cmm.h"
#include "client/core/session/sax_object_children.h"
#include "client/ui/virtual_tree_nodes.h"

namespace kx {
namespace {

// Drives the loaders' code through TVirtualTreeNodes and then reads the result from the tree list
// itself, so a change that reached only the adapter would show. Shape writes a level as names
// parted by commas, puts children in brackets and marks a hidden row with a tilde; without a
// parent it starts at the top level.
std::string Shape(TVirtualStringTree& tree, PVirtualNode parent = nullptr) {
    std::string out;
    for (PVirtualNode n = tree.GetFirstChild(parent); n; n = tree.GetNextSibling(n)) {
        if (!out.empty()) out += ",";
        out += (n->Visible ? "" : "~") + tree.Text(n, 0);
        if (!n->Children.empty()) out += "(" + Shape(tree, n) + ")";
    }
    return out;
}

TEST(FilteredTreeNodesTest, MovesAndDeletesOnAWindowsTree) {
    TVirtualStringTree view;
    // The row's text is taken from its data by this function, so a name set after AddChild still
    // shows.
    TVirtualTreeNodes<TSelObjectData> nodes(view, [](const TSelObjectData& d) { return d.Name; });
    {
        // The block ends the update before the tree is checked.
        TTreeUpdate<TSelObjectData> update(nodes);
        PTreeNode a = nodes.AddChild(nullptr);
        nodes.Data(a).Name = "a";
        PTreeNode b = nodes.AddChild(nullptr);
        nodes.Data(b).Name = "b";
        nodes.SetVisible(b, false);
        PTreeNode c = nodes.AddChild(b);
        nodes.Data(c).Name = "c";
        // b is moved while hidden and takes its child c along, giving a(b(c)).
        nodes.MoveTo(b, a);
        nodes.SetVisible(b, true);
    }
    EXPECT_EQ(Shape(view), "a(b(c))");
    EXPECT_EQ(view.TotalCount(), 3u);
    // Deletes b, the first child of a, and c with it, so three nodes become one.
    nodes.DeleteNode(nodes.FirstChild(nodes.GetFirst()));
    EXPECT_EQ(Shape(view), "a");
    EXPECT_EQ(view.TotalCount(), 1u);
}

TEST(ObjectChildrenReaderNodesTest, RootObjectsOnAWindowsTree) {
    TVirtualStringTree view;
    TVirtualTreeNodes<TObjectData> nodes(view, [](const TObjectData& d) { return d.Name; });
    TObjectTreeKeys keys(nodes);
    TNodeArrData refresh(&keys), expanding(&keys);
    bool keepFocus = false;
    TRPL_KEY focus;
    // Stands for children not loaded yet; the reader has to replace it, so it must not appear in
    // the final shape.
    PTreeNode placeholder = nodes.AddChild(nullptr);
    nodes.Data(placeholder).Key = {17, 0};
    TSAX_objectChildren reader(&keepFocus, &nodes, &refresh, &expanding);
    // The answer gives B before A, while the tree must show A first.
    ASSERT_TRUE(reader.Parse(17, nullptr, &focus, nullptr,
                             "<DATASET><R><SOL_ID>17</SOL_ID><OBJECT_ID>2</OBJECT_ID><PARENT_ID>0</PARENT_ID>"
                             "<NAME>B</NAME></R><R><SOL_ID>17</SOL_ID><OBJECT_ID>1</OBJECT_ID><PARENT_ID>0"
                             "</PARENT_ID><NAME>A</NAME></R></DATASET>",
                             {17, 0}))
        << reader.ErrorText;
    EXPECT_EQ(Shape(view), "A,B");
    ASSERT_NE(view.FocusedNode(), nullptr);
    // The focus lands on B, the first row of the answer, although it is second in the tree.
    EXPECT_EQ(view.Text(view.FocusedNode(), 0), "B");
}

}  // namespace
}  // namespace kx
