/*
 * Checks that connection lines are split and composed part by part, that solution and database
 * lists are taken into the settings, and that CheckSettings refuses incomplete settings with the
 * right message. SchemaFolder makes a real folder tree and ValidConf fills settings that point
 * into it. The table test changes a fresh copy for each case and compares the result with the log
 * turned into text. The database paths are only text; no test creates those files.
 */
#include "schemer/setup_params.h"

#include <gtest/gtest.h>

#include "schemer/conn_line.h"
#include "schemer/installer_log.h"
#include "support/temp_dir.h"

namespace kx::schemer {
namespace {

std::string LogText(const TQV_Logger& log) {
    std::string out;
    for (const auto& l : SaveToLines(log, TLogSaveOptions{})) out += l + "\n";
    return out;
}

TEST(ConnectionLine, ParsesEveryPart) {
    // The parts in want follow the member order: alias, use, user, password, role, server, port,
    // database. They are compared for refused lines too, since the parser fills in what it could
    // read: DB1=C:\data\db1.fdb returns false but still gives the alias and the database.
    struct Case {
        const char* line;
        TConnectionLine want;
        bool ok;
    };
    // The server part ends at the first colon after the @, so a drive letter's colon stays in the
    // path. Without a password no role is split off: SYSDBA:DBADMIN stays whole as the user.
    const Case cases[] = {
        {"DB1:SMP=SYSDBA/pw:DBADMIN@srv/3050:C:\\data\\db1.fdb",
         {"DB1", "SMP", "SYSDBA", "pw", "DBADMIN", "srv", "3050", "C:\\data\\db1.fdb"}, true},
        {"DB1=C:\\data\\db1.fdb", {"DB1", "", "", "", "", "", "", "C:\\data\\db1.fdb"}, false},
        {"DB1=SYSDBA:DBADMIN@srv:x.fdb", {"DB1", "", "SYSDBA:DBADMIN", "", "", "srv", "", "x.fdb"}, true},
        {"A=U@localhost:/var/db/a.fdb", {"A", "", "U", "", "", "localhost", "", "/var/db/a.fdb"}, true},
        {"/var/db/a.fdb", {"", "", "", "", "", "", "", "/var/db/a.fdb"}, false},
    };
    for (const auto& c : cases) {
        TConnectionLine p;
        EXPECT_EQ(ParseConnectionLine(c.line, p), c.ok) << c.line;
        EXPECT_EQ(p.alias, c.want.alias) << c.line;
        EXPECT_EQ(p.use, c.want.use) << c.line;
        EXPECT_EQ(p.user, c.want.user) << c.line;
        EXPECT_EQ(p.password, c.want.password) << c.line;
        EXPECT_EQ(p.role, c.want.role) << c.line;
        EXPECT_EQ(p.server, c.want.server) << c.line;
        EXPECT_EQ(p.port, c.want.port) << c.line;
        EXPECT_EQ(p.database, c.want.database) << c.line;
    }
}

TEST(ConnectionLine, ComposesFromRightToLeft) {
    // One string serves all three calls, so each call must replace the text and not append to it.
    // An empty part drops its separator too: without a port, S/3050 is just S. With nothing but a
    // database the result is false, yet the line still holds D.
    std::string line;
    EXPECT_TRUE(ComposeConnectionLine(line, {"A", "", "U", "", "R", "S", "", "D"}));
    EXPECT_EQ(line, "A=U:R@S:D");
    EXPECT_TRUE(ComposeConnectionLine(line, {"A", "SMP", "U", "p", "", "S", "3050", "D"}));
    EXPECT_EQ(line, "A:SMP=U/p@S/3050:D");
    EXPECT_FALSE(ComposeConnectionLine(line, {"", "", "", "", "", "", "", "D"}));
    EXPECT_EQ(line, "D");
}

TEST(SetupParams, SelectSolutionKeepsThePreviousOneForAnUnknownNumber) {
    TSchemer_Conf conf;
    // Entries are found by their number, not by position, and the closing line break makes no
    // third entry. A missing slash is added to the folder: sol/twelve becomes sol/twelve/.
    conf.SetSolutionList("12=sol/twelve\r\n7=seven/\r\n");
    ASSERT_EQ(conf.solutions.size(), 2u);
    EXPECT_TRUE(conf.SelectSolution(12));
    EXPECT_EQ(conf.selectedSolution, 12);
    EXPECT_EQ(conf.solutionFolder, "sol/twelve/");
    EXPECT_FALSE(conf.SelectSolution(8));
    EXPECT_EQ(conf.selectedSolution, 12);
    EXPECT_EQ(conf.solutionFolder, "sol/twelve/");
}

TEST(SetupParams, DatabaseListStopsAtTheFirstBadLine) {
    TSchemer_Conf conf;
    EXPECT_TRUE(conf.SetDatabaseList("A:SMP=SYSDBA/pw@srv/3050:/db/a.fdb\r\nB=U/p:POWER@host:/db/b.fdb"));
    ASSERT_EQ(conf.databases.size(), 2u);
    EXPECT_EQ(conf.databases[0].use, "SMP");
    EXPECT_EQ(conf.databases[0].database, "srv/3050:/db/a.fdb");
    EXPECT_EQ(conf.databases[1].database, "host:/db/b.fdb");
    EXPECT_EQ(conf.databases[1].password, "p");

    // The first line has neither user nor server, so it is refused. B would be good by itself, but
    // it comes after the bad line and its connection stays empty as well; the list still has an
    // entry for each line.
    EXPECT_FALSE(conf.SetDatabaseList("A=/db/a.fdb\nB=U/p@host:/db/b.fdb"));
    ASSERT_EQ(conf.databases.size(), 2u);
    EXPECT_EQ(conf.databases[0].database, "");
    EXPECT_EQ(conf.databases[1].database, "");
    TQV_Logger log;
    EXPECT_FALSE(conf.CheckSettings(log));
}

// A complete schema folder in a temporary folder.
struct SchemaFolder {
    // Must stay the first member: the two paths below are initialized from it, and members are
    // initialized in the order of their declaration.
    test::TempDir dir;
    std::string logs = dir.str() + "/logs/";
    std::string schema = dir.str() + "/schema/";
    SchemaFolder() {
        std::filesystem::create_directories(logs);
        std::filesystem::create_directories(schema + "procedures");
        std::filesystem::create_directories(schema + "triggers");
        test::WriteFile(schema + kSchemaFileName, "<SCHEMA/>");
    }
};

TSchemer_Conf ValidConf(const SchemaFolder& f) {
    TSchemer_Conf conf;
    conf.databases.push_back({"", "A", "/db/a.fdb", "SYSDBA", "pw"});
    conf.logFolder = f.logs;
    conf.schemaFolder = f.schema;
    conf.schemaFileName = kSchemaFileName;
    return conf;
}

TEST(SetupParams, CheckSettingsTable) {
    SchemaFolder f;
    struct Case {
        const char* what;
        void (*change)(TSchemer_Conf&);
        const char* error;  // nullptr: the check passes
    };
    const Case cases[] = {
        {"valid", [](TSchemer_Conf&) {}, nullptr},
        {"no databases", [](TSchemer_Conf& c) { c.databases.clear(); }, "Není nastavena databáze."},
        {"second without password",
         [](TSchemer_Conf& c) { c.databases.push_back({"", "B", "/db/b.fdb", "SYSDBA", ""}); },
         "Není nastaveno heslo uživatele."},
        {"no user", [](TSchemer_Conf& c) { c.databases[0].user.clear(); }, "Není nastaveno jméno uživatele."},
        {"no log folder", [](TSchemer_Conf& c) { c.logFolder.clear(); },
         "Není nastaven adresář pro uložení zpráv (logů)."},
        {"missing log folder", [](TSchemer_Conf& c) { c.logFolder += "nope/"; },
         "Neexistuje adresář pro uložení zpráv (logů)."},
        {"no schema folder", [](TSchemer_Conf& c) { c.schemaFolder.clear(); },
         "Není nastaven zdrojový adresář se skriptem schématu."},
        {"missing schema folder", [](TSchemer_Conf& c) { c.schemaFolder += "nope/"; },
         "Neexistuje adresář se skriptem schématu."},
        {"no schema file name", [](TSchemer_Conf& c) { c.schemaFileName.clear(); }, "Není nastaven skript schématu."},
        {"missing schema file", [](TSchemer_Conf& c) { c.schemaFileName = "X.xml"; }, "Neexistuje skript schématu ("},
        {"update mode without schema", [](TSchemer_Conf& c) {
             // With updateMode set, neither a schema folder nor a schema file name is required;
             // the same empty values fail in the cases above.
             c.updateMode = true;
             c.schemaFolder.clear();
             c.schemaFileName.clear();
         }, nullptr},
        {"missing solutions folder", [](TSchemer_Conf& c) { c.solutionsBaseFolder = "/nonexistent/"; },
         "Neexistuje adresář definic řešení."},
    };
    for (const auto& c : cases) {
        TSchemer_Conf conf = ValidConf(f);
        c.change(conf);
        TQV_Logger log;
        bool ok = conf.CheckSettings(log);
        std::string text = LogText(log);
        EXPECT_EQ(ok, c.error == nullptr) << c.what << "\n" << text;
        if (c.error) {
            EXPECT_NE(text.find(std::string("<ERROR>") + c.error), std::string::npos) << c.what << text;
        }
        EXPECT_EQ(text.find("pw"), std::string::npos) << c.what;  // no password in the log
    }
}

TEST(SetupParams, CheckWritesEveryDatabaseBeforeFailingAndSetsTheSampleFlag) {
    SchemaFolder f;
    TSchemer_Conf conf = ValidConf(f);
    // B has no password, so the check fails; both databases must be in the log all the same, as
    // user@database.
    conf.databases.push_back({"", "B", "/db/b.fdb", "ADMIN", ""});
    TQV_Logger log;
    EXPECT_FALSE(conf.CheckSettings(log));
    std::string text = LogText(log);
    EXPECT_NE(text.find("SYSDBA@/db/a.fdb"), std::string::npos);
    EXPECT_NE(text.find("ADMIN@/db/b.fdb"), std::string::npos);

    // The flag is set from targetUse during the check: true for SMP and TEST, false for DATA and
    // an empty use. The loop variable is a char pointer, so it is made a string first, or == would
    // compare addresses.
    for (const char* use : {"SMP", "TEST", "DATA", ""}) {
        TSchemer_Conf ok = ValidConf(f);
        ok.targetUse = use;
        TQV_Logger l;
        ASSERT_TRUE(ok.CheckSettings(l));
        EXPECT_EQ(ok.sampleData, std::string(use) == "SMP" || std::string(use) == "TEST") << use;
    }
}

}  // namespace
}  // namespace kx::schemer
