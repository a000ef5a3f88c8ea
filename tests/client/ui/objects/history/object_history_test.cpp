// The history rows as the pane reads them: sections to kinds, the second
// row of a stored content record, the present place, the event numbers, the
// kind filter, the rows deletion may take and the document that deletes
// them (read back by xmllint), and the sort order.
#include <gtest/gtest.h>

#include "client/ui/objects/history/object_history.h"
#include "common/xml/xml_utils.h"
#include "support/temp_dir.h"
#include "support/xmllint_xpath.h"

namespace kx {
namespace {

const char* const kAnswer =
    "<?xml version=\"1.0\" encoding=\"windows-1250\"?><HISTORY>"
    "<LOCATION><R><RPL_GUID_DB>1</RPL_GUID_DB><RPL_GUID_ID>71</RPL_GUID_ID><LOCATED>2024-01-02 10:00:00</LOCATED>"
    "<PARENT_OBJECTS_DB>1</PARENT_OBJECTS_DB><PARENT_OBJECTS_ID>10</PARENT_OBJECTS_ID><NAME>Alfa</NAME></R>"
    "<R><LOCATED>2024-02-02 10:00:00</LOCATED><PARENT_ID>0</PARENT_ID></R></LOCATION>"
    "<CONTENT><R><SOL_ID>1</SOL_ID><OBJECT_ID>81</OBJECT_ID><LAST_UPDATE>2024-01-03 10:00:00</LAST_UPDATE>"
    "<LAST_UPDATE_UN>ADAM</LAST_UPDATE_UN><RPL_LAST_UPDATE>2024-01-01 09:00:00</RPL_LAST_UPDATE><NAME>Eva</NAME></R>"
    "<R><LAST_UPDATE>2024-03-03 10:00:00</LAST_UPDATE><STATE_FLAG>1</STATE_FLAG><TARGET_ID>5</TARGET_ID></R></CONTENT>"
    "<OBJECT_CONTENT/>"
    "<GADGETS><R><NAME>skipped</NAME></R></GADGETS>"
    "<PROPERTIES><R><RPL_GUID_DB>1</RPL_GUID_DB><RPL_GUID_ID>91</RPL_GUID_ID><OBJECT_PROPS_ID>900</OBJECT_PROPS_ID>"
    "<NAME>Phone</NAME><DATA>123</DATA></R>"
    "<R><OPROP_ID>901</OPROP_ID><STATE_FLAG>1</STATE_FLAG><NAME>Mail</NAME></R></PROPERTIES>"
    "<RELATIONS><R><RPL_GUID_DB>1</RPL_GUID_DB><RPL_GUID_ID>95</RPL_GUID_ID><STATE_FLAG>2</STATE_FLAG>"
    "<TARGET_ID>20</TARGET_ID></R><R><TARGET_DB>0</TARGET_DB><TARGET_ID>-1</TARGET_ID></R>"
    "<R><RPL_GUID_DB>1</RPL_GUID_DB><RPL_GUID_ID>96</RPL_GUID_ID><STATE_FLAG>0</STATE_FLAG></R></RELATIONS>"
    "<REL_PROPS><R><ORPROP_ID>300</ORPROP_ID><STATE_FLAG>1</STATE_FLAG><NAME>Colleague</NAME>"
    "<TARGET_NAME>Jan</TARGET_NAME><PROPERTY_NAME>since</PROPERTY_NAME></R></REL_PROPS>"
    "</HISTORY>";

std::vector<TObjHistRow> Rows() { return ReadObjHistRows(LoadXMLDocumentFromStream(kAnswer)); }

TEST(ObjectHistory, SectionsGiveRowsWithTheirEventNumbers) {
    const std::vector<TObjHistRow> rows = Rows();
    // kind, event, user
    const std::vector<std::tuple<int, int, std::string>> expected = {
        {0, 1, ""}, {0, 0, ""},          // a stored place, the present one last
        {1, 2, "ADAM"}, {1, 3, "?"},     // one stored record, two rows
        {1, 4, ""},                      // the present record in the recycle bin
        {3, 6, ""}, {3, 7, ""},          // a stored value, a present one in the bin
        {4, 9, ""}, {4, 8, ""}, {4, 8, ""},  // ended, no target, live
        {5, 7, ""}};
    ASSERT_EQ(rows.size(), expected.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].Data.InfoKind, std::get<0>(expected[i]));
        EXPECT_EQ(ObjHistEventNumber(rows[i]), std::get<1>(expected[i]));
        EXPECT_EQ(rows[i].Data.StampBy, std::get<2>(expected[i]));
    }
    EXPECT_TRUE(rows[1].IsCurrent);
    EXPECT_FALSE(rows[0].IsCurrent);
    // The second row of the stored record stands at its stored time.
    EXPECT_EQ(rows[3].Data.Stamp, rows[2].Data.RowUpdate);
    EXPECT_EQ(rows[3].Data.RowUpdate, 0);
    EXPECT_TRUE(rows[8].Data.TargetNA);
    EXPECT_EQ(rows[10].Data.Name, "Colleague - Jan - since");
    // A location section without rows marks nothing.
    const auto empty = ReadObjHistRows(LoadXMLDocumentFromStream("<HISTORY><LOCATION/><CONTENT/></HISTORY>"));
    EXPECT_TRUE(empty.empty());
}

TEST(ObjectHistory, TheKindButtonsFilterAndAllUpShowNothing) {
    const std::vector<TObjHistRow> rows = Rows();
    const auto shown = [&](std::array<bool, 5> down) {
        std::vector<int> kinds;
        for (const TObjHistRow& row : rows)
            if (ObjHistRowShown(row, ObjHistFilterMask(down))) kinds.push_back(row.Data.InfoKind);
        return kinds;
    };
    EXPECT_EQ(shown({true, true, true, true, true}).size(), rows.size());
    EXPECT_TRUE(shown({false, false, false, false, false}).empty());
    EXPECT_EQ(shown({false, true, false, false, true}), (std::vector<int>{1, 1, 1, 5}));
    TObjHistRow odd;
    odd.Data.InfoKind = 8;
    EXPECT_FALSE(ObjHistRowShown(odd, 0xFFFFFFFFu));
}

TEST(ObjectHistory, DeletionTakesTheRowsOfItsSectionsInOrder) {
    const std::vector<TObjHistRow> rows = Rows();
    // Single rows: stored ones, present ones in the bin, links only stored and ended.
    const std::vector<bool> deletable = {true, false, true, true, true, true, true, true, false, false, true};
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(ObjHistRowDeletable(rows[i]), deletable[i]) << i;
    std::vector<const TObjHistRow*> all;
    for (const TObjHistRow& row : rows) all.push_back(&row);
    test::TempDir dir;
    const auto file = dir / "delete.xml";
    test::WriteFile(file, ObjHistDeleteDocument(all, {}));
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"count(/DATASET/*)", "8"},
        {"name(/DATASET/*[1])", "LOCATION"},
        {"name(/DATASET/*[2])", "CONTENT"},
        {"name(/DATASET/*[3])", "CONTENT_RECYCLED"},
        {"name(/DATASET/*[4])", "PROPERTIES"},
        {"name(/DATASET/*[5])", "PROPERTIES_RECYCLED"},
        {"name(/DATASET/*[6])", "RELATIONS"},
        {"name(/DATASET/*[7])", "REL_PROPS"},
        {"name(/DATASET/*[8])", "REL_PROPS_RECYCLED"},
        {"count(/DATASET/LOCATION/R)", "1"},
        {"string(/DATASET/LOCATION/R/RPL_GUID_ID)", "71"},
        {"string(/DATASET/LOCATION/R/RPL_GUID_ID/@type)", "integer"},
        {"count(/DATASET/CONTENT/R)", "2"},  // both rows of the stored record
        {"string(/DATASET/CONTENT_RECYCLED/R/RPL_GUID_ID)", "5"},
        {"string(/DATASET/PROPERTIES/R/RPL_GUID_ID)", "91"},
        {"string(/DATASET/PROPERTIES_RECYCLED/R/RPL_GUID_ID)", "901"},
        {"count(/DATASET/RELATIONS/R)", "1"},
        {"string(/DATASET/RELATIONS/R/RPL_GUID_ID)", "95"},
        {"count(/DATASET/REL_PROPS/R)", "0"},
        {"string(/DATASET/REL_PROPS_RECYCLED/R/RPL_GUID_ID)", "300"},
    };
    for (const auto& [xpath, value] : expected) EXPECT_EQ(test::XmllintXPath(file, xpath), value) << xpath;
}

TEST(ObjectHistory, RowsSortByTextThenTimeThenKindStateAndName) {
    TObjHistRow a, b;
    a.Data.Stamp = b.Data.Stamp = 10;
    a.Data.InfoKind = b.Data.InfoKind = 3;
    a.Data.Name = "beta";
    b.Data.Name = "Alfa";
    EXPECT_GT(CompareObjHistRows(a, b, 0, {}, {}), 0);          // by name, case ignored
    b.Data.StateFlag = 1;
    EXPECT_GT(CompareObjHistRows(a, b, 0, {}, {}), 0);          // the higher state first
    b.Data.InfoKind = 4;
    EXPECT_LT(CompareObjHistRows(a, b, 0, {}, {}), 0);          // by kind
    b.Data.Stamp = 5;
    EXPECT_GT(CompareObjHistRows(a, b, 0, {}, {}), 0);          // by time first
    EXPECT_LT(CompareObjHistRows(a, b, 2, "alfa", "Beta"), 0);  // a text column decides first
    EXPECT_GT(CompareObjHistRows(a, b, 2, "same", "SAME"), 0);  // then the time
}

}  // namespace
}  // namespace kx
