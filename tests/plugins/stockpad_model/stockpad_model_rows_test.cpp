// The operative store's objects read from reply rows: which rows are
// usable, what the columns fill, numbers in the wire form whatever the
// locale, and nested report rows that fail their outer row.
#include <gtest/gtest.h>

#include <functional>

#include "common/text/format_settings.h"
#include "plugins/stockpad/model/class_db.h"
#include "plugins/stockpad/model/generator.h"
#include "plugins/stockpad/model/object_with_material.h"
#include "plugins/stockpad/model/property_db.h"
#include "plugins/stockpad/model/row_columns.h"
#include "plugins/stockpad/model/stockpad_ids.h"
#include "plugins/stockpad_model/fake_client_requests.h"
#include "plugins/stockpad_model/model_rows.h"
#include "support/comma_locale.h"

namespace kx::stockpad {
namespace {

using test::TFakeClientRequests;
using test::TReply;
using test::TRow;

// The fake client is bound for each test because rows with an icon ask it for an image index; the
// tests read its record to see what was asked.
class StockpadModelRows : public ::testing::Test {
protected:
    void SetUp() override { TFakeClientRequests::Bind(); }
    void TearDown() override { TFakeClientRequests::Unbind(); }
};

// Loads a row into a fresh object and gives back only whether it was usable. As a template it lets
// one table hold loaders of unrelated classes behind the same std::function type.
template <class T>
bool Usable(const XmlNode& row) {
    T object;
    return object.LoadFromRow(row);
}

// Usability hangs on one column per class: CLASS_ID for stores, suppliers, materials, generators,
// types and classes, PROPERTY_ID for properties, OPROP_ID or CPROP_ID for stored values, and
// non-empty DATA for value list entries. A missing key, 0 or text that is no number fails the row,
// whereas a bad QUANTITY or a missing OBJECT_ID does not.
TEST_F(StockpadModelRows, EachClassKeepsOnlyRowsWithItsKeyColumn) {
    const struct {
        const char* what;
        std::function<bool(const XmlNode&)> load;
        TRow row;
        bool usable;
    } cases[] = {
        {"store", Usable<TStore>, {{"OBJECT_ID", "12"}, {"CLASS_ID", "-6"}, {"NAME", "Hlavní"}}, true},
        {"store, class 0", Usable<TStore>, {{"OBJECT_ID", "12"}, {"CLASS_ID", "0"}}, false},
        {"store, no class", Usable<TStore>, {{"OBJECT_ID", "12"}, {"NAME", "Hlavní"}}, false},
        {"store, class no number", Usable<TStore>, {{"OBJECT_ID", "12"}, {"CLASS_ID", "x"}}, false},
        {"store, no object id", Usable<TStore>, {{"CLASS_ID", "-6"}}, true},
        {"supplier", Usable<TSupplier>, {{"CLASS_ID", "-10"}, {"ULICE", "Dlouhá"}}, true},
        {"supplier, no class", Usable<TSupplier>, {{"OBJECT_ID", "3"}, {"ULICE", "Dlouhá"}}, false},
        {"material", Usable<TMaterial>, {{"CLASS_ID", "-120"}, {"QUANTITY", "x"}}, true},
        {"material, no class", Usable<TMaterial>, {{"OBJECT_ID", "7"}, {"QUANTITY", "5"}}, false},
        {"generator", Usable<TGenerator>, {{"CLASS_ID", "-208"}}, true},
        {"generator, no class", Usable<TGenerator>, {{"PRED", "P"}}, false},
        {"material type", Usable<TMaterialType>, {{"CLASS_ID", "-105"}}, true},
        {"material type, no class", Usable<TMaterialType>, {{"SOL_ID", "384"}, {"NAME", "Materiál"}}, false},
        {"class", Usable<TClassDB>, {{"CLASS_ID", "-6"}}, true},
        {"class, class 0", Usable<TClassDB>, {{"CLASS_ID", "0"}}, false},
        {"property", Usable<TPropertyDB>, {{"PROPERTY_ID", "-17"}}, true},
        {"property, no id", Usable<TPropertyDB>, {{"NAME", "Množství"}}, false},
        {"value list entry", Usable<TPropValueDB>, {{"DATA", "ks"}}, true},
        {"value list entry, empty data", Usable<TPropValueDB>, {{"DATA", ""}, {"ORDER_ID", "1"}}, false},
        {"value list entry, no data", Usable<TPropValueDB>, {{"DATA_TO", "x"}}, false},
        {"object value", Usable<TObjectPropDB>, {{"OPROP_ID", "900"}}, true},
        {"object value, no row id", Usable<TObjectPropDB>, {{"PROPERTY_ID", "-500"}, {"DATA", "a"}}, false},
        {"extended value", Usable<TExProp>, {{"OPROP_ID", "901"}}, true},
        {"extended value, row id 0", Usable<TExProp>, {{"OPROP_ID", "0"}}, false},
        {"class value", Usable<TClassPropDB>, {{"CPROP_ID", "77"}}, true},
        {"class value, no row id", Usable<TClassPropDB>, {{"PROPERTY_ID", "-500"}}, false},
    };
    for (const auto& c : cases) {
        const TReply reply(std::vector<TRow>{c.row});
        EXPECT_EQ(c.load(reply.Row()), c.usable) << c.what;
    }
}

TEST_F(StockpadModelRows, AStoreListDropsRowsWithoutClassAndCaptionsANamelessStoreByItsClass) {
    // Rows 11 and 12 fall out, one for class 0 and one for having no CLASS_ID column, so the list
    // holds objects 10 and 13 in reply order.
    const TReply reply(std::vector<TRow>{
        {{"SOL_ID", "384"}, {"OBJECT_ID", "10"}, {"PARENT_ID", "2"}, {"CSOL_ID", "384"}, {"CLASS_ID", "-6"},
         {"NAME", "Hlavní"}, {"CLASS_NAME", "Sklad"}, {"ISMAT", "1"}},
        {{"SOL_ID", "384"}, {"OBJECT_ID", "11"}, {"CLASS_ID", "0"}, {"NAME", "Bez třídy"}, {"CLASS_NAME", "Sklad"}},
        {{"SOL_ID", "384"}, {"OBJECT_ID", "12"}, {"NAME", "Chybí sloupec"}, {"CLASS_NAME", "Sklad"}},
        {{"SOL_ID", "384"}, {"OBJECT_ID", "13"}, {"CLASS_ID", "-6"}, {"NAME", ""}, {"CLASS_NAME", "Sklad"}},
    });
    const auto stores = test::ReadUsable<TStore>(reply);
    // A fatal check, because the lines below index the first two stores.
    ASSERT_EQ(stores.size(), 2u);
    const TStore& first = *stores[0];
    EXPECT_EQ(first.ObjectID, 10);
    EXPECT_EQ(first.ParentID, 2);
    EXPECT_EQ(first.SolID, 384);
    EXPECT_EQ(first.ClassSolID, 384);
    EXPECT_EQ(first.ClassID, kClassStore);
    EXPECT_EQ(first.Caption(), "Sklad Hlavní");
    EXPECT_TRUE(first.HasMaterials);
    EXPECT_FALSE(first.IsNew);
    EXPECT_EQ(stores[1]->ObjectID, 13);
    // With an empty name the caption is the class name alone, without the space that otherwise
    // joins the two.
    EXPECT_EQ(stores[1]->Caption(), "Sklad");
    // This row has no ISMAT column, and a missing flag reads as false.
    EXPECT_FALSE(stores[1]->HasMaterials);
    EXPECT_TRUE(TFakeClientRequests::Instance().types.empty()) << "rows without icons ask the client nothing";
}

TEST_F(StockpadModelRows, MaterialFiguresKeepExtendedPrecisionAndMissingOrBadNumbersGiveZero) {
    // The first row has good figures, the second a word and an empty text in their place, and the
    // third lacks the columns. CLASS_ID alone makes the three usable, so bad figures must not drop
    // a row.
    const TReply reply(std::vector<TRow>{
        {{"CLASS_ID", "-120"}, {"QUANTITY", "12.5"}, {"QUANTITY_EXT", "ks"}, {"PRICE", "0.1"}, {"PRICE_EXT", "Kč"}},
        {{"CLASS_ID", "-120"}, {"QUANTITY", "dvanáct"}, {"PRICE", ""}},
        {{"CLASS_ID", "-120"}},
    });
    const auto materials = test::ReadUsable<TMaterial>(reply);
    ASSERT_EQ(materials.size(), 3u);
    EXPECT_EQ(materials[0]->Quantity, 12.5L);
    // 0.1 has no exact binary form, so where long double is wider than double, a value that passed
    // through a double would differ from 0.1L. The 12.5 above is exact in both and could not show
    // this.
    EXPECT_EQ(materials[0]->Price, 0.1L) << "read as extended precision, not through a double";
    EXPECT_EQ(materials[0]->QuantityUnit, "ks");
    EXPECT_EQ(materials[0]->PriceUnit, "Kč");
    // Starts at 1 because the first material has the good figures.
    for (size_t i = 1; i < materials.size(); ++i) {
        EXPECT_EQ(materials[i]->Quantity, 0.0L) << i;
        EXPECT_EQ(materials[i]->Price, 0.0L) << i;
        EXPECT_EQ(materials[i]->QuantityUnit, "") << i;
    }
}

TEST_F(StockpadModelRows, WireNumbersDoNotFollowALocaleWithADecimalComma) {
    // The comma locale may not be installed on the machine; the test is then skipped, since it
    // would prove nothing under a locale with a decimal point.
    kx::test::CommaLocale locale;
    if (!locale.active()) GTEST_SKIP() << locale.error();
    // Read again while the comma locale is active, so the conversion below runs with regional
    // settings that differ from the wire form.
    RefreshRegionalSettings();
    // The comma is accepted beside the point, so "12,5" and "12.5" both give 12.5. Blanks around
    // the number, a sign and an exponent are allowed, but the whole text has to be a finite
    // number: "12 kg", "inf" and the empty text are refused.
    const struct {
        const char* text;
        bool number;
        long double value;
    } cases[] = {
        {"12.5", true, 12.5L}, {"12,5", true, 12.5L}, {" -3.25 ", true, -3.25L}, {"+4", true, 4.0L},
        {"1.5e3", true, 1500.0L}, {"1.2.3", false, 0}, {"inf", false, 0}, {"nan", false, 0},
        {"", false, 0}, {"12 kg", false, 0},
    };
    for (const auto& c : cases) {
        // None of the expected values is -1, so a conversion that reported success without storing
        // its result would be noticed.
        long double value = -1;
        EXPECT_EQ(TryDotStrToExtended(c.text, value), c.number) << c.text;
        // The value is compared only after a success; what a refused text leaves in it is not
        // pinned here.
        if (c.number) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
    RefreshRegionalSettings();
}

TEST_F(StockpadModelRows, AddressesPropertiesAndValuesFillTheirFields) {
    // One reply carries five unlike rows, and the row number picks the class that reads it: 0
    // supplier, 1 property, 2 extended value, 3 class value, 4 value list entry. A row added in
    // the middle shifts the numbers below.
    const TReply reply(std::vector<TRow>{
        {{"CLASS_ID", "-10"}, {"ULICE", "Dlouhá"}, {"CP", "12a"}, {"PSC", "602 00"}, {"OBEC", "Brno"}},
        {{"PROPERTY_ID", "-500"}, {"NAME", "Barva"}, {"KIND", "1"}, {"SPECIAL_KIND", "3"}, {"FIXED_VALUES", "1"},
         {"EXTENSION", "odstín"}},
        {{"OPROP_ID", "900"}, {"PROPERTY_ID", "-500"}, {"DATA", "Modrá "}, {"DATA_TO", "x"}, {"EXTENSION", " tmavá"}},
        {{"CPROP_ID", "77"}, {"PROPERTY_ID", "-500"}, {"DATA", "Bílá"}, {"DATA_TO", "y"}},
        {{"DATA", "ks"}, {"DATA_TO", "kusy"}, {"EXTENSION", "e"}, {"ORDER_ID", "4"}},
    });
    TSupplier supplier;
    ASSERT_TRUE(supplier.LoadFromRow(reply.Row(0)));
    EXPECT_EQ(supplier.Street, "Dlouhá");
    // House number and post code stay texts, since "12a" and "602 00" would not survive as
    // numbers.
    EXPECT_EQ(supplier.HouseNumber, "12a");
    EXPECT_EQ(supplier.PostCode, "602 00");
    EXPECT_EQ(supplier.Town, "Brno");

    TPropertyDB property;
    ASSERT_TRUE(property.LoadFromRow(reply.Row(1)));
    EXPECT_EQ(property.PropertyID, -500);
    EXPECT_EQ(property.Name, "Barva");
    EXPECT_EQ(property.Kind, 1);
    EXPECT_EQ(property.SpecialKind, 3);
    EXPECT_EQ(property.FixedValues, 1);
    EXPECT_EQ(property.Extension, "odstín");

    TExProp value;
    ASSERT_TRUE(value.LoadFromRow(reply.Row(2)));
    EXPECT_EQ(value.OPropID, 900);
    EXPECT_EQ(value.PropertyID, -500);
    EXPECT_EQ(value.DataTo, "x");
    // The text is the data, one space and the extension, with neither part trimmed: "Modrá " and "
    // tmavá" therefore meet with three spaces. The DATA_TO value "x" does not appear in it.
    EXPECT_EQ(value.ValueText(), "Modrá   tmavá");
    // A row gives only the property's id. The pointer stays null after LoadFromRow, so code that
    // works on a freshly read value has to allow for that.
    EXPECT_EQ(value.Property, nullptr);

    TClassPropDB classValue;
    ASSERT_TRUE(classValue.LoadFromRow(reply.Row(3)));
    EXPECT_EQ(classValue.CPropID, 77);
    EXPECT_EQ(classValue.Data, "Bílá");
    EXPECT_EQ(classValue.DataTo, "y");

    TPropValueDB entry;
    ASSERT_TRUE(entry.LoadFromRow(reply.Row(4)));
    EXPECT_EQ(entry.DataTo, "kusy");
    EXPECT_EQ(entry.Extension, "e");
    EXPECT_EQ(entry.OrderID, 4);
}

// HODNOTA fills both the value and the start value, so right after a load the two are equal, here
// 12. HODNOTA_ID, 3300, names the stored value and is kept apart from the counter.
TEST_F(StockpadModelRows, AGeneratorStartsFromItsLoadedCounter) {
    const TReply reply(std::vector<TRow>{{{"CLASS_ID", "-208"}, {"NAME", "Příjmy"}, {"PRED", "P"}, {"PRIP", "/2"},
                                          {"HODNOTA", "12"}, {"HODNOTA_ID", "3300"}, {"STRANA", "zleva"},
                                          {"POCET", "4"}, {"ZNAK", "0"}, {"SELECTED", "1"}},
                                         {{"CLASS_ID", "-208"}, {"SELECTED", ""}}});
    TGenerator generator;
    ASSERT_TRUE(generator.LoadFromRow(reply.Row(0)));
    EXPECT_EQ(generator.Prefix, "P");
    EXPECT_EQ(generator.Suffix, "/2");
    EXPECT_EQ(generator.Value, 12);
    EXPECT_EQ(generator.StartValue, 12);
    EXPECT_EQ(generator.ValuePropID, 3300);
    EXPECT_EQ(generator.Side, "zleva");
    EXPECT_EQ(generator.Width, 4);
    // The pad character is held as text, so "0" stays a character and is not read as the number
    // zero.
    EXPECT_EQ(generator.PadChar, "0");
    EXPECT_TRUE(generator.Selected);
    TGenerator other;
    ASSERT_TRUE(other.LoadFromRow(reply.Row(1)));
    // An empty SELECTED reads as false, just as "1" reads as true.
    EXPECT_FALSE(other.Selected);
}

// Report rows nest materials under MATERIAL and values under EXPROP.
const char* const kNestedSupplier =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SUPPLIER><R><CLASS_ID>-10</CLASS_ID><NAME>Dodavatel</NAME>"
    "<MATERIAL>"
    "<R><CLASS_ID>-120</CLASS_ID><NAME>První</NAME>"
    "<EXPROP><R><OPROP_ID>1</OPROP_ID><DATA>a</DATA></R><R><OPROP_ID>2</OPROP_ID><DATA>b</DATA></R></EXPROP></R>"
    "<R><CLASS_ID>-120</CLASS_ID><NAME>Druhý</NAME>"
    "<EXPROP><R><OPROP_ID>3</OPROP_ID></R><R><DATA>bez řádku</DATA></R><R><OPROP_ID>5</OPROP_ID></R></EXPROP></R>"
    "<R><CLASS_ID>-120</CLASS_ID><NAME>Třetí</NAME></R>"
    "</MATERIAL></R></SUPPLIER>";

// The failure travels outwards. In the second material the second value has no OPROP_ID, so value
// 5 is not reached, that material fails, the MATERIAL list ends there and the supplier returns
// false. What was read before the failure stays: the first material with its values 1 and 2.
TEST_F(StockpadModelRows, ANestedRowThatFailsStopsItsListAndFailsTheOuterRow) {
    const TReply reply{std::string(kNestedSupplier)};
    TSupplier supplier;
    EXPECT_FALSE(supplier.LoadFromRow(reply.Row()));
    // Fatal, because the next line dereferences the first material. A caller that ignores the
    // false result would see such a partly filled supplier.
    ASSERT_EQ(supplier.MaterialCount(), 1) << "the failing material is freed and the third is not read";
    const TMaterial& first = *supplier.GetMaterial(0);
    EXPECT_EQ(first.Name, "První");
    ASSERT_EQ(first.ExPropCount(), 2);
    EXPECT_EQ(first.GetExProp(0)->Data, "a");
    EXPECT_EQ(first.GetExProp(1)->OPropID, 2);

    // The same rule on a material type, which carries its values directly. Row 0 has a value with
    // a row id and loads; the only value in row 1 has just DATA, so the type fails and keeps no
    // value.
    const TReply good{std::string(
        "<MATERIAL_TYPES><R><CLASS_ID>-120</CLASS_ID><QUANTITY_EXT>ks</QUANTITY_EXT><EXPROP><R><OPROP_ID>8</OPROP_ID>"
        "</R></EXPROP></R><R><CLASS_ID>-121</CLASS_ID><EXPROP><R><DATA>x</DATA></R></EXPROP></R></MATERIAL_TYPES>")};
    TMaterialType type;
    EXPECT_TRUE(type.LoadFromRow(good.Row(0)));
    EXPECT_EQ(type.QuantityUnit, "ks");
    ASSERT_EQ(type.ExPropCount(), 1);
    // The cast checks the object's real class: values nested in a type's row are made as TExProp.
    EXPECT_NE(dynamic_cast<TExProp*>(type.GetExProp(0)), nullptr);
    TMaterialType failing;
    EXPECT_FALSE(failing.LoadFromRow(good.Row(1)));
    EXPECT_EQ(failing.ExPropCount(), 0);
}

TEST_F(StockpadModelRows, RowIconsTakeTheClientsImageIndexOrMinusOne) {
    // Icon -198 has a proper index, -7 an answer that is no number, and -8 no entry at all.
    TFakeClientRequests::Instance().imageIndexes = {{"-198", "14"}, {"-7", "nic"}};
    const TReply reply(std::vector<TRow>{{{"CLASS_ID", "-6"}, {"ICON_ID", "-198"}},
                                         {{"CLASS_ID", "-6"}, {"ICON_ID", "-7"}},
                                         {{"CLASS_ID", "-6"}, {"ICON_ID", "-8"}},
                                         {{"CLASS_ID", "-6"}, {"ICON_ID", "0"}}});
    // Both the bad answer and the missing one end as -1. Icon 0 is different: nothing is asked and
    // the index stays 0, unlike the picker's answer, where an object without an icon gets -1.
    const int32_t expected[] = {14, -1, -1, 0};
    for (size_t i = 0; i < 4; ++i) {
        TStore store;
        ASSERT_TRUE(store.LoadFromRow(reply.Row(i)));
        EXPECT_EQ(store.ImageIndex, expected[i]) << i;
    }
    // The class reads the same row as the first store and asks for icon -198 again. Three stores
    // with icons and this class make the 4 requests below, so an index is not remembered from one
    // object to the next.
    TClassDB cls;
    ASSERT_TRUE(cls.LoadFromRow(reply.Row(0)));
    EXPECT_EQ(cls.ImageIndex, 14);
    EXPECT_EQ(TFakeClientRequests::Instance().IconRequests().size(), 4u) << "icon 0 asks nothing";
}

}  // namespace
}  // namespace kx::stockpad
