// The header of a template read from its root without parsing the rest: from
// files, streams and elements, and of pass plug-in libraries.
#include <gtest/gtest.h>

#include <string>

#include "common/templates/template_parser.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

using test::TempDir;
using test::WriteFile;

// The declared encoding matters: it is what makes the single byte e8 in the stream test below read
// as "č".
constexpr std::string_view kDecl = "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n";

TEST(TemplateKinds, ByExtensionAndRoot) {
    struct Case { std::string_view ext; int kind; };
    // The leading dot is optional and case is ignored. An empty extension, a lone dot and an
    // unknown extension give kind 0.
    for (Case c : {Case{"rpt", 1}, Case{".RPT", 1}, Case{".QRY", 2}, Case{"hpu", 12}, Case{"dll", 13}, Case{"txt", 0},
                   Case{"", 0}, Case{".", 0}})
        EXPECT_EQ(TemplateKindFromExt(c.ext), c.kind) << c.ext;
    // Kinds 11 and 12 share the BUTTONS root, so a root alone can't tell them apart, whereas the
    // extension hpu gives 12.
    EXPECT_EQ(TemplateKindFromRoot("buttons"), 11) << "the first kind with that root";
    EXPECT_EQ(TemplateKindFromRoot("SCHED_TASK"), 9);
    EXPECT_EQ(TemplateKindFromRoot("DATASET"), 0);
    EXPECT_EQ(TemplateKindDescs(7).rootElement, "FORM");
    // A number outside the table yields a description with empty texts instead of an error.
    EXPECT_EQ(TemplateKindDescs(99).extension, "");
}

TEST(TemplateKinds, FileFilter) {
    // The kinds are passed as a bit mask, so the order of the operands is lost: rpt (kind 1) comes
    // before qry (kind 2), which is not alphabetical. An empty mask stands for all kinds and is
    // sorted by extension.
    EXPECT_EQ(GetTemplateFileFilter(TemplateKindBit(tkQuery) | TemplateKindBit(tkReport), true), "*.rpt;*.qry");
    // With false the result is a caption and a mask joined by "|", not the bare mask.
    EXPECT_EQ(GetTemplateFileFilter(TemplateKindBit(tkFilter), false), "flt (*.flt)|*.flt")
        << "without a language text the caption is the extension";
    EXPECT_EQ(GetTemplateFileFilter(0, true),
              "*.adv;*.dbs;*.dll;*.flt;*.gph;*.hpb;*.hpu;*.ifm;*.qry;*.rpt;*.sht;*.tms;*.tsp")
        << "all kinds sorted by extension";
}

TEST(TemplateParser, StreamReadsTheRootAttributesOnly) {
    // What follows the root's start tag is never parsed, broken or not.
    const std::string doc = std::string(kDecl) +
        "<Report NAME=\"Prodej\xe8\" cathegory=\"A\\B\" for=\"KARTEX\" special=\"S\" "
        "description=\"one&#10;two&#13;&#10;three &amp;#13;&amp;#10;four\" langid=\"CZ\" version=\"4.0\" icon=\"2,7\" "
        "location=\"Sales\\Month\" attr=\"-4\" user=\"jan\" sol=\"3\" id=\"77\" last_update=\"2024-01-02\" x=\"y\">"
        "<unclosed><<<";
    TTemplateParser parser = TTemplateParser::ForStream(doc);
    const TTemplateHeader h = parser.GetHeader();
    EXPECT_EQ(h.Kind, tkReport);
    EXPECT_EQ(h.Name, "Prodej\xc4\x8d") << "windows-1250 read as UTF-8";
    EXPECT_EQ(h.Cathegory, "A\\B");
    EXPECT_EQ(h.For, "KARTEX");
    EXPECT_EQ(h.Special, "S");
    // The XML reader turns &#10; into a line feed, which is then widened to CR LF; the pair that
    // is already complete isn't doubled. &amp;#13; decodes just once, to the text "&#13;".
    EXPECT_EQ(h.Description, "one\r\ntwo\r\nthree &#13;&#10;four") << "literal references stay in a stream";
    EXPECT_EQ(h.LangID, "CZ");
    EXPECT_EQ(h.Version, "4.0");
    EXPECT_EQ(h.IconDb, 2);
    EXPECT_EQ(h.IconId, 7);
    // The storage comes from the same root as the header, and asking for it after GetHeader on the
    // same parser works.
    const TTemplateStorage s = parser.GetStorage();
    EXPECT_EQ(s.Location, "Sales\\Month");
    EXPECT_EQ(s.Attr, -4);
    EXPECT_EQ(s.User, "jan");
    // The sol and id attributes together make up the key, in that order.
    EXPECT_EQ(s.Key, (TRPL_KEY{3, 77}));
    EXPECT_EQ(s.LastUpdate, "2024-01-02");
    EXPECT_TRUE(IsReadOnlyTemplate(s));
}

TEST(TemplateParser, EdgeCases) {
    struct Case {
        std::string name, ext, bytes;
        int kind;
        std::string location;  // of GetStorage
    };
    const std::string hpu = std::string(kDecl) + "<BUTTONS name=\"b\"/>";
    const Case cases[] = {
        {"hpu file with BUTTONS root", "hpu", hpu, tkHomeButtons, "home"},
        {"unknown root", "rpt", "<DATASET name=\"x\"/>", tkNone, ""},
        {"icon without comma", "qry", "<QUERY icon=\"5\" location=\"Q\"/>", tkQuery, "Q"},
        {"no location: the file name", "flt", "<FILTER name=\"f\"/>", tkFilter, "home"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        // Each file has the base name "home", which is the location expected wherever the root has
        // no location attribute.
        const std::string file = (dir / ("home." + c.ext)).string();
        WriteFile(file, c.bytes);
        TTemplateParser parser = TTemplateParser::ForFile(file);
        const TTemplateHeader h = parser.GetHeader();
        EXPECT_EQ(h.Kind, c.kind) << c.name;
        // One sum covers both icon numbers: "5" has no comma and so sets neither.
        EXPECT_EQ(h.IconDb + h.IconId, 0) << c.name;
        // The fallback to the file name needs a known kind: the DATASET root leaves the location
        // empty though its file is also called home. A location attribute wins over the file name,
        // as "Q" shows.
        EXPECT_EQ(parser.GetStorage().Location, c.location) << c.name;
    }
    // The extension would give 12, but the parser takes the kind from the root, so a caller who
    // needs 12 must ask by extension.
    EXPECT_EQ(TemplateKindFromExt("hpu"), tkUserHomeButtons) << "while the root reads as 11";
}

TEST(TemplateParser, StreamsThatAreXml) {
    // An upper-case declaration goes to the XML reader (which refuses the
    // reserved name) instead of the plug-in reader; so does anything of
    // fewer than 7 bytes.
    TTemplateParser upper = TTemplateParser::ForStream("<?XML version=\"1.0\"?><GRAPH name=\"g\"/>");
    EXPECT_THROW(upper.GetHeader(), ETemplateError);
    TTemplateParser noDeclaration = TTemplateParser::ForStream("<GRAPH name=\"g\"/>");
    // This text is longer than the 7-byte limit, so the missing declaration decides. The result is
    // kind none and no exception, which callers can't tell from an unknown root.
    EXPECT_EQ(noDeclaration.GetHeader().Kind, tkNone) << "without a declaration a stream is examined as a library";
    TTemplateParser shortText = TTemplateParser::ForStream("<QUERY");
    EXPECT_EQ(shortText.GetHeader().Kind, tkQuery) << "six bytes go to the XML reader, which reports the root";
    TTemplateParser binary = TTemplateParser::ForStream(std::string("MZ\x90\x00binary data", 17));
    EXPECT_EQ(binary.GetHeader().Kind, tkNone) << "not XML and no pass plug-in";
}

TEST(TemplateParser, ErrorTexts) {
    // A parser built without a source is allowed; the error comes when the header is asked for.
    TTemplateParser none;
    try {
        none.GetHeader();
        FAIL();
    } catch (const ETemplateError& e) {
        EXPECT_STREQ(e.what(), "No template source specified.");
    }
    // The lower-case declaration sends this to the XML reader, where the doubled "<" is malformed.
    TTemplateParser broken = TTemplateParser::ForStream("<?xml version=\"1.0\"?>\n<<REPORT/>");
    try {
        // GetStorage reads the root by itself, so it raises the same type of error without an
        // earlier GetHeader.
        broken.GetStorage();
        FAIL();
    } catch (const ETemplateError& e) {
        // rfind with position 0 can match at the start only, so this tests the prefix and leaves
        // the rest of the message open.
        EXPECT_EQ(std::string(e.what()).rfind("Error code ", 0), 0u) << e.what();
    }
}

TEST(TemplateParser, ElementSource) {
    XmlDocument doc = XmlDocument::LoadMemory(
        "<REPORT name=\"r\" description=\"one&amp;#13;&amp;#10;two&amp;#9;x\" location=\"L\" sol=\"1\" id=\"2\"/>");
    // The parser works on an element of doc, which is declared first and therefore destroyed last.
    TTemplateParser parser = TTemplateParser::ForElement(doc.root());
    // The XML reader has already decoded &amp;#13; to the text "&#13;"; the element source then
    // decodes that text once more. A stream source leaves it alone, so the same description can
    // differ between the two.
    EXPECT_EQ(parser.GetHeader().Description, "one\r\ntwo\tx") << "an element turns the literal texts into breaks";
    EXPECT_EQ(parser.GetStorage().Key, (TRPL_KEY{1, 2}));
}

TEST(TemplateParser, PassPlugInLibrary) {
    TTemplateParser parser = TTemplateParser::ForFile(KX_PASS_PLUGIN_FIXTURE);
    const TTemplateHeader h = parser.GetHeader();
    EXPECT_EQ(h.Kind, tkPlugin);
    EXPECT_EQ(h.For, "KARTEX");
    EXPECT_EQ(h.LangID, "CZ");
    EXPECT_EQ(h.Name, "Pass fixture");
    EXPECT_EQ(h.Description, "Pass plug-in fixture");
    EXPECT_EQ(h.Version, "4.1.2.3");

    // The same library handed over as a stream.
    std::string bytes = test::ReadFile(KX_PASS_PLUGIN_FIXTURE);
    // The library bytes don't start with an XML declaration, which is what takes them to the
    // plug-in reader.
    TTemplateParser stream = TTemplateParser::ForStream(bytes);
    EXPECT_EQ(stream.GetHeader().Kind, tkPlugin);

    TTemplateHeader other;
    other.Name = "kept?";
    // A text file in place of a library is reported through kind none, not through an exception.
    ReadPassPlugInHeader(std::string(KX_SOURCE_DIR) + "/CMakeLists.txt", other);
    EXPECT_EQ(other.Kind, tkNone);
}

}  // namespace
}  // namespace kx
