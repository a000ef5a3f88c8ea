// The streaming reader of objectChildren: children under the expanded node,
// root objects in place of the database placeholder, focus, moved roots,
// damaged replies and failed requests.
#include <gtest/gtest.h>

#include <sstream>

#include "client/core/session/sax_object_children.h"

namespace kx {
namespace {

// The field extra is raw XML put at the end of the row, for columns that just some tests need.
struct Child {
    int64_t id, parent;
    std::string name;
    std::string extra;
};

// Each row also carries a NOTE column, so the tests using this reply show in passing that a column
// of no interest does no harm.
std::string Reply(const std::vector<Child>& rows) {
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><DATASET>";
    for (const Child& c : rows)
        out << "<R><SOL_ID>17</SOL_ID><OBJECT_ID>" << c.id << "</OBJECT_ID><PARENT_ID>" << c.parent
            << "</PARENT_ID><NAME>" << c.name << "</NAME><NOTE>ignored</NOTE>" << c.extra << "</R>";
    out << "</DATASET>";
    return out.str();
}

class ObjectChildrenReaderTest : public ::testing::Test {
protected:
    // The node is made without the reader and gets just the key and name that the tests look up.
    PTreeNode Add(PTreeNode parent, int64_t id, const std::string& name) {
        PTreeNode n = tree.AddChild(parent);
        tree.Data(n).Key = {17, id};
        tree.Data(n).Name = name;
        return n;
    }
    std::string Names(PTreeNode parent = nullptr) {
        std::string out;
        for (PTreeNode n = tree.FirstChild(parent); n; n = tree.NextSibling(n)) {
            if (!out.empty()) out += ",";
            out += tree.Data(n).Name;
            if (tree.FirstChild(n)) out += "(" + Names(n) + ")";
        }
        return out;
    }
    // The last key is that of the expanded node, and {17, 0} asks for the root objects. A moved
    // key names an object that already has its node.
    bool Parse(const std::string& reply, const TRPL_KEY& parent, const TRPL_KEY* moved = nullptr) {
        return reader.Parse(17, nullptr, &focusKey, moved, reply, parent);
    }
    // The keys refer to the tree, both node lists to the keys, and the reader to all of them but
    // the keys, so this order of declaration has to stay.
    TMemoryNodeTree<TObjectData> tree;
    TObjectTreeKeys keys{tree};
    TNodeArrData refresh{&keys}, expanding{&keys};
    bool keepFocus = false;
    TRPL_KEY focusKey;
    TSAX_objectChildren reader{&keepFocus, &tree, &refresh, &expanding};
};

TEST_F(ObjectChildrenReaderTest, RootObjectsReplaceThePlaceholder) {
    // The placeholder has id 0, the same key as the parent of the root objects, and is marked as
    // expanding like a node that waits for its children.
    PTreeNode placeholder = Add(nullptr, 0, "database");
    expanding.AddNode(placeholder);
    ASSERT_TRUE(Parse(Reply({{5, 0, "Beta"}, {6, 0, "Alfa"}, {7, 0, "Smazaný", "<STATE_FLAG>1</STATE_FLAG>"}}),
                      {17, 0}))
        << reader.ErrorText;
    // The reply brings Beta before Alfa, and the tree shows them sorted by name. Smazaný has state
    // 1 and gets neither a node nor an entry in the refresh list.
    EXPECT_EQ(Names(), "Alfa,Beta");
    EXPECT_EQ(refresh.Count(), 2);
    EXPECT_NE(refresh.FindNodeByKey({17, 5}), nullptr);
    EXPECT_EQ(refresh.FindNodeByKey({17, 7}), nullptr);
    EXPECT_EQ(expanding.Count(), 0);
    ASSERT_NE(tree.FocusedNode(), nullptr);
    EXPECT_EQ(tree.Data(tree.FocusedNode()).Name, "Beta");  // the first root row
    EXPECT_EQ(focusKey.ID, 0);
    // The whole reply is applied within one update of the tree.
    EXPECT_EQ(tree.UpdateBrackets(), 1);
}

TEST_F(ObjectChildrenReaderTest, ChildrenReplaceTheOldOnesAndReadTheirColumns) {
    PTreeNode root = Add(nullptr, 1, "Kořen");
    Add(root, 99, "old");
    expanding.AddNode(root);
    // The name is longer than the reader keeps: 40 characters go in and 31 are expected below.
    const std::string lock(40, 'u');
    ASSERT_TRUE(Parse(Reply({{3, 1, "B"},
                             {2, 1, "A",
                              "<LOCKED_UN>" + lock + "</LOCKED_UN><HAS_CHILDREN>x</HAS_CHILDREN><R_SELECT>2</R_SELECT>"
                              "<LAST_UPDATE>2024-03-05 10:20:30</LAST_UPDATE><CSOL_ID>17</CSOL_ID><CLASS_ID>8</CLASS_ID>"
                              "<SECURITY_ROOT>1</SECURITY_ROOT><EMPTY/>"}}),
                      {17, 1}))
        << reader.ErrorText;
    EXPECT_EQ(Names(), "Kořen(A,B)");
    EXPECT_TRUE(tree.Expanded(root));
    // SECURITY_ROOT stands in the row of child A, but the value is stored at the parent.
    EXPECT_EQ(tree.Data(root).SecurityRoot, 1);
    const TObjectData& a = tree.Data(tree.FirstChild(root));
    EXPECT_EQ(a.LockedBy.size(), 31u);
    // The text "x" is not a number and is read as 0, while any harm to the rest of the row would
    // show below; R_SELECT 2 counts as granted.
    EXPECT_EQ(a.HasChildren, 0);
    EXPECT_TRUE(a.RightSelect);
    EXPECT_GT(a.LastUpdate, 0.0);
    EXPECT_EQ(a.LastUpdate, a.Updated);
    EXPECT_EQ(a.ClassKey.ID, 8);
    EXPECT_EQ(a.ParentKey.DbID, 17);
    EXPECT_EQ(a.ParentKey.ID, 1);
    EXPECT_EQ(expanding.Count(), 0);
}

TEST_F(ObjectChildrenReaderTest, AMovedRootIsNotAddedTwice) {
    PTreeNode root = Add(nullptr, 1, "Kořen");
    Add(root, 4, "moved");
    // Object 4 already stands under the root and comes again in the reply. The moved key tells the
    // reader so, and the result lists it once.
    const TRPL_KEY moved{17, 4};
    ASSERT_TRUE(Parse(Reply({{4, 1, "moved"}, {5, 1, "other"}}), {17, 1}, &moved));
    EXPECT_EQ(Names(), "Kořen(moved,other)");
}

TEST_F(ObjectChildrenReaderTest, DamagedRepliesReturnFalseAndKeepTheTree) {
    // The first reply breaks off inside a tag. The second has a complete row and fails later, at a
    // second top element, which XML does not allow.
    const char* replies[] = {
        "<DATASET><R><SOL_ID>17</SOL_ID><OBJECT_ID>2</OBJ",
        "<DATASET><R><SOL_ID>17</SOL_ID></R></DATASET><trailing/>",
    };
    for (const char* reply : replies) {
        tree.Clear();
        PTreeNode root = Add(nullptr, 1, "Kořen");
        Add(root, 9, "kept");
        EXPECT_FALSE(Parse(reply, {17, 1})) << reply;
        EXPECT_FALSE(reader.ErrorText.empty()) << reply;
        // A failure must also end an update that was begun, or the tree would stay in the updating
        // state.
        EXPECT_FALSE(tree.Updating());
    }
}

TEST_F(ObjectChildrenReaderTest, AReplyForANodeThatIsGoneIsRefused) {
    Add(nullptr, 1, "Kořen");
    // Parent 8 has no node to put the children under, so the reply is refused with a text and the
    // tree stays as it was.
    EXPECT_FALSE(Parse(Reply({{2, 8, "orphan"}}), {17, 8}));
    EXPECT_NE(reader.ErrorText.find("not in the tree"), std::string::npos);
    EXPECT_EQ(Names(), "Kořen");
}

TEST_F(ObjectChildrenReaderTest, AFailedRequestCanBeExpandedAgain) {
    PTreeNode root = Add(nullptr, 1, "Kořen");
    tree.SetExpanded(root, true);
    expanding.AddNode(root);
    // The node is expanded and marked as expanding, as during a request. Both must be undone, so
    // that expanding it again can start a new request.
    reader.ChildrenRequestFailed({17, 1});
    EXPECT_EQ(expanding.Count(), 0);
    EXPECT_FALSE(tree.Expanded(root));
}

}  // namespace
}  // namespace kx
