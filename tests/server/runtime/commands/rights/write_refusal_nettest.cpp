// Refusals that hold through the upload and copy commands, and the icon
// list's cache stamp, through the real KxSrv4 on a 4.x database.
#include <regex>

#include "common/files/password_form.h"
#include "server/runtime/commands/records_server_fixture.h"

namespace kx::test {
namespace {

class WriteRefusals : public RecordsServer {
protected:
    std::string Frame(TLineClient& c, const std::string& header, const std::string& reply) {
        if (!std::regex_match(header, std::regex("\\d+ stream \\d+ " + reply + ".*"))) return "!" + header;
        return FramePayload(c, header);
    }
    std::string Stamp(const std::string& document) {
        std::smatch m;
        return std::regex_search(document, m, std::regex("LUMP=\"([^\"]*)\"")) ? m[1].str() : "";
    }
};

TEST_P(WriteRefusals, DeniedTemplateIsNeitherOverwrittenNorCopied) {
    const std::string params = "location=Sales,SOL_ID=1";
    ASSERT_EQ(AskWithData(admin, "1 uploadTemplate", params, kReportTemplateDoc), "1 templateUploaded " + params);
    Sql("INSERT INTO SECURITY_TEMPLATES (USER_NAME, SOL_ID, TEMPLATE_ID, R_ACCESS) SELECT 'BOB', SOL_ID, TEMPLATE_ID, 0 "
        "FROM TEMPLATES WHERE NAME = 'Sales'");
    const std::string before = Value("select cast(template as varchar(2000)) from templates where name = 'Sales'");
    const std::string refused = AskWithData(clerk, "2 uploadTemplate", params, "<?xml version=\"1.0\"?><REPORT name=\"X\"/>");
    EXPECT_EQ(refused.rfind("2 templateUploadFail " + params + ",\"err=", 0), 0u) << refused;
    EXPECT_EQ(Value("select cast(template as varchar(2000)) from templates where name = 'Sales'"), before);
    const std::string copy = Ask(clerk, "3 duplicateTemplate location=Sales,extension=rpt,SOL_ID=1");
    EXPECT_EQ(copy.rfind("3 commandFail ", 0), 0u) << copy;
    EXPECT_EQ(Value("select count(*) from templates where name starting with 'Sales'"), "1");
    // Not a template at all.
    EXPECT_EQ(AskWithData(admin, "4 uploadTemplate", "location=Junk,SOL_ID=1", "plain text"),
              "4 templateUploadFail location=Junk,SOL_ID=1,\"err=\"");
}

TEST_P(WriteRefusals, IconListAnswersOnlyTheStampWhileNothingChanged) {
    // A GUI session: data sets come as DATASET documents.
    TLineClient plain;
    ASSERT_TRUE(plain.Connect(server.Port()));
    ASSERT_TRUE(plain.ReadLine());
    ASSERT_EQ(Ask(plain, "setGui active"), "gui active");
    ASSERT_EQ(Ask(plain, "login database=main,username=sysdba,password=" + ScrambleText(kPassword)).substr(0, 6),
              "logged");
    TLineClient& admin = plain;
    const std::string first = Frame(admin, Ask(admin, "1 getIcons mode=1,LUMP=none"), "icons");
    const std::string stamp = Stamp(first);
    ASSERT_FALSE(stamp.empty()) << first;
    EXPECT_EQ(Frame(admin, Ask(admin, "2 getIcons mode=1,LUMP=" + stamp), "icons"),
              "<?xml version=\"1.0\" encoding=\"windows-1250\"?><DATASET LUMP=\"" + stamp + "\"/>");
    const std::string row = "<DATASET><R><NAME type=\"string\">Bell</NAME><ICON_SMALL type=\"binary\"><![CDATA[aWNv]]>"
                            "</ICON_SMALL></R></DATASET>";
    ASSERT_NE(Frame(admin, AskWithData(admin, "3 insertIcons", "", row), "icons")[0], '!');
    const std::string after = Frame(admin, Ask(admin, "4 getIcons mode=1,LUMP=" + stamp), "icons");
    EXPECT_NE(Stamp(after), stamp) << after;
    EXPECT_NE(after.find("Bell"), std::string::npos) << after;
}

INSTANTIATE_TEST_SUITE_P(Generations, WriteRefusals, ::testing::Values(SchemaGeneration::V4), GenerationName);

}  // namespace
}  // namespace kx::test
