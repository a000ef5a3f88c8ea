// SQL text of an ordinary user's client through the real KxSrv4: it reads
// the tables the server's commands keep only through the views filtered by
// his rights and his group's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "records_server_fixture.h"

namespace kx::test {
namespace client_sql_rights {

class ClientSqlRights : public RecordsServer {
protected:
    // The reply line and, for a stream frame, its payload after a "|".
    std::string Reply(TLineClient& client, const std::string& line) {
        const std::string header = Ask(client, line);
        if (header.find(" stream ") == std::string::npos) return header;
        return header + "|" + FramePayload(client, header);
    }
    // BOB as a member of the group CLERKS.
    void JoinClerks() {
        Sql("INSERT INTO SECURITY_USERS (USER_NAME, FLAG_GROUP, NAME) VALUES ('CLERKS', 1, 'Clerks')");
        Sql("UPDATE OR INSERT INTO SECURITY_USERS (USER_NAME, GROUP_NAME, FLAG_GROUP, NAME) "
            "VALUES ('BOB', 'CLERKS', 0, 'Bob') MATCHING (USER_NAME)");
    }
};

// An object's id as the statements below write it.
std::string Tag(const std::string& id) { return "id" + id + ";"; }

bool Shows(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST_P(ClientSqlRights, TheViewsShowAClerkOnlyWhatHisAndHisGroupsRightsLetHimRead) {
    JoinClerks();
    const std::string own = NewObject("OwnHidden"), grouped = NewObject("GroupHidden"), open = NewObject("Open");
    Restrict(own, "select");
    Sql("INSERT INTO SECURITY_OBJECTS (USER_NAME, OBJECT_ID, R_SELECT) VALUES ('CLERKS', " + grouped + ", 0)");
    for (const std::string& id : {own, grouped, open})
        Sql("INSERT INTO OBJECT_PROPS (OBJECT_ID, PROPERTY_ID, DATA) VALUES (" + id + ", -1, 'phone" + id + "')");
    const struct {
        std::string line, shown;
        std::vector<std::string> hidden;
    } cases[] = {
        {"1 sqlSelectAsTXT select name from v_objects", "Open", {"OwnHidden", "GroupHidden"}},
        {"2 sqlSelectAsTXT select 'id' || object_id || ';' from v_object_tree", Tag(open), {Tag(own), Tag(grouped)}},
        {"3 sqlSelectAsTXT select data from v_object_props", "phone" + open, {"phone" + own, "phone" + grouped}},
        {"4 sqlSelectAsTXT select 'id' || object_id || ';' from v_objects_history", Tag(open),
         {Tag(own), Tag(grouped)}},
    };
    for (const auto& c : cases) {
        const std::string clerkReply = Reply(clerk, c.line), adminReply = Reply(admin, c.line);
        EXPECT_TRUE(Shows(clerkReply, c.shown)) << c.line << "\n" << clerkReply;
        for (const std::string& hidden : c.hidden) {
            EXPECT_FALSE(Shows(clerkReply, hidden)) << c.line << "\n" << clerkReply;
            EXPECT_TRUE(Shows(adminReply, hidden)) << c.line << "\n" << adminReply;
        }
    }
}

TEST_P(ClientSqlRights, TheViewsHideAPropertyARelationAndATemplateTheGroupMayNotRead) {
    JoinClerks();
    const std::string a = NewObject("A"), b = NewObject("B");
    for (const char* sql :
         {"INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND) VALUES (-2, 'Salary', 0)",
          "INSERT INTO RELATIONS (RELATION_ID, NAME, BIDIRECTIONAL) VALUES (-1, 'Colleague', 1)",
          "INSERT INTO RELATIONS (RELATION_ID, NAME, BIDIRECTIONAL) VALUES (-2, 'Rival', 1)",
          "INSERT INTO SECURITY_PROPERTIES (USER_NAME, PROPERTY_ID, R_SELECT) VALUES ('CLERKS', -2, 0)",
          "INSERT INTO SECURITY_RELATIONS (USER_NAME, RELATION_ID, R_SELECT) VALUES ('CLERKS', -2, 0)",
          "INSERT INTO TEMPLATES (SOL_ID, TEMPLATE_ID, NAME, EXTENSION) VALUES (1, 901, 'OpenReport', 'rpt')",
          "INSERT INTO TEMPLATES (SOL_ID, TEMPLATE_ID, NAME, EXTENSION) VALUES (1, 902, 'ClosedReport', 'rpt')",
          "INSERT INTO SECURITY_TEMPLATES (USER_NAME, SOL_ID, TEMPLATE_ID, R_ACCESS) VALUES ('CLERKS', 1, 902, 0)"})
        Sql(sql);
    Sql("INSERT INTO OBJECT_PROPS (OBJECT_ID, PROPERTY_ID, DATA) VALUES (" + a + ", -1, 'phoneA')");
    Sql("INSERT INTO OBJECT_PROPS (OBJECT_ID, PROPERTY_ID, DATA) VALUES (" + a + ", -2, 'salaryA')");
    Sql("INSERT INTO OBJECT_RELS (OBJECT_ID_FROM, OBJECT_ID_TO, RELATION_ID, BIDIRECTIONAL) VALUES (" + a + ", " + b +
        ", -1, 1)");
    Sql("INSERT INTO OBJECT_RELS (OBJECT_ID_FROM, OBJECT_ID_TO, RELATION_ID, BIDIRECTIONAL) VALUES (" + a + ", " + b +
        ", -2, 1)");
    const struct {
        std::string line, shown, hidden;
    } cases[] = {
        {"1 sqlSelectAsTXT select data from v_object_props", "phoneA", "salaryA"},
        {"2 sqlSelectAsTXT select 'rel' || relation_id from v_object_rels", "rel-1", "rel-2"},
        {"3 sqlSelectAsTXT select name from v_templates where sol_id = 1", "OpenReport", "ClosedReport"},
    };
    for (const auto& c : cases) {
        const std::string clerkReply = Reply(clerk, c.line), adminReply = Reply(admin, c.line);
        EXPECT_TRUE(Shows(clerkReply, c.shown)) << c.line << "\n" << clerkReply;
        EXPECT_FALSE(Shows(clerkReply, c.hidden)) << c.line << "\n" << clerkReply;
        EXPECT_TRUE(Shows(adminReply, c.hidden)) << c.line << "\n" << adminReply;
    }
}

TEST_P(ClientSqlRights, TheSettingsViewsShowAUserHisOwnRowsAndTheSolutionsRows) {
    Sql("INSERT INTO CONF_USER (USER_NAME, SECTION, NAME, DATA) VALUES ('SYSDBA', 'MAIL', 'PW', 'adminpw')");
    Sql("INSERT INTO CONF_USERSOL (USER_NAME, SOL_ID, SECTION, NAME, DATA) VALUES ('SYSDBA', 1, 'MAIL', 'PW', 'adminpw')");
    Sql("INSERT INTO CONF_USER (USER_NAME, SECTION, NAME, DATA) VALUES ('bob', 'MAIL', 'PW', 'bobpw')");
    Sql("INSERT INTO CONF_USERSOL (USER_NAME, SOL_ID, SECTION, NAME, DATA) VALUES ('BOB', 1, 'MAIL', 'PW', 'bobsol')");
    Sql("INSERT INTO CONF_SOLUTION (SOL_ID, SECTION, NAME, DATA) VALUES (1, 'MAIL', 'HOST', 'smtp')");
    for (const auto& [line, shown] : {std::pair<std::string, std::string>{"1 sqlSelectAsTXT select data from v_conf_user", "bobpw"},
                                      {"2 sqlSelectAsTXT select data from v_conf_usersol", "bobsol"},
                                      {"3 sqlSelectAsTXT select data from v_conf_solution", "smtp"}}) {
        const std::string reply = Reply(clerk, line);
        EXPECT_TRUE(Shows(reply, shown)) << line << "\n" << reply;
        EXPECT_FALSE(Shows(reply, "adminpw")) << line << "\n" << reply;
    }
}

INSTANTIATE_TEST_SUITE_P(NewGeneration, ClientSqlRights, ::testing::Values(SchemaGeneration::V4), GenerationName);

}  // namespace client_sql_rights
}  // namespace kx::test
