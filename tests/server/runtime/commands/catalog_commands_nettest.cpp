// The catalogue commands through the real KxSrv4 on a loopback port, on
// installer-made databases of both generations: reply names, DATASET
// columns, the icon cache stamp and the icon writes.
#include <gtest/gtest.h>

#include <regex>

#include "common/files/password_form.h"
#include "common/xml/xml_document.h"
#include "server/platform/sql/object_sql.h"
#include "server/platform/platform.h"
#include "support/line_client.h"
#include "support/protocol_exchange.h"
#include "support/schema_db.h"
#include "support/server_process.h"

namespace kx {
namespace {

using test::SchemaGeneration;
using test::TLineClient;
using test::TServerProcess;
using test::kListedPassword;

// Names come back in document order, so comparing the result with a fixed list checks which
// columns a row has and their order, not their values.
std::vector<std::string> ColumnNames(const XmlNode& row) {
    std::vector<std::string> names;
    for (const XmlNode& c : row.children()) names.push_back(c.name());
    return names;
}

// Each test runs once per generation, on its own server process, database and connection, because
// gtest builds a new fixture object for every test. Rows written by one test are therefore not
// seen by another, and the counts below can rest on the seed alone.
class CatalogCommands : public ::testing::TestWithParam<SchemaGeneration> {
protected:
    // The steps build on each other: the file is made, then seeded, then listed under the name
    // "main", then the server starts, and the login asks for that name. A failed ASSERT here keeps
    // the test body from running.
    void SetUp() override {
        test::SchemaDbOptions options;
        options.generation = GetParam();
        database = test::CreateSchemaDatabase(server.Root(), options);
        // Must be set before Seed(), because SeedStatements() picks its rows by this flag.
        v4 = GetParam() == SchemaGeneration::V4;
        Seed();
        test::ListServerDatabase(server, "main", database, kListedPassword);
        ASSERT_TRUE(server.Start()) << server.Error();
        ASSERT_TRUE(client.Connect(server.Port()));
        // The server speaks first on a new connection. This line has to be consumed here, or the
        // first Ask would take it for its own reply.
        ASSERT_TRUE(client.ReadLine());
        // A GUI session (DATASET replies) sends its password scrambled.
        ASSERT_EQ(Ask("setGui active"), "gui active");
        // The comparison stops after six characters, the length of "logged", so whatever follows
        // in the reply is not checked.
        ASSERT_EQ(Ask("login database=main,username=sysdba,password=" + ScrambleText(kListedPassword)).substr(0, 6), "logged")
            << "login";
    }

    // Rows written before the server holds the file.
    void Seed() {
        // Works on the file directly through a platform of its own, not through the server. All
        // seed rows go in under one transaction, and the connection is closed before SetUp starts
        // the server.
        TPlatform p;
        std::string error, version, type;
        ASSERT_TRUE(p.Login("seed", database, "SYSDBA", "masterkey", "", "WIN1250", error, version, type)) << error;
        TOwnTransaction tr(p);
        for (const std::string& sql : SeedStatements()) ExecCount(p, sql);
        ASSERT_TRUE(tr.Finish(true, error)) << error;
        p.Disconnect();
    }
    // Virtual so that a derived suite can replace the rows. This works because Seed() runs from
    // SetUp, when the object is complete; a call from the constructor would reach this version
    // instead of the override.
    virtual std::vector<std::string> SeedStatements() const {
        // The tests count on these values: two icons, solutions 5 and 6 with different LAST_UPDATE
        // stamps, one template, and two messages of which just the second has a RECEIVED time and
        // so counts as read.
        if (v4)
            return {"INSERT INTO ICONS (ICON_ID, NAME, ICON_SMALL, ICON_LARGE) VALUES (-10, 'Folder', 'sm', 'LARGE')",
                    "INSERT INTO ICONS (ICON_ID, NAME, ICON_SMALL, ICON_LARGE) VALUES (-11, 'Card', 'sm', 'LARGE')",
                    "INSERT INTO SOLUTIONS (SOL_ID, NAME, SHORTNAME, TXT_DB, INSTALL_HASH, LAST_UPDATE) VALUES "
                    "(5, 'Sklad', 'SKL', 'sklad', 'h', '2026-01-02 03:04:05')",
                    "INSERT INTO SOLUTIONS (SOL_ID, NAME, INSTALL_HASH, LAST_UPDATE) VALUES "
                    "(6, 'Adresy', 'h', '2026-02-03 04:05:06')",
                    "INSERT INTO TEMPLATES (SOL_ID, TEMPLATE_ID, NAME, EXTENSION, CAPTION, PRODUCTID, TEMPLATE) VALUES "
                    "(5, 1, 'Sales', 'rpt', 'Prodej', 'KARTEX', '<REPORT/>')",
                    "INSERT INTO MESSAGES (SUBJECT, USER_NAME_TO, SENT) VALUES ('Call back', 'SYSDBA', "
                    "'2020-01-01 00:00:00')",
                    "INSERT INTO MESSAGES (SUBJECT, USER_NAME_TO, SENT, RECEIVED) VALUES ('Read', 'SYSDBA', "
                    "'2019-01-01 00:00:00', '2019-01-02 00:00:00')"};
        // These rows name no keys, so the tests read the keys back from replies. The order
        // matters: the object is selected from the class and the 'Folder' icon, and the message
        // from the object. Without the earlier rows, those INSERT ... SELECT statements would find
        // nothing and insert nothing.
        return {"INSERT INTO ICONS (NAME, ICON_SMALL, ICON_LARGE) VALUES ('Folder', 'sm', 'LARGE')",
                "INSERT INTO ICONS (NAME, ICON_SMALL, ICON_LARGE) VALUES ('Card', 'sm', 'LARGE')",
                "INSERT INTO THEMES (NAME) VALUES ('Finance')", "INSERT INTO THEMES (NAME) VALUES ('People')",
                "INSERT INTO TEMPLATES (NAME, EXTENSION, TEMPLATE) VALUES ('Sales', 'rpt', "
                "'<?xml version=\"1.0\"?><REPORT name=\"Prodej\" for=\"KARTEX\"/>')",
                // A pending reminder comes from an object that still exists.
                "INSERT INTO CLASSES (NAME, FIXED_NAME) VALUES ('Person', 2)",
                "INSERT INTO OBJECTS (CLASSES_DB, CLASSES_ID, ICONS_DB, ICONS_ID, NAME) SELECT C.RPL_GUID_DB, "
                "C.RPL_GUID_ID, I.RPL_GUID_DB, I.RPL_GUID_ID, 'Jan' FROM CLASSES C, ICONS I WHERE I.NAME = 'Folder'",
                "INSERT INTO MESSAGES (SUBJECT, USER_NAME_TO, USER_NAME_FROM, READ_OVER, RECEIVED, SENT) SELECT "
                "'Call back', 'SYSDBA', O.RPL_GUID_DB || ',' || O.RPL_GUID_ID, 2, '2020-01-01 00:00:00', "
                "'2020-01-01 00:00:00' FROM OBJECTS O"};
    }

    // The qualification is needed: inside the class the plain name Ask finds this member, which
    // hides the free function.
    std::string Ask(const std::string& line) { return test::Ask(client, line); }
    // The id goes in front of the command, as in "1 insertIcons", and the parameter text stays
    // empty; the rows travel as data.
    std::string AskWithData(const std::string& id, const std::string& command, const std::string& data) {
        return test::AskWithData(client, id + " " + command, "", data);
    }
    // The document of a stream frame whose header must name the reply.
    XmlDocument Frame(const std::string& header, const std::string& id, const std::string& reply) {
        // The id and the reply name are pasted into a regular expression, so they must hold no
        // special characters. The match covers the whole header: "1 stream 245 icons" passes for
        // id 1 and reply icons, while "1 commandFail ..." or trailing text fails.
        std::smatch m;
        if (!std::regex_match(header, m, std::regex(id + " stream (\\d+) " + reply))) {
            // ASSERT macros need a function returning void, so the failure is recorded and a
            // stand-alone NONE document returned. The caller goes on with no rows, and its own row
            // checks then fail as well.
            ADD_FAILURE() << "not a " << reply << " frame: " << header;
            return XmlDocument::Create("NONE");
        }
        // The payload follows the header on the same connection. It must be read before the next
        // request, or its bytes would be taken for the next reply.
        const std::string bytes = test::FramePayload(client, header);
        try {
            return XmlDocument::LoadMemory(bytes);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what() << " in " << header << ": " << bytes.substr(0, 200);
            return XmlDocument::Create("NONE");
        }
    }

    // Members are destroyed in reverse order, so the client goes away before the server it talks
    // to.
    TServerProcess server;
    TLineClient client;
    std::string database;
    bool v4 = false;
};

TEST_P(CatalogCommands, ThemesOnTheOlderGenerationOnly) {
    if (v4) {
        EXPECT_EQ(Ask("1 getThemes"), "1 commandFail NOT_SUPPORTED");
        return;
    }
    const XmlDocument all = Frame(Ask("1 getThemes"), "1", "themes");
    const auto rows = all.root().children("R");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(ColumnNames(rows[0])[0], "RPL_GUID_DB");
    // An older key has two parts, written "db,id". It comes from the second row, and the request
    // for that key must return 'People', which also fixes the order of the full list.
    const std::string key = rows[1].child("RPL_GUID_DB").text() + "," + rows[1].child("RPL_GUID_ID").text();
    const XmlDocument one = Frame(Ask("2 getThemes \"key=" + key + "\""), "2", "themes");
    ASSERT_EQ(one.root().children("R").size(), 1u);
    EXPECT_EQ(one.root().child("R").child("NAME").text(), "People");
}

TEST_P(CatalogCommands, IconColumnsByMode) {
    using Names = std::vector<std::string>;
    // The older generation has a two-part key and its own name for the update stamp, so the lists
    // differ in length as well as in names. ICON_LARGE must be missing from both.
    const Names mode1 = v4 ? Names{"ICON_ID", "LAST_UPDATE", "NAME", "ICON_SMALL"}
                           : Names{"RPL_GUID_DB", "RPL_GUID_ID", "RPL_LAST_UPDATE", "NAME", "ICON_SMALL"};
    const XmlDocument list = Frame(Ask("1 getIcons mode=1"), "1", "icons");
    ASSERT_EQ(list.root().children("R").size(), 2u);
    EXPECT_EQ(ColumnNames(list.root().child("R")), mode1);
    // Without parameters: every column of every icon.
    const XmlDocument all = Frame(Ask("2 getIcons"), "2", "icons");
    ASSERT_EQ(all.root().children("R").size(), 2u);
    EXPECT_TRUE(all.root().child("R").child("ICON_LARGE"));
    // One key; then the large pictures of the keys a document names.
    const XmlNode first = list.root().child("R");
    // The newer generation has a single icon key, but requests still take a pair, so the first
    // part is 0: icon -10 is asked for as "key=0,-10". The quotes keep the comma inside the key
    // from ending the parameter.
    const std::string db = v4 ? "0" : first.child("RPL_GUID_DB").text();
    const std::string id = first.child(v4 ? "ICON_ID" : "RPL_GUID_ID").text();
    const XmlDocument one = Frame(Ask("3 getIcons mode=3,\"key=" + db + "," + id + "\""), "3", "icons");
    ASSERT_EQ(one.root().children("R").size(), 1u);
    // The key document uses the older column names for both generations; on the newer one the id
    // travels in RPL_GUID_ID beside a zero RPL_GUID_DB.
    const XmlDocument large =
        Frame(AskWithData("4", "getIconsLargeKeys",
                          "<DATASET><R><RPL_GUID_DB type=\"integer\">" + db + "</RPL_GUID_DB><RPL_GUID_ID type=\"integer\">" +
                              id + "</RPL_GUID_ID></R></DATASET>"),
              "4", "icons");
    ASSERT_EQ(large.root().children("R").size(), 1u);
    // The five bytes become eight characters: LAR gives TEFS, and GE gives R0U with one padding
    // sign.
    EXPECT_EQ(large.root().child("R").child("ICON_LARGE").text(), "TEFSR0U=") << "Base64 of LARGE";
}

TEST_P(CatalogCommands, IconWritesAnswerWithTheRowsWritten) {
    const std::string row = "<R><NAME type=\"string\">Bell</NAME><ICON_SMALL type=\"binary\"><![CDATA[aWNv]]>"
                            "</ICON_SMALL></R>";
    // The row carries no key. The reply returns the row as written, and the rest of the test takes
    // the new key from there.
    const XmlDocument inserted = Frame(AskWithData("1", "insertIcons", "<DATASET>" + row + "</DATASET>"), "1", "icons");
    ASSERT_EQ(inserted.root().children("R").size(), 1u);
    const XmlNode r = inserted.root().child("R");
    EXPECT_EQ(r.child("NAME").text(), "Bell");
    // The same key is needed in two forms: as elements for the commands that take a document, and
    // as "db,id" text for deleteIcon.
    const std::string keyElements =
        v4 ? "<ICON_ID type=\"integer\">" + r.child("ICON_ID").text() + "</ICON_ID>"
           : "<RPL_GUID_DB type=\"integer\">" + r.child("RPL_GUID_DB").text() +
                 "</RPL_GUID_DB><RPL_GUID_ID type=\"integer\">" + r.child("RPL_GUID_ID").text() + "</RPL_GUID_ID>";
    const std::string key = (v4 ? "0" : r.child("RPL_GUID_DB").text()) + "," +
                            r.child(v4 ? "ICON_ID" : "RPL_GUID_ID").text();
    const XmlDocument updated = Frame(
        AskWithData("2", "updateIcons", "<DATASET><R>" + keyElements + "<NAME type=\"string\">Gong</NAME></R></DATASET>"),
        "2", "icons");
    EXPECT_EQ(updated.root().child("R").child("NAME").text(), "Gong");
    // Nothing written: a failure, also when the operation had no text.
    EXPECT_EQ(AskWithData("3", "insertIcons", "<DATASET></DATASET>"), "3 commandFail Invalid or empty record list");
    // No icon has this key, so one row was asked for and none was changed, which the reply gives
    // as 0/1.
    const std::string none = "<DATASET><R>" + std::string(v4 ? "<ICON_ID type=\"integer\">999</ICON_ID>"
                                                             : "<RPL_GUID_DB type=\"integer\">9</RPL_GUID_DB>"
                                                               "<RPL_GUID_ID type=\"integer\">999</RPL_GUID_ID>") +
                             "<NAME type=\"string\">x</NAME></R></DATASET>";
    EXPECT_EQ(AskWithData("4", "updateIcons", none), "4 commandFail rowsAffected 0/1, No matching record found.");

    const XmlDocument deleted =
        Frame(AskWithData("5", "deleteIcons", "<DATASET><R>" + keyElements + "</R></DATASET>"), "5", "deletedIcons");
    EXPECT_EQ(deleted.root().children("R").size(), 1u);
    // The icon is already gone through request 5, yet the single delete answers as for a success
    // and echoes the key.
    EXPECT_EQ(Ask("6 deleteIcon \"key=" + key + "\""), "6 iconDeleted \"key=" + key + "\"");
}

TEST_P(CatalogCommands, VersionRowAndSolutionList) {
    const std::string info = Ask("1 getDBInfo");
    // The older generation refuses the solution list with that command's own failure word, not
    // with commandFail as for getThemes.
    if (!v4) {
        EXPECT_EQ(info, "1 DBInfo DBVERSION=3.0.1.9,DBTYPE=DATA");
        EXPECT_EQ(Ask("2 getSolutionList type=cache"), "2 solutionListFailed NOT_SUPPORTED");
        return;
    }
    // The last part of the version and the platform text may vary, so they are matched by pattern;
    // the dots are escaped to match literally.
    EXPECT_TRUE(std::regex_match(info, std::regex("1 DBInfo DBVERSION=4\\.0\\.0\\.\\d+,DBTYPE=DATA,DBPLATFORM=.*"))) << info;
    const XmlDocument full = Frame(Ask("2 getSolutionList type=cache"), "2", "solutionList");
    EXPECT_EQ(full.root().attr("db_type"), "DATA");
    auto solutions = full.root().children("SOLUTION");
    ASSERT_EQ(solutions.size(), 2u);
    // Solution 6 comes first in the list, so index 1 is solution 5.
    EXPECT_EQ(solutions[1].attr("sol"), "5");
    EXPECT_EQ(solutions[1].child("SHORTNAME").text(), "SKL");
    // What the client holds with the current stamp comes without details.
    const XmlDocument cached =
        Frame(Ask("3 getSolutionList type=cache,\"5=" + solutions[1].attr("last_update") + "\",6=2000-01-01"), "3",
              "solutionList");
    solutions = cached.root().children("SOLUTION");
    ASSERT_EQ(solutions.size(), 2u);
    EXPECT_TRUE(solutions[1].children().empty());
    EXPECT_EQ(solutions[0].child("NAME").text(), "Adresy");
}

TEST_P(CatalogCommands, TemplateHeaders) {
    // Both generations must give the same header from different sources: the newer one from the
    // CAPTION and PRODUCTID columns, as its seeded REPORT has no attributes, the older one from
    // the attributes inside the template. SOL_ID=5 does not keep the older template out, though
    // its row names no solution.
    const XmlDocument doc = Frame(Ask("1 getTemplateHeaders SOL_ID=5,extensions=rpt"), "1", "templateHeaders");
    EXPECT_EQ(doc.root().name(), "TEMPLATE_HEADERS");
    const auto headers = doc.root().children();
    ASSERT_EQ(headers.size(), 1u);
    EXPECT_EQ(headers[0].name(), "REPORT");
    EXPECT_EQ(headers[0].attr("name"), "Prodej");
    EXPECT_EQ(headers[0].attr("location"), "Sales");
    EXPECT_EQ(headers[0].attr("for"), "KARTEX");
    // No matching template is not a failure: the reply is still a frame, with an empty root.
    const XmlDocument none = Frame(Ask("2 getTemplateHeaders extensions=qry"), "2", "templateHeaders");
    EXPECT_TRUE(none.root().children().empty());
    EXPECT_EQ(Ask("3 getTemplateHeaders attrs=x"), "3 commandFail Invalid attribute list: x");
}

TEST_P(CatalogCommands, Reminders) {
    const XmlDocument doc = Frame(Ask("1 getReminders"), "1", "reminders");
    EXPECT_EQ(doc.root().child("CURRENT").child("R").child("SUBJECT").text(), "Call back");
    // Two messages are seeded, but the one with a RECEIVED time is left out, so one row remains
    // under NEXT.
    if (v4) EXPECT_EQ(doc.root().child("NEXT").children("R").size(), 1u);
}

// With no seed rows there are no messages. The override may be private, since Seed() calls it
// through the base class.
class ReminderlessCatalog : public CatalogCommands {
    std::vector<std::string> SeedStatements() const override { return {}; }
};

TEST_P(ReminderlessCatalog, NoReminderGetsTheShortAnswer) {
    // Each text brings its own leading space, so the first request is the bare command. Even the
    // two listing modes answer with the short line instead of an empty frame.
    for (const char* text : {"", " all", " list"}) EXPECT_EQ(Ask(std::string("1 getReminders") + text), "1 noReminders");
}

// A derived fixture is a suite of its own and needs its own instantiation. The lambda makes the
// generation readable in the test names.
INSTANTIATE_TEST_SUITE_P(Generations, ReminderlessCatalog,
                         ::testing::Values(SchemaGeneration::V4, SchemaGeneration::V3),
                         [](const auto& info) { return info.param == SchemaGeneration::V4 ? "V4" : "V3"; });

// "all" also lists read messages and "list" every message; each word counts
// only as the whole parameter text, in any case.
TEST_P(CatalogCommands, ReminderModesByWholeText) {
    if (!v4) GTEST_SKIP() << "the 3.x reminders have no read state";
    struct Case {
        const char* text;
        const char* shape;  // "next N": the pending document; "list N": the message list
    } cases[] = {{"", "next 1"},         {"all", "next 2"},      {"ALL", "next 2"},
                 {"All", "next 2"},      {"list", "list 2"},     {"LIST", "list 2"},
                 {"all list", "next 1"}, {"list all", "next 1"}, {"allx", "next 1"}};
    int id = 1;
    for (const auto& c : cases) {
        const std::string n = std::to_string(id++);
        const XmlDocument doc = Frame(Ask(n + " getReminders " + c.text), n, "reminders");
        // The two reply forms are told apart by where the rows sit: directly under the root for
        // the message list, under NEXT for the pending document. For "all" the root has no R and
        // NEXT has two, which gives "next 2".
        const std::string shape =
            doc.root().children("R").empty()
                ? "next " + std::to_string(doc.root().child("NEXT").children("R").size())
                : "list " + std::to_string(doc.root().children("R").size());
        EXPECT_EQ(shape, c.shape) << '"' << c.text << '"';
    }
}

INSTANTIATE_TEST_SUITE_P(Generations, CatalogCommands, ::testing::Values(SchemaGeneration::V4, SchemaGeneration::V3),
                         [](const auto& info) { return info.param == SchemaGeneration::V4 ? "V4" : "V3"; });

// Adds nothing to the fixture; the separate name lets these tests be instantiated for the newer
// generation alone.
class IconStamp : public CatalogCommands {};

TEST_P(IconStamp, UnchangedStampGetsTheShortAnswer) {
    // An empty LUMP means the client holds nothing yet: the reply brings every row and the stamp
    // to send next time.
    const XmlDocument first = Frame(Ask("1 getIcons mode=1,\"LUMP=\""), "1", "icons");
    const std::string stamp = first.root().attr("LUMP");
    // With an empty stamp the next request would equal the first one and could not test the short
    // answer.
    ASSERT_FALSE(stamp.empty());
    EXPECT_EQ(first.root().children("R").size(), 2u);
    const XmlDocument same = Frame(Ask("2 getIcons mode=1,\"LUMP=" + stamp + "\""), "2", "icons");
    EXPECT_EQ(same.root().attr("LUMP"), stamp);
    EXPECT_TRUE(same.root().children().empty());
    // An icon more: all rows and a new stamp whose count part changed.
    Frame(AskWithData("3", "insertIcons", "<DATASET><R><NAME type=\"string\">New</NAME></R></DATASET>"), "3", "icons");
    const XmlDocument after = Frame(Ask("4 getIcons mode=1,\"LUMP=" + stamp + "\""), "4", "icons");
    const std::string stamp2 = after.root().attr("LUMP");
    EXPECT_NE(stamp2, stamp);
    // The stamp ends in an underscore and the number of icons: two seeded and one inserted give
    // "_3".
    EXPECT_EQ(stamp2.substr(stamp2.size() - 2), "_3");
    EXPECT_EQ(after.root().children("R").size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Newer, IconStamp, ::testing::Values(SchemaGeneration::V4));

}  // namespace
}  // namespace kx
