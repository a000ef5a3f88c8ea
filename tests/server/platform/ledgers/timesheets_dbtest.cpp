// The time sheet requests of a logged-in platform against a real database:
// rows as isql-fb reads them, values always bound, update steps all or
// nothing.
#include <gtest/gtest.h>

#include <sstream>

#include "common/xml/xml_document.h"
#include "server/platform/platform.h"
#include "server/platform/ledgers/timesheets.h"
#include "support/fb_test_db.h"
#include "support/temp_dir.h"

namespace kx::test {
namespace {

// The rows are chosen for the filters: resource 3 has another KIND, task 13 lies outside December,
// and the apostrophe in O'Brien would break a statement that pasted the value in unquoted. The
// primary key on TASK lets a test provoke a failing insert.
const std::string kTimesheetTables = DbVersionProcedure() + R"(
create table DUAL (X integer); insert into DUAL values (1);
create table RES (ID integer not null primary key, NAME varchar(60), KIND integer);
create table TASK (ID integer not null primary key, RES_ID integer, TEXT varchar(60), STARTS timestamp);
insert into RES values (1, 'Jana', 1);
insert into RES values (2, 'O''Brien', 1);
insert into RES values (3, 'Stroj', 2);
insert into TASK values (10, 1, 'a', '2026-12-01 08:00:00');
insert into TASK values (11, 1, 'b', '2026-12-02 08:00:00');
insert into TASK values (12, 2, 'c', '2026-12-01 09:00:00');
insert into TASK values (13, 2, 'd', '2027-01-05 09:00:00');
commit;
)";

class TimeSheets : public ::testing::Test {
protected:
    // The script has to run before the login, because the login reads the database version from
    // the procedure the script creates.
    void SetUp() override {
        db.Run(kTimesheetTables);
        std::string version, type;
        ASSERT_TRUE(p.Login("a", db.Path(), db.User(), db.Password(), "", "WIN1250", error, version, type)) << error;
    }
    // (sid or group/sid, ID) of every row of a reply.
    static std::vector<std::string> Rows(const std::string& reply) {
        // Rows without a group attribute get "-" in its place, so a row of the first group
        // statement with ID 1 reads "-/0/1".
        std::vector<std::string> rows;
        const XmlDocument doc = XmlDocument::LoadMemory(reply);
        for (const XmlNode& r : doc.root().children("R"))
            rows.push_back(r.attr("group", "-") + "/" + r.attr("sid") + "/" + r.child("ID").text());
        return rows;
    }
    // Gives the reference answer over the test database's own connection, not the platform's. The
    // select must name its key column ID, or at() throws.
    std::vector<std::string> IsqlIds(const std::string& select) {
        std::vector<std::string> ids;
        for (const IsqlRow& row : db.Query(select + ";")) ids.push_back(row.at("ID"));
        return ids;
    }

    // Members are destroyed in reverse order: the platform goes first, then the database, and the
    // directory holding its file last. Moving a declaration would change that.
    TempDir dir;
    FbTestDb db{dir};
    TPlatform p;
    std::string error;
};

TEST_F(TimeSheets, GroupStatementsRunWithBoundParametersAndTheirPosition) {
    // The apostrophe in the NAME value is not doubled, which works because the value is bound and
    // never becomes SQL text. Both parameters are sent although each select uses just one of them.
    const std::string request =
        "<TS_GROUPS_REQUEST><PARAMETERS><KIND type=\"integer\">1</KIND>"
        "<NAME type=\"string\">O'Brien</NAME></PARAMETERS><GROUPS>"
        "<GROUP><![CDATA[select ID, NAME from RES where KIND = :KIND order by ID]]></GROUP>"
        "<GROUP><![CDATA[update RES set NAME = 'x']]></GROUP>"
        "<GROUP><![CDATA[select ID from RES where NAME = :NAME]]></GROUP>"
        "</GROUPS></TS_GROUPS_REQUEST>";
    std::ostringstream out;
    ASSERT_TRUE(TimeSheetGroups(p, request, out, error)) << error;
    std::vector<std::string> expected;
    // The middle number is the statement's position in the request. Position 1 belongs to the
    // update and yields no rows, so the full list is -/0/1, -/0/2, -/2/2.
    for (const std::string& id : IsqlIds("select ID from RES where KIND = 1 order by ID")) expected.push_back("-/0/" + id);
    for (const std::string& id : IsqlIds("select ID from RES where NAME = 'O''Brien'")) expected.push_back("-/2/" + id);
    EXPECT_EQ(Rows(out.str()), expected);
    // The non-query group statement did not run.
    EXPECT_EQ(IsqlIds("select ID from RES where NAME = 'x'"), std::vector<std::string>{});
}

TEST_F(TimeSheets, ItemStatementsRunOncePerGroupWithGroupValues) {
    // The name :GROUPS$OBJECT_ID takes the OBJECT_ID of the group being worked on, while TIME_FROM
    // and TIME_TO stay the same for both groups.
    const std::string request =
        "<TS_ITEMS_REQUEST><PARAMETERS><TIME_FROM type=\"datetime\">2026-12-01</TIME_FROM>"
        "<TIME_TO type=\"datetime\">2026-12-31</TIME_TO></PARAMETERS>"
        "<GROUPS><GROUP><OBJECT_ID type=\"integer\">1</OBJECT_ID></GROUP>"
        "<GROUP><OBJECT_ID type=\"integer\">2</OBJECT_ID></GROUP></GROUPS>"
        "<ITEMS><ITEM><![CDATA[select ID from TASK where RES_ID = :GROUPS$OBJECT_ID"
        " and STARTS between :TIME_FROM and :TIME_TO order by ID]]></ITEM></ITEMS></TS_ITEMS_REQUEST>";
    std::ostringstream out;
    ASSERT_TRUE(TimeSheetItems(p, request, out, error)) << error;
    std::vector<std::string> expected;
    // The group number in a reply counts from 0, while the resource ids start at 1, hence g + 1.
    // Group 0 gives tasks 10 and 11, group 1 gives task 12, as task 13 starts in January.
    for (int g = 0; g < 2; ++g)
        for (const std::string& id : IsqlIds("select ID from TASK where RES_ID = " + std::to_string(g + 1) +
                                             " and STARTS between '2026-12-01' and '2026-12-31' order by ID"))
            expected.push_back(std::to_string(g) + "/0/" + id);
    EXPECT_EQ(Rows(out.str()), expected);
}

TEST_F(TimeSheets, RequestsWithoutADocumentAreRefused) {
    // An empty text and a text that is not XML must end alike at all three entry points, with a
    // plain error and no exception.
    for (const std::string bad : {"", "not xml"}) {
        std::ostringstream out;
        EXPECT_FALSE(TimeSheetGroups(p, bad, out, error));
        EXPECT_EQ(error, "Invalid parameter list");
        EXPECT_FALSE(TimeSheetItems(p, bad, out, error));
        EXPECT_EQ(error, "Invalid parameter list");
        std::string results;
        EXPECT_FALSE(TimeSheetItemUpdate(p, "", bad, results, error));
        EXPECT_EQ(error, "Invalid parameter list");
    }
    std::string results;
    // A well-formed document is not enough: an UPDATE element holding just a blank contains no
    // step to run and is refused the same way.
    EXPECT_FALSE(TimeSheetItemUpdate(p, "", "<TS_ITEM_UPDATE><UPDATE> </UPDATE></TS_ITEM_UPDATE>", results, error));
    EXPECT_EQ(error, "Invalid parameter list");
}

TEST_F(TimeSheets, UpdateStepsAreAllOrNothing) {
    std::string results;
    // A line of three slashes separates the steps. The first step is valid, the second inserts ID
    // 11, which TASK already has, and so breaks the primary key.
    const std::string failing =
        "<TS_ITEM_UPDATE><PARAMETERS><TEXT type=\"string\">it's</TEXT><ID type=\"integer\">10</ID></PARAMETERS>"
        "<UPDATE><![CDATA[update TASK set TEXT = :TEXT where ID = :ID\r\n///\r\n"
        "insert into TASK (ID) values (11)]]></UPDATE></TS_ITEM_UPDATE>";
    EXPECT_FALSE(TimeSheetItemUpdate(p, "", failing, results, error));
    EXPECT_NE(error, "");
    // The text is read over another connection and is still the old one, so the successful first
    // step was undone along with the failed second.
    EXPECT_EQ(db.Query("select TEXT from TASK where ID = 10;").at(0).at("TEXT"), "a");

    // Here a single GROUP stands directly under the root, without a GROUPS element, yet its value
    // is still addressed as :GROUPS$OBJECT_ID.
    const std::string good =
        "<TS_ITEM_UPDATE><PARAMETERS><TEXT type=\"string\">it's</TEXT></PARAMETERS>"
        "<GROUP><OBJECT_ID type=\"integer\">2</OBJECT_ID></GROUP>"
        "<UPDATE><![CDATA[update TASK set TEXT = :TEXT where RES_ID = :GROUPS$OBJECT_ID]]></UPDATE></TS_ITEM_UPDATE>";
    ASSERT_TRUE(TimeSheetItemUpdate(p, "", good, results, error)) << error;
    // Resource 2 has tasks 12 and 13, so one statement changes two rows.
    EXPECT_EQ(results, "ROWSAFFECTED=2");
    EXPECT_EQ(db.Query("select count(*) as N from TASK where TEXT = 'it''s';").at(0).at("N"), "2");
}

TEST_F(TimeSheets, ShowFormInsertAnswersTheNewKeys) {
    // The second step reads back the row the first one inserted, so both must run in this order
    // and in the same transaction. The ID parameter is bound in both.
    const std::string insert =
        "<TS_ITEM_INSERT><PARAMETERS><ID type=\"integer\">20</ID></PARAMETERS>"
        "<UPDATE><![CDATA[insert into TASK (ID, RES_ID) values (:ID, 3)\r\n///\r\n"
        "select 7 as SOL_ID, ID as OBJECT_ID, 7 as CSOL_ID, 99 as CLASS_ID from TASK where ID = :ID]]></UPDATE>"
        "</TS_ITEM_INSERT>";
    std::string results;
    ASSERT_TRUE(TimeSheetItemUpdate(p, "insert,showform", insert, results, error)) << error;
    // The key joins SOL_ID and OBJECT_ID of the select, the class key joins CSOL_ID and CLASS_ID.
    // The test searches for the pieces, so it does not fix their order in the result.
    EXPECT_NE(results.find("\"key=7,20\""), std::string::npos) << results;
    EXPECT_NE(results.find("\"ckey=7,99\""), std::string::npos) << results;
    // The count is that of the insert; the select that follows neither adds to it nor resets it.
    EXPECT_NE(results.find("ROWSAFFECTED=1"), std::string::npos) << results;
    // Seen from another connection, the new row must have been committed by the call.
    EXPECT_EQ(IsqlIds("select ID from TASK where ID = 20"), std::vector<std::string>{"20"});
}

}  // namespace
}  // namespace kx::test
