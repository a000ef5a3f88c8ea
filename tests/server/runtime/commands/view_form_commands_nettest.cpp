// Universal views through the real KxSrv4 on a 4.x database: a stored
// query template run with the client's parameter values answers its result
// document, whose rows are those isql-fb reads; an unknown template fails.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "city_values_doc.h"
#include "common/xml/xml_document.h"
#include "records_server_fixture.h"
#include "support/fb_test_db.h"

namespace kx::test {
namespace {

// Both arguments are spliced in as they are, so a where clause must bring its own leading space.
// CDATA lets the SQL hold characters such as < unescaped, and the fixed order by makes row lists
// comparable as strings.
std::string ViewQueryDoc(const std::string& params, const std::string& where) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><QUERY name=\"View\">" + params +
           "<SQL name=\"ITEMS\"><![CDATA[select ID, NAME from V_ITEMS" + where + " order by ID]]></SQL></QUERY>";
}

// Creates one small table and two stored templates per test, then compares what the server answers
// with what isql reads from the same database.
class UniViewCommands : public RecordsServer {
protected:
    void SetUp() override {
        RecordsServer::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so without this check
        // the SQL below would run with no server ready.
        if (HasFatalFailure()) return;
        Sql("create table V_ITEMS (ID integer, NAME varchar(40), CITY varchar(40))");
        Sql("insert into V_ITEMS values (1, 'Anna', 'Brno')");
        // The doubled quote is SQL escaping; the stored city is O'Hara.
        Sql("insert into V_ITEMS values (2, 'Bob', 'O''Hara')");
        Sql("insert into V_ITEMS values (3, 'Cyril', 'Brno')");
        ASSERT_EQ(AskWithData(admin, "9 uploadTemplate", "location=All,SOL_ID=1", ViewQueryDoc("", "")),
                  "9 templateUploaded location=All,SOL_ID=1");
        // The name in the PARAMETER element matches the :CITY placeholder, which is how the
        // client's value finds its place in the query.
        ASSERT_EQ(AskWithData(admin, "9 uploadTemplate", "location=ByCity,SOL_ID=1",
                              ViewQueryDoc("<PARAMETER name=\"CITY\" kind=\"string\"/>", " where CITY = :CITY")),
                  "9 templateUploaded location=ByCity,SOL_ID=1");
    }
    // "id:name;" of the ITEMS rows of a result document.
    static std::string ResultRows(const std::string& document) {
        std::string rows;
        const XmlDocument doc = XmlDocument::LoadMemory(document);
        const XmlNode items = doc.root().child("ITEMS");
        // The marker text can never equal a row list, so a document without the expected group
        // fails the comparison instead of passing as empty.
        if (items.attr("cqrds") != "1") return "<no cqrds group>";
        for (const XmlNode& r : items.children("R")) rows += r.child("ID").text() + ":" + r.child("NAME").text() + ";";
        return rows;
    }
    // Reads the rows without going through the server, in the same "id:name;" form as ResultRows,
    // so the two strings can be compared directly.
    std::string IsqlRows(const std::string& where) {
        std::string rows;
        for (const auto& row : FbTestDb(FbTestDb::ExistingFile{}, database)
                                   .Query("select ID, NAME from V_ITEMS" + where + " order by ID;"))
            rows += row.at("ID") + ":" + row.at("NAME") + ";";
        return rows;
    }
    // A reply that is not a stream is returned unchanged, which lets a test compare the failure
    // text through the same call.
    std::string View(const std::string& params, const std::string& values) {
        const std::string header = AskWithData(admin, "1 uniViewRequest", params, values);
        if (!std::regex_match(header, std::regex("1 stream \\d+ uniViewResult"))) return header;
        return ResultRows(FramePayload(admin, header));
    }
};

TEST_P(UniViewCommands, AStoredQueryAnswersItsRows) {
    EXPECT_EQ(View("location=All,\"SOL_ID=1\"", CityValuesDoc("")), IsqlRows(""));
    // The client sends the plain quote while the isql text needs it doubled; equal rows show the
    // value reached the query intact.
    EXPECT_EQ(View("location=ByCity,\"SOL_ID=1\"", CityValuesDoc("O'Hara")), IsqlRows(" where CITY = 'O''Hara'"));
    // Spelled out by hand, so the test cannot pass merely because both readers return nothing.
    EXPECT_EQ(View("location=ByCity,\"SOL_ID=1\"", CityValuesDoc("Brno")), "1:Anna;3:Cyril;");
    EXPECT_EQ(View("location=Missing,\"SOL_ID=1\"", CityValuesDoc("")), "1 commandFail Template not found.");
}

INSTANTIATE_TEST_SUITE_P(Generations, UniViewCommands, ::testing::Values(SchemaGeneration::V4), GenerationName);

}  // namespace
}  // namespace kx::test
