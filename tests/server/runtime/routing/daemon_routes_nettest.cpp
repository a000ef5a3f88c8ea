// The daemon's own commands and routes through the real KxSrv4 on a loopback
// port, on an installer-made database: the user fields and level of the
// login answer, the commands on the session's own platform and in its
// transaction, the update lists before login, and the peer port in the
// journal and the session list.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <regex>
#include <vector>

#include "common/text/code_pages.h"
#include "common/text/date_time.h"
#include "common/files/file_utils.h"
#include "common/text/time_utils.h"
#include "common/files/version_info.h"
#include "server/platform/sql/object_sql.h"
#include "server/platform/platform.h"
#include "support/line_client.h"
#include "support/protocol_exchange.h"
#include "support/schema_db.h"
#include "support/server_process.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using test::Ask;
using test::AskWithData;
using test::FramePayload;
using test::TLineClient;
using test::TServerProcess;
using test::kListedPassword;

// Each test gets its own server and a freshly made 4.x database, reached through the alias "main"
// and, for the user BOB, through "bob". Seed writes to a database file directly, while Connect and
// Login go through the server, and Journal reads what the server noted for one user.
class DaemonRoutes : public ::testing::Test {
protected:
    // The seeded rows are where the login answer's fields come from: GROUP_NAME gives uGroupName,
    // NAME gives uCommonName, the CONF_USER row gives uUI=7 and UN_NT gives uNTName. The granted
    // POWER role matters when a login asks for it. A change here has to be repeated in the
    // expected login answers.
    void SetUp() override {
        database = test::CreateSchemaDatabase(server.Root());
        Seed(database, {"INSERT INTO SECURITY_USERS (USER_NAME, FLAG_GROUP, NAME) VALUES ('CLERKS', 1, 'Clerks')",
                        "INSERT INTO SECURITY_USERS (USER_NAME, GROUP_NAME, NAME, UN_NT) "
                        "VALUES ('BOB', 'CLERKS', 'Bob Builder', 'DOMAIN\\bob')",
                        "INSERT INTO CONF_USER (USER_NAME, SECTION, NAME, DATA) VALUES ('BOB', 'RIGHTS', 'UI', '7')",
                        "GRANT POWER TO BOB"});
        test::ListServerDatabase(server, "main", database, kListedPassword);
        test::ListServerDatabase(server, "bob", database, kListedPassword, "BOB");
        ASSERT_TRUE(server.Start()) << server.Error();
    }

    // Takes the file as a parameter, so a test can also fill a second database. All statements
    // share one transaction, and Finish(true) commits them together before the connection is
    // dropped. A failed ASSERT ends this function, not the caller.
    static void Seed(const std::string& file, const std::vector<std::string>& statements) {
        TPlatform p;
        std::string error, version, type;
        ASSERT_TRUE(p.Login("seed", file, "SYSDBA", "masterkey", "", "WIN1250", error, version, type)) << error;
        TOwnTransaction tr(p);
        for (const std::string& sql : statements) ExecCount(p, sql);
        ASSERT_TRUE(tr.Finish(true, error)) << error;
        p.Disconnect();
    }

    void Connect(TLineClient& client) {
        ASSERT_TRUE(client.Connect(server.Port()));
        ASSERT_TRUE(client.ReadLine());  // greeting
    }
    // Hands back the answer unchecked, because it differs by database and by whether logParams was
    // given.
    std::string Login(TLineClient& client, const std::string& params) {
        return Ask(client, "login password=" + kListedPassword + "," + params);
    }
    // Uses EXPECT and not ASSERT, since a function that returns a value cannot hold a fatal
    // assertion. When the file cannot be read, the failure is recorded and the caller searches
    // whatever text it gets.
    std::string Journal(const std::string& user) {
        std::string text;
        EXPECT_TRUE(LoadFileToString(text, test::JournalFile(server, user).string()));
        return text;
    }

    TServerProcess server;
    std::string database;
};

TEST_F(DaemonRoutes, TheLoginAnswerCarriesTheUsersRecordAndLevel) {
    struct Case {
        std::string login;
        std::string fields;  // between dbType and UFD
        std::string isUserAdmin;
    };
    // The same user has level 0 without a role and level 2 with POWER, yet isUserAdmin answers 0
    // both times; level 1 is the one here that answers 1. The fields are spliced into a regular
    // expression, so the four backslashes of the NT name become two in the pattern and match a
    // single one in the reply.
    const Case cases[] = {
        {"database=main,username=sysdba", "\"isAdmin=1\",\"uCommonName=Database administrator\"", "isUserAdmin 1"},
        {"database=bob,username=bob",
         "\"isAdmin=0\",\"uGroupName=CLERKS\",\"uCommonName=Bob Builder\",\"uUI=7\",\"uNTName=DOMAIN\\\\bob\"",
         "isUserAdmin 0"},
        {"database=bob,username=bob,role=POWER",
         "\"isAdmin=2\",\"uGroupName=CLERKS\",\"uCommonName=Bob Builder\",\"uUI=7\",\"uNTName=DOMAIN\\\\bob\"",
         "isUserAdmin 0"},
    };
    for (const Case& c : cases) {
        TLineClient client;
        Connect(client);
        // With logParams=1 the answer lists the session's fields; the logins without it in the
        // other tests get a bare "loggedIn". The UFD value sent here is expected back in the
        // answer.
        const std::string reply = Login(client, c.login + ",logParams=1,UFD=2");
        // The build part of the version and the session number differ from run to run, so they are
        // matched as digits. The whole reply must match, so an extra, missing or reordered field
        // fails.
        const std::regex expected("loggedIn \"dbVersion=4\\.0\\.0\\.\\d+\",\"dbType=DATA\"," + c.fields +
                                  ",\"UFD=2\",\"SID=-?\\d+\",\"clogs=0\"");
        EXPECT_TRUE(std::regex_match(reply, expected)) << c.login << "\n" << reply;
        EXPECT_EQ(Ask(client, "4 isUserAdmin"), "4 " + c.isUserAdmin) << c.login;
    }
}

TEST_F(DaemonRoutes, TheJournalAndTheSessionListNameThePeerPort) {
    TLineClient client;
    Connect(client);
    ASSERT_EQ(Login(client, "database=main,username=sysdba"), "loggedIn");
    ASSERT_TRUE(client.SendLine("1 getClients"));
    const std::string list = FramePayload(client, client.ReadLine().value_or(""));
    std::smatch m;
    // The peer port is the client's end of the connection, which the test does not choose. It is
    // captured from this first list and then serves as the expected value for the second list and
    // the journal.
    ASSERT_TRUE(std::regex_search(list, m, std::regex("\r\nSYSDBA   \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d   "
                                                      "127\\.0\\.0\\.1         (\\d+) *   ")))
        << list;
    const std::string port = m[1];
    EXPECT_NE(port, "0");
    EXPECT_NE(list.find("IP address        port    database\r\n"), std::string::npos) << list;
    // Once the session has declared a GUI, the same getClients command answers a document with
    // attributes in place of the text table, so the port is looked for in another form.
    ASSERT_EQ(Ask(client, "setGui active"), "gui active");
    ASSERT_TRUE(client.SendLine("2 getClients"));
    const std::string doc = FramePayload(client, client.ReadLine().value_or(""));
    EXPECT_NE(doc.find("address=\"127.0.0.1\" port=\"" + port + "\""), std::string::npos) << doc;
    const std::string journal = Journal("SYSDBA");
    EXPECT_NE(journal.find(", IP: 127.0.0.1, Port: " + port + "]"), std::string::npos) << journal;
}

TEST_F(DaemonRoutes, CommandsOfTheSessionPlatformAndTheirRoutesAnswerAsTheProtocolSays) {
    TLineClient client;
    Connect(client);
    ASSERT_EQ(Login(client, "database=main,username=sysdba"), "loggedIn");
    struct Case {
        std::string line;
        std::string data;  // sent as a data stream when set
        std::string params;
        std::string reply;
        bool prefix = false;  // the rest is the database's own text
    };
    // The cases run in order in one session on one database, so an earlier one can prepare a later
    // one: the first script creates SCRIPTED, the second fills it. Failures in between must leave
    // the session usable. Deleting a selection or template that does not exist still counts as
    // done, while a missing id and an id part that is not a number are refused with different
    // texts.
    const Case cases[] = {
        {"1 deleteSelection db=0,id=99999", "", "", "1 selectionDeleted"},
        {"2 deleteSelection db=0", "", "", "2 commandFail Invalid parameter list: db and id are required"},
        {"3 deleteSelection db=x,id=1", "", "", "3 commandFail Invalid parameter list"},
        {"4 deleteTemplate SOL_ID=0,location=nothing,extension=rpt", "", "", "4 templateDeleted"},
        {"5 schedForceCheck activeonly=1", "", "", "5 schedForceFailed " + Utf8ToCp1250("Plánovač se inicializuje")},
        {"6 setConfValue section=s,name=n", "", "",
         "6 setConfFailed \"err=CFG: Invalid cfg \\nCFG: Undefined SOL_ID\\n\",section=s,name=n,dataset=0,bin=0"},
        {"7 setConfSection", "<DATASET/>", "location=x,name=y,section=s",
         "7 setConfFailed \"err=CFG: Invalid cfg \\nCFG: Undefined SOL_ID\\n\",section=s,dataset=1"},
        {"8 setConfBin", "bytes", "section=s,name=n",
         "8 setConfFailed \"err=CFG: Invalid cfg \\nCFG: Undefined SOL_ID\\n\",section=s,name=n,dataset=0,bin=1"},
        {"9 cxQueryExecute ver=4.0", "", "", "9 commandFail Template not found."},
        {"10 cxQuerySetParams", "<QUERY_PARAMS/>", "ver=3", "10 commandFail CXQRY_ENGINE_NOT_FOUND"},
        {"11 cxQuerySetParams", "<QUERY_PARAMS/>", "ver=4.0", "11 commandFail Template not found."},
        {"12 sqlScript", "create table SCRIPTED (A integer);\n", "", "12 sqlScriptDone"},
        {"12 sqlScript", "insert into SCRIPTED values (5);\ninsert into SCRIPTED values (6);", "", "12 sqlScriptDone"},
        {"13 sqlScript", "insert into NO_SUCH_TABLE values (1);", "", "13 commandFail ", true},
        {"14 uploadTypeLibScheme", "<SCHEME name=\"s\"/>", "\"name=s\",langid=CZ", "14 typeLibSchemeUploaded"},
        {"15 uploadTypeLibScheme", "<SCHEME/>", "langid=CZ", "15 typeLibSchemeUploadFailed Invalid parameter list"},
        {"16 addUser", "<DATASET><R/></DATASET>", "", "16 commandFail ", true},
        {"18 downloadUpdate ../conn_srv.xml", "", "", "18 commandFail Invalid file name \"../conn_srv.xml\""},
    };
    for (const Case& c : cases) {
        // An empty data field means that no stream is sent, and params is then ignored; a case
        // that needs parameters of its own with a stream has to give some data.
        const std::string reply = c.data.empty() ? Ask(client, c.line) : AskWithData(client, c.line, c.params, c.data);
        // For a prefix case the reply is cut to the expected length first: "13 commandFail "
        // compares 15 characters and leaves the database's message out.
        EXPECT_EQ(c.prefix ? reply.substr(0, c.reply.size()) : reply, c.reply) << c.line;
    }
    // the groups of a 4.x database come from its security engine, whatever the spelling
    const std::string groups = Ask(client, "17 GETSECURITYGROUPS");
    // The stream size is not fixed by the test, so just the start of the header is compared before
    // the payload is read by it.
    EXPECT_TRUE(groups.starts_with("17 stream ")) << groups;
    EXPECT_NE(FramePayload(client, groups).find("<DATASET"), std::string::npos);
    // a break of a query that does not run answers nothing: the next reply is the next command's
    EXPECT_EQ(Ask(client, "19 cxQueryBreak\r\n20 hasTemplatesInfo"), "20 hasTemplatesInfo state=1");
    // what the script and the upload wrote is there
    ASSERT_TRUE(client.SendLine("21 sqlSelectAsTXT select A from SCRIPTED"));
    EXPECT_NE(FramePayload(client, client.ReadLine().value_or("")).find('5'), std::string::npos);
    // The scheme uploaded by case 14 is looked up as a row of SELECTIONS under the name
    // "_tlscheme", owned by the logged-in user. Case 15 gave no name and was refused.
    ASSERT_TRUE(client.SendLine("22 sqlSelectAsTXT select count(*) from SELECTIONS where NAME = '_tlscheme' "
                                "and USER_NAME = 'SYSDBA'"));
    EXPECT_NE(FramePayload(client, client.ReadLine().value_or("")).find('1'), std::string::npos);
    const std::string log = server.ReadLog();
    // Case 18 did send a downloadUpdate with a refused name, and the command must not turn up in
    // the server's log for it.
    EXPECT_EQ(log.find("downloadUpdate"), std::string::npos);
}

TEST_F(DaemonRoutes, LinesThatBringNoDataLeaveTheSessionReadingLines) {
    TLineClient client;
    Connect(client);
    ASSERT_EQ(Login(client, "database=main,username=sysdba"), "loggedIn");
    const std::regex dateTime("\\d+ dateTime \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d");
    // refused for its size: what follows is a command line again
    ASSERT_TRUE(client.Send("5 sqlScript 300000000\r\n6 getDateTime\r\n"));
    // The limit is 256 * 1024 * 1024 = 268435456 bytes, and 300000000 is above it. No data follows
    // the announcement, so a server that still waited for it would take the getDateTime line as
    // content and never answer it. The expected text is converted because replies travel in code
    // page 1250.
    EXPECT_EQ(client.ReadLine(),
              Utf8ToCp1250("5 commandFail Datový proud je příliš velký: 300000000 bajtů (nejvýše 268435456 bajtů)."));
    const std::string sixth = client.ReadLine().value_or("");
    EXPECT_TRUE(std::regex_match(sixth, dateTime) && sixth.starts_with("6 ")) << sixth;
    // a lock update whose parameter text is not just a size goes to the pool at once;
    // the daemon's own answer may come first
    ASSERT_TRUE(client.Send("7 updateLocks 3 a=1\r\n8 getDateTime\r\n"));
    // Either answer may arrive first, so the two are sorted: "7 ..." comes before "8 ..." whatever
    // the order of arrival, and each can then be checked at a fixed index.
    std::vector<std::string> replies = {client.ReadLine().value_or(""), client.ReadLine().value_or("")};
    std::sort(replies.begin(), replies.end());
    EXPECT_TRUE(replies[0].starts_with("7 ")) << replies[0];
    EXPECT_TRUE(std::regex_match(replies[1], dateTime) && replies[1].starts_with("8 ")) << replies[1];
    // with nothing but a size it announces data
    const std::string ninth = AskWithData(client, "9 updateLocks", "", "abc");
    // The answer's number is what counts here, not its outcome, as "abc" is no real lock document.
    EXPECT_TRUE(ninth.starts_with("9 ")) << ninth;
    // A correct answer to this command shows that the three data bytes were taken as data and that
    // the session is back to reading lines.
    const std::string tenth = Ask(client, "10 getDateTime");
    EXPECT_TRUE(std::regex_match(tenth, dateTime) && tenth.starts_with("10 ")) << tenth;
}

// The exit code is 0, as for a regular end. The logout line is read after the process has gone,
// which works because it was already sent to the client's socket; the closed connection must come
// after it.
TEST_F(DaemonRoutes, ASigtermLogsTheSessionsOutBeforeClosingThem) {
    TLineClient client;
    Connect(client);
    ASSERT_EQ(Login(client, "database=main,username=sysdba"), "loggedIn");
    EXPECT_EQ(server.Stop(SIGTERM), 0);
    EXPECT_EQ(client.ReadLine(), "loggedOut");
    EXPECT_TRUE(client.WaitForClose());
}

// The insert, both sqlTxt calls and the first select all depend on the transaction opened at the
// start. Nothing is committed in between, so the final rollback has to undo the insert and the
// update together.
TEST_F(DaemonRoutes, InsideItsTransactionASessionSeesItsOwnChanges) {
    TLineClient client;
    Connect(client);
    ASSERT_EQ(Login(client, "database=main,username=sysdba"), "loggedIn");
    ASSERT_EQ(Ask(client, "5 startTransaction"), "5 transactionStarted");
    ASSERT_EQ(Ask(client, "6 sqlExec insert into SELECTIONS (SOL_ID, SELECTION_ID, NAME) values (0, 77, 'mine')"),
              "6 rowsAffected 1");
    // the owner's select runs in the transaction and sees the uncommitted row
    ASSERT_TRUE(client.SendLine("5 sqlSelectAsTXT select NAME from SELECTIONS where SELECTION_ID = 77"));
    EXPECT_NE(FramePayload(client, client.ReadLine().value_or("")).find("mine"), std::string::npos);
    const std::string update = "update SELECTIONS set NAME = 'changed' where SELECTION_ID = 77";
    // An update sent through sqlTxt answers a plain done line, whereas the select below answers a
    // stream marked sqlTxtResult.
    EXPECT_EQ(AskWithData(client, "5 sqlTxt", "", update), "5 sqlTxtDone");
    // The size is counted by hand: two leading spaces and the 27 characters of the statement make
    // 29. The spaces also check that a select is still recognised behind blanks. Anyone changing
    // the statement has to change the number.
    ASSERT_TRUE(client.Send("5 sqlTxt 29\r\n  select NAME from SELECTIONS"));
    const std::string header = client.ReadLine().value_or("");
    EXPECT_TRUE(std::regex_match(header, std::regex("5 stream \\d+ sqlTxtResult"))) << header;
    EXPECT_NE(FramePayload(client, header).find("changed"), std::string::npos);
    EXPECT_EQ(Ask(client, "7 rollbackTransaction"), "7 transactionRolledback");
    // The row is gone altogether, not just back to its first name, because the insert belonged to
    // the transaction too.
    ASSERT_TRUE(client.SendLine("8 sqlSelectAsTXT select count(*) from SELECTIONS where SELECTION_ID = 77"));
    EXPECT_NE(FramePayload(client, client.ReadLine().value_or("")).find('0'), std::string::npos);
    const std::string journal = Journal("SYSDBA");
    // The journal names the update sent through sqlTxt as sqlTxtExec and gives its row count,
    // which the client's answer left out.
    EXPECT_NE(journal.find(";3;6;sqlTxtExec; rowsAffected 1"), std::string::npos) << journal;
}

// The seeded selection's name ends in 1_1, the same pair of numbers as the group that SYSDBA is
// made a member of, and its definition is what isUserAdmin later delivers. Two templates share
// name and extension and differ in their owner, so a delete that ignored the owner would show in
// the counts.
TEST_F(DaemonRoutes, AnOlderDatabaseKeepsItsLevelOpenAndFindsTheExtraOptionsOfTheUsersGroup) {
    test::SchemaDbOptions options;
    options.generation = test::SchemaGeneration::V3;
    const std::string old = test::CreateSchemaDatabase(server.Root(), options, "old.fdb");
    Seed(old, {"INSERT INTO SECURITY_MEMBERS (USER_NAME, SECURITY_GROUPS_DB, SECURITY_GROUPS_ID) VALUES ('SYSDBA', 1, 1)",
               "INSERT INTO SELECTIONS (NAME, DEFINITION) VALUES ('_EXTRAOPTIONS_1_1', 'options')",
               "INSERT INTO SELECTIONS (RPL_GUID_DB, RPL_GUID_ID, NAME, USER_NAME) VALUES (1, 500, 'mine', 'SYSDBA')",
               "INSERT INTO TEMPLATES (NAME, EXTENSION) VALUES ('common', 'rpt')",
               "INSERT INTO TEMPLATES (NAME, EXTENSION, USER_NAME) VALUES ('common', 'rpt', 'SYSDBA')"});
    // SetUp has already started the server; the login below must find the newly listed alias
    // without a restart.
    test::ListServerDatabase(server, "old", old, kListedPassword);
    TLineClient client;
    Connect(client);
    const std::string reply = Login(client, "database=old,username=sysdba,logParams=1");
    // On this database the level is given as -1, and the user's name and group fields are absent
    // from the answer.
    EXPECT_TRUE(std::regex_match(reply, std::regex("loggedIn \"dbVersion=3[^\"]*\",\"dbType=[^\"]*\",\"isAdmin=-1\","
                                                   "\"UFD=0\",\"SID=-?\\d+\",\"clogs=0\"")))
        << reply;
    const std::string header = Ask(client, "4 isUserAdmin");
    // Here the answer is a stream, unlike the plain line on a 4.x database: 7 is the length of
    // "options", and the level follows in the header.
    EXPECT_EQ(header, "4 stream 7 isUserAdmin 1");
    EXPECT_EQ(FramePayload(client, header), "options");
    // the owner decides which of two equally named templates goes; a selection goes only for its owner
    EXPECT_EQ(Ask(client, "5 deleteTemplate location=common,extension=rpt,user=SYSDBA"), "5 templateDeleted");
    // The reply is the same whether or not a row was deleted, so the counts below have to show
    // that a foreign user's request left the selection in place.
    EXPECT_EQ(Ask(client, "6 deleteSelection db=1,id=500,user=SOMEONE"), "6 selectionDeleted");
    // Three counts come back in one value: templates without an owner, all templates, and
    // selections with id 500. Of the two templates SYSDBA's was deleted, which leaves 1 and 1, and
    // the untouched selection adds the last 1.
    ASSERT_TRUE(client.SendLine("7 sqlSelectAsTXT select (select count(*) from TEMPLATES where USER_NAME is null) || '/' "
                                "|| (select count(*) from TEMPLATES) || '/' || (select count(*) from SELECTIONS "
                                "where RPL_GUID_ID = 500) from RDB$DATABASE"));
    EXPECT_NE(FramePayload(client, client.ReadLine().value_or("")).find("1/1/1"), std::string::npos);
    EXPECT_EQ(Ask(client, "8 deleteSelection db=1,id=500,user=SYSDBA"), "8 selectionDeleted");
    ASSERT_TRUE(client.SendLine("9 sqlSelectAsTXT select count(*) from SELECTIONS where RPL_GUID_ID = 500"));
    const std::string rest = FramePayload(client, client.ReadLine().value_or(""));
    EXPECT_NE(rest.find('0'), std::string::npos) << rest;
}

TEST_F(DaemonRoutes, AGuiDeclaredAfterLoginReachesTheOpenPoolConnections) {
    TLineClient client;
    Connect(client);
    ASSERT_EQ(Login(client, "database=main,username=sysdba"), "loggedIn");
    const std::string select = " sqlSelect select 1 as ONE from RDB$DATABASE";
    // This first select makes the pool open its connection before any GUI is declared. Without it
    // the test would not show that a later declaration reaches a connection already in use.
    ASSERT_TRUE(client.SendLine("1" + select));
    EXPECT_EQ(FramePayload(client, client.ReadLine().value_or("")).find("<DATASET"), std::string::npos);
    ASSERT_EQ(Ask(client, "setGui active"), "gui active");
    ASSERT_TRUE(client.SendLine("2" + select));
    // The same statement now comes back as a DATASET document, so the answer's form follows the
    // session's current setting.
    EXPECT_NE(FramePayload(client, client.ReadLine().value_or("")).find("<DATASET"), std::string::npos);
}

TEST_F(DaemonRoutes, BeforeLoginTheClientFindsTheSetupsAndNewerShortcutBundles) {
    const fs::path folder = server.CommonDir() / "Updates" / "Client";
    fs::create_directories(folder / "Shortcuts");
    // A real program is copied so that one setup carries genuine version data; the text file
    // written next under the other setup name has none and is expected as 0.0.0.0.
    fs::copy_file(TServerProcess::ProgramPath(), folder / "setup_kartex_4.exe");
    SaveStringToFile("not a program", (folder / "kartex4_client_setup.exe").string());
    SaveStringToFile("not ours", (folder / "other.exe").string());
    SaveStringToFile("<SHORTCUTS><GROUP caption=\"G1\"><SHORTCUT caption=\"A\"/><SHORTCUT caption=\"B\"/></GROUP>"
                     "<GROUP caption=\"G2\"><SHORTCUT caption=\"C\"/></GROUP></SHORTCUTS>",
                     (folder / "Shortcuts" / "office.sml").string());
    SaveStringToFile("<broken", (folder / "Shortcuts" / "broken.sml").string());
    // Read from the program the setup was copied from, so the expected version follows the build
    // under test.
    const TVersionInfo program(TServerProcess::ProgramPath().string());
    TLineClient client;
    Connect(client);
    ASSERT_TRUE(client.SendLine("3 checkVersions sml_lu=2000-01-01 00:00:00"));
    std::string header = client.ReadLine().value_or("");
    EXPECT_EQ(header.substr(0, 9), "3 stream ") << header;
    EXPECT_NE(header.find("updates"), std::string::npos) << header;
    const std::string doc = FramePayload(client, header);
    // The dots of the version are escaped, as a bare dot would match any character. The pattern
    // also fixes the order, with setup_kartex_4.exe directly before the other setup, and expects
    // an element without text for the file that has no version data.
    const std::regex setups("<UPDATE file=\"setup_kartex_4\\.exe\" version=\"" +
                            std::regex_replace(VersionRecToStr(program.GetFileVersionRec()), std::regex("\\."), "\\.") +
                            "\" date=\"\\d{4}-[^\"]+\">[^<]*</UPDATE>"
                            "<UPDATE file=\"kartex4_client_setup\\.exe\" version=\"0\\.0\\.0\\.0\" date=\"[^\"]+\"/>");
    EXPECT_TRUE(std::regex_search(doc, setups)) << doc;
    EXPECT_EQ(doc.find("other.exe"), std::string::npos);
    // A bundle's version is its file time, and its text is built from the captions: each group is
    // followed by its shortcuts in brackets and a blank, so two groups give "G1 (A, B) G2 (C) ".
    EXPECT_NE(doc.find("<SHORTCUT file=\"Shortcuts\\office.sml\" version=\"" +
                       DateTimeToDEF_DateTimeFormat(GetFileDateTime((folder / "Shortcuts" / "office.sml").string())) +
                       "\">G1 (A, B) G2 (C) </SHORTCUT>"),
              std::string::npos)
        << doc;
    // The bundle that is not well-formed is left out, and the rest of the list is still delivered.
    EXPECT_EQ(doc.find("broken"), std::string::npos);
    // bundles no newer than the client's are left out
    ASSERT_TRUE(client.SendLine("4 checkVersions sml_lu=2999-01-01 00:00:00"));
    const std::string later = FramePayload(client, client.ReadLine().value_or(""));
    // The client's date limits the bundles, not the setups: even with a date in 2999 the setup is
    // offered.
    EXPECT_NE(later.find("setup_kartex_4.exe"), std::string::npos);
    EXPECT_EQ(later.find("SHORTCUT"), std::string::npos) << later;
    // nor is the bundle whose own time stamp the client sends back
    ASSERT_TRUE(client.SendLine("4 checkVersions sml_lu=" +
                                DateTimeToDEF_DateTimeFormat(GetFileDateTime((folder / "Shortcuts" / "office.sml").string()))));
    const std::string same = FramePayload(client, client.ReadLine().value_or(""));
    EXPECT_EQ(same.find("office.sml"), std::string::npos) << same;
    // and a setup comes down whole, never packed
    ASSERT_EQ(Ask(client, "setCompressedStreams active"), "compressedStreams active");
    ASSERT_TRUE(client.SendLine("5 downloadUpdate kartex4_client_setup.exe"));
    header = client.ReadLine().value_or("");
    // 13 is the plain length of "not a program", so the header shows the unpacked size although
    // compressed streams were just switched on.
    EXPECT_EQ(header, "5 stream 13 updateDownloaded kartex4_client_setup.exe");
    EXPECT_EQ(client.ReadBytes(13).value_or(""), "not a program");
    EXPECT_EQ(Ask(client, "6 downloadUpdate missing.exe").substr(0, 13), "6 commandFail");
    // an offered bundle comes by the name it was offered under; nothing climbs out
    const std::string bundle = test::ReadFile(folder / "Shortcuts" / "office.sml");
    ASSERT_TRUE(client.SendLine("7 downloadUpdate Shortcuts\\office.sml"));
    // The answer repeats the name with its backslash, as it was offered, while the size and the
    // bytes are those of the file on disk.
    EXPECT_EQ(client.ReadLine().value_or(""),
              "7 stream " + std::to_string(bundle.size()) + " updateDownloaded Shortcuts\\office.sml");
    EXPECT_EQ(client.ReadBytes(bundle.size()).value_or(""), bundle);
    // The names try both kinds of slash, a step up out of Shortcuts, a second folder level and a
    // folder other than Shortcuts. Two of them point at files that do exist, so the refusal comes
    // from the form of the name and not from a missing file.
    for (const char* name : {"Shortcuts\\..\\setup_kartex_4.exe", "Shortcuts/../other.exe", "Shortcuts\\a\\b.sml",
                             "Other\\office.sml"})
        EXPECT_EQ(Ask(client, std::string("8 downloadUpdate ") + name), std::string("8 commandFail Invalid file name \"") + name + "\"");
}

}  // namespace
}  // namespace kx
