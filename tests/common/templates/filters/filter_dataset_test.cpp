// The filter result sheet read by the event-driven pass.
#include <gtest/gtest.h>

#include "common/templates/filters/filter_dataset.h"
#include "common/text/base64.h"

namespace kx {
namespace {

// Builds two rows under two columns, or three with the relation. Without it the RELATION cell is
// wrapped in an XML comment, so the same text also shows that comments are skipped. The second row
// leaves out most fields on purpose.
std::string Sheet(bool withRelation = false) {
    // The server sends a note as the Base64 of its windows-1250 bytes.
    const std::string note = EncodeCp1250Base64("první řádek\r\ndruhý řádek");
    std::string row1 =
        "<R><SOL_ID>3</SOL_ID><OBJECT_ID>101</OBJECT_ID><PARENT_ID>9</PARENT_ID><NAME>Alfa</NAME>"
        "<NOTE>" + note + "</NOTE><LOCKED_UN>" + std::string(40, 'u') + "</LOCKED_UN>"
        "<LAST_UPDATE>2024-05-06 07:08:09</LAST_UPDATE><R_UPDATE>1</R_UPDATE><R_MOVE>0</R_MOVE>"
        "<PROPERTY key=\"7,123\"><OPROP_ID>55</OPROP_ID><OBJECT_ID>101</OBJECT_ID><PROPERTY_ID>123</PROPERTY_ID>"
        "<DATA>červená</DATA><EXTENSION>txt</EXTENSION></PROPERTY>" + std::string(withRelation ? "" : "<!--") +
        "<RELATION key=\"4\"><OBJECT_ID_FROM>101</OBJECT_ID_FROM><OBJECT_ID_TO>202</OBJECT_ID_TO>"
        "<TARGET>Beta</TARGET><T_ICON_ID>8</T_ICON_ID><TARGET_ID>101</TARGET_ID></RELATION>" + std::string(withRelation ? "" : "-->") + "</R>";
    std::string row2 =
        "<R><SOL_ID>3</SOL_ID><OBJECT_ID>102</OBJECT_ID><NAME>Gama</NAME>"
        "<PROPERTY key=\"7,123\"><DATA>modrá</DATA></PROPERTY></R>";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<DATASET><COLUMNS>"
           "<NAME width=\"150\" has_access=\"1\">Název</NAME>"
           "<PROPERTY key=\"7,123\" pkey=\"0,5\" property_kind=\"3\" width=\"x\"> Barva <X/>rest</PROPERTY>"
           + std::string(withRelation ? "<RELATION key=\"4\">Vazba</RELATION>" : "") +
           "</COLUMNS><SORT column=\"2\" descending=\"1\"/><GROUPBY column=\"1\" descending=\"0\"/>"
           "<SQL_PARAMS/><SQL>SELECT * FROM OBJECTS</SQL>" + row1 + row2 + "</DATASET>";
}

TEST(FilterDataSet, ReadsColumnsRowsAndCells) {
    TFilterDataSet set;
    ASSERT_TRUE(set.LoadFromStream(Sheet())) << (set.Messages.empty() ? "" : set.Messages[0]);
    ASSERT_EQ(set.Columns.size(), 2u);
    // The type follows from the element name: 3 for NAME, 12 for PROPERTY and, in the relation
    // test, 14 for RELATION.
    EXPECT_EQ(set.Columns[0].Type, 3);
    EXPECT_EQ(set.Columns[0].Caption, "Název");
    EXPECT_EQ(set.Columns[0].Width, 150);
    EXPECT_TRUE(set.Columns[0].HasAccess);
    EXPECT_EQ(set.Columns[1].Type, 12);
    EXPECT_EQ(set.Columns[1].Caption, "Barva") << "the trimmed text before the child element";
    EXPECT_EQ(set.Columns[1].SecondKey, "0,5");
    EXPECT_EQ(set.Columns[1].PropertyKind, 3);
    // A width that is not a number, here "x", is read as 0 and does not fail the load.
    EXPECT_EQ(set.Columns[1].Width, 0);
    EXPECT_EQ(set.SortColumn, 2);
    EXPECT_TRUE(set.SortDescending);
    EXPECT_EQ(set.CurrentGroupColumn, 1);
    EXPECT_EQ(set.SQL.SQL, "SELECT * FROM OBJECTS");

    ASSERT_EQ(set.Rows.size(), 2u);
    // Each row must have one cell per column even where the sheet sends none, since cells are
    // addressed by column index below.
    for (const auto& row : set.Rows) ASSERT_EQ(row.Cells.size(), 2u);
    const TSheetRowData& r = set.Rows[0];
    // SOL_ID gives the first part of both the object's key and its parent's, so 3 with 101 and 3
    // with 9.
    EXPECT_EQ(r.Object.Key, (TRPL_KEY{3, 101}));
    EXPECT_EQ(r.Object.ParentKey, (TRPL_KEY{3, 9}));
    EXPECT_EQ(r.Object.Name, "Alfa");
    EXPECT_EQ(r.Object.Note, "první řádek druhý řádek") << "a two-line note is one line, in its letters";
    // The sheet sends 40 characters, but the stored name must have exactly kUserNameCapacity.
    EXPECT_EQ(r.Object.LockedBy.size(), kUserNameCapacity);
    EXPECT_GT(r.Object.LastUpdate, 0);
    EXPECT_TRUE(r.Object.RightUpdate);
    EXPECT_FALSE(r.Object.RightMove);
    // The value is held by something that can be empty, so it is asserted before the lines below
    // follow it.
    ASSERT_TRUE(r.Cells[1].PropValue);
    EXPECT_EQ(r.Cells[1].PropValue->Data, "červená") << "the cell of PROPERTY key=7,123";
    // The cell's own key comes from OPROP_ID, 55, and not from PROPERTY_ID, 123, which names the
    // column.
    EXPECT_EQ(r.Cells[1].PropValue->Key.ID, 55);
    EXPECT_EQ(r.Cells[1].PropValue->Extension, "txt");
    EXPECT_EQ(set.Rows[1].Cells[1].PropValue->Data, "modrá");
}

TEST(FilterDataSet, RelationCellDirection) {
    TFilterDataSet set;
    ASSERT_TRUE(set.LoadFromStream(Sheet(true)));
    ASSERT_EQ(set.Columns.size(), 3u);
    EXPECT_EQ(set.Columns[2].Type, 14);
    const TSheetCell& cell = set.Rows[0].Cells[2];
    ASSERT_TRUE(cell.RelValue);
    EXPECT_EQ(cell.RelValue->TargetName, "Beta");
    // The sheet sends only an icon number, so the first part of the key is -1.
    EXPECT_EQ(cell.RelValue->TargetIconKey, (TRPL_KEY{-1, 8}));
    EXPECT_EQ(cell.RelValue->TargetDir, 2) << "TARGET_ID equal to OBJECT_ID_FROM";
}

TEST(FilterDataSet, ErrorMessageLines) {
    TFilterDataSet set;
    // An error sheet is still a successful load: the text goes to Messages, split at the line
    // break, and the caller has to look there.
    ASSERT_TRUE(set.LoadFromStream("<DATASET><ERROR_MESSAGE>Chyba SQL\r\nřádek 2</ERROR_MESSAGE></DATASET>"));
    EXPECT_EQ(set.Messages, (StringList{"Chyba SQL", "řádek 2"}));
}

TEST(FilterDataSet, CutOffSheetFails) {
    TFilterDataSet set;
    const std::string sheet = Sheet();
    // Half of the text ends among the rows, behind the closed COLUMNS, so both columns are
    // complete when the parser meets the end.
    EXPECT_FALSE(set.LoadFromStream(sheet.substr(0, sheet.size() / 2)));
    ASSERT_FALSE(set.Messages.empty());
    // rfind with position 0 looks only at the start, so this tests a prefix.
    EXPECT_EQ(set.Messages.back().rfind("ParseException ", 0), 0u) << set.Messages.back();
    EXPECT_EQ(set.Columns.size(), 2u) << "what was read before stays";
}

// A sheet of one row whose NAME cell holds elements nested so deep that the
// document's elements nest depth levels, the root counted.
std::string NestedSheet(int depth) {
    std::string open, close;
    // DATASET, R and NAME already make three levels, so depth - 3 elements are added: depth 5
    // gives two. A depth of 3 or less adds none.
    for (int level = 3; level < depth; ++level) {
        open += "<X>";
        close += "</X>";
    }
    // OBJECT_ID stands before the deep NAME, so the key 7 is already read when the nesting limit
    // stops the parser.
    return "<DATASET><COLUMNS><NAME>N</NAME></COLUMNS><R><NAME>Alfa</NAME><OBJECT_ID>7</OBJECT_ID><NAME>" + open +
           close + "</NAME></R><R><NAME>Beta</NAME></R></DATASET>";
}

TEST(FilterDataSet, NestingIsBounded) {
    TFilterDataSet deepest;
    // Exactly kMaxSheetDepth levels are still allowed, and the row after the deep one is read too.
    ASSERT_TRUE(deepest.LoadFromStream(NestedSheet(kMaxSheetDepth)))
        << (deepest.Messages.empty() ? "" : deepest.Messages.back());
    ASSERT_EQ(deepest.Rows.size(), 2u);
    EXPECT_EQ(deepest.Rows[0].Object.Key.ID, 7);

    // One level too many tests the edge of the limit. With 80000 levels, a reader that recursed
    // once per element without a bound could use up the stack.
    for (const int depth : {kMaxSheetDepth + 1, 80000}) {
        TFilterDataSet set;
        EXPECT_FALSE(set.LoadFromStream(NestedSheet(depth))) << depth;
        ASSERT_FALSE(set.Messages.empty()) << depth;
        EXPECT_EQ(set.Messages.back().rfind("ParseException ", 0), 0u) << set.Messages.back();
        EXPECT_NE(set.Messages.back().find("nested"), std::string::npos) << set.Messages.back();
        EXPECT_EQ(set.Columns.size(), 1u) << "what was read before stays";
        // The row being read when the limit was hit is kept with what it had, and the row "Beta"
        // is not reached.
        ASSERT_EQ(set.Rows.size(), 1u) << depth;
        EXPECT_EQ(set.Rows[0].Object.Key.ID, 7) << depth;
    }
}

TEST(FilterDataSet, AmpersandsInAttributes) {
    std::string stored, read;
    for (int i = 0; i < 1000; ++i) {
        stored += "x&amp;";
        read += "x&";
    }
    TFilterDataSet set;
    // References are decoded once: "&amp;#38;" becomes "&#38;" and must not turn into "&". The
    // third value has 1000 references, so 6000 characters shrink to 2000 and none may be lost or
    // doubled on the way.
    ASSERT_TRUE(set.LoadFromStream("<DATASET><COLUMNS><C1 expr=\"a &amp; b &amp;&amp; c\"/>"
                                   "<C2 expr=\"&amp;#38; &#38;\"/><C3 expr=\"" + stored + "\"/></COLUMNS></DATASET>"));
    ASSERT_EQ(set.Columns.size(), 3u);
    EXPECT_EQ(set.Columns[0].Expr, "a & b && c");
    EXPECT_EQ(set.Columns[1].Expr, "&#38; &");
    EXPECT_EQ(set.Columns[2].Expr, read);
}

}  // namespace
}  // namespace kx
