// A list view's columns in the design buffer frame's component tree: shown
// under the list, added, moved and deleted from the tree, and stored.
#include <gtest/gtest.h>

#include <QAction>

#include "client/ui/designer/buffer/buffer_frame.h"
#include "client/ui/designer/buffer/ufd_buffer_nodes.h"
#include "common/ui/virtual_tree/virtual_tree.h"

namespace kx {
namespace {

// Loads a form with a two-column list view and drives its columns through the frame's item
// actions. The actions work on the focused tree node, so each step focuses a node first and then
// triggers. Results are read twice, from the tree's texts and from the saved template, since a
// change must reach both.
const char* kListDefinition =
    "object Card: TForm\r\n"
    "  object lvItems: TListView\r\n    Left = 8\r\n    Top = 8\r\n    Width = 200\r\n    Height = 100\r\n"
    "    Columns = <\r\n      item\r\n        Caption = 'Cena'\r\n      end\r\n"
    "      item\r\n        Caption = 'Mnozstvi'\r\n      end>\r\n"
    "    ViewStyle = vsReport\r\n  end\r\n"
    "end\r\n";

struct TListFrame : TBufferFrame {
    TListFrame() : TBufferFrame(StoredFormOf(kListDefinition, "")) {}
    TVirtualStringTree& Tree() const { return *Frame->vstComponents; }
    PVirtualNode Node(const std::string& text) const {
        for (PVirtualNode n = Tree().GetFirst(); n; n = Tree().GetNext(n))
            if (Tree().Text(n, 0) == text) return n;
        return nullptr;
    }
    // Lists the children of the columns node in tree order. The list is empty when that node is
    // missing.
    std::vector<std::string> Items() const {
        std::vector<std::string> texts;
        PVirtualNode columns = Node("lvItems.Columns");
        for (PVirtualNode n = columns ? Tree().GetFirstChild(columns) : nullptr; n; n = Tree().GetNextSibling(n))
            texts.push_back(Tree().Text(n, 0));
        return texts;
    }
    // A missing node ends only this helper, as a gtest ASSERT returns from the function it stands
    // in.
    void Focus(const std::string& text) const {
        PVirtualNode node = Node(text);
        ASSERT_NE(node, nullptr) << text;
        Tree().SetFocusedNode(node);
    }
    // Counts the item lines of the saved definition by the word with a space before it. The
    // indentation supplies that space, and "lvItems" does not match.
    size_t StoredItems() const {
        const std::string saved = Frame->SaveTemplate();
        size_t count = 0;
        for (size_t at = saved.find(" item"); at != std::string::npos; at = saved.find(" item", at + 1)) ++count;
        return count;
    }
};

TEST(FormDesignerCollections, AListsColumnsShowUnderItFirst) {
    TListFrame f;
    PVirtualNode list = f.Node("lvItems");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(f.Tree().GetFirstChild(list), f.Node("lvItems.Columns"));
    EXPECT_EQ(f.Items(), (std::vector<std::string>{"0 - Cena", "1 - Mnozstvi"}));
    f.Focus("1 - Mnozstvi");
    EXPECT_TRUE(f.Frame->acDelItem->isEnabled());
    EXPECT_TRUE(f.Frame->acUpItem->isEnabled());
    // The last column cannot move down, though it can move up and be deleted.
    EXPECT_FALSE(f.Frame->acDnItem->isEnabled());
    f.Focus("lvItems.Columns");
    // The collection node itself accepts a new item but cannot be deleted.
    EXPECT_TRUE(f.Frame->acAddItem->isEnabled());
    EXPECT_FALSE(f.Frame->acDelItem->isEnabled());
}

TEST(FormDesignerCollections, ItemsAreAddedMovedAndDeletedInTheStoredForm) {
    TListFrame f;
    f.Focus("1 - Mnozstvi");
    f.Frame->acUpItem->trigger();
    EXPECT_EQ(f.Items(), (std::vector<std::string>{"0 - Mnozstvi", "1 - Cena"}));
    // The number in the text is the position, so the moved column goes from 1 to 0, and the focus
    // moves with it.
    EXPECT_EQ(f.Tree().Text(f.Tree().FocusedNode(), 0), "0 - Mnozstvi");
    EXPECT_FALSE(f.Frame->IsModified());  // a move marks nothing
    f.Frame->acAddItem->trigger();
    EXPECT_EQ(f.Items().size(), 3u);
    EXPECT_TRUE(f.Frame->IsModified());
    EXPECT_EQ(f.StoredItems(), 3u);
    f.Focus("0 - Mnozstvi");
    f.Frame->acDelItem->trigger();
    // Of three columns the first is deleted. The rest are numbered anew: "Cena" drops from 1 to 0,
    // and the added column, which has no caption, becomes "1 - ".
    EXPECT_EQ(f.Items(), (std::vector<std::string>{"0 - Cena", "1 - "}));
    // With the item gone, the focus goes to the collection node.
    EXPECT_EQ(f.Tree().FocusedNode(), f.Node("lvItems.Columns"));
    EXPECT_EQ(f.StoredItems(), 2u);
    const std::string saved = f.Frame->SaveTemplate();
    EXPECT_EQ(saved.find("Mnozstvi"), std::string::npos);
    EXPECT_NE(saved.find("'Cena'"), std::string::npos);
}

}  // namespace
}  // namespace kx
