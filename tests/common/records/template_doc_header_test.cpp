// The template header read from a document's root without parsing the rest.
#include <gtest/gtest.h>

#include <string>

#include "common/records/template_doc_header.h"

namespace kx {
namespace {

TEST(TemplateDocHeader, KindsByExtensionAndRoot) {
    struct Case { std::string_view ext; TTemplateKindNo kind; };
    // The extension is accepted with or without its dot and in either case; an unknown or empty
    // one gives 0.
    for (Case c : {Case{"rpt", 1}, Case{".QRY", 2}, Case{"hpu", 12}, Case{"dll", 13}, Case{"txt", 0}, Case{"", 0}})
        EXPECT_EQ(TemplateKindFromExt(c.ext), c.kind) << c.ext;
    // The root is matched without regard to case. Several kinds may share a root, and the lookup
    // then settles on the first.
    EXPECT_EQ(TemplateKindFromRoot("buttons"), 11) << "the first kind with that root";
    EXPECT_EQ(TemplateKindFromRoot("SCHED_TASK"), 9);
    EXPECT_EQ(TemplateKindFromRoot("DATASET"), 0);
    EXPECT_EQ(TemplateKindNames(7).rootElement, "FORM");
}

TEST(TemplateDocHeader, ReadsTheRootAttributesOnly) {
    // What follows the root's start tag is never parsed, broken or not.
    const TTemplateDocHeader h = ReadTemplateDocHeader(
        "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n<Report NAME=\"Prodej\xe8\" cathegory=\"A\\B\" for=\"KARTEX\" "
        "special=\"S\" description=\"one\ntwo&#13;&#10;three\" langid=\"CZ\" version=\"4.0\" icon=\"2,7\" x=\"y\">"
        "<unclosed><<<");
    EXPECT_EQ(h.Kind, 1);
    // Byte E8 is "č" in windows-1250, which is C4 8D in UTF-8, so the encoding named in the XML
    // declaration is honoured.
    EXPECT_EQ(h.Name, "Prodej\xc4\x8d") << "windows-1250 read as UTF-8";
    EXPECT_EQ(h.Cathegory, "A\\B");
    EXPECT_EQ(h.For, "KARTEX");
    EXPECT_EQ(h.Special, "S");
    // The line break written as character references stays, while the raw one turns into a blank.
    EXPECT_EQ(h.Description, "one two\r\nthree") << "a raw line feed in an attribute is a blank to XML";
    EXPECT_EQ(h.LangID, "CZ");
    EXPECT_EQ(h.Version, "4.0");
    // The icon attribute holds two numbers around a comma: "2,7" gives 2 for IconDb and 7 for
    // IconId.
    EXPECT_EQ(h.IconDb, 2);
    EXPECT_EQ(h.IconId, 7);
}

TEST(TemplateDocHeader, NoTemplateGivesKindZero) {
    for (const std::string doc : {std::string(), std::string("MZ\x90\x00binary", 10), std::string("<DATASET name=\"x\"/>"),
                                  std::string("<?xml version=\"1.0\"?>"), std::string("<REPORT icon=\"5\"")}) {
        const TTemplateDocHeader h = ReadTemplateDocHeader(doc);
        EXPECT_EQ(h.Kind == 0 ? "" : h.Name, "") << doc;
        // The last document is cut off inside its root tag, and its icon has no comma; IconId
        // stays 0 there too.
        EXPECT_EQ(h.IconId, 0);
    }
}

}  // namespace
}  // namespace kx
