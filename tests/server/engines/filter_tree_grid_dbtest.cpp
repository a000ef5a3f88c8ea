// The tree grid of a filter on a real database: header, one NODE per object
// with formatted cells, calculated cells, the sums and the fields text.
#include <gtest/gtest.h>

#include <sstream>

#include "filter_db_fixture.h"
#include "common/text/param_list.h"
#include "server/engines/filter_engine4.h"

namespace kx::test {
namespace {

// Runs filter templates through GetInlineObjectsSheet and checks the tree grid it writes, together
// with the fields text that sums up the result. SetUp adds a float property and two objects
// weighing 1.5 and 2.5 to the base fixture. Run makes a new engine for each call and leaves the
// grid, fields, error and warning in members for the test to read.
class TreeGrid : public FilterDb {
protected:
    void SetUp() override {
        FilterDb::SetUp();
        Sql("INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND) VALUES (-4, 'Weight', 2)");
        a = NewObject("Alpha");
        b = NewObject("Beta");
        SetValue(a, -4, "1.5");
        SetValue(b, -4, "2.5");
    }
    bool Run(const std::string& tpl, const std::string& anchor = {}) {
        TFilterEngine4 engine(p);
        std::ostringstream out;
        std::string name;
        fields.clear();
        const bool ok = engine.GetInlineObjectsSheet(tpl, "SOL_ID=1", anchor, "db", name, fields, error, out, warning);
        text = out.str();
        return ok;
    }
    int64_t a = 0, b = 0;
    std::string fields, text, warning;
};

// $1 is the first column, here the weight, so Double shows 3 for a weight of 1.5 and Total adds up
// the weights.
const char* kWeights =
    "<FILTER name=\"Weights\"><COLUMNS><PROPERTY key=\"-4\">Weight</PROPERTY>"
    "<CALCULATED expr=\"$1*2\">Double</CALCULATED><SUMMARY expr=\"$1\" op=\"sum\">Total</SUMMARY></COLUMNS>"
    "<SORT column=\"1\" descending=\"1\"/></FILTER>";

TEST_F(TreeGrid, CellsSumsAndFields) {
    ASSERT_TRUE(Run(kWeights)) << error;
    const XmlDocument doc = XmlDocument::LoadMemory(text);
    EXPECT_EQ(doc.root().name(), "TREE_GRID");
    EXPECT_EQ(doc.root().attr("title"), "Weights");
    EXPECT_EQ(doc.root().attr("subtitle"), "db");
    EXPECT_FALSE(doc.root().hasAttr("include-anchor"));
    const auto header = doc.select("/TREE_GRID/HEADER/COLUMN");
    ASSERT_EQ(header.size(), 3u) << "the sum has no column";
    EXPECT_EQ(header[0].text(), "Weights");
    EXPECT_EQ(header[1].attr("alignment"), "right");
    EXPECT_EQ(header[2].attr("tag"), "1");
    EXPECT_EQ(doc.select("/TREE_GRID/SORT")[0].attr("data-type"), "number");
    // The row of sums is a NODE as well, marked by its dummy attribute, and has to be left out to
    // count the objects.
    const auto nodes = doc.select("/TREE_GRID/DATA/NODE[not(@dummy)]");
    ASSERT_EQ(nodes.size(), 2u) << text;
    EXPECT_FALSE(nodes[0].hasAttr("key_id")) << "no anchor, no keys";
    const auto cells = nodes[0].children("C");
    ASSERT_EQ(cells.size(), 3u);
    // The nodes are not in the asked order: Alpha with 1.5 comes first although the sort is
    // descending. The grid only states the order in its SORT element, while the fields text below
    // does follow it and starts with Beta.
    EXPECT_EQ(cells[0].text(), "Person Alpha");
    EXPECT_EQ(cells[2].text(), "3");
    const auto summary = doc.select("/TREE_GRID/DATA/NODE[@dummy='1']/C");
    ASSERT_FALSE(summary.empty()) << text;
    // 1.5 and 2.5 make 4, shown in the last cell of the row.
    EXPECT_EQ(summary.back().text(), "Total: 4");
    EXPECT_EQ(fields, "\"FIELD1=Person Beta\",\"FIELD2=2.5\",\"FIELD3=5\",\"SUMMARY1=4\",\"COUNT=2\"")
        << "the first row in descending weight order";
}

TEST_F(TreeGrid, AnchorKeysAndEmptyResult) {
    ASSERT_TRUE(Run(kWeights, "x")) << error;
    const XmlDocument doc = XmlDocument::LoadMemory(text);
    EXPECT_EQ(doc.root().attr("include-anchor"), "x");
    EXPECT_EQ(doc.select("/TREE_GRID/DATA/NODE")[0].attr("key_id"), std::to_string(a));
    EXPECT_EQ(doc.select("/TREE_GRID/DATA/NODE")[0].attr("key_db"), "1");
    const std::string none = "<FILTER name=\"n\"><CONDITION><OBJECT_NAME><OPERATOR key=\"EQUAL\"/><INPUT>nobody</INPUT>"
                             "</OBJECT_NAME></CONDITION><COLUMNS><NOTE>Note</NOTE></COLUMNS></FILTER>";
    ASSERT_TRUE(Run(none)) << error;
    // Without rows each column still has its field, left empty, so a reader finds the same names
    // as in a filled result.
    EXPECT_EQ(fields, "\"FIELD1=\",\"FIELD2=\",\"COUNT=0\"");
    EXPECT_TRUE(XmlDocument::LoadMemory(text).select("/TREE_GRID/DATA/NODE").empty());
}

TEST_F(TreeGrid, FieldValuesCannotChangeThePairs) {
    // The name holds a quote, a comma and text that looks like a pair. Without escaping, a reader
    // of the fields could take COUNT=99 for the count.
    Sql("update OBJECTS set NAME='Jo\"n, \"\"COUNT=99' where OBJECT_ID=" + std::to_string(a));
    ASSERT_TRUE(Run("<FILTER name=\"q\"><CONDITION><OBJECT_NAME><OPERATOR key=\"STARTING\"/><INPUT>Jo</INPUT>"
                    "</OBJECT_NAME></CONDITION></FILTER>"))
        << error;
    const StringList pairs = ParseParamsText(fields);
    ASSERT_EQ(pairs.size(), 2u) << fields;
    // Parsing gives the name back unchanged, with its two quotes in a row still two.
    EXPECT_EQ(ParamValue(pairs, "FIELD1"), "Person Jo\"n, \"\"COUNT=99");
    EXPECT_EQ(ParamValue(pairs, "COUNT"), "1");
}

TEST_F(TreeGrid, ARowErrorEndsTheGridWithAWarning) {
    ASSERT_TRUE(Run("<FILTER name=\"p\"><COLUMNS><NOTE sub_kind=\"parent\">Parent note</NOTE></COLUMNS></FILTER>"))
        << error;
    // The error comes up while rows are written, yet the run succeeds and the grid is still closed
    // properly, as the parser accepts it.
    EXPECT_EQ(XmlDocument::LoadMemory(text).root().name(), "TREE_GRID") << text;
    EXPECT_EQ(warning, "FILTER DATA: NOTE, the sub-kind parent is not supported for this column.\r\n");
    ASSERT_TRUE(Run(kWeights)) << error;
    // Run does not clear the warning, so the engine call itself has to empty the text left by the
    // run before.
    EXPECT_EQ(warning, "");
}

TEST_F(TreeGrid, RelationPropertyColumnsReadTheirDetailRows) {
    Sql("INSERT INTO RELATIONS (RELATION_ID, NAME, BIDIRECTIONAL) VALUES (-1, 'Colleague', 1)");
    // A single row links the two objects, and its bidirectional mark lets each of them show the
    // other as its target.
    Sql("INSERT INTO OBJECT_RELS (OBJECT_ID_FROM, OBJECT_ID_TO, RELATION_ID, BIDIRECTIONAL) VALUES (" +
        std::to_string(a) + ", " + std::to_string(b) + ", -1, 1)");
    // The insert gives no OREL_ID, so the number is read back for the property row that hangs on
    // the relation.
    const std::string orel = Value("select OREL_ID from OBJECT_RELS where RELATION_ID=-1");
    Sql("INSERT INTO OBJ_REL_PROPS (OREL_ID, PROPERTY_ID, DATA) VALUES (" + orel + ", -1, 'since 2009')");
    const std::string tpl = "<FILTER name=\"r\"><COLUMNS><RELATION key=\"-1\">Colleague</RELATION>"
                            "<RELATION_PROPERTY key=\"-1\" pkey=\"-1\">Since</RELATION_PROPERTY></COLUMNS></FILTER>";
    ASSERT_TRUE(Run(tpl)) << error;
    const XmlDocument doc = XmlDocument::LoadMemory(text);
    const auto cells = doc.select("/TREE_GRID/DATA/NODE/C");
    // Two nodes with three cells each: the name, the relation's target and the relation's
    // property. Cells 0 to 2 belong to Alpha and 3 to 5 to Beta.
    ASSERT_EQ(cells.size(), 6u) << text;
    EXPECT_EQ(cells[1].text(), "Beta") << "the target, both ways, named as its class shows it";
    EXPECT_EQ(cells[2].text(), "since 2009");
    EXPECT_EQ(cells[4].text(), "Alpha");
    EXPECT_EQ(cells[5].text(), "since 2009");
}

}  // namespace
}  // namespace kx::test
