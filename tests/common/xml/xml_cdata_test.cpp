/*
 * Checks that a value containing "]]>" comes back whole through GetCDataText, first from a
 * document TDataSetWriter produced, then from an element SetCDataText filled. A false result means
 * the getter found no CDATA to give.
 */
#include "common/xml/xml_cdata.h"

#include <gtest/gtest.h>

#include "common/records/dataset_writer.h"

namespace kx {
namespace {

TEST(XmlCData, ReadsJoinedSectionsAsTheWriterSplitsThem) {
    std::string doc;
    {
        TDataSetWriter writer(doc);
        writer.BeginDocument();
        const TDataSetField fields[] = {{"T", TDataSetFieldType::Text, "a]]>b"}, {"S", TDataSetFieldType::String, "x"}};
        writer.WriteRow(fields);
        writer.EndDocument();
    }
    XmlDocument parsed = XmlDocument::LoadMemory(doc);
    std::string text = "untouched";
    EXPECT_TRUE(GetCDataText(parsed.selectOne("/DATASET/R/T"), text));
    EXPECT_EQ(text, "a]]>b");
    // The marker is set again to show that a false result leaves the caller's string alone, both
    // for an element without CDATA and for a null node.
    text = "untouched";
    EXPECT_FALSE(GetCDataText(parsed.selectOne("/DATASET/R/S"), text));
    EXPECT_FALSE(GetCDataText(XmlNode(), text));
    EXPECT_EQ(text, "untouched");
}

TEST(XmlCData, SetReplacesTheContentAndRemoveEmptiesIt) {
    XmlDocument doc = XmlDocument::Create("R");
    XmlNode field = doc.root().appendChild("F", "old text");
    SetCDataText(field, "<new> ]]> value");
    std::string text;
    ASSERT_TRUE(GetCDataText(field, text));
    EXPECT_EQ(text, "<new> ]]> value");
    EXPECT_EQ(field.text(), "<new> ]]> value");
    // Saved and read again, the value survives the "]]>".
    XmlDocument again = XmlDocument::LoadMemory(doc.saveMemory());
    EXPECT_EQ(again.selectOne("/R/F").text(), "<new> ]]> value");

    // Removal empties the element but keeps it in the tree, so field can still be asked for its
    // text.
    SetCDataText(field, {}, /*remove=*/true);
    EXPECT_FALSE(GetCDataText(field, text));
    EXPECT_EQ(field.text(), "");
}

}  // namespace
}  // namespace kx
