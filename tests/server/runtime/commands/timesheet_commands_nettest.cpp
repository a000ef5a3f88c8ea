// The time sheet commands through the real KxSrv4: the request documents
// arrive as data blocks, rows come back with their statement positions,
// update steps are all or nothing and an insert with a form answers the new
// keys.
#include <gtest/gtest.h>

#include <string>

#include "records_server_fixture.h"

namespace kx {
namespace {

class TimeSheetCommands : public test::RecordsServer {
protected:
    void SetUp() override {
        test::RecordsServer::SetUp();
        if (HasFatalFailure()) return;
        Sql("create table TS_T (ID integer not null primary key, NAME varchar(30))");
        Sql("insert into TS_T (ID, NAME) values (1, 'a')");
    }
};

TEST_P(TimeSheetCommands, GroupRowsCarryTheStatementPositionAndBoundValues) {
    const std::string request =
        "<TS_GROUPS_REQUEST><PARAMETERS><NAME type=\"string\">it's</NAME></PARAMETERS><GROUPS>"
        "<GROUP><![CDATA[update TS_T set NAME = 'x']]></GROUP>"
        "<GROUP><![CDATA[select ID, cast(:NAME as varchar(20)) as TEXT from TS_T]]></GROUP>"
        "</GROUPS></TS_GROUPS_REQUEST>";
    const std::string header = test::AskWithData(admin, "1 tsGroupsRequest", "", request);
    ASSERT_NE(header.find(" tsGroups"), std::string::npos) << header;
    const std::string rows = test::FramePayload(admin, header);
    EXPECT_NE(rows.find("sid=\"1\""), std::string::npos) << rows;
    EXPECT_EQ(rows.find("sid=\"0\""), std::string::npos) << rows;
    EXPECT_TRUE(rows.find("it's") != std::string::npos || rows.find("it&apos;s") != std::string::npos) << rows;
    EXPECT_EQ(Value("select NAME from TS_T where ID = 1"), "a");
}

// The window writes text values in CDATA, whatever their type: a CDATA
// value binds as its text, in the group and in the item requests alike.
TEST_P(TimeSheetCommands, CDataParametersBindAsText) {
    const std::string parameters =
        "<PARAMETERS><P_NAME type=\"string\"><![CDATA[BarChild]]></P_NAME>"
        "<P_ID type=\"integer\"><![CDATA[1]]></P_ID></PARAMETERS>";
    const std::string statement =
        "<![CDATA[select ID, cast(:P_NAME as varchar(20)) as TEXT from TS_T where ID = :P_ID]]>";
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
        ASSERT_NE(header.find(" " + c.reply), std::string::npos) << c.command << ": " << header;
        const std::string rows = test::FramePayload(admin, header);
        EXPECT_NE(rows.find("BarChild"), std::string::npos) << c.command << ": " << rows;
        EXPECT_NE(rows.find("<ID type=\"integer\">1</ID>"), std::string::npos) << c.command << ": " << rows;
    }
}

TEST_P(TimeSheetCommands, UpdateStepsAreAllOrNothing) {
    const std::string failing =
        "<TS_ITEM_UPDATE><PARAMETERS><NAME type=\"string\">b</NAME></PARAMETERS>"
        "<UPDATE><![CDATA[update TS_T set NAME = :NAME where ID = 1\r\n///\r\n"
        "insert into TS_T (ID) values (1)]]></UPDATE></TS_ITEM_UPDATE>";
    const std::string failed = test::AskWithData(admin, "1 tsItemUpdate", "", failing);
    EXPECT_EQ(failed.rfind("1 tsItemUpdateFailed ", 0), 0u) << failed;
    EXPECT_EQ(Value("select NAME from TS_T where ID = 1"), "a");

    const std::string good =
        "<TS_ITEM_UPDATE><PARAMETERS><NAME type=\"string\">b</NAME></PARAMETERS>"
        "<UPDATE><![CDATA[update TS_T set NAME = :NAME where ID = 1]]></UPDATE></TS_ITEM_UPDATE>";
    EXPECT_EQ(test::AskWithData(admin, "2 tsItemUpdate", "", good), "2 tsItemUpdateDone ,ROWSAFFECTED=1");
    EXPECT_EQ(Value("select NAME from TS_T where ID = 1"), "b");
    EXPECT_EQ(test::AskWithData(admin, "3 tsItemUpdate", "", "x"), "3 tsItemUpdateFailed Invalid parameter list");
}

TEST_P(TimeSheetCommands, AnInsertWithTheFormAnswersKeyAndClassKey) {
    const std::string dbColumn = v4 ? "SOL_ID" : "OBJECTS_DB", idColumn = v4 ? "OBJECT_ID" : "OBJECTS_ID";
    const std::string cdbColumn = v4 ? "CSOL_ID" : "CLASSES_DB", cidColumn = v4 ? "CLASS_ID" : "CLASSES_ID";
    const std::string insert =
        "<TS_ITEM_INSERT><PARAMETERS><ID type=\"integer\">5</ID></PARAMETERS>"
        "<UPDATE><![CDATA[insert into TS_T (ID) values (:ID)\r\n///\r\nselect 1 as " + dbColumn + ", ID as " +
        idColumn + ", 1 as " + cdbColumn + ", 9 as " + cidColumn + " from TS_T where ID = :ID]]></UPDATE>"
        "</TS_ITEM_INSERT>";
    const std::string reply = test::AskWithData(admin, "1 tsItemUpdate", "insert,showform", insert);
    EXPECT_EQ(reply.rfind("1 tsItemUpdateDone insert,showform,", 0), 0u) << reply;
    EXPECT_NE(reply.find("\"key=1,5\""), std::string::npos) << reply;
    EXPECT_NE(reply.find("\"ckey=1,9\""), std::string::npos) << reply;
    EXPECT_EQ(Value("select count(*) from TS_T where ID = 5"), "1");
}

INSTANTIATE_TEST_SUITE_P(Generations, TimeSheetCommands,
                         ::testing::Values(test::SchemaGeneration::V4, test::SchemaGeneration::V3),
                         test::GenerationName);

}  // namespace
}  // namespace kx
