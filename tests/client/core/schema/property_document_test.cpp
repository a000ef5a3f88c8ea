// The property document and the rules of its allowed-value list.
#include <gtest/gtest.h>

#include <string>

#include "client/core/records/reg_lists.h"
#include "client/core/schema/property_document.h"
#include "client/core/schema/value_list_rules.h"
#include "common/records/dataset_fields.h"
#include "common/xml/xml_document.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

TDataSetWriterOptions PropGoldenOptions() {
    TDataSetWriterOptions o;
    o.layout = TDataSetLayout::Indented;
    return o;
}

TEditedPropValue Value(int64_t id, std::string data, int32_t order) {
    TEditedPropValue v;
    v.Key = {1, id};
    v.PropertyKey = {1, 50};
    v.Data = std::move(data);
    v.OrderId = order;
    return v;
}

std::string PropEval(const std::string& doc, const std::string& xpath) {
    return XmlDocument::LoadMemory(doc).evalString(xpath);
}

TEST(PropertyDocument, GoldenExistingPropertyWithValues) {
    TPropertyEditState s;
    s.Mode = 1;
    s.Key = {1, 50};
    s.Name = "Barva <ř>";
    s.Kind = 0;
    s.ExprData = "a\r\nb\r\nc";  // three lines go as one
    s.FlagArray = 2;
    s.Values.Load({Value(1, "modrá", 1), Value(2, "zelená", 2), Value(3, "žlutá", 3)});
    s.Values.Remove(0);
    s.Values[1].Data.Special = "x";
    s.Values.MarkChanged(1);
    AddValue(s.Values, s.Key, "ext", -1);
    s.ValuesChanged = true;

    const std::string doc = PropertyDocument(s, PropGoldenOptions());
    const std::string golden = std::string(KX_SOURCE_DIR) + "/tests/client/core/schema/property_save/v4_edit.xml";
    if (std::getenv("KX_WRITE_GOLDEN")) test::WriteFile(golden, doc);
    EXPECT_EQ(doc, test::ReadFile(golden));

    XmlDocument xml = XmlDocument::LoadMemory(doc);
    EXPECT_EQ(GetFieldAsString(xml.selectOne("/DATASET/R/EXPR_DATA")), "abc");
    // No code-list type chosen: a null integer.
    EXPECT_EQ(xml.evalString("string(/DATASET/R/REG_TYPE_ID/@type)"), "integer");
    EXPECT_EQ(xml.evalString("string(/DATASET/R/REG_TYPE_ID/@isNull)"), "1");
    EXPECT_EQ(xml.evalString("count(/DATASET/R/VALUES_DELETED/R[PVALUE_ID=1])"), "1");
    EXPECT_EQ(xml.evalString("count(/DATASET/R/VALUES_UPDATED/R[PVALUE_ID=2 and SPECIAL='x'])"), "1");
    EXPECT_EQ(xml.evalString("string(/DATASET/R/VALUES_INSERTED/R/ORDER_ID)"), "4");
}

TEST(PropertyDocument, NewPropertySendsEveryValueAndNoKey) {
    TPropertyEditState s;
    s.DbGeneration = 3;
    s.Name = "Nová";
    s.RegTypeId = 7;
    AddValue(s.Values, {}, "", -1);
    s.ValuesChanged = true;
    const std::string doc = PropertyDocument(s);
    EXPECT_EQ(PropEval(doc, "count(/DATASET/R/RPL_GUID_ID)"), "0");
    EXPECT_EQ(PropEval(doc, "count(/DATASET/R/REG_TYPE_ID)"), "0") << "3.x has no code lists";
    EXPECT_EQ(PropEval(doc, "count(/DATASET/R/VALUES_INSERTED/R)"), "1");
    // 3.x, new property: the server attaches the values itself.
    EXPECT_EQ(PropEval(doc, "count(//PROPERTIES_ID)"), "0");
    // Only the columns of the 3.x tables: a row naming another one is refused.
    EXPECT_EQ(PropEval(doc, "count(//MSG_DATA | //EXPR_DATA | //FLAG_ARRAY | //FULLTEXT | //DATA_BINARY | //SPECIAL)"),
              "0");
    EXPECT_EQ(PropEval(doc, "count(/DATASET/R/FIXED_VALUES | /DATASET/R/STATE_FLAG)"), "2");
}

TEST(PropertyDocument, RequiredArrayIsRefused) {
    EXPECT_TRUE(ArrayConflictsWithRequired(1, true));
    EXPECT_FALSE(ArrayConflictsWithRequired(3, true));
    EXPECT_FALSE(ArrayConflictsWithRequired(1, false));
}

TEST(PropertyDocument, CodeListSections) {
    TRegLists lists;
    TRegList* list = lists.addRegTypeID(7);
    TRegListValue fresh;
    fresh.LIST_ID = "N1";
    fresh.NAME = "Nový";
    list->AppendValue(fresh)->insert = true;
    TRegListValue changed;
    changed.LIST_ID = "C1";
    list->AppendValue(changed)->Modified = true;
    TRegListValue gone;
    gone.LIST_ID = "D1";
    list->AppendValue(gone)->deleted = true;

    TPropertyEditState s;
    s.Mode = 1;
    s.Key = {1, 9};
    s.Name = "Kód";
    s.SpecialKind = 4;
    s.RegTypeId = 7;
    s.RegList = list;
    s.RegListChanged = true;
    const std::string doc = PropertyDocument(s);
    EXPECT_EQ(PropEval(doc, "string(/DATASET/R/REG_LIST_INSERTED/R[TYPE_ID=7]/LIST_ID)"), "N1");
    EXPECT_EQ(PropEval(doc, "string(/DATASET/R/REG_LIST_UPDATED/R/LIST_ID)"), "C1");
    EXPECT_EQ(PropEval(doc, "string(/DATASET/R/REG_LIST_DELETED/R/LIST_ID)"), "D1");
    EXPECT_EQ(RegListToReload(s), std::optional<int32_t>(7));
}

std::vector<int32_t> Orders(const TValueList& list) {
    std::vector<int32_t> out;
    for (const auto& row : list.rows()) out.push_back(row.Data.OrderId);
    return out;
}

TEST(PropertyDocumentValues, OrderNumbersOfNewValues) {
    TValueList list;
    AddValue(list, {}, "", -1);
    EXPECT_EQ(list[0].Data.OrderId, 2);  // the maximum counts from 1

    TValueList stored;
    stored.Load({Value(1, "a", 1), Value(2, "b", 2), Value(3, "c", 3)});
    const size_t at = AddValue(stored, {}, "", 1);
    EXPECT_EQ(stored[at].Data.OrderId, 2);
    EXPECT_EQ(stored[at].Data.Data, "");
    EXPECT_EQ(Orders(stored), (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(stored[0].Mark, cmLoaded);
    EXPECT_EQ(stored[2].Mark, cmChanged);  // moved down
}

TEST(PropertyDocumentValues, MovesSwapWithTheVisibleNeighbour) {
    TValueList list;
    list.Load({Value(1, "a", 1), Value(2, "b", 2), Value(3, "c", 3), Value(4, "d", 4)});
    list.Remove(1);  // hidden rows are stepped over
    ASSERT_TRUE(MoveValuesUp(list, {2}));
    std::vector<std::string> order;
    for (const auto& row : list.rows()) order.push_back(row.Data.Data);
    EXPECT_EQ(order, (std::vector<std::string>{"b", "c", "a", "d"}));
    EXPECT_FALSE(MoveValuesDown(list, {3}));
}

TEST(PropertyDocumentValues, SortAllByDataTo) {
    struct TCase {
        std::vector<std::string> keys;
        int tag;
        std::vector<std::string> expected;  // data-to texts in the new order
    } cases[] = {
        {{"10", "9", ""}, 2, {"9", "10", ""}},
        {{"10", "9", ""}, 3, {"", "10", "9"}},
        {{"10", "9", "x"}, 2, {"10", "9", "x"}},
    };
    for (const auto& c : cases) {
        TValueList list;
        std::vector<TEditedPropValue> values;
        for (size_t i = 0; i < c.keys.size(); ++i) {
            auto v = Value(static_cast<int64_t>(i + 1), "", static_cast<int32_t>(i + 1));
            v.DataTo = c.keys[i];
            values.push_back(v);
        }
        list.Load(values);
        SortAllValues(list, c.tag, [](const TEditedPropValue& v, bool dataTo) { return dataTo ? v.DataTo : v.Data; });
        std::vector<std::string> got;
        for (const auto& row : list.rows()) {
            got.push_back(row.Data.DataTo);
            EXPECT_EQ(row.Mark, cmChanged);
        }
        EXPECT_EQ(got, c.expected) << "tag " << c.tag;
        EXPECT_EQ(Orders(list), (std::vector<int32_t>{1, 2, 3}));
    }
}

}  // namespace
}  // namespace kx
