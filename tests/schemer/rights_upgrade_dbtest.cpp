// An existing database whose rights procedures read only the user's own rows
// (as the description before the group rights left it: no USER_ views, the
// old CLASS_RIGHTS) gets the group-aware views and procedures from an
// upgrade by the schemer program.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <utility>

#include "schema_dbtest_util.h"
#include "support/schema_db.h"
#include "support/temp_dir.h"

namespace kx::schemer {
namespace {

using test::ExecSql;
using test::QueryRows;
using test::QueryValue;

const char* const kViews[] = {"USER_SECURITY_CLASSES",    "USER_SECURITY_OBJECTS",   "USER_SECURITY_PROPERTIES",
                              "USER_SECURITY_RELATIONS",  "USER_SECURITY_TEMPLATES", "USER_SECURITY_SOLUTIONS",
                              "USER_RIGHTS_HOLDERS"};

// CLASS_RIGHTS as the databases before the group rights had it.
const char* const kOldClassRights =
    "CREATE OR ALTER PROCEDURE CLASS_RIGHTS (I_SOL_ID INTEGER, I_CLASS_ID INTEGER) "
    "RETURNS (R_SELECT SMALLINT, R_UPDATE SMALLINT, R_INSDEL SMALLINT, R_MOVE SMALLINT) AS BEGIN "
    "R_SELECT = NULL; R_UPDATE = NULL; R_INSDEL = NULL; R_MOVE = NULL; "
    "SELECT S.R_SELECT, S.R_UPDATE, S.R_INSDEL, S.R_MOVE FROM SECURITY_CLASSES S "
    "WHERE S.USER_NAME = CURRENT_USER AND S.SOL_ID = :I_SOL_ID AND S.CLASS_ID = :I_CLASS_ID "
    "INTO :R_SELECT, :R_UPDATE, :R_INSDEL, :R_MOVE; "
    "R_SELECT = IIF(COALESCE(R_SELECT, 1) = 1, 1, 0); R_UPDATE = IIF(COALESCE(R_UPDATE, 1) = 1, 1, 0); "
    "R_INSDEL = IIF(COALESCE(R_INSDEL, 1) = 1, 1, 0); R_MOVE = IIF(COALESCE(R_MOVE, 1) = 1, 1, 0); SUSPEND; END";

// The declaration of a procedure (its .SQLH) as one statement that empties
// its body.
std::string EmptyBody(const std::string& procedure) {
    std::ifstream in(kx::test::SchemaFolder(kx::test::SchemaGeneration::V4) + "procedures/" + procedure + ".SQLH");
    std::stringstream text;
    text << in.rdbuf();
    std::string sql = std::regex_replace(text.str(), std::regex("SET TERM [^\\n]*\\n?"), "");
    sql = std::regex_replace(sql, std::regex("END\\^"), "END");
    return std::regex_replace(sql, std::regex("CREATE PROCEDURE"), "CREATE OR ALTER PROCEDURE");
}

// The views through which ordinary users' SQL reads the kept tables.
const char* const kReadViews[] = {"V_OBJECTS",          "V_OBJECT_TREE",          "V_OBJECT_PROPS",
                                  "V_OBJECT_PROPS_TXT", "V_OBJECT_RELS",          "V_OBJ_REL_PROPS",
                                  "V_OBJECTS_HISTORY",  "V_LOCATION_HISTORY",     "V_OBJECT_PROPS_HISTORY",
                                  "V_OBJECT_RELS_HIST", "V_OBJ_REL_PROPS_HIST",   "V_TEMPLATES",
                                  "V_CONF_SOLUTION",    "V_CONF_USER",            "V_CONF_USERSOL"};

// The views through which ordinary users' SQL reaches the messages sent to
// or by him and the selections shared with him, with the rights PUBLIC has
// on each.
const std::pair<const char*, const char*> kOwnRowViews[] = {
    {"V_MESSAGES", "DISU"}, {"V_MESSAGES_HISTORY", "S"}, {"V_SELECTIONS", "DISU"}};

// Brings a new database back to the old state: no views for the users' SQL,
// the procedures that read the rights views lose their bodies, the views go,
// CLASS_RIGHTS reads the user's rows.
void MakeOlder(const std::string& db) {
    // Dependants first: a view that reads another goes before it.
    for (const auto& [view, rights] : kOwnRowViews) ExecSql(db, std::string("DROP VIEW ") + view);
    ExecSql(db, "DROP TRIGGER SELECTIONS_BIUD_SECURE");
    for (auto v = std::rbegin(kReadViews); v != std::rend(kReadViews); ++v) ExecSql(db, std::string("DROP VIEW ") + *v);
    for (const auto& row : QueryRows(db, "select distinct rdb$dependent_name from rdb$dependencies where "
                                         "rdb$dependent_type = 5 and rdb$depended_on_name starting with 'USER_'"))
        ExecSql(db, EmptyBody(row[0]));
    for (const char* view : kViews) ExecSql(db, std::string("DROP VIEW ") + view);
    ExecSql(db, kOldClassRights);
}

TEST(RightsUpgrade, AnOlderDatabaseGetsTheGroupAwareRightsProcedures) {
    kx::test::TempDir dir;
    const std::string db = kx::test::CreateSchemaDatabase(dir.path(), {}, "older.fdb");
    MakeOlder(db);
    // SYSDBA, the connection's user, belongs to a group that may not read the
    // sample data class; the objects below the root are readable.
    for (const char* sql :
         {"INSERT INTO SECURITY_USERS (USER_NAME, FLAG_GROUP, NAME) VALUES ('CLERKS', 1, 'Clerks')",
          "UPDATE SECURITY_USERS SET GROUP_NAME = 'CLERKS' WHERE USER_NAME = 'SYSDBA'",
          "INSERT INTO SECURITY_CLASSES (USER_NAME, SOL_ID, CLASS_ID, R_SELECT, R_UPDATE, R_INSDEL, R_MOVE) "
          "VALUES ('CLERKS', 0, -9999, 0, 1, 1, 1)"})
        ExecSql(db, sql);
    ASSERT_EQ(QueryValue(db, "select R_SELECT from CLASS_RIGHTS(0, -9999)"), "1");
    ASSERT_EQ(QueryValue(db, "select count(*) from rdb$relations where rdb$relation_name starting with 'USER_'"),
              "0");
    ASSERT_EQ(QueryValue(db, "select count(*) from rdb$relations where rdb$relation_name starting with 'V_'"), "0");

    std::string output;
    ASSERT_EQ(kx::test::RunSchemer({"--log", dir.str(), db}, &output), 0) << output;

    EXPECT_EQ(QueryValue(db, "select R_SELECT from CLASS_RIGHTS(0, -9999)"), "0");
    EXPECT_EQ(QueryValue(db, "select R_UPDATE from CLASS_RIGHTS(0, -9999)"), "1");
    EXPECT_EQ(QueryValue(db, "select R_SELECT from USER_SECURITY_CLASSES where SOL_ID = 0 and CLASS_ID = -9999"),
              "0");
    EXPECT_EQ(QueryValue(db, "select count(*) from rdb$relations where rdb$relation_name starting with 'USER_'"),
              std::to_string(std::size(kViews)));
    // The views of the users' SQL are there and filter by the group's rows.
    EXPECT_EQ(QueryValue(db, "select count(*) from rdb$relations where rdb$relation_name starting with 'V_'"),
              std::to_string(std::size(kReadViews) + std::size(kOwnRowViews)));
    EXPECT_EQ(QueryValue(db, "select count(*) from V_OBJECTS where CLASS_ID = -9999"), "0");
    EXPECT_EQ(QueryValue(db, "select count(*) from V_OBJECTS where OBJECT_ID = 0"), "1");
    // The emptied procedures have their bodies again: a second run finds
    // nothing to change and succeeds.
    EXPECT_EQ(QueryValue(db, "select count(*) from OBJECT_PROPS_FOR_OBJECT(0, 0, null)"), "0");
    ASSERT_EQ(kx::test::RunSchemer({"--log", dir.str(), db}, &output), 0) << output;
}

// The tables the server's commands keep, as older databases granted them.
const char* const kKeptTables[] = {"OBJECTS",       "OBJECT_TREE",     "OBJECT_PROPS",     "OBJECT_RELS",
                                   "OBJ_REL_PROPS", "OBJECT_PROPS_TXT", "TEMPLATES",       "CONF_SOLUTION",
                                   "CONF_USER",     "CONF_USERSOL"};
const char* const kHistoryTables[] = {"OBJECTS_HISTORY", "LOCATION_HISTORY", "OBJECT_PROPS_HISTORY",
                                      "OBJECT_RELS_HIST", "OBJ_REL_PROPS_HIST"};
// Every user's messages and selections, which older databases let PUBLIC
// read and write, with the rights the server's roles hold on them.
const std::pair<const char*, const char*> kUsersRowTables[] = {
    {"MESSAGES", "DISU"}, {"MESSAGES_HISTORY", "S"}, {"SELECTIONS", "DISU"}};

std::string Privileges(const std::string& db, const std::string& holder, const std::string& table) {
    return QueryValue(db, "select coalesce(list(trim(p), ''), '') from (select distinct RDB$PRIVILEGE p from "
                          "RDB$USER_PRIVILEGES where RDB$USER = '" + holder + "' and RDB$RELATION_NAME = '" + table +
                          "' order by 1)");
}

TEST(RightsUpgrade, AnOlderDatabaseGetsTheServersRoleAndPublicLosesTheKeptTables) {
    kx::test::TempDir dir;
    const std::string db = kx::test::CreateSchemaDatabase(dir.path(), {}, "older.fdb");
    MakeOlder(db);
    // As before: PUBLIC wrote the kept tables and read the history; no server role.
    ExecSql(db, "DROP ROLE KXSERVER");
    ExecSql(db, "DROP ROLE DESIGN_SQL");
    for (const char* table : kKeptTables)
        ExecSql(db, std::string("GRANT SELECT, INSERT, UPDATE, DELETE ON ") + table + " TO PUBLIC");
    for (const char* table : kHistoryTables) ExecSql(db, std::string("GRANT SELECT ON ") + table + " TO PUBLIC");
    for (const char* table : {"MESSAGES", "SELECTIONS"})
        ExecSql(db, std::string("GRANT SELECT, INSERT, UPDATE, DELETE ON ") + table + " TO PUBLIC");
    ExecSql(db, "GRANT SELECT ON MESSAGES_HISTORY TO PUBLIC");
    ExecSql(db, "GRANT DESIGN TO ALICE");
    ExecSql(db, "GRANT DBADMIN TO ADA");
    ExecSql(db, "GRANT POWER TO JOE");
    ASSERT_EQ(Privileges(db, "PUBLIC", "OBJECTS"), "DISU");
    ASSERT_EQ(QueryValue(db, "select count(*) from RDB$ROLES where RDB$ROLE_NAME = 'KXSERVER'"), "0");

    std::string output;
    ASSERT_EQ(kx::test::RunSchemer({"--log", dir.str(), db}, &output), 0) << output;

    EXPECT_EQ(QueryValue(db, "select count(*) from RDB$ROLES where RDB$ROLE_NAME = 'KXSERVER'"), "1");
    EXPECT_EQ(Privileges(db, "PUBLIC", "KXSERVER"), "");
    EXPECT_EQ(Privileges(db, "SYSDBA", "KXSERVER"), "M");
    for (const char* table : kKeptTables) {
        SCOPED_TRACE(table);
        EXPECT_EQ(Privileges(db, "PUBLIC", table), "");
        EXPECT_EQ(Privileges(db, "KXSERVER", table), "DISU");
        for (const char* role : {"POWER", "DESIGN", "DESIGN_SQL"}) EXPECT_EQ(Privileges(db, role, table), "") << role;
    }
    // A designer's SQL keeps his rights on the definitions through the companion role,
    // which designers and administrators alone hold.
    EXPECT_EQ(Privileges(db, "PUBLIC", "DESIGN_SQL"), "");
    EXPECT_EQ(Privileges(db, "ALICE", "DESIGN_SQL"), "M");
    EXPECT_EQ(Privileges(db, "ADA", "DESIGN_SQL"), "M");
    EXPECT_EQ(Privileges(db, "JOE", "DESIGN_SQL"), "");
    for (const char* table : {"CLASSES", "CLASS_CN_CHILDREN", "CLASS_MAP"})
        EXPECT_EQ(Privileges(db, "DESIGN_SQL", table), "DISU") << table;
    for (const char* table : kHistoryTables) {
        SCOPED_TRACE(table);
        EXPECT_EQ(Privileges(db, "PUBLIC", table), "");
        EXPECT_EQ(Privileges(db, "KXSERVER", table), "S");
    }
    for (const char* view : kReadViews) EXPECT_EQ(Privileges(db, "PUBLIC", view), "S") << view;
    for (const auto& [table, rights] : kUsersRowTables) {
        SCOPED_TRACE(table);
        EXPECT_EQ(Privileges(db, "PUBLIC", table), "");
        EXPECT_EQ(Privileges(db, "KXSERVER", table), rights);
        for (const char* role : {"POWER", "DESIGN"}) EXPECT_EQ(Privileges(db, role, table), "") << role;
    }
    for (const auto& [view, rights] : kOwnRowViews) EXPECT_EQ(Privileges(db, "PUBLIC", view), rights) << view;
    EXPECT_EQ(QueryValue(db, "select count(*) from RDB$TRIGGERS where RDB$TRIGGER_NAME = 'SELECTIONS_BIUD_SECURE'"),
              "1");
    EXPECT_EQ(Privileges(db, "OBJECT_RIGHTS", "OBJECTS"), "S");
    EXPECT_EQ(Privileges(db, "V_OBJECTS", "OBJECTS"), "S");
    // A second run finds nothing to change and succeeds.
    ASSERT_EQ(kx::test::RunSchemer({"--log", dir.str(), db}, &output), 0) << output;
}

// A database whose server role anyone could take: the upgrade leaves it to
// the server's own login, and the rights rules act for the user the server
// names only on an attachment with that role.
TEST(RightsUpgrade, TheServersRoleGrantedToPublicIsLeftToTheServersLoginAlone) {
    kx::test::TempDir dir;
    const std::string db = kx::test::CreateSchemaDatabase(dir.path(), {}, "public_role.fdb");
    ExecSql(db, "GRANT KXSERVER TO PUBLIC");
    ExecSql(db, "REVOKE KXSERVER FROM SYSDBA");
    ASSERT_EQ(Privileges(db, "PUBLIC", "KXSERVER"), "M");

    std::string output;
    ASSERT_EQ(kx::test::RunSchemer({"--log", dir.str(), db}, &output), 0) << output;

    EXPECT_EQ(Privileges(db, "PUBLIC", "KXSERVER"), "");
    EXPECT_EQ(QueryValue(db, "select count(*) from RDB$USER_PRIVILEGES where RDB$RELATION_NAME = 'KXSERVER' and "
                             "RDB$PRIVILEGE = 'M' and RDB$USER <> 'SYSDBA'"),
              "0");
    // A clerk who asks for the role gets none and reads no kept table.
    const test::Login clerk{"CLERK", "KXSERVER"};
    EXPECT_EQ(QueryValue(db, "select current_role from rdb$database", clerk), "NONE");
    EXPECT_NE(test::SqlFailure(db, "select count(*) from OBJECTS", clerk).find("no permission"), std::string::npos);
    // His own session context names nobody else to the rights rules.
    EXPECT_EQ(QueryValue(db, "select KX_USER() from rdb$database where rdb$set_context('USER_SESSION', 'KX_USER', "
                             "'SYSDBA') = 0",
                         clerk),
              "CLERK");
    // The server's login with its role acts for the user it names.
    const test::Login server{"SYSDBA", "KXSERVER"};
    EXPECT_EQ(QueryValue(db, "select KX_USER() from rdb$database where rdb$set_context('USER_SESSION', 'KX_USER', "
                             "'CLERK') = 0",
                         server),
              "CLERK");
}

// How many inputs a procedure of the database takes.
std::string Inputs(const std::string& db, const std::string& procedure) {
    return QueryValue(db, "select count(*) from RDB$PROCEDURE_PARAMETERS where RDB$PROCEDURE_NAME = '" + procedure +
                              "' and RDB$PARAMETER_TYPE = 0");
}

// A database from before the folder's children had their rights decided once per
// folder and class: OBJECTS_BY_KEY and OBJECT_RIGHTS take two inputs, there is no
// OBJECT_CLASS_RIGHTS. The upgrade brings the new declarations in the order their
// callers need.
TEST(RightsUpgrade, AnOlderDatabaseGetsTheRightsThatAFolderDecidesOnceForItsChildren) {
    kx::test::TempDir dir;
    const std::string db = kx::test::CreateSchemaDatabase(dir.path(), {}, "older.fdb");
    // Callers first: a body that passes the new inputs goes before the declaration loses them.
    for (const char* caller : {"OBJECT_CHILDREN", "OBJECTS_BY_KEY", "OBJECT_RIGHTS"}) ExecSql(db, EmptyBody(caller));
    ExecSql(db, "DROP PROCEDURE OBJECT_CLASS_RIGHTS");
    for (const char* reader : {"OBJECTS_BY_KEY", "OBJECT_RIGHTS"})
        ExecSql(db, std::regex_replace(EmptyBody(reader), std::regex(",\\s*I_\\w+ SMALLINT = NULL"), ""));
    ASSERT_EQ(Inputs(db, "OBJECTS_BY_KEY"), "2");
    ASSERT_EQ(Inputs(db, "OBJECT_RIGHTS"), "2");
    // A top object of a class whose rows let the connection's user read but not change it.
    for (const char* sql :
         {"INSERT INTO OBJECTS (OBJECT_ID, CSOL_ID, CLASS_ID, NAME) VALUES (5, 0, -9999, 'Samples')",
          "INSERT INTO OBJECT_TREE (SOL_ID, OBJECT_ID, PARENT_ID) VALUES (0, 5, 0)",
          "INSERT INTO SECURITY_CLASSES (USER_NAME, SOL_ID, CLASS_ID, R_UPDATE) VALUES ('SYSDBA', 0, -9999, 0)"})
        ExecSql(db, sql);

    std::string output;
    for (int run = 1; run <= 2; ++run) {  // a second run changes nothing and succeeds
        SCOPED_TRACE(run);
        ASSERT_EQ(kx::test::RunSchemer({"--log", dir.str(), db}, &output), 0) << output;
        EXPECT_EQ(Inputs(db, "OBJECTS_BY_KEY"), "7");
        EXPECT_EQ(Inputs(db, "OBJECT_RIGHTS"), "6");
        EXPECT_EQ(Inputs(db, "OBJECT_CLASS_RIGHTS"), "3");
        EXPECT_EQ(QueryValue(db, "select list(OBJECT_ID || ':' || R_SELECT || R_UPDATE) from OBJECT_CHILDREN(0, 0, 0)"),
                  "5:10");
        EXPECT_EQ(Privileges(db, "PUBLIC", "OBJECT_CLASS_RIGHTS"), "X");
    }
}

}  // namespace
}  // namespace kx::schemer
