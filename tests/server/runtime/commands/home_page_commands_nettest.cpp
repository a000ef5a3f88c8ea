// Home pages through the real KxSrv4 on a loopback port: none stored, the
// solution's home page report run into a container, the user's TSP page,
// the list of home page reports and the information on held templates.
#include <regex>

#include "common/streams/hk_streams.h"
#include "common/xml/xml_document.h"
#include "records_server_fixture.h"
#include "support/fb_test_db.h"

#include <fstream>

namespace kx::test {
namespace {

// Each test puts a home page in place as administrator, sends one numbered command and checks
// either a plain reply line or a framed payload. Stream links the two steps: it matches the header
// line first and only then reads the bytes that follow it. StoreHome has to run before a request
// that expects this report. The v4 flag decides whether a solution id goes with the parameters.
const std::string kHome = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><REPORT name=\"Domov\" special=\"HOME_CZ\" "
                          "langid=\"CZ\"><MAIN kind=\"html\"><![CDATA[<b>Welcome</b>]]></MAIN></REPORT>";

class HomePageCommands : public RecordsServer {
protected:
    // The id and the reply name go into the pattern unescaped, so pass plain words. A header that
    // does not match comes back with "!" in front and no payload is read, so the failed comparison
    // shows what the server said. The text after the reply name goes to text, which stays
    // untouched on a mismatch.
    std::string Stream(TLineClient& c, const std::string& header, const std::string& id, const std::string& reply,
                       std::string* text = nullptr) {
        std::smatch m;
        if (!std::regex_match(header, m, std::regex(id + " stream \\d+ " + reply + " ?(.*)"))) return "!" + header;
        if (text) *text = m[1].str();
        return FramePayload(c, header);
    }
    std::string Params() const { return v4 ? "SOL_ID=1,langid=CZ" : "langid=CZ"; }
    // The upload echoes its parameters, so one string serves as request and expectation:
    // "location=Domov,SOL_ID=1" on 4.x, "location=Domov" otherwise. EXPECT lets the test run on
    // after a failed upload.
    void StoreHome() {
        const std::string at = "location=Domov" + std::string(v4 ? ",SOL_ID=1" : "");
        EXPECT_EQ(AskWithData(admin, "9 uploadTemplate", at, kHome), "9 templateUploaded " + at);
    }
};

TEST_P(HomePageCommands, WithoutAHomePageTheAnswerIsNone) {
    EXPECT_EQ(Ask(admin, "1 getHomePage " + Params()), "1 homePage none");
}

TEST_P(HomePageCommands, TheSolutionsHomePageReportIsRun) {
    StoreHome();
    std::string text;
    // Ask is an argument, so the header line is consumed before Stream reads the payload.
    const std::string container = Stream(admin, Ask(admin, "1 getHomePage " + Params()), "1", "homePage", &text);
    EXPECT_NE(text.find("location=Domov"), std::string::npos) << text;
    THKStreams streams;
    streams.LoadFromStream(container);
    // The file name is INLINEREPORT_ plus the report's name plus .htm. The assertion must stop the
    // test here because the next check dereferences the pointer.
    ASSERT_NE(streams.FindStream("INLINEREPORT_Domov.htm"), nullptr) << container.substr(0, 200);
    EXPECT_EQ(*streams.FindStream("INLINEREPORT_Domov.htm"), "<b>Welcome</b>");

    const std::string list = Stream(admin, Ask(admin, "2 getHomePageTemplates " + Params()), "2", "homePageTemplates");
    const XmlDocument doc = XmlDocument::LoadMemory(list);
    ASSERT_TRUE(doc.root()) << list;
    // Only the first row is looked at, so more rows would not fail the test.
    const XmlNode row = doc.root().child();
    ASSERT_TRUE(row) << list;
    EXPECT_EQ(row.child("NAME").text(), "Domov");
}

TEST_P(HomePageCommands, TheUsersTspPageAnswersItsError) {
    if (!v4) GTEST_SKIP() << "the user's choice is kept per solution on 4.x";
    // The template row and the user's setting are tied by the name Plocha, and both carry the
    // solution 1 that Params sends.
    Sql("INSERT INTO TEMPLATES (SOL_ID, TEMPLATE_ID, NAME, EXTENSION, TEMPLATE) VALUES (1, 500, 'Plocha', 'tsp', 'x')");
    Sql("INSERT INTO CONF_USERSOL (USER_NAME, SOL_ID, SECTION, NAME, DATA) VALUES ('SYSDBA', 1, 'HOMEPAGE', "
        "'LOCATION', 'Plocha')");
    EXPECT_EQ(Stream(admin, Ask(admin, "1 getHomePage " + Params()), "1", "tsp"), "Internal TSP error");
}

TEST_P(HomePageCommands, TheServerTellsWhichHeldTemplatesItStores) {
    StoreHome();
    // The second location is escaped as "Nic&lt;" and must come back as "Nic<", which shows that
    // the name survives parsing and writing on the server.
    const std::string held = "<TEMPLATES><T location=\"Domov\" extension=\"rpt\" sol=\"1\"/>"
                             "<T location=\"Nic&lt;\" extension=\"rpt\" sol=\"1\"/></TEMPLATES>";
    const std::string info =
        Stream(admin, AskWithData(admin, "1 getTemplatesInfo", "", held), "1", "templatesInfo");
    const XmlDocument doc = XmlDocument::LoadMemory(info);
    ASSERT_TRUE(doc.root()) << info;
    const auto items = doc.root().children("TEMPLATE");
    // The count is asserted before the items are indexed. The checks below rely on the answer
    // keeping the order of the request.
    ASSERT_EQ(items.size(), 2u) << info;
    EXPECT_EQ(items[0].attr("exists"), "1");
    // The time differs from run to run, so it only has to be present.
    EXPECT_FALSE(items[0].attr("last_update").empty());
    EXPECT_EQ(items[1].attr("location"), "Nic<");
    EXPECT_EQ(items[1].attr("exists"), "0");
    EXPECT_EQ(AskWithData(admin, "2 getTemplatesInfo", "", "not xml"), "2 templatesInfoFail Invalid XML");
}

TEST_P(HomePageCommands, AReportAsMhtIsOneRelatedMessage) {
    const std::string given = "<?xml version=\"1.0\"?><REPORT><MAIN kind=\"html\"><![CDATA[<b>Hi</b>]]></MAIN></REPORT>";
    const std::string mht = Stream(admin, AskWithData(admin, "1 inlineReportAsMHTEx", "location=Given", given), "1",
                                   "inlineReportAsMHT");
    const auto file = server.Root() / "report.mht";
    // The temporary stream closes at the end of the statement, so the file is complete before
    // Python opens it. Binary mode keeps the line ends as received.
    std::ofstream(file, std::ios::binary) << mht;
    // Python's own mail parser judges the message. Taking the first part and decoding it fails on
    // a message without parts, and the exit code then shows it.
    const ProcessResult parsed = RunProcess(
        {"python3", "-c",
         "import email,sys\nm=email.message_from_bytes(open(sys.argv[1],'rb').read())\n"
         "p=m.get_payload()[0]\nprint(m.get_content_type(), m.is_multipart(), p.get_payload(decode=True).decode())",
         file.string()});
    EXPECT_EQ(parsed.exitCode, 0) << parsed.output;
    EXPECT_EQ(parsed.output, "multipart/related True <b>Hi</b>\n") << mht;
    // A report that cannot run answers the run's error.
    const std::string missing = Ask(admin, "2 inlineReportAsMHT location=Missing,extension=rpt");
    // Only the start of the line is compared, so the wording of the error is free.
    EXPECT_EQ(missing.rfind("2 commandFail ", 0), 0u) << missing;
}

INSTANTIATE_TEST_SUITE_P(Generations, HomePageCommands,
                         ::testing::Values(SchemaGeneration::V4, SchemaGeneration::V3), GenerationName);

}  // namespace
}  // namespace kx::test
