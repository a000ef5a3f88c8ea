// Query templates and client SQL texts through the real KxSrv4 on both
// generations: the older protocol's run on the session platform (parameter
// request, wrong id, result, break), the self-contained worker runs, and
// sqlTxt on the pool and inside the owner's transaction with its journal line.
#include <regex>

#include "city_values_doc.h"
#include "common/files/file_utils.h"
#include "common/streams/hk_streams.h"
#include "common/xml/xml_document.h"
#include "records_server_fixture.h"

namespace kx::test {
namespace {

// Both arguments are pasted in unchanged, so the condition has to bring its own leading space.
// ResultNames reads the group called ITEMS, and the order by ID is what lets the tests compare
// whole name lists.
std::string ItemsQueryDoc(const std::string& params, const std::string& where) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><QUERY name=\"Items\">" + params +
           "<SQL name=\"ITEMS\"><![CDATA[select ID, NAME from Q_ITEMS" + where + " order by ID]]></SQL></QUERY>";
}

// The NAME values of the ITEMS group of a packed result container.
std::string ResultNames(const std::string& packed) {
    THKStreams streams;
    streams.LoadFromStream(packed);
    std::string doc;
    // A container without the result stream gives a text that equals no expected list, while a
    // result without rows gives an empty string, so the two can be told apart.
    if (!streams.GetStream("QUERYRESULT", doc)) return "<no result>";
    std::string names;
    const XmlDocument parsed = XmlDocument::LoadMemory(doc);
    for (const XmlNode& r : parsed.root().child("ITEMS").children("R")) names += r.child("NAME").text() + ";";
    return names;
}

class QueryCommands : public RecordsServer {
protected:
    // The base SetUp starts the server and logs in. A failed ASSERT there only leaves that
    // function, so without the check the seeding would go on with no server running.
    void SetUp() override {
        RecordsServer::SetUp();
        if (HasFatalFailure()) return;
        Sql("create table Q_ITEMS (ID integer, NAME varchar(40), CITY varchar(40))");
        Sql("insert into Q_ITEMS values (1, 'Anna', 'Brno')");
        // The doubled apostrophe is SQL's escape: the stored city is O'Hara, which the parameter
        // test later sends as a value.
        Sql("insert into Q_ITEMS values (2, 'Bob', 'O''Hara')");
        Sql("insert into Q_ITEMS values (3, 'Cyril', 'Brno')");
        Store("All", ItemsQueryDoc("", ""));
        Store("ByCity", ItemsQueryDoc("<PARAMETER name=\"CITY\" kind=\"string\"/>", " where CITY = :CITY"));
        Store("Rep", "<?xml version=\"1.0\"?><REPORT name=\"r\"><BODY/></REPORT>");
        // Rep holds a report document under the extension qry. The first test expects its run to
        // be refused, so the extension alone must not make it a query.
        Sql("update TEMPLATES set EXTENSION = 'qry' where NAME = 'Rep'");
    }
    // The template goes in through a platform login of its own, past the running server. The
    // function returns void because ASSERT needs that.
    void Store(const std::string& location, const std::string& doc) {
        TPlatform p;
        std::string error, version, type;
        ASSERT_TRUE(p.Login("seed", database, "SYSDBA", "masterkey", "", "WIN1250", error, version, type)) << error;
        ASSERT_TRUE(p.SaveTemplate(doc, "location=" + location + Solution(), error)) << error;
        p.Disconnect();
    }
    // The text begins with a comma because it is appended to a location; the 3.x requests carry no
    // solution.
    std::string Solution() const { return v4 ? ",SOL_ID=1" : ""; }
    // The payload of an mfStream frame whose header was read.
    static std::string MfPayload(TLineClient& client, const std::string& header) {
        // For "3 mfStream 120" the next 120 bytes are read from the connection, so this must run
        // before any other reply is read from that client. A header of another form is returned
        // inside the text, which makes a failed comparison show what the server answered.
        std::smatch m;
        if (!std::regex_search(header, m, std::regex(" mfStream (\\d+)$"))) return "<no frame: " + header + ">";
        return client.ReadBytes(std::stoul(m[1])).value_or("<short>");
    }
};

TEST_P(QueryCommands, TheOlderProtocolRunsOnTheSessionPlatform) {
    EXPECT_EQ(Ask(admin, "1 cxQueryExecute location=Missing" + Solution()), "1 commandFail Template not found.");
    EXPECT_TRUE(Ask(admin, "2 cxQueryExecute location=Rep" + Solution())
                    .starts_with("2 commandFail This is not a query template"));
    // a template without parameters answers its result at once
    const std::string all = Ask(admin, "3 cxQueryExecute location=All" + Solution());
    EXPECT_EQ(ResultNames(MfPayload(admin, all)), "Anna;Bob;Cyril;");
    // one with parameters asks for them in an unnamed stream
    const std::string asked = Ask(admin, "4 cxQueryExecute location=ByCity" + Solution());
    ASSERT_TRUE(std::regex_match(asked, std::regex("4 stream \\d+"))) << asked;
    EXPECT_NE(FramePayload(admin, asked).find("<QUERY_PARAMS"), std::string::npos);
    // The run waits under the id that started it, 4. Values sent under 5 find nothing and leave it
    // waiting, as the next request shows.
    EXPECT_EQ(AskWithData(admin, "5 cxQuerySetParams", "", CityValuesDoc("O'Hara")),
              "5 commandFail CXQRY_ENGINE_NOT_FOUND");
    // The value contains an apostrophe and must select exactly row 2, Bob.
    const std::string result = AskWithData(admin, "4 cxQuerySetParams", "", CityValuesDoc("O'Hara"));
    EXPECT_EQ(ResultNames(MfPayload(admin, result)), "Bob;");
    // the run is over: its id finds nothing any more
    EXPECT_EQ(AskWithData(admin, "4 cxQuerySetParams", "", CityValuesDoc("Brno")), "4 commandFail CXQRY_ENGINE_NOT_FOUND");
    // a break leaves the waiting run deaf to its values: the next reply is the next command's
    const std::string again = Ask(admin, "6 cxQueryExecute location=ByCity" + Solution());
    // The payload is read only to clear the connection; left there, it would be taken for the next
    // reply.
    FramePayload(admin, again);
    // Sent without waiting, since no reply to the break is expected.
    ASSERT_TRUE(admin.SendLine("6 cxQueryBreak"));
    const std::string values = CityValuesDoc("Brno");
    // The frame is built by hand, byte count, line end, then the bytes, because AskWithData would
    // wait for a reply that must not come.
    ASSERT_TRUE(admin.Send("6 cxQuerySetParams " + std::to_string(values.size()) + "\r\n" + values));
    // A reply to the break or to the late values would be read here in place of this one and fail
    // the comparison.
    EXPECT_EQ(Ask(admin, "7 hasTemplatesInfo"), "7 hasTemplatesInfo state=1");
}

// With ver=4.0 the second request names the template again and uses another id, 2 instead of 1: it
// does not continue the first one. Brno selects rows 1 and 3.
TEST_P(QueryCommands, TheNewerProtocolRunsOnTheWorker) {
    const std::string asked = Ask(admin, "1 cxQueryExecute ver=4.0,location=ByCity" + Solution());
    ASSERT_TRUE(std::regex_match(asked, std::regex("1 stream \\d+"))) << asked;
    EXPECT_NE(FramePayload(admin, asked).find("<QUERY_PARAMS"), std::string::npos);
    const std::string result =
        AskWithData(admin, "2 cxQuerySetParams", "ver=4.0,location=ByCity" + Solution(), CityValuesDoc("Brno"));
    EXPECT_EQ(ResultNames(MfPayload(admin, result)), "Anna;Cyril;");
    // a template that asks for nothing answers its result unnamed
    const std::string plain =
        AskWithData(admin, "3 cxQuerySetParams", "ver=4.0,location=All" + Solution(), CityValuesDoc("Brno"));
    ASSERT_TRUE(std::regex_match(plain, std::regex("3 stream \\d+"))) << plain;
    // The city sent along filters nothing, as All has no parameter, so all three names return. The
    // reply is a plain stream frame, which MfPayload would not accept.
    EXPECT_EQ(ResultNames(FramePayload(admin, plain)), "Anna;Bob;Cyril;");
    EXPECT_EQ(Ask(admin, "4 cxQueryExecute ver=4.0,location=Missing" + Solution()), "4 commandFail Template not found.");
}

TEST_P(QueryCommands, SqlTextsRunOnThePoolAndInTheOwnersTransaction) {
    // The blanks and the comment line before the select must not hide that it returns rows: the
    // reply has to be a result stream, not sqlTxtDone.
    const std::string select = AskWithData(admin, "1 sqlTxt", "", "  -- names\nselect NAME from Q_ITEMS order by ID ");
    ASSERT_TRUE(std::regex_match(select, std::regex("1 stream \\d+ sqlTxtResult"))) << select;
    EXPECT_NE(FramePayload(admin, select).find("Cyril"), std::string::npos);
    EXPECT_EQ(AskWithData(admin, "2 sqlTxt", "", "update Q_ITEMS set CITY = 'Praha' where ID = 1"), "2 sqlTxtDone");
    // The value is read past the server, so it shows that a text run outside a transaction is
    // already committed when its reply arrives.
    EXPECT_EQ(Value("select CITY from Q_ITEMS where ID = 1"), "Praha");
    EXPECT_TRUE(AskWithData(admin, "3 sqlTxt", "", "update NO_SUCH_TABLE set A = 1").starts_with("3 sqlTxtFailed "));

    ASSERT_EQ(Ask(admin, "5 startTransaction"), "5 transactionStarted");
    // Without a where clause the update touches all three rows, which gives both the count of 3
    // after the commit and the rowsAffected 3 in the journal.
    EXPECT_EQ(AskWithData(admin, "5 sqlTxt", "", "update Q_ITEMS set CITY = 'Olomouc'"), "5 sqlTxtDone");
    EXPECT_EQ(Ask(admin, "5 commitTransaction"), "5 transactionCommited");
    EXPECT_EQ(Value("select count(*) from Q_ITEMS where CITY = 'Olomouc'"), "3");
    std::string journal;
    ASSERT_TRUE(LoadFileToString(journal, JournalFile(server, "SYSDBA").string()));
    EXPECT_NE(journal.find(";3;6;sqlTxtExec; rowsAffected 3"), std::string::npos) << journal;
}

// Every test here runs on both generations; the lambda only turns the parameter into the suffix V4
// or V3.
INSTANTIATE_TEST_SUITE_P(Generations, QueryCommands, ::testing::Values(SchemaGeneration::V4, SchemaGeneration::V3),
                         [](const auto& info) { return info.param == SchemaGeneration::V4 ? "V4" : "V3"; });

}  // namespace
}  // namespace kx::test
