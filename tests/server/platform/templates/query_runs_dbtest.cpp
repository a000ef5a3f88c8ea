// Query template runs on both generations: a stored template's rows against
// isql-fb's, the parameter request and the values that answer it (bound, a
// quote included), the failures, and the one asynchronous run of a session
// with its callbacks, its wrong ids and its cancel.
#include <fstream>
#include <vector>

#include "common/streams/hk_streams.h"
#include "common/xml/xml_document.h"
#include "server/platform/templates/query_engine.h"
#include "stored_item_test_support.h"

namespace kx::test {
namespace {

constexpr const char* kCityParam = "<PARAMETER name=\"CITY\" kind=\"string\" description=\"Město\"/>";

// Builds a template with two statements, each giving a group under its own name. The order by
// makes the rows comparable with isql's, and the CDATA lets a condition hold characters that XML
// would otherwise read as markup. TOTAL ignores the condition, so it counts the whole table.
std::string QueryDoc(const std::string& params, const std::string& where) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><QUERY name=\"Items\">" + params +
           "<SQL name=\"ITEMS\"><![CDATA[select ID, NAME, CITY from Q_ITEMS" + where +
           " order by ID]]></SQL><SQL name=\"TOTAL\">select count(*) as N from Q_ITEMS</SQL></QUERY>";
}

// Writes the answer to a parameter request with the engine's own writer, so an apostrophe in the
// city needs no handling in the tests.
std::string ValuesDoc(const std::string& city) {
    TQueryParamList list(1);
    list[0].Name = "CITY";
    list[0].Value = city;
    return WriteQueryParamList(list);
}

using RowTexts = std::vector<std::vector<std::string>>;

// The rows of one group of a result document, column texts in order.
RowTexts GroupRows(const std::string& document, const std::string& group) {
    const XmlDocument doc = XmlDocument::LoadMemory(document);
    RowTexts rows;
    const XmlNode g = doc.root().child(group);
    // A group that is not in the document gives an empty table, and the check of its attribute is
    // passed over.
    if (!g) return rows;
    EXPECT_EQ(g.attr("cqrds"), "1");
    // Just the R children are rows. A group also holds other elements, such as DATASET_TIMES.
    for (const XmlNode& r : g.children("R")) {
        std::vector<std::string> row;
        // Skips the white space between the columns, which would otherwise count as extra cells.
        for (const XmlNode& c : r.children())
            if (c.isElement()) row.push_back(c.text());
        rows.push_back(row);
    }
    return rows;
}

class QueryRuns : public StoredItemsDb {
protected:
    void SetUp() override {
        StoredItemsDb::SetUp();
        Sql("create table Q_ITEMS (ID integer, NAME varchar(40), CITY varchar(40))");
        Sql("insert into Q_ITEMS values (1, 'Anna', 'Brno')");
        // The doubled quote is SQL's way of writing one, so the stored city is O'Hara. Row 2 is
        // there for the test that binds a value with a quote.
        Sql("insert into Q_ITEMS values (2, 'Bob', 'O''Hara')");
        Sql("insert into Q_ITEMS values (3, 'Cyril', 'Brno')");
        Sql("grant select on Q_ITEMS to public");
    }
    // Begins with a comma because it is appended to a parameter list that already has an entry.
    // The older generation has no solution id and gets nothing.
    std::string Sol() const { return Is4x() ? ",SOL_ID=1" : ""; }
    // The extension qry marks the saved document as a query template. An ASSERT in a helper leaves
    // just the helper, so after a failed save the test itself goes on.
    void Store(const std::string& location, const std::string& doc) {
        ASSERT_TRUE(admin.SaveTemplate(doc, "location=" + location + ",extension=qry" + Sol(), error)) << error;
    }
    // The QUERYRESULT entry of a packed container.
    static std::string ResultOf(const std::string& packed) {
        // Results arrive as a packed container, not as bare XML, so they have to be unpacked
        // before the entry can be read.
        THKStreams streams;
        streams.LoadFromStream(packed);
        std::string doc;
        EXPECT_TRUE(streams.GetStream(kQueryResultEntry, doc));
        return doc;
    }
    // The expected rows come from a separate client on the same database. The columns are listed
    // in the order of the template's select, so both sides compare cell by cell.
    RowTexts IsqlRows(const std::string& where) {
        RowTexts rows;
        for (const IsqlRow& r : isql->Query("select ID, NAME, CITY from Q_ITEMS" + where + " order by ID;"))
            rows.push_back({r.at("ID"), r.at("NAME"), r.at("CITY")});
        return rows;
    }
    bool XmlLints(const std::string& doc) {
        const std::filesystem::path file = dir.path() / "doc.xml";
        // The stream is a temporary and closes at the end of this line, so the file is complete
        // before xmllint opens it.
        std::ofstream(file, std::ios::binary) << doc;
        return RunProcess({"xmllint", "--noout", file.string()}).exitCode == 0;
    }
};

TEST_P(QueryRuns, ATemplateWithoutParametersGivesTheRowsIsqlSees) {
    Store("All", QueryDoc("", ""));
    std::string dest;
    // Answer 1 means that dest holds a packed result. 2 would mean a parameter request, and 0 a
    // failure with its text in error.
    ASSERT_EQ(admin.QueryExecute(dest, "location=All" + Sol(), false, error), 1) << error;
    const std::string doc = ResultOf(dest);
    EXPECT_TRUE(XmlLints(doc)) << doc;
    const XmlDocument parsed = XmlDocument::LoadMemory(doc);
    EXPECT_EQ(parsed.root().name(), "COMPLEX_QUERY_RESULT");
    EXPECT_EQ(parsed.root().attr("version"), "4.0");
    EXPECT_EQ(parsed.root().child().name(), "QUERY_PARAMS") << "the parameters come first";
    EXPECT_EQ(GroupRows(doc, "ITEMS"), IsqlRows(""));
    // One row with one column, the count of the three rows inserted in SetUp.
    EXPECT_EQ(GroupRows(doc, "TOTAL"), (RowTexts{{"3"}}));
    const XmlNode times = parsed.root().child("ITEMS").child("DATASET_TIMES");
    ASSERT_TRUE(times);
    EXPECT_EQ(times.attr("rows"), "3");
    // a worker's set of values for a template that asks for none runs it as it is
    dest.clear();
    // With true as the third argument success is 2, not 1, and dest still holds the packed result.
    // So 2 does not mean here what it means for QueryExecute.
    ASSERT_EQ(admin.QuerySetParams(ValuesDoc("Brno"), dest, true, error, "location=All" + Sol()), 2) << error;
    EXPECT_EQ(GroupRows(ResultOf(dest), "ITEMS"), IsqlRows(""));
}

TEST_P(QueryRuns, ParametersAreAskedForAndTheirValuesBound) {
    Store("ByCity", QueryDoc(kCityParam, " where CITY = :CITY"));
    std::string request;
    // The same string that would take a result now holds the request, as plain XML and not packed.
    // Callers must look at the return value before they read it.
    ASSERT_EQ(admin.QueryExecute(request, "location=ByCity" + Sol(), false, error), 2) << error;
    EXPECT_TRUE(XmlLints(request)) << request;
    const XmlDocument parsed = XmlDocument::LoadMemory(request);
    EXPECT_EQ(parsed.root().name(), "QUERY_PARAMS");
    EXPECT_EQ(parsed.root().attr("location"), "ByCity");
    // Both ids are checked just for being there, as their values belong to the run.
    EXPECT_FALSE(parsed.root().attr("QE_ID").empty());
    EXPECT_FALSE(parsed.root().attr("ThrID").empty());
    EXPECT_EQ(parsed.root().child("PARAMETER").attr("name"), "CITY");

    // The third value tells binding from pasting. Bound, it is an odd city name that matches no
    // row; pasted between quotes, it would make the condition true for all three rows.
    for (const std::string city : {"Brno", "O'Hara", "x' or '1'='1"}) {
        std::string dest;
        ASSERT_EQ(admin.QuerySetParams(ValuesDoc(city), dest, false, error, "location=ByCity" + Sol()), 1) << error;
        std::string quoted;
        // isql takes a literal, so each quote is doubled for its statement: O'Hara becomes
        // O''Hara. The engine receives the value undoubled.
        for (char c : city) quoted += c == '\'' ? std::string("''") : std::string(1, c);
        EXPECT_EQ(GroupRows(ResultOf(dest), "ITEMS"), IsqlRows(" where CITY = '" + quoted + "'")) << city;
    }
    // a value given with the request needs no asking
    std::string dest;
    // CITY stands in the parameter list beside the location, which turns the answer from 2 into 1.
    // Two of the three rows are in Brno.
    ASSERT_EQ(admin.QueryExecute(dest, "location=ByCity,CITY=Brno" + Sol(), false, error), 1) << error;
    EXPECT_EQ(GroupRows(ResultOf(dest), "ITEMS").size(), 2u);
}

TEST_P(QueryRuns, FailuresAnswerTheirTexts) {
    std::string dest;
    // A template that cannot be found is reported with a fixed text, whereas the next two failures
    // are checked just for the name that caused them.
    EXPECT_EQ(admin.QueryExecute(dest, "location=Missing" + Sol(), false, error), 0);
    EXPECT_EQ(error, "Template not found.");
    Store("Broken", QueryDoc("", " where NO_SUCH_COLUMN = 1"));
    EXPECT_EQ(admin.QueryExecute(dest, "location=Broken" + Sol(), false, error), 0);
    EXPECT_NE(error.find("NO_SUCH_COLUMN"), std::string::npos) << error;
    // The statement uses :NOBODY but the template declares no such parameter. The run fails and
    // names it instead of asking for it.
    Store("Undefined", QueryDoc("", " where CITY = :NOBODY"));
    EXPECT_EQ(admin.QueryExecute(dest, "location=Undefined" + Sol(), false, error), 0);
    EXPECT_NE(error.find("NOBODY"), std::string::npos) << error;
    std::string doc;
    EXPECT_FALSE(admin.RunQueryTemplateText("<REPORT/>", {}, doc, error));
    EXPECT_TRUE(error.starts_with("This is not a query template")) << error;
    // A query template may only select. The delete is refused with its own code, and the count
    // below shows that the refusal came before any row was touched.
    EXPECT_FALSE(admin.RunQueryTemplateText("<QUERY><SQL>delete from Q_ITEMS</SQL></QUERY>", {}, doc, error));
    EXPECT_EQ(error, "noSelectStatement");
    EXPECT_EQ(Value("select count(*) from Q_ITEMS"), "3");
}

TEST_P(QueryRuns, TheSessionRunAnswersThroughItsCallbacks) {
    Store("ByCity", QueryDoc(kCityParam, " where CITY = :CITY"));
    std::vector<std::string> events;
    // The three handlers write the id into their entries, so the final comparison shows which run
    // each event belongs to. The done entry adds the number of rows.
    admin.OnQueryDone = [&](TWSClientInstance*, THKStreams& result, const std::string& id) {
        std::string doc;
        result.GetStream(kQueryResultEntry, doc);
        events.push_back("done " + id + " " + std::to_string(GroupRows(doc, "ITEMS").size()));
    };
    admin.OnQueryParams = [&](TWSClientInstance*, const std::string& request, const std::string& id) {
        events.push_back("params " + id + (request.find("QUERY_PARAMS") != std::string::npos ? " request" : ""));
    };
    admin.OnQueryError = [&](TWSClientInstance*, const std::string& text, const std::string& id) {
        events.push_back("error " + id + " " + text);
    };
    // Returns true although the template still needs a value. The request has already gone out
    // through OnQueryParams, and the engine is kept in the session until the values come.
    ASSERT_TRUE(admin.StartQueryTemplate("location=ByCity" + Sol(), false, "7", error)) << error;
    ASSERT_NE(admin.QueryEngine(), nullptr);
    EXPECT_EQ(admin.QueryEngine()->State(), qesWaitingForParams);
    // The id must be that of the waiting run. A wrong one is refused without disturbing it, as the
    // next call with the right id shows.
    EXPECT_FALSE(admin.ContinueQuery(ValuesDoc("Brno"), "8")) << "another id";
    EXPECT_TRUE(admin.ContinueQuery(ValuesDoc("Brno"), "7"));
    // After a finished run the session holds no engine, so the pointer taken from QueryEngine()
    // must not be kept across ContinueQuery.
    EXPECT_EQ(admin.QueryEngine(), nullptr) << "released after its run";

    // a cancelled run ignores its values and stays until the next run
    ASSERT_TRUE(admin.StartQueryTemplate("location=ByCity" + Sol(), false, "9", error)) << error;
    admin.CancelQuery("9");
    ASSERT_NE(admin.QueryEngine(), nullptr);
    EXPECT_EQ(admin.QueryEngine()->State(), qesCancelled);
    // True says that the id was known, not that anything ran: the list of events below has no
    // "done 9".
    EXPECT_TRUE(admin.ContinueQuery(ValuesDoc("Brno"), "9"));

    // A start that fails answers through its return value and error, not through OnQueryError. It
    // also clears away the cancelled run 9, so no engine is left.
    EXPECT_FALSE(admin.StartQueryTemplate("location=Missing" + Sol(), false, "10", error));
    EXPECT_EQ(error, "Template not found.");
    EXPECT_EQ(admin.QueryEngine(), nullptr);
    // Two rows for run 7 are those of Brno. Cancelling run 9 while it waited left no entry, and
    // neither did the wrong id 8 or the failed start of 10.
    EXPECT_EQ(events, (std::vector<std::string>{"params 7 request", "done 7 2", "params 9 request"}));
}

TEST_P(QueryRuns, ReportSubCommandsAddTemplatesAndSettingsAsFiles) {
    Store("All", QueryDoc("", ""));
    THKStreams container;
    // The list is read and written: the call fills in the empty filename and adds last_update,
    // which is why it is set anew before each command.
    std::vector<std::string> params = {"location=All", "ext=qry", "filename=", "execute=0"};
    ASSERT_TRUE(admin.ProcessSubCmds(1, "TEMPLATE", error, container, params)) << error;
    // On the older generation the command succeeds but adds nothing, so the checks that follow
    // apply to the newer one alone.
    if (!Is4x()) {
        EXPECT_EQ(container.Count(), 0) << "older databases have nothing to give";
        return;
    }
    // The name is made from the location and the extension, All and qry.
    EXPECT_EQ(ParamValue(params, "filename"), "All.qry");
    EXPECT_FALSE(ParamValue(params, "last_update").empty());
    ASSERT_NE(container.FindStream("All.qry"), nullptr);
    EXPECT_NE(container.FindStream("All.qry")->find("<QUERY"), std::string::npos);

    params = {"location=All", "ext=qry", "filename=run.xml", "execute=1"};
    // With execute=1 a query template is refused with this text, and the container keeps what it
    // had.
    EXPECT_FALSE(admin.ProcessSubCmds(1, "TEMPLATE", error, container, params));
    EXPECT_EQ(error, "ProcessSubCmds TEMPLATE: execute template TODO.");
    params = {"location=Missing", "ext=qry", "filename=", "execute=0"};
    EXPECT_FALSE(admin.ProcessSubCmds(1, "TEMPLATE", error, container, params));
    EXPECT_EQ(error, "Template not found.");

    // The setting is plain text, not XML. It serves twice: CONFIG can give it as it is, while
    // CONF_TEMPLATE with execute=1 needs a buttons document.
    Sql("insert into CONF_SOLUTION (SOL_ID, SECTION, NAME, DATA) values (1, 'Report', 'Logo', 'modrá')");
    params = {"cfg=sol", "section=Report", "location=Logo", "filename=logo.xml", "execute=0"};
    ASSERT_TRUE(admin.ProcessSubCmds(1, "CONFIG", error, container, params)) << error;
    ASSERT_NE(container.FindStream("logo.xml"), nullptr);
    // A setting is delivered wrapped in XML, with its value in a DATA element, under the filename
    // from the list.
    EXPECT_NE(container.FindStream("logo.xml")->find("<DATA>"), std::string::npos);
    params = {"cfg=sol", "section=Report", "location=Logo", "ext=hpb", "filename=b.xml", "execute=1"};
    EXPECT_FALSE(admin.ProcessSubCmds(1, "CONF_TEMPLATE", error, container, params));
    // A setting that is no buttons document has no style sheet to give.
    EXPECT_EQ(error, "THPBEngine: the template Logo has no style sheet.");
    // An unknown command counts as success and does nothing.
    EXPECT_TRUE(admin.ProcessSubCmds(1, "OTHER", error, container, params));
    // The container is shared by the calls and never emptied, so the count covers them all:
    // All.qry and logo.xml. The three failed commands and the unknown one added no file.
    EXPECT_EQ(container.Count(), 2);
}

INSTANTIATE_TEST_SUITE_P(Generations, QueryRuns, ::testing::Values(SchemaGeneration::V4, SchemaGeneration::V3),
                         NameOf);

}  // namespace
}  // namespace kx::test
