/*
 * Takes XML documents from bytes to bytes: loading from memory or a file, querying with XPath,
 * editing through node handles and saving again. Strings pass through the node interface as UTF-8
 * whatever encoding the bytes have, so Utf8ToCp1250 prepares both the input and the expected
 * output. Bad input and misuse are both expected to raise EXmlError. ReadXmlStartTags is tested
 * last; it hands start tags to a callback until the callback returns false.
 */
#include "common/xml/xml_document.h"

#include <gtest/gtest.h>

#include "common/text/code_pages.h"
#include "common/xml/xml_reader.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

// Written the way libxml2 serialises, so that a load/save cycle must give
// the same bytes back.
const std::string kCzechUtf8 =
    "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n"
    "<language name=\"Čeština\">\n"
    "  <text id=\"1\">Příliš žluťoučký kůň</text>\n"
    "  <text id=\"2\" note=\"&amp; &lt;ódy&gt;\">úpěl ďábelské ódy</text>\n"
    "  <empty/>\n"
    "  <!-- komentář -->\n"
    "</language>\n";

TEST(XmlDocument, Windows1250LoadsQueriesAndSavesByteIdentical) {
    test::TempDir dir;
    const std::string cp = Utf8ToCp1250(kCzechUtf8);
    ASSERT_NE(cp, kCzechUtf8);  // really single-byte Czech letters on disk
    test::WriteFile(dir / "czech.xml", cp);

    XmlDocument doc = XmlDocument::LoadFile(dir / "czech.xml");
    EXPECT_EQ(doc.encoding(), "windows-1250");
    EXPECT_EQ(doc.root().attr("name"), "Čeština");
    EXPECT_EQ(doc.selectOne("/language/text[@id='1']").text(), "Příliš žluťoučký kůň");
    EXPECT_EQ(doc.root().selectOne("text[2]").attr("note"), "& <ódy>");
    EXPECT_EQ(doc.select("//text").size(), 2u);
    EXPECT_EQ(doc.evalString("count(//text)"), "2");
    EXPECT_EQ(doc.selectOne("//text[@id='2']").line(), 4);
    EXPECT_FALSE(doc.selectOne("//missing"));

    EXPECT_EQ(doc.saveMemory(), cp);
    doc.saveFile(dir / "copy.xml");
    EXPECT_EQ(test::ReadFile(dir / "copy.xml"), cp);
    // An encoding given for saving overrides the document's own and also rewrites the declaration;
    // the 12 replaced characters are the length of "windows-1250".
    EXPECT_EQ(doc.saveMemory({.encoding = "UTF-8"}),
              std::string(kCzechUtf8).replace(kCzechUtf8.find("windows-1250"), 12, "UTF-8"));
}

TEST(XmlDocument, BuildsAndSavesIndentedInEitherEncoding) {
    XmlDocument doc = XmlDocument::Create("root");
    XmlNode item = doc.root().appendChild("item", "Žena & muž <3>");
    item.setAttr("kind", "\"ř\"");
    doc.root().appendChild("other").setAttr("x", "日");  // not in windows-1250

    EXPECT_EQ(doc.saveMemory({.indent = true}),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<root>\n"
              "  <item kind=\"&quot;ř&quot;\">Žena &amp; muž &lt;3&gt;</item>\n"
              "  <other x=\"日\"/>\n"
              "</root>\n");

    const std::string cp = doc.saveMemory({.encoding = "windows-1250", .declaration = false});
    // A character the target encoding lacks is written as a numeric reference rather than lost:
    // U+65E5 is 26085 in decimal.
    EXPECT_EQ(cp, Utf8ToCp1250("<root><item kind=\"&quot;ř&quot;\">Žena &amp; muž &lt;3&gt;"
                               "</item><other x=\"&#26085;\"/></root>\n"));
    // A document without a declaration needs its encoding told.
    XmlDocument back = XmlDocument::LoadMemory(cp, "cp", {.encoding = "windows-1250"});
    EXPECT_EQ(back.selectOne("/root/item").text(), "Žena & muž <3>");
    EXPECT_EQ(back.selectOne("/root/other").attr("x"), "日");
}

TEST(XmlDocument, NavigatesAndEditsElements) {
    XmlDocument doc = XmlDocument::LoadMemory("<a><b n='1'/>text<c/><b n='2'>x<i/>y</b></a>");
    XmlNode a = doc.root();
    std::vector<std::string> seen;
    // child() and nextSibling() step over text nodes, so the "text" between b and c does not
    // appear in the list.
    for (XmlNode n = a.child(); n; n = n.nextSibling()) seen.push_back(n.name());
    EXPECT_EQ(seen, (std::vector<std::string>{"b", "c", "b"}));
    auto bs = a.children("b");
    ASSERT_EQ(bs.size(), 2u);
    // text() joins the text on both sides of the nested i element: "x" and "y" give "xy".
    EXPECT_EQ(bs[1].text(), "xy");
    EXPECT_EQ(bs[1].parent(), a);
    EXPECT_EQ(bs[1].path(), "/a/b[2]");
    EXPECT_EQ(bs[0].attributes(), (std::vector<std::pair<std::string, std::string>>{{"n", "1"}}));
    // The relative path starts at this node, and its result is two attributes, one from each b. It
    // has to run before removeAttr below takes one away.
    EXPECT_EQ(bs[1].select("../b/@n").size(), 2u);

    // setText takes plain characters, not markup: the five characters of "&amp;" are stored as
    // they stand, so saving escapes their ampersand again and gives "a&amp;amp;b". It also
    // replaces the old content, including the i element.
    bs[1].setText("a&amp;b");
    EXPECT_EQ(bs[1].text(), "a&amp;b");
    bs[0].removeAttr("n");
    EXPECT_FALSE(bs[0].hasAttr("n"));
    EXPECT_EQ(bs[0].attr("n", "none"), "none");
    a.child("c").remove();
    EXPECT_EQ(doc.saveMemory({.declaration = false}), "<a><b/>text<b n=\"2\">a&amp;amp;b</b></a>\n");
}

TEST(XmlDocument, NamespacedXPath) {
    XmlDocument doc = XmlDocument::LoadMemory(
        "<w:doc xmlns:w='urn:w'><w:p>one</w:p><w:p>two</w:p></w:doc>");
    // XPath matches on the namespace URI, so the query's x finds elements the document writes with
    // w.
    const XmlNamespaces ns = {{"x", "urn:w"}};
    EXPECT_EQ(doc.select("//x:p", ns).size(), 2u);
    // child() is given the local name alone and still finds the prefixed w:p.
    EXPECT_EQ(doc.root().child("p").text(), "one");
    EXPECT_THROW(doc.select("//x:p"), EXmlError);  // unknown prefix
}

TEST(XmlDocument, BadInputRaisesClearErrors) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty", ""},
        {"unclosed", "<a><b></a>"},
        {"two roots", "<a/><b/>"},
        {"bad utf-8", "<a>\xC3</a>"},
        {"undefined entity", "<a>&nope;</a>"},
        {"unknown encoding", "<?xml version='1.0' encoding='no-such-enc'?><a/>"},
        {"text only", "just text"},
        {"truncated", "<?xml version=\"1.0\"?><a x=\"1"},
    };
    for (const Case& c : cases) {
        try {
            XmlDocument::LoadMemory(c.bytes, "input.xml");
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const EXmlError& e) {
            // The name passed to LoadMemory must appear in the message, so that a user can tell
            // which input failed.
            EXPECT_NE(std::string(e.what()).find("input.xml"), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(XmlDocument::LoadFile("/nonexistent/dir/x.xml"), EXmlError);
}

TEST(XmlDocument, MisuseRaisesInsteadOfCrashing) {
    XmlDocument doc = XmlDocument::Create("r");
    EXPECT_THROW(doc.select("//["), EXmlError);
    EXPECT_THROW(doc.select("count(//r)"), EXmlError);  // not a node-set
    EXPECT_THROW(doc.root().appendChild("bad name"), EXmlError);
    EXPECT_THROW(doc.root().appendChild("ok", "\xFF"), EXmlError);
    EXPECT_THROW(doc.root().setAttr("a", "\xC3"), EXmlError);
    EXPECT_THROW(doc.saveMemory({.encoding = "no-such-encoding"}), EXmlError);
    EXPECT_THROW(XmlNode().text(), EXmlError);
    EXPECT_THROW(XmlDocument().root().name(), EXmlError);  // no root yet
    test::TempDir dir;
    test::WriteFile(dir / "keep.xml", "old");
    // A save that fails must leave an existing file with its former content.
    EXPECT_THROW(doc.saveFile(dir / "keep.xml", {.encoding = "no-such-encoding"}), EXmlError);
    EXPECT_EQ(test::ReadFile(dir / "keep.xml"), "old");
}

TEST(XmlReader, DeliversStartTagsInOrderAndStopsEarly) {
    const std::string doc = Utf8ToCp1250(
        "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n"
        "<root><a x=\"Žluť &amp; &#13;&#10;\" y=''/>\n<b>text<c/></b></root>");
    std::vector<std::string> names;
    ReadXmlStartTags(doc, "t", [&](const XmlStartTag& t) {
        names.push_back(t.name);
        if (t.name == "a") {
            // Carriage return and line feed survive here because they are written as character
            // references; literal line breaks in an attribute would be normalised to spaces.
            EXPECT_EQ(t.get("x"), "Žluť & \r\n");
            // find() tells an empty attribute from an absent one: y gives a pointer to an empty
            // string, z gives nullptr.
            EXPECT_TRUE(t.find("y") && t.find("y")->empty());
            EXPECT_EQ(t.find("z"), nullptr);
            EXPECT_EQ(t.line, 2);
        }
        return true;
    });
    EXPECT_EQ(names, (std::vector<std::string>{"root", "a", "b", "c"}));

    // Stopping early never sees the fault after the first tags.
    int seen = 0;
    // The callback returns true for root (1 < 2) and false for a (2 < 2), so reading ends before
    // the broken tag.
    ReadXmlStartTags("<root><a/><broken", "t", [&](const XmlStartTag&) { return ++seen < 2; });
    EXPECT_EQ(seen, 2);
    // Reading on reports it, after delivering what came before.
    seen = 0;
    EXPECT_THROW(ReadXmlStartTags("<root><a/><broken x='1'", "t",
                                  [&](const XmlStartTag&) { return ++seen, true; }),
                 EXmlError);
    // Only root and a are certain; the check leaves open whether the unfinished tag is delivered
    // before the error.
    EXPECT_GE(seen, 2);
    seen = 0;
    EXPECT_THROW(ReadXmlStartTags("<root><a/><b></c><d/></root>", "t",
                                  [&](const XmlStartTag&) { return ++seen, true; }),
                 EXmlError);
    // root, a and b arrive before the mismatched end tag stops the reading, so d is not delivered.
    EXPECT_EQ(seen, 3);
    EXPECT_THROW(ReadXmlStartTags("", "t", [](const XmlStartTag&) { return true; }), EXmlError);
}

}  // namespace
}  // namespace kx
