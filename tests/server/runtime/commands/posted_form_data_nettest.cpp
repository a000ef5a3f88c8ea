// A form posted to an in-program report reaches the real KxSrv4 as the
// Ex command's data stream: its fields join the request's parameters and
// the stored report runs; a template given as the stream still runs itself.
#include <regex>

#include "records_server_fixture.h"
#include "server/runtime/commands/posted_form_data.h"

namespace kx::test {
namespace {

const char kPostedReport[] = "<?xml version=\"1.0\"?><REPORT name=\"Posted\"><MAIN kind=\"html\"><![CDATA[x]]>"
                             "</MAIN></REPORT>";
const char kPostedForm[] = "Content-Type: application/x-www-form-urlencoded\r\n\r\nfield%3Dv+1&location%3DOther";

TEST(FormDataReportRequest, FieldsJoinTheParametersAndTemplatesStay) {
    const std::string form = kPostedForm, report = kPostedReport, empty;
    const TReportRequest posted = ReportRequestOf("location=Posted", &form);
    EXPECT_EQ(posted.Params, "location=Posted,\"field=v 1\",\"location=Other\"");
    EXPECT_EQ(posted.Template, nullptr);
    const TReportRequest given = ReportRequestOf("location=Given", &report);
    EXPECT_EQ(given.Params, "location=Given");
    EXPECT_EQ(given.Template, &report);
    EXPECT_EQ(ReportRequestOf("location=X", &empty).Template, nullptr);
    EXPECT_EQ(ReportRequestOf("location=X", nullptr).Template, nullptr);
}

class FormDataPosted : public RecordsServer {
protected:
    std::string SolParam() const { return v4 ? ",SOL_ID=1" : ""; }
    // The reply line; a stream's bytes are read and left out.
    std::string Reply(const std::string& line) {
        std::smatch m;
        if (std::regex_match(line, m, std::regex("(\\d+) mfStream (\\d+)")) && admin.ReadBytes(std::stoul(m[2])))
            return m[1].str() + " mfStream";
        return line;
    }
};

TEST_P(FormDataPosted, FormDataOfAPostedFormRunsTheStoredReport) {
    const std::string owner = v4 ? "" : ",user=SYSDBA";
    ASSERT_EQ(AskWithData(admin, "1 uploadTemplate", "location=Posted" + owner + SolParam(), kPostedReport),
              "1 templateUploaded location=Posted" + owner + SolParam());
    EXPECT_EQ(Reply(AskWithData(admin, "2 inlineReportEx", "location=Posted" + owner + SolParam(), kPostedForm)),
              "2 mfStream");
    // The form is no template: without a stored report nothing runs.
    EXPECT_EQ(Reply(AskWithData(admin, "3 inlineReportEx", "location=Missing" + SolParam(), kPostedForm)),
              "3 commandFail Template not found.");
    EXPECT_EQ(Reply(AskWithData(admin, "4 inlineReportEx", "location=Given" + SolParam(), kPostedReport)),
              "4 mfStream");
}

INSTANTIATE_TEST_SUITE_P(Generations, FormDataPosted, ::testing::Values(SchemaGeneration::V4, SchemaGeneration::V3),
                         GenerationName);

}  // namespace
}  // namespace kx::test
