// Universal-view rows: kinds from group names and ROWKIND, nested groups,
// columns, texts and commands by kind, filtering and finding rows.
#include <gtest/gtest.h>

#include "client/core/session/uni_view_rows.h"

namespace kx {
namespace {

// One answer with the cases the loader has to tell apart. A group is an element with the cqrds
// attribute, so IGNORED gives no rows and DATASET_TIMES is skipped. Rows take their kind from the
// group unless ROWKIND says otherwise: CLASSES gives 8, ROWKIND 19 gives 19, and ROWKIND 27 ends
// up as kind 0.
constexpr const char* kAnswer = R"(<?xml version="1.0" encoding="UTF-8"?>
<RESULT>
  <CLASSES cqrds="1">
    <DATASET_TIMES><T>1</T></DATASET_TIMES>
    <R><SOL_ID>17</SOL_ID><CLASS_ID>5</CLASS_ID><NAME>Osoba</NAME><ICON_ID>3</ICON_ID>
      <PEOPLE cqrds="1">
        <R><SOL_ID>17</SOL_ID><CLASS_ID>6</CLASS_ID><NAME>Zaměstnanec</NAME></R>
      </PEOPLE>
      <OBJECTS cqrds="1">
        <R><SOL_ID>17</SOL_ID><OBJECT_ID>9</OBJECT_ID><NAME>Jan Novák</NAME><CLASS_NAME>Osoba</CLASS_NAME></R>
      </OBJECTS>
    </R>
    <R><ROWKIND>27</ROWKIND><RPL_GUID_DB>1</RPL_GUID_DB><RPL_GUID_ID>2</RPL_GUID_ID><NAME>Jiný</NAME>
      <NOTE type="text"><![CDATA[poznámka]]></NOTE><EXTRA>x</EXTRA></R>
    <R><ROWKIND>19</ROWKIND><SOL_ID>17</SOL_ID><ICON_ID>4</ICON_ID><NAME>Ikona</NAME>
      <COLKIND>1</COLKIND>
      <COLUMN><R><SOL_ID>17</SOL_ID><OBJECT_ID>77</OBJECT_ID><NAME>Sloupec</NAME></R></COLUMN></R>
  </CLASSES>
  <IGNORED><R><NAME>not a group</NAME></R></IGNORED>
</RESULT>)";

class UniViewRowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        context.Gen = 4;
        context.SolId = 17;
        // Adds 100 to the icon id so that an image index cannot be mistaken for the id itself:
        // ICON_ID 3 must come out as 103.
        context.IconImage = [](const TRPL_KEY& key) { return static_cast<int>(100 + key.ID); };
    }
    void Load(bool columns) { LoadUniViewResult(kAnswer, tree, context, columns, nullptr); }
    // "kind:text" of the rows, depth first, children in parentheses.
    std::string Shape(PTreeNode parent = nullptr) {
        // A null parent stands for the top level. The function calls itself for rows that have
        // children, so one string compares kinds, texts, order and nesting at once.
        std::string out;
        for (PTreeNode n = tree.FirstChild(parent); n; n = tree.NextSibling(n)) {
            if (!out.empty()) out += ",";
            out += std::to_string(tree.Data(n).Kind) + ":" + UniViewRowText(tree.Data(n));
            if (tree.FirstChild(n)) out += "(" + Shape(n) + ")";
        }
        return out;
    }
    TUniViewContext context;
    TMemoryNodeTree<TCommonData> tree;
};

TEST_F(UniViewRowsTest, KindsAndTreeOfAnAnswer) {
    Load(true);
    // The text of an object row is its class name followed by its own name, hence "Osoba Jan
    // Novák".
    EXPECT_EQ(Shape(), "8:Osoba(8:Zaměstnanec,1:Osoba Jan Novák),0:Jiný,19:Ikona");
    EXPECT_EQ(tree.UpdateBrackets(), 1);
    PTreeNode cls = tree.GetFirst();
    EXPECT_TRUE(tree.Data(cls).HasSubRows);
    EXPECT_EQ(tree.Data(cls).Source.name(), "CLASSES");
    EXPECT_EQ(UniViewRowImageIndex(tree.Data(cls), false), 103);
    EXPECT_EQ(UniViewRowKey(tree.Data(cls)).ID, 5);
    PTreeNode other = tree.NextSibling(cls);
    const TCommonData& any = tree.Data(other);
    EXPECT_EQ(UniViewRowHint(any), "poznámka");
    EXPECT_EQ(UniViewRowFlags(any), 1);
    // A field with no place of its own in the record is kept as name=value instead of being lost;
    // NOTE becomes the hint.
    EXPECT_EQ(std::get<TAnyData>(any.Data).Columns, "EXTRA=x");
    const TCommonData& icon = tree.Data(tree.NextSibling(other));
    ASSERT_EQ(icon.Columns.size(), 1u);
    // The row inside COLUMN becomes a full row of its own, and COLKIND 1 gives it the object kind.
    EXPECT_EQ(icon.Columns[0]->Kind, uvkObject);
    EXPECT_EQ(UniViewRowText(*icon.Columns[0]), "Sloupec");
}

TEST_F(UniViewRowsTest, ColumnsOnlyWhenWanted) {
    Load(false);
    // The last top-level row is the one whose answer carries a COLUMN.
    const TCommonData& icon = tree.Data(tree.LastChild(nullptr));
    EXPECT_TRUE(icon.Columns.empty());
}

TEST_F(UniViewRowsTest, ADamagedAnswerKeepsTheRowsBefore) {
    Load(false);
    const size_t before = tree.TotalCount();
    // The text breaks off inside a row. The rows of the first load must stay, and the tree's
    // update state must be ended even though the loader leaves by an exception; otherwise the tree
    // would remain in updating mode.
    EXPECT_THROW(LoadUniViewResult("<RESULT><CLASSES cqrds='1'><R>", tree, context, false, nullptr), EXmlError);
    EXPECT_EQ(tree.TotalCount(), before);
    EXPECT_FALSE(tree.Updating());
}

TEST_F(UniViewRowsTest, CommandsByKind) {
    Load(false);
    std::string command, params;
    const TCommonData& cls = tree.Data(tree.GetFirst());
    ASSERT_TRUE(UniViewRowDeleteCommand(cls, command, params));
    EXPECT_EQ(command, "deleteClass");
    EXPECT_EQ(params, "\"key=17,5\"");
    // The command for several rows has a name but no parameters, unlike the one for a single row,
    // whose key=17,5 comes from SOL_ID and CLASS_ID.
    ASSERT_TRUE(UniViewRowsDeleteCommand(cls, command));
    EXPECT_EQ(command, "deleteClasses");
    ASSERT_TRUE(UniViewRowDetailCommand(cls, command, params));
    EXPECT_EQ(command, "getClass");
    const TCommonData& any = tree.Data(tree.NextSibling(tree.GetFirst()));
    EXPECT_FALSE(UniViewRowDeleteCommand(any, command, params));
    // A refusal also empties the command, so the "getClass" of the call before cannot be sent by
    // mistake.
    EXPECT_EQ(command, "");
    // Has a kind but no record, as InitUniViewRow was not called. The functions must check for the
    // record and not trust the kind.
    TCommonData empty;
    empty.Kind = uvkObject;
    EXPECT_FALSE(UniViewRowDetailCommand(empty, command, params));
    EXPECT_EQ(UniViewRowImageIndex(empty, false), -1);
    EXPECT_EQ(UniViewRowFlags(empty), 1);
}

TEST_F(UniViewRowsTest, EveryKindGetsItsRecord) {
    for (int kind = 0; kind <= 27; ++kind) {
        TCommonData row;
        row.Kind = static_cast<uint8_t>(kind);
        InitUniViewRow(row);
        // Kinds 0 to 26 get a record, 27 gets none. Freeing leaves the row without a record in
        // either case.
        EXPECT_EQ(std::holds_alternative<std::monostate>(row.Data), kind == 27) << kind;
        FreeUniViewRow(row);
        EXPECT_TRUE(std::holds_alternative<std::monostate>(row.Data));
    }
    EXPECT_EQ(UniViewKindOfName("CLASSES"), 8);
    // Names are compared with their case; an unknown one gives -1.
    EXPECT_EQ(UniViewKindOfName("classes"), -1);
    EXPECT_EQ(UniViewKindName(26), "ObjPropHist");
}

TEST_F(UniViewRowsTest, FilteringByText) {
    Load(true);
    int column = 0, count = 0;
    // Case is ignored for accented letters too. A column of -1 means that the row's own text
    // matched; 0 and up, as for "sloup" below, is the index of the matching column.
    PTreeNode first = FindUniViewRowByText(tree, "NOVÁK", column, count);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(UniViewRowText(tree.Data(first)), "Osoba Jan Novák");
    EXPECT_EQ(count, 1);
    EXPECT_EQ(column, -1);
    PTreeNode cls = tree.GetFirst();
    EXPECT_TRUE(tree.Visible(cls));
    EXPECT_TRUE(tree.Expanded(cls));
    // The class does not match itself but stays visible and expanded so that the match below it
    // can be seen. Its first child, which neither matches nor leads to a match, is hidden.
    EXPECT_EQ(tree.Data(cls).Filter, uvfAncestorOfMatch);
    EXPECT_FALSE(tree.Visible(tree.FirstChild(cls)));

    first = FindUniViewRowByText(tree, "sloup", column, count);
    EXPECT_EQ(UniViewRowText(tree.Data(first)), "Ikona");
    EXPECT_EQ(column, 0);

    // This text occurs just in the hint of a row, which is searched when the last argument is
    // true.
    EXPECT_EQ(FindUniViewRowByText(tree, "poznám", column, count), nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_NE(FindUniViewRowByText(tree, "poznám", column, count, true), nullptr);

    // An empty text ends the filtering and shows all rows again. The count of -1 tells this apart
    // from 0, a search without a match.
    EXPECT_EQ(FindUniViewRowByText(tree, "", column, count), nullptr);
    EXPECT_EQ(count, -1);
    for (PTreeNode n = tree.GetFirst(); n; n = tree.GetNext(n)) {
        EXPECT_TRUE(tree.Visible(n));
        EXPECT_EQ(tree.Data(n).Filter, uvfShown);
    }
}

TEST_F(UniViewRowsTest, NextMatchAndKeyLookup) {
    Load(false);
    int column = 0;
    PTreeNode a = FindUniViewRowNext(tree, nullptr, "o", false, column);
    EXPECT_EQ(UniViewRowText(tree.Data(a)), "Osoba");
    // The search starts after the given row, so passing the last match moves on. Zaměstnanec lies
    // between the two but has no "o".
    PTreeNode b = FindUniViewRowNext(tree, a, "o", false, column);
    EXPECT_EQ(UniViewRowText(tree.Data(b)), "Osoba Jan Novák");
    PTreeNode last = FindUniViewRowNext(tree, nullptr, "o", true, column);
    EXPECT_EQ(UniViewRowText(tree.Data(last)), "Ikona");
    // Going backwards from the first row finds nothing: the search does not wrap around. A null
    // start, as above, means the end of the tree in this direction.
    EXPECT_EQ(FindUniViewRowNext(tree, a, "o", true, column), nullptr);
    // The key of an object row is {0, 9} although its row carries SOL_ID 17. The kind has to fit
    // as well, so looking for a class with id 9 fails.
    PTreeNode obj = FindUniViewRowByKey(tree, uvkObject, {0, 9}, nullptr);
    EXPECT_EQ(obj, b);
    EXPECT_EQ(FindUniViewRowByKey(tree, uvkClass, {17, 9}, nullptr), nullptr);
}

}  // namespace
}  // namespace kx
