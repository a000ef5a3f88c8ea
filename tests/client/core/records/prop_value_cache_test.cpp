// The property-value cache: list order, stamps, the state texts and the
// cache file of both formats, checked against the script's files.
#include <gtest/gtest.h>

#include <filesystem>

#include "client/core/caches/catalog_test_files.h"
#include "client/core/records/prop_value_cache.h"
#include "client/core/records/record_readers.h"
#include "common/xml/xml_document.h"

namespace kx {
namespace {

// The values the script writes: property 50 with two values (the second one
// added with the smaller order number) and property 51 without values.
void FillScriptValues(TPropertiesValues& cache) {
    TPropertyValues& values = *cache.ForceValues(50);
    // The literal is split because a hex escape takes in all hex digits that follow: in "\x01ary"
    // the letter a would become part of the escape.
    values.AddOrUpdateValue(2, 101, "bin\x01" "ary", "ext", "", "červená", 45000.5, 0);
    values.AddOrUpdateValue(1, 102, "", "", "x", "modrá", 45002.75, 1);
    // A property without values still has its own entry in the file, which is why the test below
    // expects a count of 2 after loading.
    cache.ForceValues(51);
}

const TDbVersionParts kV4004{4, 0, 0, 4};
const TDbVersionParts kV4003{4, 0, 0, 3};

TEST(PropertyValueCacheTest, FilesOfBothFormatsAreTheScriptsFiles) {
    test::TempDir dir;
    struct Case {
        TDbVersionParts version;
        std::string kind;
    };
    for (const Case& c : std::vector<Case>{{kV4004, "pvd2"}, {kV4003, "pvd1"}, {{3, 5, 0, 9}, "pvd1"}}) {
        TPropertiesValues cache;
        cache.Format = TPropertiesValues::FormatFor(c.version);
        FillScriptValues(cache);
        const std::string file = (dir / ("values." + c.kind)).string();
        ASSERT_TRUE(cache.SaveToFile(file));
        const std::string expected = test::ScriptCacheFile(dir, c.kind);
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(test::ReadFile(file), expected) << c.kind;

        TPropertiesValues back;
        back.LoadFromFile(file, c.version);
        ASSERT_EQ(back.Count(), 2) << c.kind;
        const TPropertyValues& values = *back.FindValues(50);
        // The stamp of a property is the latest among its values, here 45002.75 from value 102 and
        // not 45000.5 from value 101.
        EXPECT_DOUBLE_EQ(values.LastUpdate(), 45002.75);
        ASSERT_EQ(values.GetCount(), 2);
        // Value 101 stays first although its order number 2 is greater than the 1 of value 102:
        // new values are appended, and loading keeps the order of the file.
        EXPECT_EQ(values.GetValue(0).DATA, "červená");
        EXPECT_EQ(values.GetValue(0).DATA_BINARY, "bin\x01" "ary");
        EXPECT_EQ(values.FindById(102)->DATA_TO, "x");
        // The test sets no Format on this cache, so loading has to set it; otherwise one of the
        // two kinds would be written back in the wrong layout.
        EXPECT_EQ(back.SaveToBytes(), expected);
    }
}

TEST(PropertyValueCacheTest, ForeignOutdatedAndDamagedFilesAreDeleted) {
    test::TempDir dir;
    TPropertiesValues cache;
    cache.Format = 2;
    FillScriptValues(cache);
    const std::string good = cache.SaveToBytes();
    cache.Format = 1;
    const std::string format1 = cache.SaveToBytes();
    // The second value of property 50 gets the id 0: the whole file goes.
    std::string idZero = good;
    // header, count, property id, stamp, value count; then the first value:
    // three integers, a stamp and the strings "červená", "", "ext", "bin\x01ary".
    const size_t secondValue = 28 + 4 + 4 + 8 + 4 + (4 + 4 + 4 + 8) + (4 + 7) + 4 + (4 + 3) + (4 + 7);
    // The sum gives 101: the first value starts at 48, its fixed part takes 20 bytes and its four
    // strings 11, 4, 7 and 11, each with a 4-byte length. "červená" counts as 7 because the file
    // holds one byte per letter, unlike the UTF-8 in memory.
    idZero.replace(secondValue, 4, std::string(4, '\0'));
    std::string duplicate = good;
    // 0x65 is 101 with the low byte first. The explicit length 4 is needed because the constructor
    // would otherwise stop at the first zero.
    duplicate.replace(secondValue, 4, std::string("\x65\0\0\0", 4));  // 101 twice
    std::string hugeCount = good;
    // Offset 44 holds the value count of property 50. It becomes 2147483647, which the reader has
    // to refuse against the size of the file.
    hugeCount.replace(28 + 4 + 4 + 8, 4, std::string("\xff\xff\xff\x7f", 4));
    struct Case {
        std::string name;
        std::string bytes;
        TDbVersionParts version;
        int properties;
    };
    // Loading is all or nothing. The cut file loses only bytes of property 51, at its end, yet
    // property 50 must not be kept either.
    for (const Case& c : std::vector<Case>{
             {"good", good, kV4004, 2},
             {"format 1 after the upgrade to 4.0.0.4", format1, kV4004, 0},
             {"format 2 for an older server", good, kV4003, 0},
             {"foreign header", "XRV" + good.substr(3), kV4004, 0},
             {"value id 0", idZero, kV4004, 0},
             {"a value id twice", duplicate, kV4004, 0},
             {"cut", good.substr(0, good.size() - 3), kV4004, 0},
             {"a count beyond the file", hugeCount, kV4004, 0},
             {"shorter than the header", good.substr(0, 20), kV4004, 0},
         }) {
        const std::filesystem::path file = dir / "c.pvd";
        test::WriteFile(file, c.bytes);
        TPropertiesValues read;
        read.LoadFromFile(file.string(), c.version);
        EXPECT_EQ(read.Count(), c.properties) << c.name;
        EXPECT_EQ(std::filesystem::exists(file), c.properties > 0) << c.name;
    }
}

TEST(PropertyValueCacheTest, OrderStampsAndStateTexts) {
    TPropertiesValues cache;
    EXPECT_EQ(cache.WriteStateToStream(), "\r\n");
    TPropertyValues& values = *cache.ForceValues(7);
    values.AddOrUpdateValue(5, 1, "", "", "", "a", 45000.0, 0);
    values.AddOrUpdateValue(3, 2, "", "", "", "b", 45001.0, 0);
    EXPECT_EQ(values.GetValue(1).DATA, "b");  // new values go last
    // An update takes the new order number and moves the value. After both updates the order
    // numbers are 1 and 9, so a2 comes before b2.
    values.AddOrUpdateValue(9, 2, "", "", "", "b2", 45000.5, 0);
    values.AddOrUpdateValue(1, 1, "", "", "", "a2", 45000.5, 0);  // moves to its sorted place
    EXPECT_EQ(values.GetValue(0).DATA, "a2");
    EXPECT_EQ(values.GetValue(1).DATA, "b2");
    // The stamp only moves forward: both updates carry 45000.5, which is older than the 45001
    // already reached.
    EXPECT_DOUBLE_EQ(values.LastUpdate(), 45001.0);
    // Deleting an unknown id reports false but still raises the stamp to 45002. The later deletion
    // with stamp 0 does not lower it.
    EXPECT_FALSE(values.DeleteValue(77, 45002.0));
    EXPECT_DOUBLE_EQ(values.LastUpdate(), 45002.0);
    EXPECT_TRUE(values.DeleteValue(1, 0));
    EXPECT_EQ(values.GetCount(), 1);
    cache.ForceValues(8);
    // Property 8 has no values and its stamp is 0, so the parameter form leaves it out while the
    // stream form lists it. Stamps count days from 1899-12-30, which makes 45002 the 17th of March
    // 2023.
    EXPECT_EQ(cache.SaveStateToParams("pv_"), ",\"pv_7=2023-03-17 00:00:00.0000\"");
    EXPECT_EQ(cache.WriteStateToStream(), "7=2023-03-17 00:00:00.0000\r\n8=1899-12-30 00:00:00.0000\r\n");
}

TEST(PropertyValueCacheTest, TheServersMarkOfCachedValues) {
    // The server writes cache="data"; the other spelling is read as well.
    for (const char* mark : {"cache=\"data\"", "data=\"cache\""}) {
        const XmlDocument doc = XmlDocument::LoadMemory(
            std::string("<R><OPROP_ID>1</OPROP_ID><PROPERTY_ID>9</PROPERTY_ID><VALUES ") + mark +
            "><R><PVALUE_ID>4</PVALUE_ID><ORDER_ID>1</ORDER_ID><DATA>a</DATA></R></VALUES></R>");
        TPropertiesValues cache;
        TObjPropData data;
        ASSERT_TRUE(ReadObjPropData(4, &cache, &data, doc.root(), nullptr)) << mark;
        ASSERT_NE(cache.FindValues(9), nullptr) << mark;
        EXPECT_EQ(cache.FindValues(9)->GetCount(), 1) << mark;
        // The record points at the cache's own entry and holds no copy, so the cache must outlive
        // the record.
        EXPECT_EQ(data.PropertyValues, cache.FindValues(9)) << mark;
    }
}

TEST(PropertyValueCacheTest, FileNames) {
    const auto rec = test::Connection("a.b", "4051", "x y", 4);
    // Dots and spaces in the server and alias become underscores, so that "a.b" and "x y" give
    // "a_b" and "x_y". The number passed in comes last.
    EXPECT_EQ(TPropertiesValues::GetCacheFileName(*rec, 7, "/c/"), "/c/a_b_4051_x_y_7.pvd");
}

}  // namespace
}  // namespace kx
