// Login, routing and the pool through the real KxSrv4 on a loopback port,
// with installer-made databases listed in its conn_srv.xml.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>

#include "common/text/code_pages.h"
#include "common/text/date_time.h"
#include "common/protocol/server_db_list.h"
#include "server/runtime/daemon/command_hash.h"
#include "server/runtime/routing/server_commands.h"
#include "support/line_client.h"
#include "support/protocol_exchange.h"
#include "support/schema_db.h"
#include "support/server_db_entry.h"
#include "support/server_process.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using test::TLineClient;
using test::TServerProcess;
using test::kListedPassword;

// Runs each test against a fresh server process with one database listed under two aliases, "main"
// and a non-public "hidden". Replies of one line go through Ask and framed ones through ReadFrame;
// mixing them up would leave payload bytes on the connection and shift the replies that follow.
class ServerCommands : public ::testing::Test {
protected:
    void SetUp() override {
        database = test::CreateSchemaDatabase(server.Root());
        TSrvDatabaseEntry entry = test::FirebirdEntry("main", database, kListedPassword);
        entry.Description = "Main records";
        test::ListDatabase(server, entry);
        // Copied from the first entry, so the two differ in alias and in the Public flag alone,
        // and a difference in the public list can come from nothing else.
        TSrvDatabaseEntry hidden = entry;
        hidden.Alias = "hidden";
        hidden.Public = "0";
        test::ListDatabase(server, hidden);
        ASSERT_TRUE(server.Start()) << server.Error();
    }

    void Connect(TLineClient& client) {
        ASSERT_TRUE(client.Connect(server.Port()));
        ASSERT_TRUE(client.ReadLine());  // greeting
    }

    // When no line arrives the result is "<nothing>", so the comparison in the test fails with a
    // readable text.
    std::string Ask(TLineClient& client, const std::string& line) {
        EXPECT_TRUE(client.SendLine(line));
        return client.ReadLine().value_or("<nothing>");
    }

    // A stream frame's payload after its header line.
    std::string ReadFrame(TLineClient& client, std::string* header = nullptr) {
        // For a header such as "5 stream 120 dblist" exactly 120 bytes are read after the line.
        // The header is handed out before the check, so the caller sees it even when no frame
        // came; the result then quotes the line received.
        const std::string head = client.ReadLine().value_or("");
        if (header) *header = head;
        std::smatch m;
        if (!std::regex_search(head, m, std::regex("stream (\\d+)"))) return "<no frame: " + head + ">";
        return client.ReadBytes(std::stoul(m[1])).value_or("<short>");
    }

    // The extra text is appended as it is and has to begin with its own comma, as in
    // ",logParams=1".
    std::string Login(TLineClient& client, const std::string& extra = "") {
        return Ask(client, "login database=main,username=sysdba,password=" + kListedPassword + extra);
    }

    TServerProcess server;
    std::string database;
};

TEST_F(ServerCommands, LoginAnswersWithTheSessionsFieldsAndOpensItsJournal) {
    TLineClient client;
    Connect(client);
    const std::string sid = Ask(client, "7 getSessionID");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(sid, m, std::regex("7 sessionID (-?\\d+)"))) << sid;
    const std::string reply = Login(client, ",logParams=1,UFD=7");
    // The SID must be the number getSessionID gave before the login, so logging in keeps the
    // session. The client sends UFD=7 and is answered UFD=3: the reply does not echo the request.
    EXPECT_TRUE(std::regex_match(reply, std::regex("loggedIn \"dbVersion=4\\.0\\.0\\.\\d+\",\"dbType=DATA\",\"isAdmin=1\","
                                                   "\"uCommonName=Database administrator\","
                                                   "\"UFD=3\",\"SID=" + m[1].str() + "\",\"clogs=0\"")))
        << reply;
    EXPECT_EQ(Login(client), "loginFail alreadyLoggedIn");
    const DateTimeParts today = DecodeDateTime(Now());
    // Year and month are directories without leading zeros, so a March journal lies under "3", not
    // "03".
    const fs::path journal = server.CommonDir() / "Logs" / "Journal" / std::to_string(today.year) /
                             std::to_string(today.month) / "SYSDBA_1.log";
    EXPECT_TRUE(fs::exists(journal)) << journal;
    EXPECT_EQ(Ask(client, "logout"), "loggedOut");
    // The 13 characters are the length of "8 commandFail"; the reason after it is left open.
    EXPECT_EQ(Ask(client, "8 getDateTime").substr(0, 13), "8 commandFail");
}

TEST_F(ServerCommands, RefusedLoginsSayWhyAndTheLogRecordsThemWithoutThePassword) {
    TLineClient client;
    Connect(client);
    EXPECT_EQ(Ask(client, "login database=main,username=sysdba,password=wrong"),
              "loginFail " + std::string(kBadLoginText));
    // A wrong user with the right password gets the same text as a wrong password, so the reply
    // does not tell which of the two failed.
    EXPECT_EQ(Ask(client, "login database=main,username=guest,password=" + kListedPassword),
              "loginFail " + std::string(kBadLoginText));
    // a path or an alias of no list entry is not opened
    EXPECT_EQ(Ask(client, "login database=" + database + ",username=sysdba,password=" + kListedPassword +
                              ",platform=Firebird"),
              "loginFail " + std::string(kInvalidAliasText));
    EXPECT_EQ(Ask(client, "login database=nosuch,username=sysdba,password=x,platform=Firebird"),
              "loginFail " + std::string(kInvalidAliasText));
    const std::string log = server.ReadLog();
    // The name was sent in lower case and is logged in upper case.
    EXPECT_NE(log.find("User name: SYSDBA] " + std::string(kBadLoginText)), std::string::npos) << log;
    EXPECT_EQ(log.find(kListedPassword), std::string::npos);
    EXPECT_EQ(log.find("wrong"), std::string::npos);
    // Four refusals on this connection neither close it nor bar a correct login afterwards.
    EXPECT_EQ(Login(client), "loggedIn");
}

TEST_F(ServerCommands, BeforeLoginPooledCommandsMeetTheGate) {
    TLineClient client;
    Connect(client);
    // The text travels in windows-1250, like every line.
    const std::string loginFirst = Utf8ToCp1250("Nejprve je nutné se přihlásit.");
    // The comparison is byte by byte, so the expected text has to be converted first. Both
    // commands get the same refusal under their own request numbers, and the connection stays open
    // between them.
    EXPECT_EQ(Ask(client, "3 getObject key=1"), "3 commandFail " + loginFirst);
    EXPECT_EQ(Ask(client, "4 sqlSelect select 1 from rdb$database"), "4 commandFail " + loginFirst);
}

TEST_F(ServerCommands, NamesMatchWhateverTheirCaseAndHashAsTheProtocolSays) {
    // The hashes are pinned as signed 32-bit values, one of them negative. A change in width, sign
    // or case handling shows up here.
    EXPECT_EQ(CommandNameHash("login"), 281741482);
    EXPECT_EQ(CommandNameHash("getSessionID"), -1965431885);
    TLineClient client;
    Connect(client);
    ASSERT_EQ(Login(client), "loggedIn");
    const std::regex date("\\d+ dateTime \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d");
    EXPECT_TRUE(std::regex_match(Ask(client, "1 GETDATETIME"), date));
    EXPECT_TRUE(std::regex_match(Ask(client, "2 getdatetime"), date));
    // The reply carries the command's name in its own spelling, not in the capitals the client
    // sent.
    EXPECT_EQ(Ask(client, "3 HASTEMPLATESINFO"), "3 hasTemplatesInfo state=1");
}

TEST_F(ServerCommands, UnknownCommandsAnswerFromTheWorkerInRequestOrder) {
    TLineClient client;
    Connect(client);
    ASSERT_EQ(Login(client), "loggedIn");
    // The ten requests go out before a reply is read, so several can be waiting at once and the
    // order of the answers is really put to the test.
    for (int i = 1; i <= 10; ++i) ASSERT_TRUE(client.SendLine(std::to_string(i) + " noSuchCommand" + std::to_string(i)));
    for (int i = 1; i <= 10; ++i) {
        EXPECT_EQ(client.ReadLine().value_or(""),
                  std::to_string(i) + " commandFail UnknownCommand: \"noSuchCommand" + std::to_string(i) + "\"");
    }
    // a known queued command answers from its handler, behind the unknown ones
    EXPECT_TRUE(std::regex_match(Ask(client, "11 getServerLog key=1"), std::regex("11 stream \\d+ ServerLog key=1")));
}

TEST_F(ServerCommands, DatabaseListShowsPublicEntriesWithoutCredentials) {
    TLineClient client;
    Connect(client);
    // Sent without a login: the list is available to a client that has yet to choose a database.
    ASSERT_TRUE(client.SendLine("5 getDBList"));
    std::string header;
    const std::string doc = ReadFrame(client, &header);
    EXPECT_EQ(header.substr(0, 9), "5 stream ");
    EXPECT_NE(header.find("dblist"), std::string::npos);
    EXPECT_NE(doc.find("alias=\"main\""), std::string::npos) << doc;
    EXPECT_NE(doc.find("<DESCRIPTION>Main records</DESCRIPTION>"), std::string::npos) << doc;
    // The entry with Public "0" must be absent altogether, and the public one must not give away
    // its user, its password or the path of its file.
    EXPECT_EQ(doc.find("hidden"), std::string::npos);
    EXPECT_EQ(doc.find("SYSDBA"), std::string::npos);
    EXPECT_EQ(doc.find("password"), std::string::npos);
    EXPECT_EQ(doc.find(database), std::string::npos);
}

TEST_F(ServerCommands, TenSelectsOfMixedCostComeBackInRequestOrder) {
    TLineClient client;
    Connect(client);
    ASSERT_EQ(Login(client), "loggedIn");
    const std::string heavy = "select count(*) from rdb$fields a, rdb$fields b";
    const std::string light = "select 1 from rdb$database";
    std::string batch;
    // Requests 1, 4, 7 and 10 are the heavy cross join and the other six are light. A light one
    // that finishes early must still wait for the heavy one before it.
    for (int i = 1; i <= 10; ++i) batch += std::to_string(i) + " sqlSelect " + (i % 3 == 1 ? heavy : light) + "\r\n";
    ASSERT_TRUE(client.Send(batch));
    for (int i = 1; i <= 10; ++i) {
        std::string header;
        const std::string rows = ReadFrame(client, &header);
        // The number is cut at the first space, so that request 1 is not mistaken for request 10.
        EXPECT_EQ(header.substr(0, header.find(' ')), std::to_string(i)) << header;
        EXPECT_FALSE(rows.empty());
    }
    // The select command refuses other statements, and the refusal keeps its place after the ten
    // results.
    EXPECT_EQ(Ask(client, "11 sqlSelect update rdb$database set rdb$description = null"),
              "11 commandFail noSelectStatement");
}

TEST_F(ServerCommands, AClientLeavingDuringASlowSelectLeavesTheOthersServed) {
    TLineClient slow;
    Connect(slow);
    ASSERT_EQ(Login(slow), "loggedIn");
    // The three-way cross join keeps the server busy while a second request waits behind it; the
    // client then closes without reading either reply.
    ASSERT_TRUE(slow.SendLine("1 sqlSelect select count(*) from rdb$fields a, rdb$fields b, rdb$fields c"));
    ASSERT_TRUE(slow.SendLine("2 getObject key=1"));
    slow.Close();
    TLineClient other;
    Connect(other);
    ASSERT_EQ(Login(other), "loggedIn");
    for (int i = 1; i <= 3; ++i) {
        ASSERT_TRUE(other.SendLine(std::to_string(i) + " sqlSelect select 1 from rdb$database"));
        std::string header;
        ReadFrame(other, &header);
        EXPECT_EQ(header.substr(0, 2), std::to_string(i) + " ");
    }
    ASSERT_TRUE(other.SendLine("9 getClients"));
    const std::string list = ReadFrame(other);
    // A session left over from the client that went away would add a third line.
    EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), 2) << list;  // header and this session
}

}  // namespace
}  // namespace kx
