// The schemer program on the schema description that ships with the system.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>
#include <optional>
#include <regex>

#include "common/text/code_pages.h"
#include "common/xml/xml_document.h"
#include "schema_dbtest_util.h"
#include "schemer/db_version.h"
#include "schemer/schema_names.h"
#include "support/fb_test_db.h"
#include "support/made_once.h"
#include "support/schema_db.h"
#include "support/temp_dir.h"

namespace kx::schemer {
namespace {

using kx::test::RunProcess;
using kx::test::RunSchemer;
using test::QueryRows;
using test::QueryValue;

// The tables of the 4.x generation that the rest of the system relies on.
const char* const kInventoryTables[] = {
    "DUAL", "SOLUTIONS", "ICONS", "CLASSES", "CLASS_MAP", "CLASS_CN_CHILDREN", "CLASS_PROPS", "CLASS_RELS",
    "PROPERTIES", "PROPERTY_VALUES", "PROPERTY_VALUES_HISTORY", "REG_TYPES", "REG_SUBTYPES", "REG_LIST",
    "REG_LIST_HISTORY", "RELATIONS", "RELATION_PROPS", "OBJECTS", "OBJECT_TREE", "OBJECT_PROPS", "OBJECT_RELS",
    "OBJ_REL_PROPS", "CONF_OP_TXT", "OBJECT_PROPS_TXT", "TEMPLATES", "SELECTIONS", "SECURITY_USERS", "MESSAGES",
    "MESSAGES_HISTORY", "OBJECTS_HISTORY", "LOCATION_HISTORY", "OBJECT_PROPS_HISTORY", "OBJECT_RELS_HIST",
    "OBJ_REL_PROPS_HIST", "SECURITY_CLASSES", "SECURITY_PROPERTIES", "SECURITY_RELATIONS", "SECURITY_TEMPLATES",
    "SECURITY_SOLUTIONS", "SECURITY_OBJECTS", "CONF_SOLUTION", "CONF_USER", "CONF_USERSOL",
};

// Passed to the program as the password, then searched for in its logs, so the text must be one
// that no log would hold by chance.
const std::string kSecret = "Ta1ne-Heslo.Schemer";

// Takes the path from the first "log: ....xml" in the program's output. The dot does not match a
// line break, so the path ends on the line where it starts; output without such a line gives an
// empty string.
std::string LogFileOf(const std::string& output) {
    std::smatch m;
    if (std::regex_search(output, m, std::regex("log: (.*\\.xml)"))) return m[1];
    return "";
}

// The file name is appended directly, so SchemaFolder has to return a path that ends with a
// separator.
bool HaveSchema() {
    return std::filesystem::exists(kx::test::SchemaFolder(kx::test::SchemaGeneration::V4) + "SCHEMA_4_0.xml");
}

// Gives each test its own temporary folder, the parsed schema description to compare results with,
// and a path for the database. No database exists at that path yet: a test either lets the program
// create one or points db at another before it calls Schemer.
class SchemerProgram : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp returns at once and keeps the test body from running, so no test sees an
        // unloaded description.
        if (!HaveSchema()) GTEST_SKIP() << "the schema description data/schema is not in the tree yet";
        description = XmlDocument::LoadFile(schema + "SCHEMA_4_0.xml");
    }

    kx::test::TempDir dir;
    // Built from dir, which therefore has to be declared first.
    std::string db = dir.str() + "/new.fdb";
    std::string schema = kx::test::SchemaFolder(kx::test::SchemaGeneration::V4);
    XmlDocument description;

    // Returns the exit code and puts what the program printed into output. The database path goes
    // last, after the extra options, and is read at the time of the call, so a changed db takes
    // effect.
    int Schemer(std::string& output, std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"--password", kSecret, "--log", dir.str()};
        args.insert(args.end(), extra.begin(), extra.end());
        args.push_back(db);
        return RunSchemer(args, &output);
    }
};

// Every unnamed index and foreign key of the description, under the name
// the rules give it, is in RDB$INDICES.
void ExpectRuleNames(const XmlDocument& description, const std::string& db) {
    // Counts the names looked up, so that a description without unnamed items fails the test
    // instead of passing with nothing checked.
    int checked = 0;
    auto expect = [&](const std::string& name) {
        EXPECT_EQ(QueryValue(db, "select count(*) from rdb$indices where rdb$index_name='" + name + "'"), "1")
            << name;
        ++checked;
    };
    // An IDX node lies two levels below its table's node, hence the two parent() steps; a "for"
    // attribute takes precedence over that table's ID.
    for (const XmlNode& idx : description.select("//TABLES/*/*/IDX[not(@ID) or @ID='']"))
        expect(IndexName(idx.attr("for", idx.parent().parent().attr("ID")), idx.attr("flds")));
    // Firebird backs a foreign key with an index that bears the constraint's name, so the same
    // lookup in RDB$INDICES finds it.
    for (const XmlNode& fk : description.select("//TABLES/*/*/FKEY[not(@ID) or @ID='']"))
        expect(ForeignKeyName(fk.attr("for", fk.parent().parent().attr("ID")), fk.attr("tbl")));
    EXPECT_GT(checked, 0) << "the schema description names every index and foreign key itself";
}

TEST_F(SchemerProgram, CreatesANewEmbeddedDatabaseFromTheSchema) {
    std::string output;
    ASSERT_EQ(Schemer(output), 0) << output;
    EXPECT_NE(output.find("result: 0"), std::string::npos) << output;

    // The version and use, as any Firebird tool sees them.
    kx::test::WriteFile(dir / "q.sql", "select DBVERSION, DBTYPE, DBPLATFORM from DBVERSION;\n");
    // The path names no server and no password is given, so isql opens the file through the
    // embedded engine.
    auto isqlRun = kx::test::RunFirebirdTool({"isql-fb", "-q", "-user", "SYSDBA", "-i", (dir / "q.sql").string(), db});
    ASSERT_EQ(isqlRun.exitCode, 0) << isqlRun.output;
    const std::string version = description.root().attr("version");
    // Searching for an empty string succeeds in every text, so without this the next check could
    // pass for nothing.
    ASSERT_FALSE(version.empty());
    EXPECT_NE(isqlRun.output.find(version), std::string::npos) << isqlRun.output;
    EXPECT_NE(isqlRun.output.find("DATA"), std::string::npos) << isqlRun.output;

    EXPECT_EQ(QueryValue(db, "select mon$page_size from mon$database"), "4096");
    // The setup writes a new database without synchronous writes and then
    // switches them on for everyday work.
    EXPECT_EQ(QueryValue(db, "select mon$forced_writes from mon$database"), "1");
    EXPECT_EQ(QueryValue(db, "select rdb$character_set_name from rdb$database"), "WIN1250");
    // A count of 1 rather than a query on the table itself: a missing table gives 0 and the loop
    // goes on to report the others.
    for (const char* table : kInventoryTables)
        EXPECT_EQ(QueryValue(db, std::string("select count(*) from rdb$relations where rdb$relation_name='") +
                                     table + "'"),
                  "1")
            << table;
    ExpectRuleNames(description, db);

    // The install log: well-formed, and without the password.
    const std::string log = LogFileOf(output);
    ASSERT_FALSE(log.empty()) << output;
    auto lint = RunProcess({"xmllint", "--noout", log});
    EXPECT_EQ(lint.exitCode, 0) << lint.output;
    EXPECT_EQ(kx::test::ReadFile(log).find(kSecret), std::string::npos);
}

TEST_F(SchemerProgram, RunningOnAnExistingDatabaseKeepsItsVersionAndUse) {
    db = kx::test::CreateSchemaDatabase(dir.path(), {.use = "TEST"});
    std::string output;
    // The password comes from the environment this time, so RunSchemer is called directly; the
    // fixture's Schemer would add --password. No --use is given either, which is why TEST has to
    // survive the run.
    setenv("ISC_PASSWORD", kSecret.c_str(), 1);  // this test's process only
    ASSERT_EQ(RunSchemer({"--log", dir.str(), db}, &output), 0) << output;
    EXPECT_EQ(QueryValue(db, "select DBVERSION from DBVERSION"), description.root().attr("version"));
    EXPECT_EQ(QueryValue(db, "select DBTYPE from DBVERSION"), "TEST");
    // The log is written in code page 1250, while the Czech literals here are UTF-8, so it is
    // converted before the search.
    const std::string log = Cp1250ToUtf8(kx::test::ReadFile(LogFileOf(output)));
    EXPECT_NE(log.find("Aktualizace schématu"), std::string::npos) << log;
    EXPECT_EQ(log.find(kSecret), std::string::npos);
}

TEST_F(SchemerProgram, AnOlderDatabaseGoesThroughSeveralUpdateStepsInOneRun) {
    db = kx::test::CreateSchemaDatabase(dir.path());
    test::ExecSql(db, DbVersionProcedureSql({{"DBVERSION", "4.0.0.3"}, {"DBTYPE", "DATA"}, {"DBPLATFORM", "Fb"}}));
    ASSERT_EQ(QueryValue(db, "select DBVERSION from DBVERSION"), "4.0.0.3");
    std::string output;
    ASSERT_EQ(Schemer(output), 0) << output;
    const std::string version = description.root().attr("version");
    EXPECT_EQ(QueryValue(db, "select DBVERSION from DBVERSION"), version);
    EXPECT_EQ(QueryValue(db, "select DBTYPE from DBVERSION"), "DATA");
    const std::string log = Cp1250ToUtf8(kx::test::ReadFile(LogFileOf(output)));
    int steps = 0;
    for (size_t pos = log.find("Aktualizace z 4.0.0."); pos != std::string::npos;
         pos = log.find("Aktualizace z 4.0.0.", pos + 1))
        ++steps;
    // A lower bound, so further steps in the description do not break the test.
    EXPECT_GE(steps, 2) << log;
    EXPECT_NE(log.find("Aktualizace z 4.0.0.3 na 4.0.0.4"), std::string::npos) << log;
}

// Who may write the rights and settings tables: the privileges on them and
// on the procedures their triggers call, and those triggers.
std::vector<std::vector<std::string>> RightsAndSettingsGuards(const std::string& db) {
    // Both queries return three columns, so their rows fit into one list, and both are sorted, so
    // the lists of two databases can be compared directly. STARTING WITH takes the underscore
    // literally, which LIKE would treat as a wildcard.
    auto rows = QueryRows(db, "select rdb$user, rdb$relation_name, rdb$privilege from rdb$user_privileges "
                              "where rdb$relation_name starting with 'SECURITY_' or rdb$relation_name starting with "
                              "'CONF_' or rdb$user = 'MAKE_COPY_OBJECT' order by 1, 2, 3");
    // The inactive flag is part of the row, so a trigger that exists but is switched off counts as
    // a difference.
    for (auto& trigger : QueryRows(db, "select rdb$trigger_name, rdb$relation_name, rdb$trigger_inactive "
                                       "from rdb$triggers where rdb$relation_name starting with 'CONF_' order by 1"))
        rows.push_back(trigger);
    return rows;
}

TEST_F(SchemerProgram, AnOlderDatabaseGetsTheGuardsOfRightsAndSettingsOfANewOne) {
    const std::string fresh = kx::test::CreateSchemaDatabase(dir.path(), {}, "fresh.fdb");
    db = kx::test::CreateSchemaDatabase(dir.path(), {}, "older.fdb");
    // As the description before them left a database: every user wrote
    // object rights, POWER and DESIGN template rights, the copy of an object
    // wrote rights as its caller, and no trigger kept settings to their owners.
    for (const char* sql : {"GRANT INSERT, UPDATE, DELETE ON SECURITY_OBJECTS TO PUBLIC",
                            "GRANT INSERT, UPDATE, DELETE ON SECURITY_TEMPLATES TO POWER",
                            "GRANT INSERT, UPDATE, DELETE ON SECURITY_TEMPLATES TO DESIGN",
                            "REVOKE INSERT ON SECURITY_OBJECTS FROM PROCEDURE MAKE_COPY_OBJECT",
                            "DROP TRIGGER CONF_SOLUTION_BIUD_SECURE", "DROP TRIGGER CONF_USER_BIUD_SECURE",
                            "DROP TRIGGER CONF_USERSOL_BIUD_SECURE", "DROP PROCEDURE CONF_WRITE_CHECK"})
        test::ExecSql(db, sql);
    // Proves that the statements above changed something the comparison sees; otherwise the
    // equality after the run would show nothing. Among them the triggers are dropped before
    // CONF_WRITE_CHECK, since Firebird refuses to drop a procedure that a trigger still depends
    // on.
    ASSERT_NE(RightsAndSettingsGuards(db), RightsAndSettingsGuards(fresh));
    std::string output;
    ASSERT_EQ(Schemer(output), 0) << output;
    EXPECT_EQ(RightsAndSettingsGuards(db), RightsAndSettingsGuards(fresh));
    // The compared rows hold privileges and triggers but not the procedures themselves, so this
    // one is looked up separately.
    EXPECT_EQ(QueryValue(db, "select count(*) from rdb$procedures where rdb$procedure_name = 'CONF_WRITE_CHECK'"), "1");
}

TEST_F(SchemerProgram, BecomingASampleDatabasePurgesWithTheDeleteTriggersOnAgain) {
    db = kx::test::CreateSchemaDatabase(dir.path());
    std::string output;
    ASSERT_EQ(Schemer(output, {"--use", "SMP"}), 0) << output;
    EXPECT_EQ(QueryValue(db, "select DBTYPE from DBVERSION"), "SMP");
    // Counts only active triggers, so the result is 2 only if both still exist and both are
    // switched on after the run.
    EXPECT_EQ(QueryValue(db, "select count(*) from rdb$triggers where rdb$trigger_name in "
                             "('OBJECTS_BD_SECURE', 'OBJECTS_AD') and rdb$trigger_inactive = 0"),
              "2");
}

TEST_F(SchemerProgram, BadCommandLinesAndUnreachableServers) {
    std::string output;
    // Exit code 64 stands for a command line that is refused, here for an unknown use and then for
    // no arguments at all; a server that cannot be reached gives 3.
    EXPECT_EQ(RunSchemer({"--use", "PROD", db}, &output), 64) << output;
    EXPECT_EQ(RunSchemer({}, &output), 64) << output;
    // Host, port and path in Firebird's notation. Port 1 on the local machine normally has no
    // listener, so the connection fails without a real server.
    db = "127.0.0.1/1:/nonexistent/x.fdb";
    EXPECT_EQ(Schemer(output), 3) << output;
    // The log is already open when the connection fails, so the user is still told where to find
    // it.
    EXPECT_FALSE(LogFileOf(output).empty());
}

// One environment variable of this process, and so of the programs it
// starts, for a while.
class TScopedEnv {
public:
    // Keeps the name as a pointer, so it has to outlive the object, as a string literal does. The
    // old value is copied before setenv, which may invalidate what getenv returned.
    TScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    ~TScopedEnv() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    // Empty if the variable was not set before; the destructor then removes it, which is not the
    // same as setting it to an empty string.
    std::optional<std::string> old_;
};

// Paths as users name them, in a UTF-8 environment and in one without a
// locale: the program creates the database, and opens it (or one that
// another program made) on the next run.
TEST_F(SchemerProgram, CreatesAndOpensDatabasesWhosePathsHoldCzechLettersOrBlanks) {
    struct Case {
        const char* locale;
        std::string folder, file;
        bool existing;  // made by another program before the run
    };
    const Case cases[] = {
        {"C.UTF-8", "ascii", "plain.fdb", true},
        {"C.UTF-8", "čeština", "žluťoučký.fdb", false},
        {"C", "s mezerou", "žluťoučký kůň.fdb", false},
        {"C", "složka", "databáze.fdb", true},
        {"C.UTF-8", "with blanks", "my data.fdb", true},
    };
    const std::string version = description.root().attr("version");
    int n = 0;
    for (const Case& c : cases) {
        // The running number gives each case a folder of its own below dir, from 1 to 5.
        const std::filesystem::path folder = dir / std::to_string(++n) / c.folder;
        std::filesystem::create_directories(folder);
        db = c.existing ? kx::test::CreateSchemaDatabase(folder, {}, c.file) : (folder / c.file).string();
        // Set only after an existing database has been made, so its creation does not depend on
        // the case's locale. LC_ALL overrides LANG and the other LC_ variables, and the old value
        // returns at the end of each pass.
        TScopedEnv locale("LC_ALL", c.locale);
        std::string output;
        EXPECT_EQ(Schemer(output), 0) << c.locale << " " << db << "\n" << output;
        // The first run had to create the file; the second has to find it again under the same
        // name.
        if (!c.existing) {
            EXPECT_TRUE(std::filesystem::exists(db)) << db;
            EXPECT_EQ(Schemer(output), 0) << c.locale << " " << db << " again\n" << output;
        }
        EXPECT_EQ(QueryValue(db, "select DBVERSION from DBVERSION"), version) << db;
        // And a Firebird tool opens it as well.
        const kx::test::FbTestDb tool(kx::test::FbTestDb::ExistingFile{}, db);
        const auto rows = tool.Query("select DBVERSION from DBVERSION;");
        // Stops the test here, since the next line reads the first row.
        ASSERT_EQ(rows.size(), 1u) << db;
        EXPECT_EQ(rows[0].at("DBVERSION"), version) << db;
    }
}

TEST(SchemaDbFixture, MakesInstallerDatabasesInAMoment) {
    // These tests do not use the fixture above, so the check for the description is repeated here.
    if (!HaveSchema()) GTEST_SKIP() << "the schema description data/schema is not in the tree yet";
    kx::test::TempDir dir;
    std::string first = kx::test::CreateSchemaDatabase(dir.path(), {}, "a.fdb");
    std::string second = kx::test::CreateSchemaDatabase(dir.path(), {.use = "TEST"}, "b.fdb");
    EXPECT_EQ(QueryValue(first, "select DBTYPE from DBVERSION"), "DATA");
    EXPECT_EQ(QueryValue(second, "select DBTYPE from DBVERSION"), "TEST");
    test::ExecSql(first, "delete from SECURITY_USERS");  // each copy is the test's own
    EXPECT_EQ(QueryValue(kx::test::CreateSchemaDatabase(dir.path(), {}, "c.fdb"), "select count(*) from DUAL"), "1");
}

TEST(SchemaDbFixture, MakesDatabasesOfTheOlderGeneration) {
    kx::test::TempDir dir;
    std::string db = kx::test::CreateSchemaDatabase(
        dir.path(), {.generation = kx::test::SchemaGeneration::V3, .use = "TEST"});
    EXPECT_EQ(QueryValue(db, "select DBVERSION from DBVERSION"), "3.0.1.9");
    EXPECT_EQ(QueryValue(db, "select DBTYPE from DBVERSION"), "TEST");
    // The setup upgrades 4.x databases only.
    std::string output;
    // Exit code 4 is the refusal of a database of another generation, and the log names the
    // version that was found.
    EXPECT_EQ(RunSchemer({"--password", kSecret, "--log", dir.str(), db}, &output), 4) << output;
    EXPECT_NE(Cp1250ToUtf8(kx::test::ReadFile(LogFileOf(output))).find("(3.0.1.9)"), std::string::npos);
}

// Test processes that start side by side and need the same template: one
// makes it, the others wait for it; a maker that fails leaves it to the next.
TEST(SchemaDbFixture, ProcessesThatNeedOneTemplateAtOnceMakeItOnce) {
    kx::test::TempDir dir;
    // The folder cache does not exist yet, and the maker below does not create it, so MakeOnce has
    // to do so before it calls the maker.
    const std::filesystem::path file = dir / "cache" / "template.fdb";
    const std::filesystem::path makers = dir / "makers.txt";
    auto make = [&](bool fail) {
        // Written before the wait and the failure, so a maker that fails is counted too. Append
        // mode keeps the lines of the other processes.
        std::ofstream(makers, std::ios::app) << getpid() << "\n";
        // Long enough for the other processes to start and find the template still being made.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        if (fail) throw std::runtime_error("the setup failed");
        // The file is written under a name of the process's own and then renamed within the same
        // folder, so a waiting process sees either no template or a whole one. The unnamed stream
        // closes at the end of its statement, before the rename.
        const std::filesystem::path staged = file.string() + "." + std::to_string(getpid());
        std::ofstream(staged) << "made";
        std::filesystem::rename(staged, file);
    };
    std::vector<pid_t> children;
    for (int i = 0; i < 4; ++i) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int code = 0;
            try {
                kx::test::MakeOnce(file, [&] { make(i == 0); });
                // The exit code tells the parent what happened: 0 for a template in place, 2 for a
                // return without one, 3 for an exception.
                code = std::filesystem::exists(file) ? 0 : 2;
            } catch (const std::runtime_error&) {
                code = 3;
            }
            // Ends the child without running destructors or going back into the test framework;
            // otherwise its copy of dir would delete the folder the parent and the other children
            // still use.
            _exit(code);
        }
        children.push_back(pid);
        // The first child starts its 300 ms alone and fails at about 300; the others start from
        // about 100 and wait. One of them then makes the template, and the last two find it ready.
        if (i == 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the failing one first
    }
    std::vector<int> codes;
    for (pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
        // A child ended by a signal has no exit code and is recorded as -1, which matches none of
        // the expected values.
        codes.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    }
    // The codes are in the order of the forks, because the parent waits for each child by its pid,
    // whichever ends first.
    EXPECT_EQ(codes, (std::vector<int>{3, 0, 0, 0}));
    EXPECT_EQ(kx::test::ReadFile(file), "made");
    std::ifstream in(makers);
    int lines = 0;
    for (std::string line; std::getline(in, line);) ++lines;
    EXPECT_EQ(lines, 2) << "the failing maker and one more";
}

}  // namespace
}  // namespace kx::schemer
