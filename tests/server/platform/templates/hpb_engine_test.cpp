// The home-page buttons engine on its own: which files a buttons or layout
// template gives the report's container, what an absent configuration
// gives, and the error of a document that does not parse.
#include <gtest/gtest.h>

#include "common/streams/hk_streams.h"
#include "common/text/base64.h"
#include "common/xml/xml_document.h"
#include "server/platform/templates/hpb_engine.h"

namespace kx {
namespace {

// The start of a style sheet, left open on purpose: EngineDocument adds the templates and the
// closing tag.
const std::string kEngineSheetStart =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><xsl:stylesheet version=\"1.0\" "
    "xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">";

// Wraps the sheet in CDATA, which lets it carry an XML declaration of its own inside the outer
// document. A body must therefore not contain the end mark of a CDATA section. The externals go
// beside MAIN, not into it.
std::string EngineDocument(const std::string& body, const std::string& externals) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><BUTTONS><MAIN kind=\"xsl\"><![CDATA[" + kEngineSheetStart + body +
           "</xsl:stylesheet>]]></MAIN>" + externals + "</BUTTONS>";
}

// Builds a template named create plus the name, which calls createButton with the icon path. That
// path is what ties a button to a picture.
std::string EngineButtonOf(const std::string& name, const std::string& icon) {
    return "<xsl:template name=\"create" + name + "\"><xsl:call-template name=\"createButton\"><xsl:with-param "
           "name=\"buttonName\">" + name + "</xsl:with-param><xsl:with-param name=\"buttonIcon\">" + icon +
           "</xsl:with-param></xsl:call-template></xsl:template>";
}

// The bytes travel as Base64, flagged by encoded="1", so the test can expect the plain bytes back
// from the container.
std::string EnginePicture(const std::string& name, const std::string& bytes) {
    return "<EXTERNAL kind=\"image\" name=\"" + name + "\" encoded=\"1\"><![CDATA[" + EncodeBase64(bytes) + "]]></EXTERNAL>";
}

TEST(HomePageEngineFiles, TemplatesBecomeFilesOfTheContainer) {
    struct Case {
        std::string ext, filename, data;
        std::vector<std::string> files;
    };
    // Three pictures, one of which is delivered. Button A's icon X/a.png finds the picture a.png
    // by the last part of its path. The picture named ".." gives no file although button B points
    // at it, and lone.png gives none because no button uses it.
    const std::string buttons = EngineDocument(EngineButtonOf("A", "X/a.png") + EngineButtonOf("B", "X/.."),
                                               EnginePicture("a.png", "PNG") + EnginePicture("..", "UP") +
                                                   EnginePicture("lone.png", "LONE"));
    const std::vector<Case> cases = {
        {"hpb", "", buttons, {"Loc.hpb", "Loc/a.png"}},
        {"hpb", "given.xsl", buttons, {"given.xsl", "Loc/a.png"}},
        {"hpu", "", EngineDocument("<xsl:template name=\"createButtons\"/>", ""), {"Loc.hpu"}},
        {"hpb", "", "", {"Loc.hpb"}},
        {"hpu", "", "", {"Loc.hpu"}},
    };
    for (const Case& c : cases) {
        THKStreams container;
        // With an empty filename the sheet is named from location and ext, giving Loc.hpb; a given
        // name is used as it stands. Pictures go under the location in both cases.
        const std::vector<std::string> params = {"location=Loc", "ext=" + c.ext, "filename=" + c.filename};
        std::string error;
        ASSERT_TRUE(THPBEngine(1, container, params, c.data).Execute(error)) << error;
        std::vector<std::string> names;
        for (int i = 0; i < container.Count(); ++i) names.push_back(container.Name(i));
        // The order counts too: the sheet comes first, which the read of entry 0 below relies on.
        EXPECT_EQ(names, c.files) << c.ext << " " << c.data.size();
        const XmlDocument sheet = XmlDocument::LoadMemory(container.Data(0));
        ASSERT_TRUE(sheet.root()) << container.Data(0);
        // An absent layout is the default one.
        if (c.ext == "hpu" && c.data.empty())
            EXPECT_EQ(sheet.evalString("string(//*[@name='createButtons']/*/@name)"), "defaultCreateButtons");
        if (c.ext == "hpb" && !c.data.empty()) {
            EXPECT_EQ(*container.FindStream("Loc/a.png"), "PNG");
            // The icon in the sheet is rewritten from X/a.png to the name under which the
            // container holds the picture.
            EXPECT_EQ(sheet.evalString("string(//*[@name='createA']//*[@name='buttonIcon'])"), "Loc/a.png");
        }
    }
}

TEST(HomePageEngineFiles, ADocumentThatDoesNotParseIsAnError) {
    THKStreams container;
    std::string error;
    // A parse failure adds nothing to the container. Just the start of the message is compared, as
    // the rest is the parser's own reason.
    EXPECT_FALSE(THPBEngine(1, container, {"location=Loc", "ext=hpb"}, "<BUTTONS>").Execute(error));
    EXPECT_EQ(error.rfind("XML PARSE ERROR: ", 0), 0u) << error;
    EXPECT_EQ(container.Count(), 0);
    // This document parses but has no MAIN, which is a different error and names the location.
    EXPECT_FALSE(THPBEngine(1, container, {"location=Loc", "ext=hpb"}, "<BUTTONS/>").Execute(error));
    EXPECT_EQ(error, "THPBEngine: the template Loc has no style sheet.");
}

}  // namespace
}  // namespace kx
