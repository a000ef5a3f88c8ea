// The tables of rights and of settings against a user's own SQL, through the
// real KxSrv4: what a user sends with sqlExec changes no rights row unless
// he holds the administrators' role, and no settings of another user or of a
// solution, nor his own settings; isql-fb reads each table as it was. The
// server's commands write his own settings, the administrators' role writes
// rights through the security commands and a copied object keeps its rights.
#include <regex>
#include <vector>

#include "server/runtime/commands/records_server_fixture.h"
#include "support/fb_test_db.h"

namespace kx::test {
namespace {

// A statement of the user and whether the database lets it through.
struct TWrite {
    std::string sql;
    // True demands a reply of exactly one affected row; false demands a commandFail reply and a
    // table that lists the same rows as before the statement.
    bool allowed;
};

class RightsAndSettingsWrites : public RecordsServer {
protected:
    void SetUp() override {
        RecordsServer::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so without this
        // check the login would go on with a fixture that is only partly set up.
        if (HasFatalFailure()) return;
        LogIn(bob, "clerk", "bob", "");  // no role, on either generation
    }

    // Every row of the table as isql-fb lists it.
    std::vector<IsqlRow> Rows(const std::string& table) {
        // The fixed order makes two listings comparable with ==, so the table needs at least three
        // columns. The read opens the database file itself instead of asking the server, so it
        // shows what is really stored, whatever the server replied.
        return FbTestDb(FbTestDb::ExistingFile{}, database).Query("select * from " + table + " order by 1, 2, 3;");
    }

    // Sends each statement with sqlExec; a refused one fails and leaves the
    // table as it was.
    void ExpectWrites(TLineClient& user, const std::string& table, const std::vector<TWrite>& writes) {
        for (const TWrite& w : writes) {
            // Taken anew for each statement, so a change is pinned on the statement that made it
            // and not on an earlier one in the list.
            const std::vector<IsqlRow> before = Rows(table);
            const std::string reply = Ask(user, "7 sqlExec " + w.sql);
            if (w.allowed) {
                EXPECT_EQ(reply, "7 rowsAffected 1") << w.sql;
                continue;
            }
            // rfind with position 0 is a starts-with test: the error text after the prefix is free
            // to differ and is printed when the check fails.
            EXPECT_EQ(reply.rfind("7 commandFail ", 0), 0u) << w.sql << "\n" << reply;
            // The failure reply alone would not show that nothing was stored, so the rows are
            // compared as well.
            EXPECT_EQ(Rows(table), before) << w.sql;
        }
    }

    TLineClient bob;
};

TEST_P(RightsAndSettingsWrites, AUserWithoutARoleCannotLiftHisRestriction) {
    const std::string hidden = NewObject("Tajný");
    Restrict(hidden, "select");
    // The two generations key this table differently: 4.x by user name and object id, the older
    // one by pairs of database and id for both the group and the object. Each branch tries a
    // delete, an update and an insert in its own columns.
    if (v4) {
        ExpectWrites(bob, "SECURITY_OBJECTS",
                     {{"delete from SECURITY_OBJECTS where USER_NAME = 'BOB'", false},
                      {"update SECURITY_OBJECTS set R_SELECT = 1 where OBJECT_ID = " + hidden, false},
                      {"insert into SECURITY_OBJECTS (USER_NAME, OBJECT_ID, R_SELECT) values ('SYSDBA', " + hidden +
                           ", 0)",
                       false}});
    } else {
        ExpectWrites(bob, "SECURITY_OBJECTS",
                     {{"delete from SECURITY_OBJECTS", false},
                      {"update SECURITY_OBJECTS set R_SELECT = 1", false},
                      {"insert into SECURITY_OBJECTS (SECURITY_GROUPS_DB, SECURITY_GROUPS_ID, OBJECTS_DB, OBJECTS_ID, "
                       "R_SELECT) values (1, " + group + ", 1, " + hidden + ", 1)",
                       false}});
    }
}

TEST_P(RightsAndSettingsWrites, EveryRightsTableTakesWritesFromTheAdministratorsRoleOnly) {
    if (!v4) GTEST_SKIP() << "the rights tables of users and roles belong to 4.x databases";
    const std::string id = NewObject("Smlouva");
    // The relation -7 and the template 5 come before the rights rows that name them. Each of the
    // six rights tables gets a row for BOB, so a delete that got through would have something to
    // remove and the comparison of rows would show it. The grants have to stand before the logins
    // below ask for those roles.
    const std::vector<std::string> seeds = {
          "INSERT INTO RELATIONS (RELATION_ID, NAME) VALUES (-7, 'Works at')",
          "INSERT INTO TEMPLATES (SOL_ID, TEMPLATE_ID, NAME, EXTENSION) VALUES (1, 5, 'Sales', 'rpt')",
          "INSERT INTO SECURITY_CLASSES (USER_NAME, SOL_ID, CLASS_ID, R_SELECT) VALUES ('BOB', 1, 2, 0)",
          "INSERT INTO SECURITY_PROPERTIES (USER_NAME, PROPERTY_ID, R_SELECT) VALUES ('BOB', -1, 0)",
          "INSERT INTO SECURITY_RELATIONS (USER_NAME, RELATION_ID, R_SELECT) VALUES ('BOB', -7, 0)",
          "INSERT INTO SECURITY_TEMPLATES (USER_NAME, SOL_ID, TEMPLATE_ID, R_ACCESS) VALUES ('BOB', 1, 5, 0)",
          "INSERT INTO SECURITY_SOLUTIONS (USER_NAME, SOL_ID, R_ACCESS) VALUES ('BOB', 1, 0)",
          "INSERT INTO SECURITY_OBJECTS (USER_NAME, OBJECT_ID, R_SELECT) VALUES ('BOB', " + id + ", 0)",
          "GRANT POWER TO BOB", "GRANT DESIGN TO BOB", "GRANT DBADMIN TO BOB"};
    for (const std::string& sql : seeds) Sql(sql);
    for (const char* role : {"", "POWER", "DESIGN"}) {
        // The role is chosen at login, so each one needs a session of its own.
        TLineClient user;
        // An empty role gives empty login options, while POWER gives ",role=POWER".
        LogIn(user, "clerk", "bob", *role ? std::string(",role=") + role : std::string());
        for (const char* table : {"SECURITY_CLASSES", "SECURITY_PROPERTIES", "SECURITY_RELATIONS", "SECURITY_TEMPLATES",
                                  "SECURITY_SOLUTIONS", "SECURITY_OBJECTS"}) {
            SCOPED_TRACE(std::string(role) + " " + table);
            ExpectWrites(user, table, {{std::string("delete from ") + table + " where USER_NAME = 'BOB'", false}});
        }
    }
    // The security commands write as the administrators' role.
    TLineClient administrator;
    // This is the same user whose deletes were refused above; only the role of the session
    // differs.
    LogIn(administrator, "clerk", "bob", ",role=DBADMIN");
    const std::string update = "<SECURITY><PARAM name=\"sol_id\">1</PARAM><SECURITY_OBJECTS><USER name=\"ANNA\">"
                               "<OBJECT id=\"" + id + "\" state=\"2\">0111</OBJECT></USER></SECURITY_OBJECTS></SECURITY>";
    const std::string reply = AskWithData(administrator, "9 updateSecurity", "scope=none", update);
    EXPECT_TRUE(std::regex_search(reply, std::regex("^9 stream \\d+ security"))) << reply;
    // The reply line only announces the stream, so its payload is read here to leave the
    // connection at the next reply; the content is not checked.
    FramePayload(administrator, reply);
    // The two columns are joined into one string: R_SELECT 0 and R_UPDATE 1 read as "01".
    EXPECT_EQ(Value("select R_SELECT || R_UPDATE from SECURITY_OBJECTS where USER_NAME = 'ANNA' and OBJECT_ID = " + id),
              "01");
}

TEST_P(RightsAndSettingsWrites, ACopyOfAnObjectKeepsItsRights) {
    if (!v4) GTEST_SKIP() << "copies of the older generation run no procedure";
    const std::string id = NewObject("Vzor");
    // The two rights differ on purpose: a copy with both set or both cleared would read "11" or
    // "00" instead of "10".
    Sql("INSERT INTO SECURITY_OBJECTS (USER_NAME, OBJECT_ID, R_SELECT, R_UPDATE) VALUES ('ANNA', " + id + ", 1, 0)");
    // The copy is made by BOB's session, which has no role, and the rights row to be carried over
    // belongs to ANNA.
    const std::string copy = Ask(bob, "3 duplicateObject \"Key=1," + id + "\",copies=1,SOL_ID=1");
    std::smatch m;
    // Captures the id of the copy. The assertion is fatal because the query below is built from
    // it.
    ASSERT_TRUE(std::regex_search(copy, m, std::regex("^3 newObject \"key=1,(\\d+)\""))) << copy;
    EXPECT_EQ(Value("select R_SELECT || R_UPDATE from SECURITY_OBJECTS where USER_NAME = 'ANNA' and OBJECT_ID = " +
                    m[1].str()),
              "10");
}

TEST_P(RightsAndSettingsWrites, SettingsOfOthersAndOfSolutionsAreWrittenByAdministrators) {
    if (!v4) GTEST_SKIP() << "the settings tables belong to 4.x databases";
    // The last two carry their own trailing comma, so they can be empty. The insert for CONF_USER
    // then lists USER_NAME, SECTION, NAME, DATA, and the one for CONF_USERSOL has SOL_ID with the
    // value 1 after USER_NAME.
    struct TUserTable {
        std::string name, solColumn, solValue;
    };
    for (const TUserTable& t : {TUserTable{"CONF_USER", "", ""}, TUserTable{"CONF_USERSOL", "SOL_ID, ", "1, "}}) {
        SCOPED_TRACE(t.name);
        const auto insert = [&](const std::string& user, const std::string& name) {
            return "insert into " + t.name + " (USER_NAME, " + t.solColumn + "SECTION, NAME, DATA) values ('" + user +
                   "', " + t.solValue + "'S', '" + name + "', 'x')";
        };
        // Gives the update and the delete on SYSDBA's settings a row to hit.
        Sql(insert("SYSDBA", "N"));
        // The statements on BOB's rows have to fail even when no such row exists: a reply of zero
        // affected rows would not pass the check for commandFail.
        ExpectWrites(bob, t.name,
                     {{"update " + t.name + " set DATA = 'bob' where USER_NAME = 'SYSDBA'", false},
                      {"delete from " + t.name + " where USER_NAME = 'SYSDBA'", false},
                      {insert("SYSDBA", "M"), false},
                      // His own rows too: settings are written by the server's commands alone.
                      {insert("BOB", "N"), false},
                      {"update " + t.name + " set USER_NAME = 'SYSDBA', NAME = 'M' where USER_NAME = 'BOB'", false},
                      {"update " + t.name + " set DATA = 'mine' where USER_NAME = 'BOB'", false},
                      {"delete from " + t.name + " where USER_NAME = 'BOB'", false}});
    }
    Sql("INSERT INTO CONF_SOLUTION (SOL_ID, SECTION, NAME, DATA) VALUES (1, 'S', 'N', 'all')");
    ExpectWrites(bob, "CONF_SOLUTION",
                 {{"update CONF_SOLUTION set DATA = 'bob'", false},
                  {"delete from CONF_SOLUTION", false},
                  {"insert into CONF_SOLUTION (SOL_ID, SECTION, NAME, DATA) values (1, 'S', 'M', 'bob')", false}});

    // The server's own writes of settings: a user's of his own, an
    // administrator's of anyone's.
    struct TSet {
        TLineClient* client;
        std::string params;
        bool allowed;
    };
    // The order matters for the reads below: BOB first stores v under L for himself, and the
    // administrator's last write replaces it with w.
    for (const TSet& s : {TSet{&bob, "cfg=user,SOL_ID=0,section=S,location=L,value=v", true},
                          TSet{&bob, "cfg=user_sol,SOL_ID=1,section=S,location=L,value=v", true},
                          TSet{&bob, "cfg=user,SOL_ID=0,section=S,location=L,value=v,username=SYSDBA", false},
                          TSet{&bob, "cfg=sol,SOL_ID=1,section=S,location=L,value=v", false},
                          TSet{&admin, "cfg=sol,SOL_ID=1,section=S,location=L,value=v", true},
                          TSet{&admin, "cfg=user,SOL_ID=0,section=S,location=L,value=w,username=BOB", true}}) {
        const std::string reply = Ask(*s.client, "5 setConfValue " + s.params);
        // A refusal has to give denied access as its reason; another kind of failure does not
        // pass.
        EXPECT_EQ(reply.rfind(s.allowed ? "5 confUpdated " : "5 setConfFailed \"err=Access denied\"", 0), 0u)
            << s.params << "\n" << reply;
    }
    // One entry proves two things: the administrator's w replaced BOB's v, and the refused write
    // for SYSDBA left no row, which would have made the list "BOB=w SYSDBA=v".
    EXPECT_EQ(Value("select list(USER_NAME || '=' || DATA, ' ') from (select USER_NAME, DATA from CONF_USER where "
                    "NAME = 'L' order by USER_NAME)"),
              "BOB=w");
    // The row seeded above is named N, so the filter on L finds only what setConfValue stored.
    EXPECT_EQ(Value("select DATA from CONF_SOLUTION where NAME = 'L'"), "v");
}

// On V3 only the first test does its work; the other three skip themselves.
INSTANTIATE_TEST_SUITE_P(Generations, RightsAndSettingsWrites,
                         ::testing::Values(SchemaGeneration::V4, SchemaGeneration::V3), GenerationName);

}  // namespace
}  // namespace kx::test
