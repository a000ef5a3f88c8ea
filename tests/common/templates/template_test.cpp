// The template base object: its document, header, storage and saving.
#include <gtest/gtest.h>
#include <libxml/tree.h>

#include "common/templates/template.h"
#include "support/fb_test_db.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

TEST(Template, SetHeaderWritesAValidWindows1250Document) {
    TTemplate t;
    EXPECT_FALSE(t.HasRoot());
    EXPECT_EQ(t.GetHeader().Kind, tkNone);
    // The name and description need both XML escaping (quotes, ampersand, angle brackets, line
    // breaks) and conversion to windows-1250 to survive the round trip below.
    TTemplateHeader h{.Kind = tkReport, .Name = "Přehled \"A\" & <B>", .Description = "řádek 1\r\nřádek 2",
                      .LangID = "CZ", .IconDb = 0, .IconId = 7};
    // The stamp is set while there is no root yet. The object has to hold it until SetHeader
    // creates the root, where it appears as last_update.
    t.SetLastUpdate("2024-05-06 07:08:09");
    t.SetHeader(h);
    EXPECT_EQ(t.Root().name(), "REPORT");
    EXPECT_FALSE(t.Root().hasAttr("icon")) << "icon 0,7 is no icon";
    EXPECT_EQ(t.Root().attr("last_update"), "2024-05-06 07:08:09");

    const std::string saved = t.SaveToStream();
    EXPECT_NE(saved.find("encoding=\"windows-1250\""), std::string::npos) << saved;
    test::TempDir dir;
    const auto file = dir / "t.rpt";
    test::WriteFile(file, saved);
    // An independent program judges the saved bytes, so xmllint must be installed where the tests
    // run.
    const test::ProcessResult lint = test::RunProcess({"xmllint", "--noout", file.string()});
    EXPECT_EQ(lint.exitCode, 0) << lint.output;

    TTemplate back;
    back.LoadFromFile(file.string());
    EXPECT_EQ(back.ParseError().ErrorCode, 0);
    EXPECT_EQ(back.GetHeader().Name, h.Name);
    EXPECT_EQ(back.GetHeader().Description, h.Description);
    // SetHeader wrote no location, so the full path of the file takes its place.
    EXPECT_EQ(back.GetStorage().Location, file.string());
    EXPECT_EQ(TTemplateParser::ForFile(file.string()).GetHeader().Name, h.Name);
}

TEST(Template, StorageNeedsARoot) {
    TTemplate t;
    try {
        // Storage is kept as attributes of the root, and without a kind there is no root name to
        // create one with.
        t.SetStorage(TTemplateStorage{.Location = "x"});
        FAIL();
    } catch (const ETemplateError& e) {
        EXPECT_STREQ(e.what(), "No template kind specified.");
    }
    t.ForceRoot(tkFilter);
    t.SetStorage(TTemplateStorage{.Location = "x", .User = "u", .Attr = 2, .Key = {}});
    EXPECT_EQ(t.Root().attr("location"), "x");
    EXPECT_FALSE(t.Root().hasAttr("sol")) << "an empty key writes neither sol nor id";
    // ForceRoot creates a root only when there is none; the kind passed is ignored otherwise, so
    // the caller can get a root of another kind.
    EXPECT_EQ(t.ForceRoot(tkReport).name(), "FILTER") << "an existing root stays";
    t.Clear();
    EXPECT_FALSE(t.HasRoot());
    EXPECT_EQ(t.GetStorage().Location, "");
}

TEST(Template, BadXmlIsKeptNotRaised) {
    TTemplate t;
    // The unclosed <a> makes the load fail. The failure is recorded in ParseError and no half-read
    // tree is left.
    t.LoadFromStream("<?xml version=\"1.0\"?><REPORT><a></REPORT>");
    EXPECT_NE(t.ParseError().ErrorCode, 0);
    EXPECT_FALSE(t.HasRoot());
    // A later good load resets the recorded error. The declaration may be missing here, unlike in
    // a TTemplateParser stream.
    t.LoadFromStream("<QUERY name=\"q\"><!-- c --><P/></QUERY>");
    EXPECT_EQ(t.ParseError().ErrorCode, 0);
    EXPECT_EQ(TTemplate::NextElement(t.Root().raw()->children).name(), "P") << "the comment is skipped";

    XmlDocument other = XmlDocument::LoadMemory("<X><GRAPH name=\"g\"/></X>");
    // The element may sit anywhere in another document; here it is a child of X, and its own name
    // gives the kind.
    t.LoadFromNode(other.root().child("GRAPH"));
    EXPECT_EQ(t.GetHeader().Kind, tkGraph);
}

}  // namespace
}  // namespace kx
