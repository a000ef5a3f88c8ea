// The web update and client log commands through the real KxSrv4 on a
// loopback port, with the update service played by a loopback web server.
#include <fstream>
#include <regex>

#include "common/files/file_utils.h"
#include "common/streams/hk_streams.h"
#include "common/text/date_time.h"
#include "records_server_fixture.h"
#include "server/runtime/fixtures/loopback_http.h"
#include "support/fb_test_db.h"
#include "support/temp_dir.h"

namespace kx::test {
namespace {

// Runs each test body against a real server with an admin connection already open; the helpers add
// only what the update commands need, the configured service address and an XML check.
class UpdateCommands : public RecordsServer {
protected:
    // Append mode keeps the settings already in the ini, and the leading newline keeps the section
    // header off an unfinished last line.
    void UseUpdateService(const LoopbackHttp& http) {
        std::ofstream(server.ProgramDir() / "ProductSrv.ini", std::ios::app)
            << "\n[Updates]\nWWW=" << http.Url("data") << "\n";
    }
    // With --noout, xmllint prints nothing for well-formed input, so an empty result means the
    // reply parsed and anything else is the parser's message.
    std::string Lint(const std::string& xml) {
        WriteFile(server.Root() / "reply.xml", xml);
        return RunProcess({"xmllint", "--noout", (server.Root() / "reply.xml").string()}).output;
    }
};

TEST_P(UpdateCommands, ClientLogsGoIntoTheUsersMonthFolderWithTheirTime) {
    THKStreams logs;
    logs.AddStream("client.log", "first");
    logs.AddStream("sub/second.log", "second");
    // This entry tries to climb out of the month folder. It is dropped while the other two are
    // written, and the upload still reports success.
    logs.AddStream("../x", "outside");
    const std::string params = "clogs=2024-03-01 10:00:00";
    EXPECT_EQ(AskWithData(admin, "1 setClientLogs", params, logs.SaveToString()), "1 ClientLogsUploaded " + params);
    // The folder comes from today's date, while the date sent in clogs only sets the file time.
    // Months carry no leading zero, so March is "3".
    const DateTimeParts today = DecodeDateTime(Now());
    const std::filesystem::path clients = server.CommonDir() / "Logs" / "Clients";
    const std::filesystem::path folder =
        clients / "SYSDBA" / std::to_string(today.year) / std::to_string(today.month);
    EXPECT_EQ(ReadFile(folder / "client.log"), "first");
    EXPECT_EQ(ReadFile(folder / "sub/second.log"), "second");
    const TDateTime stamp = GetFileDateTime((folder / "client.log").string());
    // TDateTime counts days, so 1.0 / 86400 allows one second of difference for file time
    // rounding.
    EXPECT_NEAR(stamp, EncodeDate(2024, 3, 1) + EncodeTime(10, 0, 0, 0), 1.0 / 86400);
    // From a folder such as 2024/3, "../x" would land in 2024/x; the next line also looks at the
    // top of the client logs.
    EXPECT_FALSE(std::filesystem::exists(folder.parent_path() / "x"));
    EXPECT_FALSE(std::filesystem::exists(clients / "x"));
    // Not a container: the failure names the request.
    EXPECT_EQ(AskWithData(admin, "2 setClientLogs", "clogs=x", "plain"),
              "2 ClientLogsUploadFail clogs=x,\"err=File is corrupt.\"");
}

TEST_P(UpdateCommands, VersionInfoCheckAndDownload) {
    TempDir site;
    LoopbackHttp http(site.path());
    ASSERT_GT(http.Port(), 0);
    UseUpdateService(http);
    const std::string versions = "<?xml version=\"1.0\" encoding=\"windows-1250\"?><VERSIONS><PRODUCT id=\"K\" pid=\"5\"/></VERSIONS>";
    WriteFile(site / "data/versions.xml", versions);
    WriteFile(server.CommonDir() / "DATA/versions.xml", versions);

    // The header line only announces the stream; the document itself follows and is read by
    // FramePayload, hence the ASSERT on the header first.
    const std::string header = Ask(admin, "1 getWWWVersionInfo");
    ASSERT_TRUE(std::regex_match(header, std::regex("1 stream \\d+ WWWVersionInfo.*"))) << header;
    const std::string info = FramePayload(admin, header);
    EXPECT_EQ(Lint(info), "");
    EXPECT_NE(info.find("<PRODUCT id=\"K\" pid=\"5\"/>"), std::string::npos) << info;
    EXPECT_NE(info.find("<DB_VERSION>"), std::string::npos) << info;

    EXPECT_EQ(Ask(admin, "2 WWWDownload x=1"), "2 WWWDownloadFailed");
    // The V3 run ends here, so the check and its stored result are covered for V4 only.
    if (!v4) return;
    // The client's address is never fetched: the configured one is.
    EXPECT_EQ(Ask(admin, "3 WWWCheck cfg=1,WWW=http://127.0.0.1:1/"), "3 WWWChecked cfg=1,WWW=http://127.0.0.1:1/");
    // The cast turns the stored data into text that can be compared whole with what the web server
    // served.
    EXPECT_EQ(Value("select cast(data_binary as varchar(4000)) from conf_solution where sol_id = 0 and "
                    "section = 'UPDATES' and name = 'UPDATES'"),
              versions);
    // With the file gone the same request meets a 404, and the failure reply carries that status
    // instead of echoing the parameters.
    std::filesystem::remove(site / "data/versions.xml");
    EXPECT_EQ(Ask(admin, "4 WWWCheck cfg=1"), "4 WWWCheckFailed HTTP STATUS 404");
}

INSTANTIATE_TEST_SUITE_P(Generations, UpdateCommands, ::testing::Values(SchemaGeneration::V4, SchemaGeneration::V3),
                         GenerationName);

}  // namespace
}  // namespace kx::test
