// The rows of the objects list without the widget: the set operations of a
// loaded document, reuse of a row by key, the deleted marks and the
// documents the windows save and send.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/ui/selections/object_rows.h"
#include "common/xml/xml_document.h"
#include "common/xml/xml_utils.h"

namespace kx {
namespace {

// A DATASET of objects of solution 1 with the given ids, named "N<id>".
std::string Objects(const std::vector<int>& ids) {
    // Only ASCII is written, so the text is valid under the declared windows-1250 as it stands.
    // The fixed ICON_ID of 3 is what the image callback of a later test receives.
    std::string xml = "<?xml version=\"1.0\" encoding=\"windows-1250\"?><DATASET>";
    for (int id : ids)
        xml += "<R><SOL_ID>1</SOL_ID><OBJECT_ID>" + std::to_string(id) + "</OBJECT_ID><NAME>N" +
               std::to_string(id) + "</NAME><CSOL_ID>1</CSOL_ID><CLASS_ID>2</CLASS_ID><ICON_ID>3</ICON_ID>"
               "<STATE_FLAG>0</STATE_FLAG></R>";
    return xml + "</DATASET>";
}

// Keeps the order of the rows, so the comparisons check the order as well as the content.
std::vector<int64_t> Ids(const TObjectRows& rows) {
    std::vector<int64_t> ids;
    for (const TObjectRow& row : rows.Rows()) ids.push_back(row.Data.Key.ID);
    return ids;
}

// The list is loaded first and the document then meets it under the mode; expected holds the ids
// in row order.
struct TSetCase {
    uint8_t mode;
    std::vector<int> list, document;
    std::vector<int64_t> expected;
};

class ObjectsListSetOperations : public ::testing::TestWithParam<TSetCase> {};

TEST_P(ObjectsListSetOperations, TheDocumentMeetsTheRowsByTheMode) {
    const TSetCase& c = GetParam();
    TObjectRows rows;
    // Seeding with ooReplace makes the starting rows exactly the list, duplicates included.
    ASSERT_TRUE(rows.LoadObjects(Objects(c.list), ooReplace));
    ASSERT_TRUE(rows.LoadObjects(Objects(c.document), c.mode));
    EXPECT_EQ(Ids(rows), c.expected);
    // Lookup by key must still work after rows were removed or added. Keys are compared and not
    // indexes, because with {6, 6} both rows share a key and the lookup can return only one of
    // them.
    for (size_t i = 0; i < rows.Count(); ++i) EXPECT_EQ(rows[size_t(rows.FindObjectRow(rows[i].Data.Key))].Data.Key, rows[i].Data.Key);
}

// Union keeps the old rows in place and appends the new ones: {1, 2, 3} with {4, 2, 5} gives 1, 2,
// 3, 4, 5. Intersection follows the list and not the document, so {3, 4, 1} leaves 1, 3. A key
// repeated in the document becomes one row under union, but two under replace.
INSTANTIATE_TEST_SUITE_P(
    ObjectsList, ObjectsListSetOperations,
    ::testing::Values(TSetCase{ooReplace, {1, 2, 3}, {4, 2}, {4, 2}},
                      TSetCase{ooUnion, {1, 2, 3}, {4, 2, 5}, {1, 2, 3, 4, 5}},
                      TSetCase{ooIntersection, {1, 2, 3}, {3, 4, 1}, {1, 3}},
                      TSetCase{ooIntersection, {1, 2, 3}, {7, 8}, {}},
                      TSetCase{ooSymmetricDifference, {1, 2, 3}, {3, 4}, {1, 2, 4}},
                      TSetCase{ooSymmetricDifference, {1, 2, 3}, {3, 2, 1}, {}},
                      TSetCase{ooDifference, {1, 2, 3}, {2, 9}, {1, 3}},
                      TSetCase{ooDifference, {1, 2, 3}, {1, 2, 3}, {}},
                      TSetCase{ooUnion, {}, {6, 6}, {6}},
                      TSetCase{ooReplace, {1}, {6, 6}, {6, 6}}));

TEST(ObjectsList, ReadsBothGenerationsColumnsAndZeroForWhatIsNoNumber) {
    XmlDocument doc = LoadXMLDocumentFromText(
        "<DATASET><R><RPL_GUID_DB>4</RPL_GUID_DB><RPL_GUID_ID>9</RPL_GUID_ID><NAME>Jméno</NAME>"
        "<CLASSES_DB>5</CLASSES_DB><CLASSES_ID>6</CLASSES_ID><ICONS_DB>7</ICONS_DB><ICONS_ID>x</ICONS_ID>"
        "<STATE_FLAG>2</STATE_FLAG><OTHER>1</OTHER></R></DATASET>");
    TObjectData data;
    // A value left from an earlier use must not survive: the row has no NOTE, so reading it has to
    // empty the field.
    data.Note = "left";
    ReadObjectRow(doc.root().child("R"), data);
    EXPECT_EQ(data.Key, (TRPL_KEY{4, 9}));
    EXPECT_EQ(data.Name, "Jméno");
    EXPECT_EQ(data.ClassKey, (TRPL_KEY{5, 6}));
    // The text "x" is no number, so the ID half of the key becomes 0 while the DB half keeps its
    // 7.
    EXPECT_EQ(data.IconKey, (TRPL_KEY{7, 0}));
    EXPECT_EQ(data.StateFlag, 2);
    EXPECT_TRUE(data.Note.empty());
}

TEST(ObjectsList, TheOperationsTakeTheDbIdFromSolIdBeforeRplGuidDb) {
    TObjectRows rows;
    // The only row gets the key {1, 5}, so the difference below empties the list only if the
    // document yields that same key, although its RPL_GUID_DB element comes first.
    ASSERT_TRUE(rows.LoadObjects(Objects({5}), ooReplace));
    // SOL_ID 1 matches the row; RPL_GUID_DB 8 alone would not.
    ASSERT_TRUE(rows.LoadObjects("<DATASET><R><RPL_GUID_DB>8</RPL_GUID_DB><SOL_ID>1</SOL_ID>"
                                 "<OBJECT_ID>5</OBJECT_ID></R></DATASET>",
                                 ooDifference));
    EXPECT_TRUE(rows.Empty());
}

TEST(ObjectsList, AnUnreadableDocumentIsRefusedAndProgressComesEveryFiftyElements) {
    TObjectRows rows;
    // The elements are never closed, so the load reports false.
    EXPECT_FALSE(rows.LoadObjects("<DATASET><R>", ooReplace));
    // With 120 elements the progress callback is due at 50 and 100; the last 20 do not fill a step
    // and bring no final call.
    std::vector<int> ids(120);
    for (int i = 0; i < 120; ++i) ids[i] = i + 1;
    std::vector<size_t> steps;
    // The image index comes from the caller's function: icon 3 of each row gives 3 * 10 = 30.
    ASSERT_TRUE(rows.LoadObjects(Objects(ids), ooReplace, [](const TRPL_KEY& icon) { return int32_t(icon.ID * 10); },
                                 [&](size_t done, size_t total) {
                                     steps.push_back(done);
                                     EXPECT_EQ(total, 120u);
                                 }));
    EXPECT_EQ(steps, (std::vector<size_t>{50, 100}));
    EXPECT_EQ(rows[0].Data.ImageIndex, 30);
}

TEST(ObjectsList, AddingAKeyThatIsPresentReusesItsRowAndShowsItAgain) {
    TObjectRows rows;
    TObjectData a;
    a.Key = {1, 7};
    a.Name = "A";
    // Still set in the data on every call below, so the empty class name at the end shows that
    // adding a row does not keep it.
    a.ClassName = "dropped";
    // The returned value is the index of the row used, whether it is new or reused.
    EXPECT_EQ(rows.AddObjectRow(a, false), 0u);
    EXPECT_EQ(rows.AddObjectRow(a, false), 1u);  // no reuse: a second row
    // Hiding keeps the rows, so a later add can still find them by key.
    rows.HideAll();
    a.Key = {0, 7};  // a DbID of 0 is the same key
    a.Name = "B";
    // Two hidden rows match the key; the first one is taken, filled with the new data and shown,
    // and the second stays hidden.
    EXPECT_EQ(rows.AddObjectRow(a, true), 0u);
    EXPECT_TRUE(rows[0].Visible);
    EXPECT_FALSE(rows[1].Visible);
    EXPECT_EQ(rows[0].Data.Name, "B");
    EXPECT_TRUE(rows[0].Data.ClassName.empty());
}

TEST(ObjectsList, TheSavedContentHoldsTheVisibleRowsWithAKey) {
    TObjectRows rows;
    ASSERT_TRUE(rows.LoadObjects(Objects({1, 2, 3}), ooReplace));
    // Of four rows, one is hidden and one has an empty key, which leaves objects 1 and 3 for the
    // document.
    rows[1].Visible = false;
    rows.AddObjectRow(TObjectData{}, false);
    rows[0].Data.Name.clear();
    const std::string content = rows.WriteObjectsDataset();
    XmlDocument doc = LoadXMLDocumentFromStream(content);
    const std::vector<XmlNode> r = doc.root().children("R");
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[1].child("OBJECT_ID").text(), "3");
    EXPECT_EQ(r[0].child("NAME").attr("null"), "");
    EXPECT_EQ(r[0].child("CLASS_ID").attr("type"), "integer");
    // The written document must be readable by the loader itself, so the saved rows are loaded
    // into an empty list and compared by id.
    TObjectRows back;
    ASSERT_TRUE(back.LoadObjects(content, ooReplace));
    EXPECT_EQ(Ids(back), (std::vector<int64_t>{1, 3}));
}

TEST(ObjectsList, TwelveBytesOfDeletedKeysMarkOneRowAndUnmarkTheOthers) {
    TObjectRows rows;
    ASSERT_TRUE(rows.LoadObjects(Objects({2, 3}), ooReplace));
    // Starts with the wrong row marked, so the call has to clear one mark and set another.
    rows[0].Data.StateFlag = 1;
    const char bytes[12] = {1, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0};
    // The result lists the rows whose mark changed: row 0 (object 2) loses it and row 1 (object 3)
    // gains it.
    EXPECT_EQ(rows.ApplyDeletedKeys(std::string_view(bytes, 12)), (std::vector<size_t>{0, 1}));
    EXPECT_EQ(rows[0].Data.StateFlag, 0);
    EXPECT_EQ(rows[1].Data.StateFlag, 1);
    // Empty input is no list of deleted keys: it changes nothing, so the mark on row 1 stays.
    EXPECT_TRUE(rows.ApplyDeletedKeys({}).empty());
    EXPECT_EQ(rows[1].Data.StateFlag, 1);
}

TEST(ObjectsList, UndeleteWritesOnlyRowsMarkedOneAndRestoredRecordsUnmarkThem) {
    TObjectRows rows;
    ASSERT_TRUE(rows.LoadObjects(Objects({2, 3, 4}), ooReplace));
    rows[1].Data.StateFlag = 2;
    // Neither row has state 1, row 1 being in state 2, so there is nothing to restore and the
    // result is an empty string, not an empty DATASET.
    EXPECT_TRUE(rows.UndeleteDocument({0, 1}).empty());
    rows[2].Data.StateFlag = 1;
    // The caller passes row indexes, not ids; of 0, 1 and 2 only row 2, object 4, is in state 1.
    const std::string document = rows.UndeleteDocument({0, 1, 2});
    XmlDocument doc = LoadXMLDocumentFromStream(document);
    const std::vector<XmlNode> r = doc.root().children("R");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].child("KIND").text(), "object");
    EXPECT_EQ(r[0].child("SOL_ID").text(), "1");
    EXPECT_EQ(r[0].child("OBJECT_ID").text(), "4");
    // The record carries no SOL_ID, yet it finds the row with the key {1, 4}. The indexes of the
    // changed rows come back.
    const auto changed = rows.ApplyRestoredRecords("<DATASET><R><OBJECT_ID>4</OBJECT_ID></R></DATASET>", 4);
    EXPECT_EQ(changed, (std::vector<size_t>{2}));
    EXPECT_EQ(rows[2].Data.StateFlag, 0);
    // A restored record touches only its own row, so state 2 remains.
    EXPECT_EQ(rows[1].Data.StateFlag, 2);
}

}  // namespace
}  // namespace kx
