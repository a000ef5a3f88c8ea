// The installer on real embedded databases, with small schema descriptions
// of the tests' own.
#include <gtest/gtest.h>

#include "common/text/code_pages.h"
#include "schema_dbtest_util.h"
#include "schemer/installer_log.h"
#include "schemer/setup_params.h"
#include "schemer/setup_runner.h"
#include "support/schema_db.h"
#include "support/temp_dir.h"

namespace kx::schemer {
namespace {

using test::QueryValue;
using test::TMiniSchema;

// GoogleTest builds a new fixture for each test, so every test has its own folder and database.
// Several Run calls within one test work on the same database, which is how the upgrades are
// played through.
class SchemaInstall : public ::testing::Test {
protected:
    kx::test::TempDir dir;
    // Initialised from dir, which therefore has to be declared first. Only the path is set here;
    // the first successful Run creates the database.
    std::string db = dir.str() + "/db.fdb";
    std::string logText;

    // The name keeps several descriptions side by side, such as "old" and "new". The returned path
    // ends with the slash that WriteMiniSchema needs.
    std::string Schema(const std::string& name, const TMiniSchema& s) {
        std::string folder = dir.str() + "/" + name + "/";
        test::WriteMiniSchema(folder, s);
        return folder;
    }

    // Runs the setup steps in this process and returns their result code. The tests below expect 0
    // for success, 1 for failed statements or steps, 2 for bad settings, 3 for an unreachable
    // server and 4 for an unsupported database version.
    int32_t Run(const std::string& schemaFolder, const std::string& use = "") {
        TSchemer_Conf conf;
        // The password is a distinctive text so that tests can search the log for it and prove it
        // was not written there.
        conf.databases.push_back({use, "T", db, "SYSDBA", "Tajne.Heslo-42"});
        conf.current = conf.databases[0];
        conf.targetUse = use;
        conf.schemaFolder = schemaFolder;
        conf.schemaFileName = kSchemaFileName;
        conf.logFolder = dir.str() + "/";
        TQV_Logger log;
        std::string logFile;
        int32_t result = RunSetupSteps(conf, log, logFile, nullptr);
        // The log is in code page 1250, while the Czech texts in the tests are UTF-8, so it is
        // converted before any search. The file is then removed and logText holds the last run
        // only.
        logText = Cp1250ToUtf8(kx::test::ReadFile(logFile));
        std::filesystem::remove(logFile);
        return result;
    }

    bool LogHas(const std::string& text) const { return logText.find(text) != std::string::npos; }
};

TEST_F(SchemaInstall, NewDatabaseGetsEveryItemWithItsNamesAndUse) {
    ASSERT_EQ(Run(Schema("s", {.tables = test::MiniTables()}), "TEST"), 0) << logText;
    EXPECT_EQ(QueryValue(db, "select DBVERSION from DBVERSION"), "4.0.0.6");
    EXPECT_EQ(QueryValue(db, "select DBTYPE from DBVERSION"), "TEST");
    EXPECT_EQ(QueryValue(db, "select mon$page_size from mon$database"), "4096");
    EXPECT_EQ(QueryValue(db, "select rdb$character_set_name from rdb$database"), "WIN1250");
    // The description gives none of these names, so the installer has to form them. For example,
    // the index on OBJECT_ID, PARENT_ID of OBJECT_TREE becomes IDX_OT_O_P.
    for (const char* name : {"IDX_OT_O_P", "IDX_OBJECTS_STATE", "FK_OBJECT_TREE_OBJECTS"})
        EXPECT_EQ(QueryValue(db, std::string("select count(*) from RDB$INDICES where RDB$INDEX_NAME='") + name + "'"),
                  "1")
            << name;
    EXPECT_EQ(QueryValue(db, "select gen_id(RPL_OBJECTS_ID, 0) from rdb$database"), "100");
    // The letter ř goes from the UTF-8 description into a WIN1250 database and back, so a wrong
    // conversion on the way would show here.
    EXPECT_EQ(QueryValue(db, "select NAME from OBJECTS where OBJECT_ID=0"), "Kořen");
    EXPECT_EQ(QueryValue(db, "select rdb$message from rdb$exceptions where rdb$exception_name='EXCEPT_X'"),
              "Objekt 'x' nelze smazat");
    EXPECT_EQ(QueryValue(db, "select count(*) from rdb$roles where rdb$role_name in ('POWER','DESIGN','DBADMIN')"),
              "3");
    EXPECT_FALSE(LogHas("Tajne.Heslo-42"));
    EXPECT_TRUE(LogHas("Schéma databáze bylo vytvořeno/aktualizováno."));
}

TEST_F(SchemaInstall, UpdateStepsCarryAnOlderDatabaseThroughSeveralVersions) {
    ASSERT_EQ(Run(Schema("old", {.version = "4.0.0.3", .tables = test::MiniTables()})), 0) << logText;
    ASSERT_EQ(QueryValue(db, "select DBVERSION from DBVERSION"), "4.0.0.3");
    const std::string updates = R"(
      <STEP from="4.0.0.2" to="4.0.0.3" ID="skipped"><DDL>alter table OBJECTS add NEVER integer</DDL></STEP>
      <STEP from="4.0.0.3" to="4.0.0.4" ID="a"><DDL>alter table OBJECTS add COL_A integer</DDL></STEP>
      <STEP from="4.0.0.4" to="4.0.0.5" ID="b"><NOTE>b</NOTE><TABLE ID="OBJECTS">
        <DDL>alter table OBJECTS add COL_B integer</DDL><IDX flds="COL_B"/></TABLE>
        <DDL try="1">alter table OBJECTS add COL_A integer</DDL></STEP>
      <STEP ID="always"><GENERATOR ID="RPL_OBJECTS_ID" from="5"/></STEP>)";
    ASSERT_EQ(Run(Schema("new", {.version = "4.0.0.5", .tables = test::MiniTables(), .updates = updates})), 0)
        << logText;
    EXPECT_EQ(QueryValue(db, "select DBVERSION from DBVERSION"), "4.0.0.5");
    EXPECT_EQ(QueryValue(db, "select DBTYPE from DBVERSION"), "DATA");
    // COL_A and COL_B make 2; a count of 3 would mean that the skipped step had added NEVER.
    EXPECT_EQ(QueryValue(db, "select count(*) from rdb$relation_fields where rdb$relation_name='OBJECTS' and "
                             "rdb$field_name in ('COL_A','COL_B','NEVER')"),
              "2");
    EXPECT_EQ(QueryValue(db, "select count(*) from RDB$INDICES where RDB$INDEX_NAME='IDX_OBJECTS_COL_B'"), "1");
    EXPECT_TRUE(LogHas("Aktualizace z 4.0.0.3 na 4.0.0.4"));
    EXPECT_TRUE(LogHas("Aktualizace z 4.0.0.4 na 4.0.0.5"));
    // An update step never lowers a generator.
    EXPECT_EQ(QueryValue(db, "select gen_id(RPL_OBJECTS_ID, 0) from rdb$database"), "100");
}

// The stored expression of an index ("" when there is none) and its comment,
// which only a rebuilt index loses.
std::string IndexExpression(const std::string& db, const std::string& name) {
    // The null-safe comparison accepts both 0 and NULL as active. An inactive index therefore
    // reads like a missing one.
    return QueryValue(db, "select cast(RDB$EXPRESSION_SOURCE as varchar(200)) from RDB$INDICES where "
                          "RDB$INDEX_NAME='" + name + "' and RDB$INDEX_INACTIVE is distinct from 1");
}
std::string IndexComment(const std::string& db, const std::string& name) {
    return QueryValue(db, "select cast(RDB$DESCRIPTION as varchar(200)) from RDB$INDICES where RDB$INDEX_NAME='" +
                              name + "'");
}

// The x delimiter is needed because LOWER(NAME)" contains the two characters that would end a
// plain raw string.
const char* const kLowerNameIndex = R"x(<IDX ID="IDX_OBJECTS_LOWER_NAME" for="OBJECTS" computed="LOWER(NAME)"/>)x";

TEST_F(SchemaInstall, NewDatabaseGetsComputedIndices) {
    std::string tables = test::MiniTables();
    // Replacing zero characters inserts the computed index in front of the unnamed one, so both
    // kinds stand in the same BASE group.
    tables.replace(tables.find("<IDX flds=\"STATE_FLAG\"/>"), 0, kLowerNameIndex);
    ASSERT_EQ(Run(Schema("s", {.tables = tables})), 0) << logText;
    // The stored source has an outer pair of parentheses that the description's computed attribute
    // lacks.
    EXPECT_EQ(IndexExpression(db, "IDX_OBJECTS_LOWER_NAME"), "(LOWER(NAME))");
    EXPECT_EQ(QueryValue(db, "select count(*) from RDB$INDICES where RDB$INDEX_NAME='IDX_OBJECTS_STATE'"), "1");
}

TEST_F(SchemaInstall, UpgradesAddAComputedIndexOnceAndReplaceADifferentOne) {
    ASSERT_EQ(Run(Schema("old", {.tables = test::MiniTables()})), 0) << logText;
    ASSERT_EQ(IndexExpression(db, "IDX_OBJECTS_LOWER_NAME"), "");
    // The REFRESH step has no from or to, so it runs on every upgrade although both descriptions
    // carry the same version, 4.0.0.6. That lets the one folder serve all the runs below.
    const std::string upgrade = Schema("new", {.tables = test::MiniTables(),
                                               .updates = std::string("<STEP ID=\"REFRESH\">") + kLowerNameIndex +
                                                          "</STEP>"});
    ASSERT_EQ(Run(upgrade), 0) << logText;
    EXPECT_EQ(IndexExpression(db, "IDX_OBJECTS_LOWER_NAME"), "(LOWER(NAME))");

    // The comment acts as a marker: dropping and recreating the index would lose it, while the
    // expression alone would look the same.
    test::ExecSql(db, "comment on index IDX_OBJECTS_LOWER_NAME is 'kept'");
    ASSERT_EQ(Run(upgrade), 0) << logText;
    EXPECT_EQ(IndexComment(db, "IDX_OBJECTS_LOWER_NAME"), "kept") << "a second upgrade leaves the index alone";

    // An index of that name that is not the described one is replaced.
    const char* const others[] = {"create index IDX_OBJECTS_LOWER_NAME on OBJECTS computed by (upper(NAME))",
                                  "create index IDX_OBJECTS_LOWER_NAME on OBJECTS (NAME)",
                                  "create descending index IDX_OBJECTS_LOWER_NAME on OBJECTS computed by (lower(NAME))"};
    for (const char* other : others) {
        test::ExecSql(db, "drop index IDX_OBJECTS_LOWER_NAME");
        test::ExecSql(db, other);
        ASSERT_EQ(Run(upgrade), 0) << logText;
        EXPECT_EQ(IndexExpression(db, "IDX_OBJECTS_LOWER_NAME"), "(LOWER(NAME))") << other;
        // Index type 1 is descending; 0 or NULL is ascending. This catches a rebuild that got the
        // expression right but kept the direction.
        EXPECT_EQ(QueryValue(db, "select coalesce(RDB$INDEX_TYPE, 0) from RDB$INDICES where "
                                 "RDB$INDEX_NAME='IDX_OBJECTS_LOWER_NAME'"),
                  "0")
            << other;
    }
    // IndexExpression ignores inactive indices, so the expected text appears only if the upgrade
    // made the index active again.
    test::ExecSql(db, "alter index IDX_OBJECTS_LOWER_NAME inactive");
    ASSERT_EQ(Run(upgrade), 0) << logText;
    EXPECT_EQ(IndexExpression(db, "IDX_OBJECTS_LOWER_NAME"), "(LOWER(NAME))") << "an inactive one is rebuilt";
}

// The expression has one closing parenthesis too many, so the server rejects the new index. Its
// name is that of the plain index on STATE_FLAG, which must survive the failed replacement.
TEST_F(SchemaInstall, ABadComputedIndexFailsTheRunAndKeepsWhatStands) {
    ASSERT_EQ(Run(Schema("old", {.tables = test::MiniTables()})), 0) << logText;
    const std::string step =
        R"x(<STEP ID="REFRESH"><IDX ID="IDX_OBJECTS_STATE" for="OBJECTS" computed="LOWER(NAME))"/></STEP>)x";
    EXPECT_NE(Run(Schema("bad", {.tables = test::MiniTables(), .updates = step})), 0);
    EXPECT_TRUE(LogHas("index key ID #IDX_OBJECTS_STATE for OBJECTS")) << logText;
    EXPECT_EQ(QueryValue(db, "select count(*) from RDB$INDICES where RDB$INDEX_NAME='IDX_OBJECTS_STATE'"), "1");
}

TEST_F(SchemaInstall, RefreshedProceduresDoNotChangeTheVersionOrUse) {
    ASSERT_EQ(Run(Schema("old", {.version = "4.0.0.3", .tables = test::MiniTables()}), "TEST"), 0) << logText;
    const std::string updates = R"(
      <STEP from="4.0.0.3" to="4.0.0.4" ID="a"><NOTE>nothing</NOTE></STEP>
      <STEP ID="REFRESH"><PROC ID="DBVERSION" ext="1"/></STEP>)";
    ASSERT_EQ(Run(Schema("new", {.version = "4.0.0.6", .tables = test::MiniTables(), .updates = updates})), 0)
        << logText;
    EXPECT_EQ(QueryValue(db, "select DBVERSION from DBVERSION"), "4.0.0.4");
    EXPECT_EQ(QueryValue(db, "select DBTYPE from DBVERSION"), "TEST");
    EXPECT_TRUE(LogHas("Procedura DBVERSION byla přepsána")) << logText;
}

// Three cases in one step: a generator at 700 asked to start from 500 stays at 700, a new one
// without from starts at 1, and a new one with from="9000" starts at 9000.
TEST_F(SchemaInstall, GeneratorStepRaisesButNeverLowers) {
    ASSERT_EQ(Run(Schema("s", {.tables = test::MiniTables()})), 0) << logText;
    test::ExecSql(db, "set generator RPL_OBJECTS_ID to 700");
    const std::string step = R"(<STEP ID="g"><GENERATOR ID="RPL_OBJECTS_ID" from="500"/>
                                <GENERATOR ID="RPL_NEW_ID"/><GENERATOR ID="RPL_ICONS_ID" from="9000"/></STEP>)";
    ASSERT_EQ(Run(Schema("u", {.tables = test::MiniTables(), .updates = step})), 0) << logText;
    EXPECT_EQ(QueryValue(db, "select gen_id(RPL_OBJECTS_ID, 0) from rdb$database"), "700");
    EXPECT_EQ(QueryValue(db, "select gen_id(RPL_NEW_ID, 0) from rdb$database"), "1");
    EXPECT_EQ(QueryValue(db, "select gen_id(RPL_ICONS_ID, 0) from rdb$database"), "9000");
}

TEST_F(SchemaInstall, DatabaseNewerThanTheSchemaIsRefused) {
    ASSERT_EQ(Run(Schema("newer", {.version = "4.0.0.7", .tables = test::MiniTables()})), 0) << logText;
    EXPECT_EQ(Run(Schema("s", {.tables = test::MiniTables()})), 4);
    EXPECT_TRUE(LogHas("nemá podporovanou strukturu nebo verzi (4.0.0.7)")) << logText;
    EXPECT_EQ(QueryValue(db, "select DBVERSION from DBVERSION"), "4.0.0.7");
}

// The misspelt keyword makes the server reject exactly one statement, hence the (1) in the log.
// The failure does not end the installation: the other tables are still built, yet the result is
// 1.
TEST_F(SchemaInstall, AFailedStatementFailsTheRunAndTheLogNamesIt) {
    std::string tables = test::MiniTables() + R"(
      <TABLE ID="BROKEN"><BASE><DDL ID="bad">create tabel BROKEN (A integer)</DDL></BASE>
        <FKEYS/><GRANTS/><DATA/><TRIGGERS/></TABLE>)";
    EXPECT_EQ(Run(Schema("s", {.tables = tables})), 1);
    // The log locates the statement by table, group and the ID of its DDL element.
    EXPECT_TRUE(LogHas("(Uzel TABLE ID #BROKEN).(Skupina BASE).(DDL ID #bad)")) << logText;
    EXPECT_TRUE(LogHas("Některé příkazy schématu selhaly (1)")) << logText;
    EXPECT_TRUE(LogHas("<ERROR>Schéma databáze nelze založit.</ERROR>")) << logText;
    // What could be installed is there.
    EXPECT_EQ(QueryValue(db, "select count(*) from RDB$INDICES where RDB$INDEX_NAME='IDX_OT_O_P'"), "1");
}

TEST_F(SchemaInstall, FailingUpdateStepStopsTheUpgradeAtItsVersion) {
    ASSERT_EQ(Run(Schema("old", {.version = "4.0.0.3", .tables = test::MiniTables()})), 0) << logText;
    const std::string updates = R"(
      <STEP from="4.0.0.3" to="4.0.0.4" ID="a"><DDL>alter table OBJECTS add COL_A integer</DDL></STEP>
      <STEP from="4.0.0.4" to="4.0.0.5" ID="b"><EMPTY ID="e"/></STEP>)";
    EXPECT_EQ(Run(Schema("new", {.version = "4.0.0.5", .tables = test::MiniTables(), .updates = updates})), 1);
    EXPECT_TRUE(LogHas("Prázdný uzel #document\\SCHEMA\\UPDATES\\STEP[b]\\EMPTY[e]\\")) << logText;
    EXPECT_TRUE(LogHas("Aktualizace databáze selhala.")) << logText;
    EXPECT_EQ(QueryValue(db, "select DBVERSION from DBVERSION"), "4.0.0.4");
}

// The filtered statement is misspelt on purpose: if it were sent to the server, the run would
// return 1 instead of 0.
TEST_F(SchemaInstall, PlatformFilterSkipsChildrenForOtherPlatforms) {
    std::string tables = test::MiniTables() + R"(
      <TABLE ID="ONLY_FB"><BASE><DDL>create table ONLY_FB (A integer)</DDL>
        <DDL platform="Fb2;Fb25">create tabel NOT_FOR_FB3 (A integer)</DDL></BASE>
        <FKEYS/><GRANTS/><DATA/><TRIGGERS/></TABLE>)";
    ASSERT_EQ(Run(Schema("s", {.tables = tables})), 0) << logText;
    EXPECT_EQ(QueryValue(db, "select count(*) from rdb$relations where rdb$relation_name='ONLY_FB'"), "1");
}

// The same description is run twice, so there is no version change to trigger any work. The
// trigger must be switched on again even so, and the log must mention it.
TEST_F(SchemaInstall, ImportTriggerLeftOffIsSwitchedOnAgain) {
    std::string schema = Schema("s", {.tables = test::MiniTables()});
    ASSERT_EQ(Run(schema), 0) << logText;
    test::ExecSql(db, "alter trigger OBJECTS_BU inactive");
    ASSERT_EQ(QueryValue(db, "select rdb$trigger_inactive from rdb$triggers where rdb$trigger_name='OBJECTS_BU'"), "1");
    ASSERT_EQ(Run(schema), 0) << logText;
    EXPECT_EQ(QueryValue(db, "select rdb$trigger_inactive from rdb$triggers where rdb$trigger_name='OBJECTS_BU'"), "0");
    EXPECT_TRUE(LogHas("OBJECTS_BU byl vypnutý")) << logText;
}

TEST_F(SchemaInstall, UnreachableServerGivesThreeAndTheLogIsStillWritten) {
    // Set before the first Run, which copies db into its settings. The log folder does not depend
    // on it, so the log can still be written and read back.
    db = "127.0.0.1/1:/nonexistent/x.fdb";
    EXPECT_EQ(Run(Schema("s", {.tables = test::MiniTables()})), 3);
    EXPECT_TRUE(LogHas("Chyba přístupu k db-serveru Firebird.")) << logText;
    // The login has been tried by now, so the connection error must not carry the password into
    // the log either.
    EXPECT_FALSE(LogHas("Tajne.Heslo-42"));
}

TEST_F(SchemaInstall, SettingsCheckFailureGivesTwoWithALog) {
    // No description was ever written to this folder, so the settings check stops the run with its
    // own code, distinct from the 3 of a failed connection.
    EXPECT_EQ(Run(dir.str() + "/missing/"), 2);
    EXPECT_TRUE(LogHas("Neexistuje adresář se skriptem schématu.")) << logText;
}

}  // namespace
}  // namespace kx::schemer
