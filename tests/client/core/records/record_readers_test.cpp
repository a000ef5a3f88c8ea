/*
 * Checks how XML rows from the server become client records in database generations 3 and 4, which
 * name their columns differently. Many cases build a one-row DATASET with the server's writer
 * through OneRow, pick its R element with Row and pass it to a reader along with the generation;
 * nested forms are written out as XML by hand. Records are often reused between reads, which also
 * shows what a reader clears. The other cases cover column names, the writing of keys and the
 * reading of yes/no and number texts.
 */
#include "client/core/records/record_readers.h"

#include <gtest/gtest.h>

#include "client/core/records/prop_value_cache.h"
#include "client/core/records/reg_lists.h"
#include "common/records/dataset_writer.h"
#include "common/logging/kx_assert.h"
#include "common/text/time_utils.h"

namespace kx {
namespace {

using Fields = std::vector<TDataSetField>;
constexpr auto kInt = TDataSetFieldType::Integer;
constexpr auto kStr = TDataSetFieldType::String;
constexpr auto kBin = TDataSetFieldType::Binary;
constexpr auto kText = TDataSetFieldType::Text;
constexpr auto kDate = TDataSetFieldType::DateTime;
constexpr auto kBool = TDataSetFieldType::String;  // booleans travel as "true"/"false"

// A DATASET of one row as the server's writer makes it, loaded back.
XmlDocument OneRow(const Fields& fields) {
    // The inner block ends the writer's life before the text is parsed, so nothing it does on
    // destruction can come too late.
    std::string text;
    {
        TDataSetWriter w(text);
        w.BeginDocument();
        w.WriteRow(fields);
        w.EndDocument();
    }
    return XmlDocument::LoadMemory(text);
}

// When OneRow is called directly in the argument, its temporary document lasts until the end of
// the full expression, which covers the reader's call.
XmlNode Row(const XmlDocument& doc) { return doc.root().child("R"); }

TEST(KeyNamesTest, ColumnsByGenerationAndRefusals) {
    // An empty DbName means that the table has no database column in that generation. Generation 3
    // uses a pair of columns for objects, generation 4 the single OBJECT_ID.
    EXPECT_EQ(KeyNames(ktOBJECTS, 4).DbName, "");
    EXPECT_EQ(KeyNames(ktOBJECTS, 4).IdName, "OBJECT_ID");
    EXPECT_EQ(KeyNames(ktOBJECTS, 3).DbName, "RPL_GUID_DB");
    EXPECT_EQ(KeyNames(ktOBJECTS, 3).IdName, "RPL_GUID_ID");
    EXPECT_EQ(KeyNames(ktCLASSES, 4).DbName, "SOL_ID");
    EXPECT_EQ(KeyNames(ktCLASS_PARENT, 3).IdName, "PARENT_CLASSES_ID");
    EXPECT_EQ(KeyNames(ktREF_BUG, 3).IdName, "RPL_GUID_ID");
    // Support depends on the table and the generation together: ktREF_BUG is refused here for 4
    // but was accepted above for 3.
    for (int table : {ktTHEMES, ktREF_BUG, ktGRAPHICS, ktSELECTIONS, ktSPECIAL_ACTIONS}) {
        try {
            KeyNames(table, 4);
            ADD_FAILURE() << table;
        } catch (const EKeyNamesError& e) {
            EXPECT_EQ(std::string(e.what()), "KeyNames(" + std::string(KeyTableName(table)) + "): unsupported table");
        }
    }
    try {
        KeyNames(ktOBJECTS, 5);
        ADD_FAILURE();
    } catch (const EKeyNamesError& e) {
        EXPECT_STREQ(e.what(), "KeyNames: unsupported db version 5");
    }
    EXPECT_EQ(NodeKindToKeyTable(129), ktOBJECTS);
    EXPECT_EQ(NodeKindToKeyTable(22), ktMESSAGES);
    EXPECT_EQ(NodeKindToKeyTable(5), ktREF_BUG);
    EXPECT_EQ(MakeRplConnKey(1, 2, nullptr).Connection, nullptr);
}

TEST(RecordReadersTest, ObjectRowsOfBothGenerations) {
    // Generation 3 sends every key as a pair of columns, so the object, its parent and its class
    // may each have a different DbID: here 5, 5 and 1.
    const XmlDocument g3 = OneRow({{"RPL_GUID_DB", kInt, "5"},
                                   {"RPL_GUID_ID", kInt, "77"},
                                   {"PARENT_OBJECTS_DB", kInt, "5"},
                                   {"PARENT_OBJECTS_ID", kInt, "70"},
                                   {"CLASSES_DB", kInt, "1"},
                                   {"CLASSES_ID", kInt, "9"},
                                   {"NAME", kStr, "Smlouva č. 1"},
                                   {"NOTE", kBin, "pozn\xE1mka"},  // the windows-1250 bytes
                                   {"LOCKED_UN", kStr, std::string(40, 'u')},
                                   {"RPL_LAST_UPDATE", kDate, "2024-05-01 10:20:30"},
                                   {"LAST_UPDATE", kDate, "2024-05-02"},
                                   {"LOCATED", kDate, "08:15:00"}});
    TObjectData o;
    ASSERT_TRUE(ReadObjectData(3, Row(g3), &o));
    EXPECT_EQ(o.Key, (TRPL_KEY{5, 77}));
    EXPECT_EQ(o.ParentKey, (TRPL_KEY{5, 70}));
    EXPECT_EQ(o.ClassKey, (TRPL_KEY{1, 9}));
    EXPECT_EQ(o.Name, "Smlouva č. 1");
    EXPECT_EQ(o.Note, "poznámka");
    // The 40 letters sent are limited to the capacity of the user name.
    EXPECT_EQ(o.LockedBy.size(), kUserNameCapacity);
    // In generation 3 the two stamps come from different columns: LastUpdate from RPL_LAST_UPDATE
    // and Updated from LAST_UPDATE.
    EXPECT_EQ(DateTimeToDEF_DateTimeFormat(o.LastUpdate), "2024-05-01 10:20:30");
    // Date only and time only are both read.
    EXPECT_EQ(DateTimeToDEF_DateTimeFormat(o.Updated), "2024-05-02 00:00:00");
    EXPECT_EQ(TimeToStrDefFmt(o.Located), "08:15:00");

    const XmlDocument g4 = OneRow({{"SOL_ID", kInt, "7"},
                                   {"OBJECT_ID", kInt, "12"},
                                   {"PARENT_ID", kInt, "3"},
                                   {"O_NAME", kStr, "on"},
                                   {"R_SELECT", kBool, "true"},
                                   {"R_UPDATE", kBool, "false"},
                                   {"R_MOVE", kInt, "1"},
                                   {"R_SECURED", kInt, "0"},
                                   {"LAST_UPDATE", kDate, "2024-05-01 10:20:30"}});
    // The record still holds the generation 3 values, so this read also proves that absent columns
    // do not leave old data behind.
    ASSERT_TRUE(ReadObjectData(4, Row(g4), &o));
    EXPECT_EQ(o.Key, (TRPL_KEY{7, 12}));
    // The row has one SOL_ID, which serves as the DbID of both the object and its parent.
    EXPECT_EQ(o.ParentKey, (TRPL_KEY{7, 3}));
    EXPECT_EQ(o.OName, "on");
    EXPECT_EQ(o.Name, "");  // cleared first
    EXPECT_TRUE(o.RightSelect);
    EXPECT_FALSE(o.RightUpdate);  // "false" is never true
    EXPECT_TRUE(o.RightMove);
    EXPECT_FALSE(o.RightSecured);
    // Generation 4 sends one stamp, LAST_UPDATE, and it fills both fields.
    EXPECT_EQ(o.Updated, o.LastUpdate);
    // An unknown generation gives false here, whereas KeyNames throws for it.
    EXPECT_FALSE(ReadObjectData(5, Row(g4), &o));
}

TEST(RecordReadersTest, ExactTagNamesAndLastColumnWins) {
    // Column names are case-sensitive, so "Name" does not fill the name. When a column occurs
    // twice, the later one overwrites the earlier: FIXED_NAME ends as 2.
    const XmlDocument doc = OneRow({{"RPL_GUID_ID", kInt, "1"}, {"Name", kStr, "x"}, {"NOTE", kText, "plain"},
                                    {"FIXED_NAME", kInt, "1"}, {"FIXED_NAME", kInt, "2"}});
    TClassData c;
    ASSERT_TRUE(ReadClassData(3, Row(doc), &c));
    EXPECT_EQ(c.Name, "");
    EXPECT_EQ(c.Note, "plain");  // a text column stays as it is
    EXPECT_EQ(c.FixedName, 2);
}

TEST(RecordReadersTest, ClassFullNameFormAndGeneration4Flags) {
    TClassData c;
    // The last argument selects the full-name form. Without FULL_NAME the path serves as the name.
    // With it, as in the next read, FULL_NAME is the name, the path goes to the note and NAME is
    // not used.
    ASSERT_TRUE(ReadClassData(3, Row(OneRow({{"RPL_GUID_ID", kInt, "1"}, {"PATH", kStr, "A/B"}})), &c, true));
    EXPECT_EQ(c.Name, "A/B");
    ASSERT_TRUE(ReadClassData(3, Row(OneRow({{"RPL_GUID_ID", kInt, "1"}, {"FULL_NAME", kStr, "F"},
                                             {"NAME", kStr, "N"}, {"PATH", kStr, "A/B"}})),
                              &c, true));
    EXPECT_EQ(c.Name, "F");
    EXPECT_EQ(c.Note, "A/B");
    // The full-name form belongs to generation 3 only. Asking for it with 4 is a programming error
    // and fails the assertion.
    EXPECT_THROW(ReadClassData(4, Row(OneRow({})), &c, true), EAssertionFailed);

    ASSERT_TRUE(ReadClassData(4, Row(OneRow({{"SOL_ID", kInt, "2"}, {"CLASS_ID", kInt, "8"}, {"FLAG_DB", kStr, "x"},
                                             {"DEF_PARENT_ID", kInt, "44"}, {"USE_JPARENT", kBool, "true"}})),
                              &c));
    EXPECT_EQ(c.Key, (TRPL_KEY{2, 8}));
    // FLAG_DB arrives as the text "x", not a number, and still counts as set.
    EXPECT_EQ(c.FlagDb, 1);
    EXPECT_TRUE(c.HasDefParent);
    EXPECT_EQ(c.DefParentId, 44);
    EXPECT_TRUE(c.UseJParent);
}

TEST(RecordReadersTest, PropertyFormsAndBooleans) {
    const XmlDocument doc = OneRow({{"CPROP_ID", kInt, "3"}, {"PROPERTY_ID", kInt, "30"}, {"SYSTEM_FLAG", kInt, "4"},
                                    {"CP_SC_FLAG", kInt, "6"}, {"FLAG_EMPTY", kBool, "true"},
                                    {"FULLTEXT", kBool, "false"}, {"FLAG_ARRAY", kStr, "2"}});
    TPropertyData p;
    // The two flags choose the form of the row. In this one CPROP_ID becomes the link's id and
    // PROPERTY_ID the key of the property itself.
    ASSERT_TRUE(ReadPropertyData(4, Row(doc), &p, true, false));
    EXPECT_EQ(p.LinkId, 3);
    EXPECT_EQ(p.Key.ID, 30);
    EXPECT_EQ(p.SystemFlag, 4);
    EXPECT_EQ(p.ScFlag, 6);
    EXPECT_TRUE(p.FlagEmpty);
    EXPECT_FALSE(p.FullText);
    EXPECT_EQ(p.FlagArray, 2);
    const XmlDocument g3 = OneRow({{"RPL_GUID_ID", kInt, "30"}, {"SYSTEM_FLAG", kInt, "4"}, {"RP_SYSTEM_FLAG", kInt, "9"}});
    ASSERT_TRUE(ReadPropertyData(3, Row(g3), &p, false, true));
    // In the second form RP_SYSTEM_FLAG takes precedence over SYSTEM_FLAG, so the result is 9 and
    // not 4.
    EXPECT_EQ(p.SystemFlag, 9);
}

TEST(RecordReadersTest, ObjectPropertyChainFixedValuesAndCache) {
    const char* xml =
        "<DATASET><P key_db=\"2\" key_id=\"50\">"
        "<R><OPROP_ID>1</OPROP_ID><PROPERTY_ID>50</PROPERTY_ID><DATA>a</DATA><STATE_FLAG>2</STATE_FLAG></R>"
        "<R><OPROP_ID>2</OPROP_ID><PROPERTY_ID>50</PROPERTY_ID><DATA>b</DATA><STATE_FLAG>-1</STATE_FLAG></R>"
        "<R><OPROP_ID>3</OPROP_ID><PROPERTY_ID>50</PROPERTY_ID><DATA>c</DATA></R>"
        "<VALUES data=\"cache\">"
        "<R><PVALUE_ID>10</PVALUE_ID><ORDER_ID>5</ORDER_ID><DATA>x</DATA></R>"
        "<R><PVALUE_ID>11</PVALUE_ID><ORDER_ID>6</ORDER_ID><DATA>y</DATA></R>"
        "<R state=\"deleted\"><PVALUE_ID>11</PVALUE_ID></R>"
        "</VALUES><VALUES><R><DATA>ignored</DATA></R></VALUES></P></DATASET>";
    const XmlDocument doc = XmlDocument::LoadMemory(xml);
    TPropertiesValues cache;
    TObjPropData v;
    ASSERT_TRUE(ReadObjPropData(4, &cache, &v, doc.root().child("P"), nullptr));
    // Each R row becomes one link. The first fills the record passed in and the others hang on
    // Next.
    ASSERT_EQ(v.ChainLength(), 3u);
    // The first link takes the full key from the attributes of P. The following ones have only
    // PROPERTY_ID, so their DbID is 0, as checked below.
    EXPECT_EQ(v.PropertyKey, (TRPL_KEY{2, 50}));
    // Only the sign of the state is kept: 2 becomes 1, while -1 stays -1.
    EXPECT_EQ(v.StateFlag, 1);
    EXPECT_EQ(v.Next->StateFlag, -1);
    EXPECT_EQ(v.Next->PropertyKey, (TRPL_KEY{0, 50}));
    EXPECT_EQ(v.Next->Next->Data, "c");
    // The value rows are applied in order: 10 and 11 are added, then the deleted row takes 11
    // away. The second VALUES element is not read.
    ASSERT_EQ(v.Values.size(), 1u);
    EXPECT_EQ(v.Values[0].ValueId, 10);
    EXPECT_EQ(v.Values[0].OrderId, 5);
    EXPECT_EQ(v.PropertyValues, cache.FindValues(50));

    // Without the cache mark the values stay with the record, in order.
    const XmlDocument plain = XmlDocument::LoadMemory(
        "<P key_id=\"51\"><DATA>single</DATA><VALUES><R><ORDER_ID>5</ORDER_ID><DATA>x</DATA></R></VALUES></P>");
    // False does not mean an empty record here: this P has no R row of its own, yet its DATA and
    // values are filled in.
    ASSERT_FALSE(ReadObjPropData(4, &cache, &v, plain.root(), nullptr));
    EXPECT_EQ(v.Data, "single");
    ASSERT_EQ(v.Values.size(), 1u);
    EXPECT_EQ(v.Values[0].OrderId, 5);
    // The record held the cache's pointer from the read before, so the reader has to reset it. A
    // stale pointer would show the values of property 50.
    EXPECT_EQ(v.PropertyValues, nullptr);
}

TEST(RecordReadersTest, CodeListValues) {
    const XmlDocument doc = XmlDocument::LoadMemory(
        "<P key_id=\"5\"><R><OPROP_ID>1</OPROP_ID></R><VALUES reg_type_id=\"9\">"
        "<R><LIST_ID>A</LIST_ID><NAME>Alfa</NAME></R><R><LIST_ID>B</LIST_ID><NAME>Beta</NAME></R>"
        "<R state=\"deleted\"><LIST_ID>A</LIST_ID></R><V><LIST_ID>C</LIST_ID></V></VALUES></P>");
    TRegLists lists;
    TObjPropData v;
    // The reg_type_id attribute sends the values to the code lists, and no value cache is needed.
    // A and B are added, the deleted row removes A, and the V element is ignored, which leaves
    // only B.
    ASSERT_TRUE(ReadObjPropData(4, nullptr, &v, doc.root(), &lists));
    ASSERT_NE(v.RegList, nullptr);
    EXPECT_EQ(v.RegList->REG_TYPE_ID, 9);
    ASSERT_EQ(v.RegList->Count(), 1);
    EXPECT_EQ(v.RegList->Values(0)->NAME, "Beta");
}

TEST(RecordReadersTest, RelationLinksAndTargetNotAvailable) {
    TObjRelData r;
    ASSERT_TRUE(ReadObjRelData(3, 0, Row(OneRow({{"RPL_GUID_ID", kInt, "4"}, {"TARGET", kStr, "T"},
                                                  {"TARGET_DB", kInt, "0"}, {"TARGET_ID", kInt, "-1"}})),
                               &r));
    // In generation 3 a TARGET_ID of -1 marks a target that is not available, and the fixed text
    // replaces the name sent. An ID of 0 is no such mark and keeps "T".
    EXPECT_TRUE(r.TargetNA);
    EXPECT_EQ(r.TargetName, TargetNaText());
    ASSERT_TRUE(ReadObjRelData(3, 0, Row(OneRow({{"RPL_GUID_ID", kInt, "4"}, {"TARGET", kStr, "T"},
                                                  {"TARGET_DB", kInt, "0"}, {"TARGET_ID", kInt, "0"}})),
                               &r));
    EXPECT_FALSE(r.TargetNA);
    EXPECT_EQ(r.TargetName, "T");
    ASSERT_TRUE(ReadObjRelData(4, 6, Row(OneRow({{"OREL_ID", kInt, "4"}, {"OBJECT_ID_FROM", kInt, "1"},
                                                  {"OBJECT_ID_TO", kInt, "2"}, {"NAME", kStr, "rel"},
                                                  {"TARGET_ID", kInt, "-1"}, {"R_UPDATE", kBool, "true"}})),
                               &r));
    // The second argument supplies the DbID, 6, for the relation and both of its ends, since the
    // row has only single ids.
    EXPECT_EQ(r.Key, (TRPL_KEY{6, 4}));
    EXPECT_EQ(r.FromKey, (TRPL_KEY{6, 1}));
    EXPECT_EQ(r.ToKey, (TRPL_KEY{6, 2}));
    EXPECT_EQ(r.RelationName, "rel");
    // Generation 4 does not use the -1 mark, so the same TARGET_ID has no effect here.
    EXPECT_FALSE(r.TargetNA);
    EXPECT_TRUE(r.RightUpdate);
}

TEST(RecordReadersTest, HistoryAnyDataAndRights) {
    TObjectHistoryData h;
    ReadObjectHistoryData(Row(OneRow({{"NAME", kStr, "Cena"}, {"TARGET_NAME", kStr, "Obj"},
                                      {"PROPERTY_NAME", kStr, "Prop"}, {"KIND", kInt, "1"},
                                      {"SPECIAL_KIND", kInt, "2"}, {"DATA", kStr, "5"}, {"DATA_TO", kStr, "10"},
                                      {"EXTENSION", kStr, "kg"}})),
                          &h, oikRelationProperty);
    // For a relation property the name joins three columns with " - ". The info shows both ends of
    // the range and puts the extension in brackets.
    EXPECT_EQ(h.Name, "Cena - Obj - Prop");
    EXPECT_EQ(h.Info, "5 - 10 (kg)");

    TAnyData a;
    ReadAnyData(Row(OneRow({{"NAME", kStr, "n"}, {"P", kStr, "1"}, {"ROWKIND", kInt, "3"}, {"Q", kStr, "2"}})), &a);
    // Columns without a field of their own are collected as name=value in the order of the row.
    // NAME and ROWKIND are left out of the list.
    EXPECT_EQ(a.Columns, "P=1,Q=2");

    TSecurityRightsData s;
    ReadSecurityRightsData(Row(OneRow({{"R_SELECT", kInt, "256"}, {"R_INSERT", kInt, "1"}})), &s, false);
    // 256 is 0x100 and its low byte is 0, so the right is not granted although the number is not
    // zero.
    EXPECT_FALSE(s.RSelect);  // only the low 8 bits count
    EXPECT_TRUE(s.RInsert);
    // With the last argument true the rights are added to those already held. The 0 in R_INSERT
    // therefore does not take back the right from the read before.
    ReadSecurityRightsData(Row(OneRow({{"R_INSERT", kInt, "0"}, {"R_DELETE", kBool, "true"}})), &s, true);
    EXPECT_TRUE(s.RInsert);  // merged
    EXPECT_TRUE(s.RDelete);
}

TEST(RecordReadersTest, KeyRoutines) {
    XmlDocument doc = OneRow({{"OBJECT_ID", kInt, "12"}});
    XmlNode row = Row(doc);
    TRPL_KEY k{1, 1};
    EXPECT_TRUE(ReadRplKey(row, k, KeyNames(ktOBJECTS, 4)));
    // Generation 4 has no database column for objects, so the DbID is set to 0 and the old 1 does
    // not survive.
    EXPECT_EQ(k, (TRPL_KEY{0, 12}));
    // The row has no RPL_GUID_ID column, so the generation 3 names find no key.
    EXPECT_FALSE(ReadRplKey(row, k, KeyNames(ktOBJECTS, 3)));

    WriteRplGuidKey(row, {}, false);
    EXPECT_EQ(GetColumnText(row, "RPL_GUID_ID"), "");
    WriteRplGuidKey(row, {3, 4}, true);
    EXPECT_EQ(GetColumnText(row, "RPL_GUID_DB"), "3");
    // With the last argument true the writer also states whether the key is null: "0" for {3,4}
    // and "1" for the empty key below.
    EXPECT_EQ(row.child("RPL_GUID_ID").attr("isNull"), "0");
    WriteRplGuidKey(row, {}, true);
    EXPECT_EQ(row.child("RPL_GUID_ID").attr("isNull"), "1");
    // The ID column must have a name. An empty one fails the assertion.
    EXPECT_THROW(WriteRplKeyByColumns("X", "", row, true, k), EAssertionFailed);

    SetColumnText(row, "NAME", "", true);
    EXPECT_EQ(row.child("NAME").attr("isNull"), "1");

    const XmlDocument attrs = XmlDocument::LoadMemory("<P key_db=\"4\"><A>8</A><B>9</B></P>");
    ReadRplKeyAttributes(attrs.root(), k);
    // key_id is absent, so the ID becomes 0 while the DbID is taken from key_db.
    EXPECT_EQ(k, (TRPL_KEY{4, 0}));
    ReadRplKeyPair(attrs.root(), k);
    // The pair is read by position: the first child gives the DbID and the second the ID, whatever
    // their names are.
    EXPECT_EQ(k, (TRPL_KEY{8, 9}));

    TLinkKeys links;
    // The prefixes are completed with _DB and _ID. PROPS_DB is missing from the row, which gives
    // the second key a DbID of 0.
    ReadLinkKeys(Row(OneRow({{"RPL_GUID_ID", kInt, "1"}, {"THEMES_DB", kInt, "2"}, {"THEMES_ID", kInt, "3"},
                             {"PROPS_ID", kInt, "4"}})),
                 links, "THEMES", "PROPS");
    EXPECT_EQ(links.Key1, (TRPL_KEY{2, 3}));
    EXPECT_EQ(links.Key2, (TRPL_KEY{0, 4}));
}

TEST(RecordReadersTest, MissingRowLeavesRecord) {
    TIconData icon;
    icon.Name = "keep";
    // Without a row the icon reader returns before clearing anything. With a row it clears first,
    // so the name disappears below even though no NAME column was sent.
    EXPECT_FALSE(ReadIconData(4, XmlNode(), &icon));
    EXPECT_EQ(icon.Name, "keep");
    const XmlDocument doc = OneRow({{"ICON_ID", kInt, "3"}, {"LAST_UPDATE", kDate, "2024-01-02 03:04:05"}});
    EXPECT_TRUE(ReadIconData(4, Row(doc), &icon));
    EXPECT_EQ(icon.Key, (TRPL_KEY{0, 3}));
    EXPECT_EQ(icon.Name, "");
    TObjRelData r;
    r.TargetName = "x";
    EXPECT_FALSE(ReadObjRelData(3, 0, XmlNode(), &r));
    // The relation reader differs: it clears the record even when there is no row, so callers
    // cannot rely on old values after a false.
    EXPECT_EQ(r.TargetName, "");
}

TEST(ColumnTextTest, BooleansAndNumbers) {
    for (std::string_view t : {"1", "true", "TRUE", "True"}) EXPECT_TRUE(ColumnYesNo(t)) << t;
    // Only 1 and the spellings of true mean yes. Another number such as 2 does not, whereas
    // ColumnPositive accepts any number above zero.
    for (std::string_view t : {"0", "false", "FALSE", "", "2", "x"}) EXPECT_FALSE(ColumnYesNo(t)) << t;
    for (std::string_view t : {"1", "5", "true"}) EXPECT_TRUE(ColumnPositive(t)) << t;
    for (std::string_view t : {"0", "-3", "false", ""}) EXPECT_FALSE(ColumnPositive(t)) << t;
    // The whole text must be a number: "12x" gives 0 and not the leading 12.
    EXPECT_EQ(ColumnNumber("12x"), 0);
    EXPECT_EQ(ColumnNumber("-12"), -12);
    EXPECT_EQ(ColumnNumber("+7"), 7);
}

}  // namespace
}  // namespace kx
