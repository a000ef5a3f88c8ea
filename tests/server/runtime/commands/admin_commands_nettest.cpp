// The administration commands through the real KxSrv4 on a loopback port:
// the logs' tails as one well-formed document (xmllint reads it, also when a
// log holds "]]>" or control bytes), the use of the database in its version
// row (isql-fb reads it), the published shortcut lists and the TSP runs the
// daemon answers itself; what an ordinary user is refused.
#include <filesystem>
#include <fstream>
#include <regex>

#include "common/files/file_utils.h"
#include "common/text/str_utils.h"
#include "records_server_fixture.h"
#include "support/fb_test_db.h"
#include "support/xmllint_xpath.h"

namespace kx::test {
namespace {

// Adds to the server fixture the helpers that look at a command's effect from outside: the saved
// document, the database row and the published file.
class AdminCommands : public RecordsServer {
protected:
    // The payload of a stream reply named reply (with its text), else "!" and the line.
    std::string Stream(TLineClient& c, const std::string& header, const std::string& id, const std::string& reply) {
        // id and reply become part of a regular expression, so characters special to one would
        // need escaping. A header that does not match comes back behind "!", which makes the
        // failed comparison show the server's real answer, and no payload is read.
        if (!std::regex_match(header, std::regex(id + " stream \\d+ " + reply))) return "!" + header;
        return FramePayload(c, header);
    }
    // The document saved beside the database, for xmllint.
    std::filesystem::path Saved(const std::string& doc) {
        // The name is fixed, so a second call replaces the first document; finish the queries on
        // one before saving the next.
        const std::filesystem::path file = server.Root() / "logs.xml";
        // Binary mode keeps the CR LF pairs as received. The temporary stream closes at the end of
        // the statement, so the file is complete before xmllint opens it.
        std::ofstream(file, std::ios::binary) << doc;
        return file;
    }
    // Reads the row past the server, so a test sees what was really stored. "<no row>" keeps a
    // missing row apart from an empty value.
    std::string IsqlUse() {
        const auto rows = FbTestDb(FbTestDb::ExistingFile{}, database).Query("select DBTYPE from DBVERSION;");
        return rows.empty() ? "<no row>" : rows.front().at("DBTYPE");
    }
    std::filesystem::path ShortcutFile(const std::string& name) const {
        return server.CommonDir() / "Updates" / "Client" / "Shortcuts" / name;
    }
};

TEST_P(AdminCommands, TheLogsComeAsOneDocumentOfTheirTails) {
    // 100 000 bytes behind what the server wrote, with a CDATA end and a
    // control byte inside the last 30720.
    {
        // The block closes the log, and so flushes it, before the server is asked for its tail.
        std::ofstream log(server.LogFile(), std::ios::binary | std::ios::app);
        log << std::string(60000, 'a') << "\r\n" << std::string(39000, 'b') << "x]]>y\x01z" << std::string(900, 'c');
    }
    const std::string doc = Stream(admin, Ask(admin, "1 getServerLog"), "1", "ServerLog");
    const auto file = Saved(doc);
    // Each log is one element, and their order is part of the reply's form.
    EXPECT_EQ(XmllintXPath(file, "count(/LOGS/*)"), "3") << doc.substr(0, 300);
    EXPECT_EQ(XmllintXPath(file, "name(/LOGS/*[1])"), "SCHEDULER");
    EXPECT_EQ(XmllintXPath(file, "name(/LOGS/*[2])"), "SCHED_STATUS");
    EXPECT_EQ(XmllintXPath(file, "name(/LOGS/*[3])"), "MAIN");
    // XML 1.0 does not allow the byte 0x01, so it arrives as "?". The CDATA end of the log reads
    // as plain text again.
    EXPECT_EQ(XmllintXPath(file, "contains(/LOGS/MAIN, 'bx]]>y?z')"), "true");
    // The tail's bytes, without the split of its CDATA end.
    const size_t from = doc.find("<MAIN>\r\n<![CDATA[") + 17, to = doc.find("]]>\r\n</MAIN>");
    // The 17 skipped characters are the tag (6), CR LF (2) and the CDATA opening (9).
    ASSERT_LT(from, to) << doc.substr(0, 300);
    // A "]]>" inside the log must be divided between two CDATA sections, or it would end the first
    // one early. Joining them again gives back the length of the log's own bytes, as "?" replaces
    // one byte by one.
    const std::string tail = ReplaceAll(doc.substr(from, to - from), "]]]]><![CDATA[>", "]]>");
    EXPECT_EQ(tail.size(), 30720u);
    EXPECT_EQ(tail.substr(tail.size() - 900), std::string(900, 'c'));
    EXPECT_EQ(XmllintXPath(file, "string-length(/LOGS/SCHEDULER) <= 30720"), "true");
    // The last 30720 bytes are 900 times "c", the 7 bytes of the middle piece and 29813 times "b";
    // the run of "a" lies further back.
    EXPECT_EQ(XmllintXPath(file, "contains(/LOGS/MAIN, 'aaa')"), "false");
}

TEST_P(AdminCommands, OnlyThePartsAskedForAreWritten) {
    // The reply's header repeats the parameters of the request, so they belong to the expected
    // text.
    const auto file = Saved(Stream(admin, Ask(admin, "1 getServerLog server=1"), "1", "ServerLog server=1"));
    EXPECT_EQ(XmllintXPath(file, "count(/LOGS/*)"), "1");
    EXPECT_EQ(XmllintXPath(file, "name(/LOGS/*)"), "MAIN");
    const auto status = Saved(Stream(admin, Ask(admin, "2 getServerLog sched_status=1"), "2", "ServerLog sched_status=1"));
    EXPECT_EQ(XmllintXPath(status, "name(/LOGS/*)"), "SCHED_STATUS");
}

TEST_P(AdminCommands, TheUseOfTheDatabaseIsSetInItsVersionRow) {
    EXPECT_EQ(Ask(admin, "1 setDBInfo DBTYPE=TEST"), "1 DBInfo");
    EXPECT_EQ(IsqlUse(), "TEST");
    const std::string info = Ask(admin, "2 getDBInfo");
    EXPECT_NE(info.find("DBTYPE=TEST"), std::string::npos) << info;
    if (v4) EXPECT_NE(info.find("DBVERSION=4.0"), std::string::npos) << info;
    // An empty value is accepted and clears the field, while a request without the parameter is
    // refused, as the next test shows.
    EXPECT_EQ(Ask(admin, "3 setDBInfo DBTYPE="), "3 DBInfo");
    EXPECT_EQ(IsqlUse(), "");
}

TEST_P(AdminCommands, AnUnknownUseIsRefusedAndNothingChanges) {
    // Refused are an unknown word, a known word with a quote and SQL text behind it, a word in the
    // wrong case, another parameter name and no parameter at all.
    for (const char* params : {"DBTYPE=PROD", "\"DBTYPE=DATA'; drop table X\"", "DBTYPE=test", "TYPE=DATA", ""}) {
        EXPECT_EQ(Ask(admin, std::string("1 setDBInfo ") + params), "1 setDBInfoFailed Invalid parameter list")
            << params;
    }
    // "DATA" is the value the database starts with here, so none of the requests has reached the
    // row.
    EXPECT_EQ(IsqlUse(), "DATA");
}

TEST_P(AdminCommands, AnOrdinaryUserIsRefusedTheAdministration) {
    EXPECT_EQ(Ask(clerk, "1 getServerLog"), "1 getServerLogFailed Access denied");
    EXPECT_EQ(Ask(clerk, "2 setDBInfo DBTYPE=TEST"), "2 setDBInfoFailed Access denied");
    EXPECT_EQ(IsqlUse(), "DATA");
    // The refusal of this command is named commandFail, not after the command as in the two
    // replies above.
    EXPECT_EQ(AskWithData(clerk, "3 publishShortcuts", "team.sml", "<SHORTCUTS/>"), "3 commandFail Access denied");
    EXPECT_FALSE(std::filesystem::exists(ShortcutFile("team.sml")));
}

TEST_P(AdminCommands, TheSpecialCommandIsNotSupported) {
    EXPECT_EQ(Ask(admin, "1 adminSpecialCommand anything"), "1 adminSpecialCommandFailed not supported");
}

TEST_P(AdminCommands, APublishedShortcutListIsStoredForTheClients) {
    EXPECT_EQ(AskWithData(admin, "1 publishShortcuts", "team.sml", "<SHORTCUTS/>"), "1 shortcutsPublished team.sml");
    // The same name published again replaces the list; the file then holds the second text alone.
    EXPECT_EQ(AskWithData(admin, "2 publishShortcuts", "team.sml", "<SHORTCUTS a=\"1\"/>"),
              "2 shortcutsPublished team.sml");
    std::string stored;
    ASSERT_TRUE(LoadFileToString(stored, ShortcutFile("team.sml").string()));
    EXPECT_EQ(stored, "<SHORTCUTS a=\"1\"/>");
    std::string journal;
    LoadFileToString(journal, JournalFile(server, "SYSDBA").string());
    // The publishing is also entered in the journal of the user who sent it.
    EXPECT_NE(journal.find(";3;8;publishShortcuts; team.sml"), std::string::npos) << journal;
}

TEST_P(AdminCommands, AShortcutListNamesOneFileOfItsFolder) {
    EXPECT_EQ(AskWithData(admin, "1 publishShortcuts", "", "x"), "1 commandFail Invalid parameter list");
    // Only the 14 characters of "1 commandFail " are compared, as the reason may differ from name
    // to name.
    for (const char* name : {"a/b", "../team.sml", "..", "/etc/team.sml"})
        EXPECT_EQ(AskWithData(admin, "1 publishShortcuts", name, "x").substr(0, 14), "1 commandFail ") << name;
    // Here "../team.sml" would have landed, one folder above the shortcuts; the check after it
    // shows that "a/b" made no folder "a".
    EXPECT_FALSE(std::filesystem::exists(server.CommonDir() / "Updates" / "Client" / "team.sml"));
    EXPECT_FALSE(std::filesystem::exists(ShortcutFile("a")));
}

TEST_P(AdminCommands, TspRunsAnswerTheEnginesError) {
    // The command itself succeeds: the engine's error is the payload of an ordinary stream, not a
    // failure line.
    EXPECT_EQ(Stream(admin, Ask(admin, "1 tsp location=Plocha"), "1", "tsp"), "Internal TSP error");
    EXPECT_EQ(Stream(admin, AskWithData(admin, "2 tspStream", "location=Plocha", "<TSP/>"), "2", "tsp"),
              "Internal TSP error");
}

// Runs every test above once for each generation of the database schema.
INSTANTIATE_TEST_SUITE_P(Generations, AdminCommands,
                         ::testing::Values(SchemaGeneration::V4, SchemaGeneration::V3), GenerationName);

}  // namespace
}  // namespace kx::test
