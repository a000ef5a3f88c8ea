// Stored templates and selections through the real KxSrv4 on a loopback
// port, on both generations: upload, read, copy and the refusals a plain
// user's session gets.
#include <regex>

#include "records_server_fixture.h"

namespace kx::test {
namespace {

class StoredItemCommands : public RecordsServer {
protected:
    std::string SolParam() const { return v4 ? ",SOL_ID=1" : ""; }
    // The payload of a stream frame that answers id with reply, or "!" and the line.
    std::string Stream(TLineClient& c, const std::string& header, const std::string& id, const std::string& reply) {
        if (!std::regex_match(header, std::regex(id + " stream \\d+ " + reply + ".*"))) return "!" + header;
        return FramePayload(c, header);
    }
};

TEST_P(StoredItemCommands, TemplateUploadReadCopyAndRefusal) {
    const std::string params = "location=Sales,user=" + std::string(v4 ? "" : "Clerks") + SolParam();
    EXPECT_EQ(AskWithData(admin, "1 uploadTemplate", params, kReportTemplateDoc), "1 templateUploaded " + params);
    EXPECT_EQ(Stream(clerk, Ask(clerk, "2 getTemplate " + params + ",extension=rpt"), "2", "template"), kReportTemplateDoc);
    // A common template's copy is listed for every session.
    EXPECT_EQ(AskWithData(admin, "3 uploadTemplate", "location=Sales" + SolParam(), kReportTemplateDoc),
              "3 templateUploaded location=Sales" + SolParam());
    // The copy answers the headers under the name of a header list, with no text.
    const std::string copyHeader =
        Ask(admin, "3 duplicateTemplate location=Sales,extension=rpt,special=any" + SolParam());
    EXPECT_TRUE(std::regex_match(copyHeader, std::regex("3 stream \\d+ templateHeaders"))) << copyHeader;
    const std::string copy = Stream(admin, copyHeader, "3", "templateHeaders");
    EXPECT_NE(copy.find("location=\"Sales 2\""), std::string::npos) << copy;
    EXPECT_EQ(Ask(admin, "4 getTemplate location=Missing,extension=rpt" + SolParam()),
              "4 commandFail Template not found.");
    if (!v4) {
        // BOB's session may not write a template of another owner.
        const std::string foreign = "location=Mine,user=SYSDBA";
        EXPECT_EQ(AskWithData(clerk, "5 uploadTemplate", foreign, kReportTemplateDoc),
                  "5 templateUploadFail " + foreign + ",\"err=exception 3 EXCEPTION: Access denied\"");
        EXPECT_EQ(Value("select count(*) from templates where name = 'Mine'"), "0");
    }
}

// A report the user may not read runs for nobody but its readers, and its
// refusal reads as a missing report's.
TEST_P(StoredItemCommands, AReportTheUserMayNotReadIsNotFound) {
    const std::string report = "<?xml version=\"1.0\"?><REPORT name=\"Tajn\xC3\xA9\"><MAIN kind=\"html\"><![CDATA[x]]>"
                               "</MAIN></REPORT>";
    const std::string owner = v4 ? "" : ",user=SYSDBA";
    ASSERT_EQ(AskWithData(admin, "1 uploadTemplate", "location=Secret" + owner + SolParam(), report),
              "1 templateUploaded location=Secret" + owner + SolParam());
    if (v4)
        Sql("INSERT INTO SECURITY_TEMPLATES (USER_NAME, SOL_ID, TEMPLATE_ID, R_ACCESS) SELECT 'BOB', SOL_ID, "
            "TEMPLATE_ID, 0 FROM TEMPLATES WHERE NAME = 'Secret'");
    const std::string run = Ask(admin, "2 inlineReport location=Secret" + owner + SolParam());
    std::smatch m;
    ASSERT_TRUE(std::regex_match(run, m, std::regex("2 mfStream (\\d+)"))) << run;
    ASSERT_TRUE(admin.ReadBytes(std::stoul(m[1])));
    const struct {
        std::string request, reply;
    } cases[] = {
        {"inlineReport location=Secret", "commandFail Template not found."},
        {"inlineReport location=Missing", "commandFail Template not found."},
        {"getObjectPreview langid=CZ,location=Secret", "objectPreviewFailed Template not found."},
        {"getObjectPreview langid=CZ,location=Missing", "objectPreviewFailed Template not found."},
        {"getClassPreview langid=CZ,location=Secret", "classPreviewFailed Template not found."},
    };
    for (const auto& c : cases) {
        const std::string user = c.request.ends_with("Secret") ? owner : "";
        EXPECT_EQ(Ask(clerk, "3 " + c.request + user + SolParam()), "3 " + c.reply);
    }
}

TEST_P(StoredItemCommands, SelectionUploadAndList) {
    const std::string reply = AskWithData(admin, "1 uploadSelection", "name=Customers" + std::string(v4 ? ",db=1" : ""),
                                          "DEF");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(reply, m, std::regex("1 selectionUploaded (db=\\d+,id=\\d+)"))) << reply;
    EXPECT_EQ(Stream(admin, Ask(admin, "2 getSelectionItem " + m[1].str()), "2", "SelectionItem"), "DEF");
    const std::string list = Stream(clerk, Ask(clerk, "3 getSelectionList" + std::string(v4 ? " SOL_ID=1" : "")), "3",
                                    "SelectionList");
    EXPECT_NE(list.find("Customers"), std::string::npos) << list;
}

// The list leaves out internal ("_") names and other users' selections; a
// copy answers the request's parameters and the new list holding it.
TEST_P(StoredItemCommands, SelectionListsAndTheirCopy) {
    const std::string db = v4 ? ",db=1" : "";
    const auto upload = [&](const std::string& params) {
        const std::string reply = AskWithData(admin, "1 uploadSelection", params + db, "DEF");
        std::smatch m;
        EXPECT_TRUE(std::regex_match(reply, m, std::regex("1 selectionUploaded (db=\\d+,id=\\d+)"))) << reply;
        return m.size() > 1 ? m[1].str() : std::string();
    };
    const std::string shared = upload("name=Shared");
    upload("name=_x");
    upload("name=Foreign,user=NOBODY");
    const std::string sol = v4 ? " SOL_ID=1" : "";
    const std::string list = Stream(clerk, Ask(clerk, "2 getSelectionList" + sol), "2", "SelectionList");
    EXPECT_NE(list.find("Shared"), std::string::npos) << list;
    EXPECT_EQ(list.find("_x"), std::string::npos) << list;
    EXPECT_EQ(list.find("Foreign"), std::string::npos) << list;

    // On 4.x the list that follows the copy is of a solution; the reply
    // text is the request's own parameter text.
    const std::string request = shared + (v4 ? ",SOL_ID=1" : "");
    const std::string header = Ask(admin, "3 DuplicateSelection " + request);
    std::smatch m;
    ASSERT_TRUE(std::regex_match(header, m, std::regex("3 stream \\d+ duplicateSelection (.*)"))) << header;
    EXPECT_EQ(m[1].str(), request);
    const std::string copies = test::FramePayload(admin, header);
    EXPECT_NE(copies.find("Shared 2"), std::string::npos) << copies;
}

INSTANTIATE_TEST_SUITE_P(Generations, StoredItemCommands,
                         ::testing::Values(SchemaGeneration::V4, SchemaGeneration::V3), GenerationName);

}  // namespace
}  // namespace kx::test
