// Parts of the runner and the schema description that need no database.
#include "schemer/setup_runner.h"

#include <gtest/gtest.h>

#include "schemer/db_version.h"
#include "schemer/schema_description.h"
#include "schemer/schema_items.h"
#include "schemer/schemer_errors.h"
#include "schemer/schemer_exports.h"
#include "support/temp_dir.h"

namespace kx::schemer {
namespace {

TEST(SetupRunner, MaxVersionComparesPartByPart) {
    struct Case {
        const char *a, *b, *max;
    };
    const Case cases[] = {
        {"4.0.0.6", "4.0.0.10", "4.0.0.10"}, {"4.0.1.0", "4.0.0.9", "4.0.1.0"}, {"", "4.0.0.1", "4.0.0.1"},
        {"4.0.0.1", "", "4.0.0.1"},          {"4.0.0.2", "4.0.0.2", "4.0.0.2"}, {"x.1", "0.1", "0.1"},
        {"4.0.65537.0", "4.0.2.0", "4.0.2.0"},  // parts are 16-bit
    };
    for (const auto& c : cases) EXPECT_EQ(MaxVersion(c.a, c.b), c.max) << c.a << " " << c.b;
    std::string message;
    EXPECT_TRUE(CheckProgramVersion("4.0.2.0", "4.0.3.0", message));
    EXPECT_FALSE(CheckProgramVersion("4.0.4.0", "4.0.3.0", message));
    EXPECT_EQ(message, "Verze programu je nižší (4.0.3.0) než 4.0.4.0");
}

TEST(SetupRunner, ScanTakesOneSolutionFilePerFolder) {
    test::TempDir dir;
    const std::string base = dir.str() + "/";
    test::WriteFile(dir / "a/SOL_7.xml", "<SOLUTIONS/>");
    test::WriteFile(dir / "a/SOL_9.xml", "<SOLUTIONS/>");
    test::WriteFile(dir / "b/SOL_x.xml", "<SOLUTIONS/>");
    test::WriteFile(dir / "c/DATA_3.xml", "<SOLUTIONS/>");
    std::vector<std::pair<std::string, std::string>> solutions;
    std::vector<std::string> found;
    // Only folder a yields a solution: the file in b has no number after SOL_, and the one in c
    // has another prefix. The folder is stored relative to the base, with its closing slash.
    ScanSolutionFolders(base, {base + "a/", base + "b/", base + "c/"}, solutions, found);
    ASSERT_EQ(solutions.size(), 1u);
    // Either file may be the one taken, as the order in which a folder lists its files is up to
    // the file system.
    EXPECT_TRUE(solutions[0].first == "7" || solutions[0].first == "9");
    EXPECT_EQ(solutions[0].second, "a/");
    ASSERT_EQ(found.size(), 1u);
}

TEST(SetupRunner, UseDisplayNames) {
    EXPECT_EQ(UseDisplayName("DATA"), "Ostrá");
    EXPECT_EQ(UseDisplayName("SMP"), "Příkladová");
    EXPECT_EQ(UseDisplayName("TEST"), "Testovací");
    EXPECT_EQ(UseDisplayName(""), "Ostatní");
    // The match is case sensitive, so data falls to the name for other uses.
    EXPECT_EQ(UseDisplayName("data"), "Ostatní");
}

TEST(SetupRunner, DbVersionProcedureQuotesItsValues) {
    // The apostrophe must be doubled so that it does not end the SQL literal: DA'TA becomes
    // 'DA''TA'.
    std::string sql = DbVersionProcedureSql({{"DBVERSION", "4.0.0.6"}, {"DBTYPE", "DA'TA"}, {"DBPLATFORM", "Fb"}});
    EXPECT_EQ(sql,
              "ALTER PROCEDURE DBVERSION\nRETURNS (\n    DBVERSION Varchar(31),\n    DBTYPE Varchar(31),\n"
              "    DBPLATFORM Varchar(31) )\nAS\nbegin\n  dbversion='4.0.0.6';\n  dbtype='DA''TA';\n"
              "  dbplatform='Fb';\n  suspend;\nend\n");
}

TEST(SchemaDescription, PathsPlatformsAndGrantObjects) {
    auto schema = TSchemaDescription::FromText(
        "<SCHEMA version=\"4.0.0.6\"><TABLES><TABLE ID=\"OBJECTS\"><GRANTS><GRANT privilege=\"ALL\" to=\"POWER\"/>"
        "</GRANTS><BASE><DDL ID=\"x\" platform=\"Fb2;Fb25\"/><DDL platform=\"Fb;MsSQL\"/><DDL/></BASE></TABLE>"
        "</TABLES><ROLES><PROCEDURE ID=\"P\"><GRANT privilege=\"EXECUTE\" to=\"DBADMIN\"/></PROCEDURE></ROLES>"
        "<UPDATES><STEP from=\"4.0.0.3\" ID=\"s\"><NOTE/><EMPTY/></STEP></UPDATES></SCHEMA>",
        "/nonexistent/");
    EXPECT_EQ(schema.Version(), "4.0.0.6");
    // An element with an ID appears in the path as STEP[s], one without by its name alone, and the
    // path ends with a backslash.
    XmlNode empty = schema.Section("UPDATES", "Updates length").child().child("EMPTY");
    EXPECT_EQ(NodePath(empty), "#document\\SCHEMA\\UPDATES\\STEP[s]\\EMPTY\\");
    // The platform attribute is a list split at semicolons and matched by whole entries: Fb2;Fb25
    // does not cover Fb, though both begin with it. A node without the attribute applies.
    auto ddls = schema.Section("TABLES", "Tables length").child().child("BASE").children("DDL");
    ASSERT_EQ(ddls.size(), 3u);
    EXPECT_FALSE(AppliesToPlatform(ddls[0], "Fb"));
    EXPECT_TRUE(AppliesToPlatform(ddls[1], "Fb"));
    EXPECT_TRUE(AppliesToPlatform(ddls[2], "Fb"));
    // Sections finds the nodes at any depth in document order, so the table's grant comes first
    // and the procedure's second. The object name is the ID of an enclosing element, here reached
    // past GRANTS.
    XmlNode tableGrant = schema.Sections("GRANT")[0];
    EXPECT_EQ(GrantObject(tableGrant, false), "OBJECTS");
    XmlNode procGrant = schema.Sections("GRANT")[1];
    EXPECT_EQ(GrantObject(procGrant, true), "PROCEDURE P");
    EXPECT_THROW(schema.Section("MISSING", "Missing length"), ESchemaStructure);
    EXPECT_THROW(schema.ProcedureFile("P", true), EKxError);  // no such file
}

// The unattended setup of an empty list runs nothing, fails nothing and
// closes its window by itself (the wizards wait for their user: their
// exports are driven in the window tests).
TEST(Exports, AnEmptyListIsSetUpWithoutARun) {
    EXPECT_TRUE(insSetup(0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
}

TEST(Exports, ConnListCallsWithoutFileSizeOrBufferFail) {
    // A missing file must leave the size at 0, and a null size pointer must give false rather than
    // a crash.
    int32_t size = 0;
    EXPECT_FALSE(getConnList("/nonexistent/conn_srv.xml", nullptr, &size));
    EXPECT_EQ(size, 0);
    EXPECT_FALSE(getConnList("/nonexistent/conn_srv.xml", nullptr, nullptr));
    size = 3;
    EXPECT_FALSE(EditConnStr(0, nullptr, &size));  // a second call without a buffer
    EXPECT_FALSE(EditConnStr(0, nullptr, nullptr));
    EXPECT_FALSE(updateConnList(nullptr, nullptr));
}

}  // namespace
}  // namespace kx::schemer

namespace kx::schemer {
namespace {

TEST(SetupRunner, AttachErrorsByTheirProviderCode) {
    struct Case {
        const char* message;
        bool exists;
        bool error;
    };
    // The result says whether the database exists; the error text is separate. With code 152 it
    // exists but the login failed. Codes 24 and 55 mean it is absent, which is no error. The
    // remaining cases give false with an error. The code is compared whole, so 1520 does not pass
    // for 152.
    const Case cases[] = {
        {"DB open error: x\r\nYour user name and password are not defined.\r\nError Code: 152\r\n", true, true},
        {"DB open error: x\r\nI/O error during \"open\"\r\nError Code: 24\r\n", false, false},
        {"DB open error: x\r\nunavailable database\r\nError Code: 55\r\n", false, false},
        {"DB open error: x\r\nUnable to complete network request\r\nError Code: 401\r\n", false, true},
        {"DB open error: x\r\nError Code: 1520\r\n", false, true},
        {"Library not found! (x)", false, true},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(ClassifyAttachError(c.message, "EDatabaseError", error), c.exists) << c.message;
        EXPECT_EQ(!error.empty(), c.error) << c.message;
        if (c.error) {
            EXPECT_EQ(error.rfind("Chyba při přihlášení databáze: ", 0), 0u) << error;
        }
    }
}

}  // namespace
}  // namespace kx::schemer
