/*
 * Checks how raw strings are escaped for element text and for attribute values, and that CDATA
 * sections parse back to the string they were made from.
 */
#include "common/xml/xml_markup.h"

#include <gtest/gtest.h>

#include "common/xml/xml_utils.h"

namespace kx {
namespace {

TEST(XmlMarkup, EscapesForTextAndAttributes) {
    struct Case {
        const char* raw;
        const char* text;
        const char* attr;
    } cases[] = {
        {"a&b", "a&amp;b", "a&amp;b"},
        {"<x y=\"1\">", "&lt;x y=&quot;1&quot;&gt;", "&lt;x y=&quot;1&quot;&gt;"},
        {"it's", "it's", "it&apos;s"},
        {"a\tb\r\nc", "a\tb\r\nc", "a&#9;b&#13;&#10;c"},
        {"bell\x07 nul", "bell nul", "bell nul"},
        {"žluťoučký", "žluťoučký", "žluťoučký"},
    };
    // Attribute values also escape the apostrophe, tab and line breaks, which a parser would
    // otherwise turn into spaces. The \x07 is dropped in both forms, as XML 1.0 cannot carry it.
    for (const Case& c : cases) {
        EXPECT_EQ(XmlEscapeText(c.raw), c.text) << c.raw;
        EXPECT_EQ(XmlAttrValue(c.raw), c.attr) << c.raw;
    }
}

TEST(XmlMarkup, CDataSectionsSplitTheirEndAndReadBackWhole) {
    for (const std::string raw : {"", "plain", "a]]>b", "]]>]]>", "x]]"}) {
        const std::string doc = "<R>" + CDataSection(raw) + "</R>";
        XmlDocument parsed = LoadXMLDocumentFromText(doc);
        ASSERT_TRUE(HasDocumentElement(parsed)) << doc;
        EXPECT_EQ(parsed.root().text(), raw) << doc;
    }
    // The split falls inside the terminator: the first section ends after "a]]" and the second
    // starts with ">b".
    EXPECT_EQ(CDataSection("a]]>b"), "<![CDATA[a]]]]><![CDATA[>b]]>");
}

}  // namespace
}  // namespace kx
