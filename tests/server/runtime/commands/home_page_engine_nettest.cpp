// The home-page buttons engine through the real KxSrv4: a home page report
// that names its default buttons gets their style sheet and the pictures
// the buttons use as files of its container, and a style sheet that
// includes them renders every button.
#include <filesystem>
#include <fstream>
#include <regex>

#include "common/streams/hk_streams.h"
#include "common/text/base64.h"
#include "common/xml/xml_document.h"
#include "records_server_fixture.h"
#include "server/platform/templates/hpb_engine.h"
#include "support/fb_test_db.h"
#include "support/temp_dir.h"

namespace kx::test {
namespace {

// Stores a button sheet and a home page report that points at it, fetches the home page and looks
// at the files in the returned container. The two Engine helpers build the sheet's templates and
// pictures, and HomePage does both uploads and the request for the tests that follow. One test
// checks which files arrive, another feeds the sheet to xsltproc to see that it still works as a
// style sheet. The last one checks the picture name rule directly, with no server.
std::string EngineButton(const std::string& name, const std::string& caption, const std::string& icon,
                         const std::string& action) {
    return "<xsl:template name=\"create" + name + "\"><xsl:call-template name=\"createButton\">"
           "<xsl:with-param name=\"buttonName\">" + caption + "</xsl:with-param>"
           "<xsl:with-param name=\"buttonIcon\">" + icon + "</xsl:with-param>"
           "<xsl:with-param name=\"buttonAction\">" + action + "</xsl:with-param></xsl:call-template></xsl:template>";
}

// The bytes travel as Base64 text, marked with encoded="1", so that a picture holding a zero byte
// or control characters can sit inside an XML document.
std::string EngineImage(const std::string& name, const std::string& bytes) {
    return "<EXTERNAL kind=\"image\" name=\"" + name + "\" encoded=\"1\"><![CDATA[" + EncodeBase64Lines(bytes) +
           "]]></EXTERNAL>";
}

// Each button covers one case. AA names its picture under the folder Old, which is not the
// location B the sheet is stored under. BB has an ampersand in its action, escaped for the inner
// style sheet because CDATA hides it from the outer document. CC names a picture with two dots in
// a row. The picture unused.png belongs to no button. The PNG text is built with an explicit
// length of 8, since it would otherwise end at its zero byte.
const std::string kButtons =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><BUTTONS name=\"Tlačítka\" special=\"HOMEX_CZ\"><MAIN kind=\"xsl\">"
    "<![CDATA[<?xml version=\"1.0\" encoding=\"UTF-8\"?><xsl:stylesheet version=\"1.0\" "
    "xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">" +
    EngineButton("AA", "Objekty", "Old/a.png", "app:showObject 1,2") +
    EngineButton("BB", "Sestava", "B/b.gif", "app:showReport location=Week&amp;Day") +
    EngineButton("CC", "Zlé", "B/a..b.png", "app:showRecycleBin") +
    "<xsl:template name=\"defaultCreateButtons\"><div class=\"buttons\"><xsl:call-template name=\"createAA\"/>"
    "<xsl:call-template name=\"createBB\"/><xsl:call-template name=\"createCC\"/></div></xsl:template>"
    "</xsl:stylesheet>]]></MAIN>" +
    EngineImage("unused.png", "UNUSED") + EngineImage("a.png", std::string("\x89PNG\r\n\0a", 8)) +
    EngineImage("b.gif", "GIF89a") + EngineImage("a..b.png", "EVIL") + "</BUTTONS>";

// The location B here must equal the location kButtons is uploaded under, and it also gives the
// file name B.hpb and the picture folder B.
const std::string kReport =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><REPORT name=\"Domov\" special=\"HOMEX_CZ\" langid=\"CZ\">"
    "<TEMPLATE ext=\"hpb\" execute=\"1\" flag=\"def_btns\" location=\"B\"/>"
    "<MAIN kind=\"html\"><![CDATA[<b>Home</b>]]></MAIN></REPORT>";

class HomePageEngine : public RecordsServer {
protected:
    // If the reply is not a home page frame, the failure is recorded and an empty container
    // returned, so callers assert that a file is found before they dereference it.
    THKStreams HomePage() {
        EXPECT_EQ(AskWithData(admin, "8 uploadTemplate", "location=B,SOL_ID=1", kButtons),
                  "8 templateUploaded location=B,SOL_ID=1");
        EXPECT_EQ(AskWithData(admin, "9 uploadTemplate", "location=Domov,SOL_ID=1", kReport),
                  "9 templateUploaded location=Domov,SOL_ID=1");
        const std::string header = Ask(admin, "1 getHomePage SOL_ID=1,langid=CZ");
        THKStreams streams;
        if (!std::regex_match(header, std::regex("1 stream \\d+ homePage .*"))) {
            // Fatal assertions return without a value and cannot be used in a function that
            // returns the container.
            ADD_FAILURE() << header;
            return streams;
        }
        streams.LoadFromStream(FramePayload(admin, header));
        return streams;
    }
};

TEST_P(HomePageEngine, TheReportGetsTheStyleSheetAndTheUsedPictures) {
    const THKStreams files = HomePage();
    ASSERT_NE(files.FindStream("B.hpb"), nullptr);
    EXPECT_NE(files.FindStream("B.hpb")->find("createAA"), std::string::npos);
    // The button asked for Old/a.png, yet the file lies under B, the location of the sheet.
    ASSERT_NE(files.FindStream("B/a.png"), nullptr);
    // The expected string is given its length too, so the comparison covers the zero byte and the
    // letter after it.
    EXPECT_EQ(*files.FindStream("B/a.png"), std::string("\x89PNG\r\n\0a", 8));
    ASSERT_NE(files.FindStream("B/b.gif"), nullptr);
    EXPECT_EQ(*files.FindStream("B/b.gif"), "GIF89a");
    EXPECT_EQ(files.FindStream("B/unused.png"), nullptr);
    // A picture name that could leave its folder writes no file.
    EXPECT_EQ(files.FindStream("B/a..b.png"), nullptr);
}

TEST_P(HomePageEngine, AStyleSheetIncludingTheButtonsRendersEveryButton) {
    const THKStreams files = HomePage();
    ASSERT_NE(files.FindStream("B.hpb"), nullptr);
    TempDir dir;
    // The sheet must lie beside driver.xsl, because the include names it by a relative path. The
    // temporary streams close at once, so xsltproc finds complete files.
    std::ofstream(dir.path() / "B.hpb", std::ios::binary) << *files.FindStream("B.hpb");
    // The sheet calls createButton but does not define it, so the driver supplies it and turns the
    // three parameters into a link with a picture. Its root template starts the output by calling
    // defaultCreateButtons.
    std::ofstream(dir.path() / "driver.xsl")
        << "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
           "<xsl:include href=\"B.hpb\"/><xsl:output method=\"html\" encoding=\"UTF-8\"/>"
           "<xsl:template name=\"createButton\"><xsl:param name=\"buttonName\"/><xsl:param name=\"buttonIcon\"/>"
           "<xsl:param name=\"buttonAction\"/><a href=\"{$buttonAction}\"><img src=\"{$buttonIcon}\"/>"
           "<xsl:value-of select=\"$buttonName\"/></a></xsl:template>"
           "<xsl:template name=\"createDoubleButton\"/>"
           "<xsl:template match=\"/\"><html><body><xsl:call-template name=\"defaultCreateButtons\"/></body></html>"
           "</xsl:template></xsl:stylesheet>";
    // The driver matches the document root and reads nothing from the input, so any well-formed
    // document will do.
    std::ofstream(dir.path() / "in.xml") << "<x/>";
    const ProcessResult run = RunProcess({"xsltproc", (dir.path() / "driver.xsl").string(), (dir.path() / "in.xml").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The HTML output escapes the link addresses: the space in "app:showObject 1,2" becomes %20
    // and the ampersand is written as &amp;. The source B/a.png shows that the path inside the
    // sheet was changed from Old/a.png as well. Button CC is still drawn although its picture was
    // not written.
    for (const char* shown : {">Objekty</a>", ">Sestava</a>", ">Zlé</a>", "href=\"app:showObject%201,2\"",
                              "href=\"app:showReport%20location=Week&amp;Day\"", "src=\"B/a.png\""})
        EXPECT_NE(run.output.find(shown), std::string::npos) << shown << "\n" << run.output;
}

// The uploads and the request always carry SOL_ID=1, so only the 4.x generation is run.
INSTANTIATE_TEST_SUITE_P(Generations, HomePageEngine, ::testing::Values(SchemaGeneration::V4), GenerationName);

TEST(HomePageEngineNames, PictureNamesStayInsideTheirFolder) {
    // Two dots in a row are refused anywhere in the name, even in a..b.png, and so are an empty
    // name and both kinds of slash. A single leading dot is allowed.
    for (const char* bad : {"", "a/b.png", "a\\b.png", "..", "a..b.png", "../x"}) EXPECT_FALSE(IsSafeIconFileName(bad)) << bad;
    for (const char* good : {"a.png", "ikona.gif", ".hidden"}) EXPECT_TRUE(IsSafeIconFileName(good)) << good;
}

}  // namespace
}  // namespace kx::test

