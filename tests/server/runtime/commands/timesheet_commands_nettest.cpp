// The time sheet commands through the real KxSrv4: the request documents
// arrive as data blocks, rows come back with their statement positions,
// update steps are all or nothing and an insert with a form answers the new
// keys. Item rows carry their object's change stamp, and a change sent with
// a stamp the object no longer has is refused.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "records_server_fixture.h"

namespace kx {
namespace {

// Gives the statements of the requests a table of their own, TS_T, so the tests can count and
// compare its rows without regard to the records of the schema.
class TimeSheetCommands : public test::RecordsServer {
protected:
    void SetUp() override {
        test::RecordsServer::SetUp();
        // A failed ASSERT in the base SetUp leaves only that function, so without this check the
        // statements below would run with no working server.
        if (HasFatalFailure()) return;
        Sql("create table TS_T (ID integer not null primary key, NAME varchar(30))");
        // The one row (1, 'a') serves twice: its name shows whether an update took hold, and its
        // key makes a second insert of ID 1 fail.
        Sql("insert into TS_T (ID, NAME) values (1, 'a')");
    }
};

// Sends two statements, an update and a select. Rows may come from the select alone, and the
// update must leave the table as it was.
TEST_P(TimeSheetCommands, GroupRowsCarryTheStatementPositionAndBoundValues) {
    // The apostrophe in the value would end a quoted SQL literal, so the text comes back whole
    // only if it is bound as a parameter. The cast gives the parameter a type, which Firebird
    // needs in a select list.
    const std::string request =
        "<TS_GROUPS_REQUEST><PARAMETERS><NAME type=\"string\">it's</NAME></PARAMETERS><GROUPS>"
        "<GROUP><![CDATA[update TS_T set NAME = 'x']]></GROUP>"
        "<GROUP><![CDATA[select ID, cast(:NAME as varchar(20)) as TEXT from TS_T]]></GROUP>"
        "</GROUPS></TS_GROUPS_REQUEST>";
    const std::string header = test::AskWithData(admin, "1 tsGroupsRequest", "", request);
    ASSERT_NE(header.find(" tsGroups"), std::string::npos) << header;
    const std::string rows = test::FramePayload(admin, header);
    // Positions count from 0 over all statements of the request, those without rows included: the
    // select stands second and so gets 1.
    EXPECT_NE(rows.find("sid=\"1\""), std::string::npos) << rows;
    EXPECT_EQ(rows.find("sid=\"0\""), std::string::npos) << rows;
    // An XML writer may leave an apostrophe in text as it is or escape it; both forms are correct.
    EXPECT_TRUE(rows.find("it's") != std::string::npos || rows.find("it&apos;s") != std::string::npos) << rows;
    // The update in the first group must not have changed the row.
    EXPECT_EQ(Value("select NAME from TS_T where ID = 1"), "a");
}

// The window writes text values in CDATA, whatever their type: a CDATA
// value binds as its text, in the group and in the item requests alike.
TEST_P(TimeSheetCommands, CDataParametersBindAsText) {
    // P_ID is declared integer yet written in CDATA, so the test covers a value that is not a
    // string as well.
    const std::string parameters =
        "<PARAMETERS><P_NAME type=\"string\"><![CDATA[BarChild]]></P_NAME>"
        "<P_ID type=\"integer\"><![CDATA[1]]></P_ID></PARAMETERS>";
    // P_NAME comes back as a column and P_ID picks the row, so each parameter has a visible effect
    // in the reply.
    const std::string statement =
        "<![CDATA[select ID, cast(:P_NAME as varchar(20)) as TEXT from TS_T where ID = :P_ID]]>";
    // Both requests share the parameters and the statement and differ just in the elements around
    // them and in the reply word.
    struct Case {
        std::string command, reply, request;
    } cases[] = {
        {"tsGroupsRequest", "tsGroups",
         "<TS_GROUPS_REQUEST>" + parameters + "<GROUPS><GROUP>" + statement + "</GROUP></GROUPS></TS_GROUPS_REQUEST>"},
        {"tsItemsRequest", "tsItems",
         "<TS_ITEMS_REQUEST>" + parameters + "<ITEMS><ITEM>" + statement + "</ITEM></ITEMS></TS_ITEMS_REQUEST>"},
    };
    for (const Case& c : cases) {
        const std::string header = test::AskWithData(admin, "1 " + c.command, "", c.request);
        // Ends the test on a refusal, because FramePayload below needs the header of a stream
        // frame.
        ASSERT_NE(header.find(" " + c.reply), std::string::npos) << c.command << ": " << header;
        const std::string rows = test::FramePayload(admin, header);
        EXPECT_NE(rows.find("BarChild"), std::string::npos) << c.command << ": " << rows;
        EXPECT_NE(rows.find("<ID type=\"integer\">1</ID>"), std::string::npos) << c.command << ": " << rows;
    }
}

// A line of "///" separates the steps. The first sets the name to b, the second breaks the primary
// key with ID 1, and the name must be a again afterwards.
TEST_P(TimeSheetCommands, UpdateStepsAreAllOrNothing) {
    const std::string failing =
        "<TS_ITEM_UPDATE><PARAMETERS><NAME type=\"string\">b</NAME></PARAMETERS>"
        "<UPDATE><![CDATA[update TS_T set NAME = :NAME where ID = 1\r\n///\r\n"
        "insert into TS_T (ID) values (1)]]></UPDATE></TS_ITEM_UPDATE>";
    const std::string failed = test::AskWithData(admin, "1 tsItemUpdate", "", failing);
    // rfind from position 0 is a test of the beginning; what follows is error text and is not
    // compared.
    EXPECT_EQ(failed.rfind("1 tsItemUpdateFailed ", 0), 0u) << failed;
    EXPECT_EQ(Value("select NAME from TS_T where ID = 1"), "a");

    const std::string good =
        "<TS_ITEM_UPDATE><PARAMETERS><NAME type=\"string\">b</NAME></PARAMETERS>"
        "<UPDATE><![CDATA[update TS_T set NAME = :NAME where ID = 1]]></UPDATE></TS_ITEM_UPDATE>";
    // The reply repeats the request's parameters, empty here, before its own, which is why it has
    // a comma right after the space.
    EXPECT_EQ(test::AskWithData(admin, "2 tsItemUpdate", "", good), "2 tsItemUpdateDone ,ROWSAFFECTED=1");
    EXPECT_EQ(Value("select NAME from TS_T where ID = 1"), "b");
    // A block that is not an XML document gets a refusal of its own and not a statement's error.
    EXPECT_EQ(test::AskWithData(admin, "3 tsItemUpdate", "", "x"), "3 tsItemUpdateFailed Invalid parameter list");
}

TEST_P(TimeSheetCommands, AnInsertWithTheFormAnswersKeyAndClassKey) {
    // The reply's keys are found by column name, and the generations name the columns differently.
    const std::string dbColumn = v4 ? "SOL_ID" : "OBJECTS_DB", idColumn = v4 ? "OBJECT_ID" : "OBJECTS_ID";
    const std::string cdbColumn = v4 ? "CSOL_ID" : "CLASSES_DB", cidColumn = v4 ? "CLASS_ID" : "CLASSES_ID";
    // The second step reads the row the first one inserted, through the same :ID. With ID 5 it
    // yields 1, 5, 1 and 9, which become "key=1,5" and "ckey=1,9"; the quotes keep the comma
    // inside one parameter.
    const std::string insert =
        "<TS_ITEM_INSERT><PARAMETERS><ID type=\"integer\">5</ID></PARAMETERS>"
        "<UPDATE><![CDATA[insert into TS_T (ID) values (:ID)\r\n///\r\nselect 1 as " + dbColumn + ", ID as " +
        idColumn + ", 1 as " + cdbColumn + ", 9 as " + cidColumn + " from TS_T where ID = :ID]]></UPDATE>"
        "</TS_ITEM_INSERT>";
    const std::string reply = test::AskWithData(admin, "1 tsItemUpdate", "insert,showform", insert);
    EXPECT_EQ(reply.rfind("1 tsItemUpdateDone insert,showform,", 0), 0u) << reply;
    EXPECT_NE(reply.find("\"key=1,5\""), std::string::npos) << reply;
    EXPECT_NE(reply.find("\"ckey=1,9\""), std::string::npos) << reply;
    // The row must have been committed, and once only, not just read by the select of the same
    // request.
    EXPECT_EQ(Value("select count(*) from TS_T where ID = 5"), "1");
}

// Two clerks on one meeting: both read it, the second moves it, then the
// first, whose view is stale, moves it too. His move is refused, the
// second's stays; read again, his move goes through. A deletion sent with
// the old stamp is refused as well.
TEST_P(TimeSheetCommands, AChangeOfAnItemChangedSinceItWasReadIsRefused) {
    if (!v4) GTEST_SKIP() << "items of 3.x databases carry no change stamps";
    const std::string id = NewObject("Porada");
    Sql("insert into PROPERTIES (PROPERTY_ID, NAME, KIND) values (-2, 'Od', 0)");
    Sql("insert into OBJECT_PROPS (OBJECT_ID, PROPERTY_ID, DATA) values (" + id + ", -2, '09:00')");
    // A session of its own, so that the two views of the item can grow apart.
    TLineClient second;
    LogIn(second, "main", "sysdba", "");
    // LogIn reports its failures as fatal ones, which do not leave this function by themselves.
    if (HasFatalFailure()) return;
    // The statement selects no stamp: the lump attribute on the row is added by the server, for
    // the object the key columns name.
    const std::string items = "<TS_ITEMS_REQUEST><ITEMS><ITEM><![CDATA[select 1 as SOL_ID, o.OBJECT_ID, o.NAME as "
                              "TITLE from OBJECTS o where o.OBJECT_ID = " + id + "]]></ITEM></ITEMS></TS_ITEMS_REQUEST>";
    // Returns the stamp an item is read with, or an empty string. EXPECT is used because ASSERT
    // cannot stand in a lambda that returns a value.
    const auto stampRead = [&](TLineClient& client) {
        const std::string header = test::AskWithData(client, "1 tsItemsRequest", "", items);
        const std::string rows = test::FramePayload(client, header);
        std::smatch m;
        EXPECT_TRUE(std::regex_search(rows, m, std::regex("<R [^>]*lump=\"([0-9.]+)\""))) << rows;
        return m.size() > 1 ? m[1].str() : std::string();
    };
    // The statement changes a property row and not the object's own, while REC_VERSION names the
    // object. So the stamp has to follow changes of the properties too.
    const auto move = [&](TLineClient& client, const std::string& stamp, const std::string& time) {
        const std::string update = "<TS_ITEM_UPDATE><PARAMETERS><TIME_FROM type=\"string\">" + time +
                                   "</TIME_FROM></PARAMETERS><UPDATE><![CDATA[update OBJECT_PROPS set DATA = "
                                   ":TIME_FROM where OBJECT_ID = " + id + " and PROPERTY_ID = -2]]></UPDATE>"
                                   "<REC_VERSION oid=\"" + id + "\" lump=\"" + stamp + "\"/></TS_ITEM_UPDATE>";
        return test::AskWithData(client, "2 tsItemUpdate", "", update);
    };
    // Both sessions read before either writes; this makes the first one's stamp stale after the
    // second one's move.
    const std::string first = stampRead(admin), seen = stampRead(second);
    // Two failed reads would both be empty and compare as equal.
    ASSERT_FALSE(first.empty());
    ASSERT_EQ(first, seen);
    const std::string moved = move(second, seen, "10:00");
    // The reply carries the object's new stamp, so a client can go on editing without reading the
    // item again.
    EXPECT_EQ(moved.rfind("2 tsItemUpdateDone ,ROWSAFFECTED=1,oid=" + id + ",lump=", 0), 0u) << moved;
    EXPECT_EQ(move(admin, first, "11:00"), "2 tsItemUpdateFailed Record was changed by another user.");
    // The refused move must leave the second session's time in place.
    EXPECT_EQ(Value("select DATA from OBJECT_PROPS where PROPERTY_ID = -2 and OBJECT_ID = " + id), "10:00");
    // The stamp the move answered is the one the item is read with now.
    const std::string renewed = stampRead(admin);
    EXPECT_NE(moved.find(",lump=" + renewed), std::string::npos) << moved << " / " << renewed;
    // This move succeeds and so gives the object another stamp, which makes renewed itself the old
    // one for the deletion below.
    EXPECT_EQ(move(admin, renewed, "11:00").rfind("2 tsItemUpdateDone ", 0), 0u);
    EXPECT_EQ(Value("select DATA from OBJECT_PROPS where PROPERTY_ID = -2 and OBJECT_ID = " + id), "11:00");
    const std::string deletion = "<TS_ITEM_UPDATE><UPDATE><![CDATA[delete from OBJECTS where OBJECT_ID = " + id +
                                 "]]></UPDATE><REC_VERSION oid=\"" + id + "\" lump=\"" + renewed +
                                 "\"/></TS_ITEM_UPDATE>";
    EXPECT_EQ(test::AskWithData(second, "3 tsItemUpdate", "delete", deletion),
              "3 tsItemUpdateFailed Record was changed by another user.");
    EXPECT_EQ(Value("select count(*) from OBJECTS where OBJECT_ID = " + id), "1");
}

INSTANTIATE_TEST_SUITE_P(Generations, TimeSheetCommands,
                         ::testing::Values(test::SchemaGeneration::V4, test::SchemaGeneration::V3),
                         test::GenerationName);

}  // namespace
}  // namespace kx
