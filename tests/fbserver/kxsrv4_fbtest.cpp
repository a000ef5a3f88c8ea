// The real KxSrv4 with its database on a private Firebird server over TCP,
// listed by kxdblist: logins, objects, the pool, binary documents and
// templates; the engine's
// backup tool on the same text; and a Firebird server that goes away and
// comes back while KxSrv4 keeps running.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <regex>
#include <sstream>
#include <string>
#include <tuple>

#include "common/text/code_pages.h"
#include "server/db/ib_database.h"
#include "server/db/ib_sql.h"
#include "support/firebird_server.h"
#include "support/line_client.h"
#include "support/protocol_exchange.h"
#include "support/schema_db.h"
#include "support/server_process.h"
#include "server/runtime/commands/rights/user_text_places.h"

namespace kx {
namespace {

using namespace std::chrono_literals;
using test::TFirebirdServer;
using test::TLineClient;
using test::TServerProcess;

const char kSetup[] = R"(
insert into SOLUTIONS (SOL_ID, NAME, INSTALL_HASH) values (1, 'One', 'h1');
insert into CLASSES (SOL_ID, CLASS_ID, NAME, FIXED_NAME) values (1, 1, 'Person', 2);
insert into PROPERTIES (PROPERTY_ID, NAME, KIND, EXTENSION) values (-1, 'Memo', 0, 'txt');
insert into CLASS_PROPS (CSOL_ID, CLASS_ID, PROPERTY_ID) values (1, 1, -1);
create table DURABLE_ROWS (N integer);
commit;
)";

class KxSrv4OnServer : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        firebird_ = new TFirebirdServer;
        ASSERT_TRUE(firebird_->Start()) << firebird_->Error();
    }
    static void TearDownTestSuite() {
        delete firebird_;
        firebird_ = nullptr;
    }

    void SetUp() override {
        ASSERT_TRUE(firebird_->Start()) << firebird_->Error();
        file_ = (firebird_->DataDir() / (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                                         ".fdb")).string();
        database_ = firebird_->DatabaseText(file_);
        std::string output;
        ASSERT_EQ(test::RunSchemer({"--user", "SYSDBA", "--password", firebird_->Password(), "--log",
                                    firebird_->DataDir().string(), database_},
                                   &output),
                  0)
            << output;
        firebird_->Isql(database_, kSetup);
        // kxdblist enters the text unchanged, with the password in its stored form.
        const test::ProcessResult listed =
            test::RunProcess({std::string(KX_BINARY_DIR) + "/bin/kxdblist", "main", database_, "SYSDBA"},
                             {"KX_PROGRAM_DIR=" + server_.ProgramDir().string(), "KX_DB_PASSWORD=" + firebird_->Password()});
        ASSERT_EQ(listed.exitCode, 0) << listed.output;
        ASSERT_TRUE(server_.Start()) << server_.Error();
    }

    void Login(TLineClient& client) {
        ASSERT_TRUE(client.Connect(server_.Port()));
        ASSERT_TRUE(client.ReadLine());
        ASSERT_EQ(Ask(client, "login database=main,username=SYSDBA,password=" + firebird_->Password()).substr(0, 8),
                  "loggedIn");
    }

    static std::string Ask(TLineClient& client, const std::string& line) { return test::Ask(client, line); }

    // The first value of a one-row text table (header, ruler, row).
    static std::string SelectText(TLineClient& client, const std::string& id, const std::string& sql) {
        return test::SelectFirstText(client, id, sql);
    }

    std::string Value(const std::string& select) {
        const auto rows = firebird_->Query(database_, select);
        return rows.empty() ? "<no row>" : rows[0].begin()->second;
    }

    // The logins CLERK, whose group may not read the class Vault (one object
    // of it named vaultName), and JOE, to whom the object Secret is denied;
    // admin logged in as the administrator.
    void AddClerkAndJoe(TLineClient& admin, const std::string& vaultName, std::string& vaultId, std::string& secretId) {
        firebird_->Isql(database_,
                        "create or alter user CLERK password 'clerkpw';\ncreate or alter user JOE password 'joepw';\n"
                        "insert into CLASSES (SOL_ID, CLASS_ID, NAME, FIXED_NAME) values (1, 2, 'Vault', 2);\n"
                        "insert into SECURITY_USERS (USER_NAME, FLAG_GROUP) values ('VAULTLESS', 1);\n"
                        "insert into SECURITY_USERS (USER_NAME, GROUP_NAME, FLAG_GROUP) values ('CLERK', 'VAULTLESS', "
                        "0);\ninsert into SECURITY_CLASSES (USER_NAME, SOL_ID, CLASS_ID, R_SELECT, R_UPDATE, R_INSDEL, "
                        "R_MOVE) values ('VAULTLESS', 1, 2, 0, 0, 0, 0);\ncommit;\n");
        ASSERT_NO_FATAL_FAILURE(Login(admin));
        std::smatch m;
        const std::string vault = Ask(admin, "1 newObject \"classesKey=1,2\",name=" + vaultName + ",SOL_ID=1");
        ASSERT_TRUE(std::regex_search(vault, m, std::regex("^1 newObject \"key=1,(\\d+)\""))) << vault;
        vaultId = m[1];
        const std::string secret = Ask(admin, "2 newObject \"classesKey=1,1\",name=Secret,SOL_ID=1");
        ASSERT_TRUE(std::regex_search(secret, m, std::regex("^2 newObject \"key=1,(\\d+)\""))) << secret;
        secretId = m[1];
        firebird_->Isql(database_, "insert into SECURITY_OBJECTS (USER_NAME, OBJECT_ID, R_SELECT, R_UPDATE, R_INSDEL, "
                                   "R_MOVE) values ('JOE', " + secretId + ", 0, 0, 0, 0);\ncommit;\n");
    }

    static TFirebirdServer* firebird_;
    TServerProcess server_;
    std::string file_, database_;
};
TFirebirdServer* KxSrv4OnServer::firebird_ = nullptr;

TEST_F(KxSrv4OnServer, ServesObjectsThePoolBinariesAndTemplates) {
    TLineClient client;
    Login(client);
    const std::string created = Ask(client, "1 newObject \"classesKey=1,1\",name=Remote,SOL_ID=1");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(created, m, std::regex("^1 newObject \"key=1,(\\d+)\""))) << created;
    const std::string id = m[1];
    const std::string object = Ask(client, "2 getObject \"key=1," + id + "\",SOL_ID=1");
    EXPECT_NE(test::FramePayload(client, object).find("Remote"), std::string::npos) << object;
    EXPECT_EQ(Value("select NAME from OBJECTS where OBJECT_ID = " + id + ";"), "Remote");

    // The pool's connections reach the same server.
    EXPECT_EQ(SelectText(client, "3", "select count(*) from OBJECTS where NAME = 'Remote'"), "1");
    EXPECT_EQ(Ask(client, "4 sqlExec insert into DURABLE_ROWS (N) values (42)"), "4 rowsAffected 1");
    EXPECT_EQ(Value("select count(*) from DURABLE_ROWS where N = 42;"), "1");

    // A binary document round-trips byte for byte.
    firebird_->Isql(database_, "insert into OBJECT_PROPS (OBJECT_ID, PROPERTY_ID) values (" + id + ", -1);\ncommit;\n");
    const std::string row = Value("select max(OPROP_ID) from OBJECT_PROPS where OBJECT_ID = " + id + ";");
    const std::string key = "\"key=1," + row + "\"";
    std::string document("%PDF-1.4\n\x00\xff\x01 binary\r\n", 20);
    for (int i = 0; i < 256; ++i) document += static_cast<char>(i);
    EXPECT_EQ(test::AskWithData(client, "5 updateObjDataBinary", key, document), "5 objDataBinaryUpdated " + key);
    EXPECT_EQ(test::FramePayload(client, Ask(client, "6 getObjPropBinary " + key)), document);

    // A template is stored on the server and read back.
    const std::string report = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><REPORT name=\"Prodej\"/>";
    EXPECT_EQ(test::AskWithData(client, "7 uploadTemplate", "location=Sales,SOL_ID=1", report),
              "7 templateUploaded location=Sales,SOL_ID=1");
    EXPECT_EQ(test::FramePayload(client, Ask(client, "8 getTemplate location=Sales,extension=rpt,SOL_ID=1")), report);
}

// On a database server the server holds no user's password: a setup
// script a user stored cannot run with his rights there and does not run
// at all, while the administrator's own runs.
TEST_F(KxSrv4OnServer, AUsersStoredScriptDoesNotRunWithTheAdministratorsRights) {
    const std::string script = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><DBSETUP><UPDATE><![CDATA["
                               "insert into DURABLE_ROWS (N) values (1)]]></UPDATE></DBSETUP>";
    firebird_->Isql(database_, "insert into TEMPLATES (SOL_ID, NAME, EXTENSION, TEMPLATE, LAST_UPDATE_UN) values "
                               "(1, 'nightly', 'dbs', '" + script + "', 'BOB');\n"
                               "insert into TEMPLATES (SOL_ID, NAME, EXTENSION, TEMPLATE) values "
                               "(1, 'own', 'dbs', '" + script + "');\ncommit;\n");
    TLineClient client;
    ASSERT_NO_FATAL_FAILURE(Login(client));
    const std::string refused = test::AskWithData(client, "1 executeDbsScript", "location=nightly,SOL_ID=1", " ");
    EXPECT_EQ(refused.rfind("1 sqlTxtFailed " + Utf8ToCp1250("Šablonu naposledy uložil uživatel BOB"), 0), 0u)
        << refused;
    EXPECT_EQ(SelectText(client, "2", "select count(*) from DURABLE_ROWS"), "0");
    EXPECT_EQ(test::AskWithData(client, "3 executeDbsScript", "location=own,SOL_ID=1", " "), "3 sqlTxtDone");
    EXPECT_EQ(SelectText(client, "4", "select count(*) from DURABLE_ROWS"), "1");
}

TEST_F(KxSrv4OnServer, TheEnginesBackupToolTakesTheServerTextAndRestoresBesideIt) {
    firebird_->Isql(database_, "insert into DURABLE_ROWS (N) values (7);\ncommit;\n");
    const std::string backup = (firebird_->DataDir() / "copy.fbk").string();
    const std::string restored = firebird_->DatabaseText(firebird_->DataDir() / "restored.fdb");
    test::ProcessResult r = firebird_->Tool({"gbak", "-b", database_, backup});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    r = firebird_->Tool({"gbak", "-c", backup, restored});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(firebird_->Query(restored, "select N from DURABLE_ROWS;").at(0)["N"], "7");
}

TEST_F(KxSrv4OnServer, AFirebirdServerThatGoesAwayIsAFailureReplyAndItsReturnNeedsNoRestart) {
    TLineClient client;
    Login(client);
    ASSERT_EQ(SelectText(client, "1", "select 1 from RDB$DATABASE"), "1");
    ASSERT_TRUE(firebird_->Stop());

    // Each request answers a failure reply with the engine's text, in seconds.
    const std::regex lost("\\d+ commandFail .*Error Code: \\d+.*");
    const auto asked = std::chrono::steady_clock::now();
    client.SendLine("2 sqlSelectAsTXT select 1 from RDB$DATABASE");
    const std::string pooled = client.ReadLine(20s).value_or("<nothing>");
    EXPECT_TRUE(std::regex_match(pooled, lost)) << pooled;
    client.SendLine("3 getObject \"key=1,1\",SOL_ID=1");
    const std::string daemon = client.ReadLine(20s).value_or("<nothing>");
    EXPECT_TRUE(std::regex_match(daemon, lost)) << daemon;
    EXPECT_LT(std::chrono::steady_clock::now() - asked, 30s);
    TLineClient refused;
    ASSERT_TRUE(refused.Connect(server_.Port()));
    ASSERT_TRUE(refused.ReadLine());
    EXPECT_NE(Ask(refused, "login database=main,username=SYSDBA,password=" + firebird_->Password()).substr(0, 8),
              "loggedIn");

    // Back again: a new login and the pool work without restarting KxSrv4.
    ASSERT_TRUE(firebird_->Start()) << firebird_->Error();
    TLineClient again;
    Login(again);
    EXPECT_EQ(SelectText(again, "4", "select 2 from RDB$DATABASE"), "2");
    EXPECT_EQ(Ask(again, "5 sqlExec insert into DURABLE_ROWS (N) values (5)"), "5 rowsAffected 1");
    EXPECT_EQ(Value("select count(*) from DURABLE_ROWS where N = 5;"), "1");
    EXPECT_TRUE(server_.Running());
}

// A session that logged in before the outage: while the server is away its
// requests fail with the engine's own words, and once it is back the pool
// replaces the lost connection on the next request; no new login.
TEST_F(KxSrv4OnServer, ASessionFromBeforeAnOutageGoesOnOnceTheServerIsBack) {
    TLineClient client;
    Login(client);
    ASSERT_EQ(SelectText(client, "1", "select 1 from RDB$DATABASE"), "1");
    ASSERT_TRUE(firebird_->Stop());
    // A statement refused on the lost connection, or one whose connection was
    // found lost as it ran: either way the engine's own words.
    const std::regex failed("\\d+ commandFail .*Error Code: \\d+.*");
    for (const std::string id : {"2", "3"}) {
        const std::string reply = Ask(client, id + " sqlSelectAsTXT select 1 from RDB$DATABASE");
        EXPECT_TRUE(std::regex_match(reply, failed)) << reply;
        EXPECT_EQ(reply.find("invalid params"), std::string::npos) << reply;
    }
    // Its own connection, which its transactions use, fails as well.
    EXPECT_EQ(Ask(client, "3 startTransaction").substr(0, 25), "3 transactionStartFailed ");

    ASSERT_TRUE(firebird_->Start()) << firebird_->Error();
    EXPECT_EQ(SelectText(client, "4", "select 2 from RDB$DATABASE"), "2");
    EXPECT_EQ(Ask(client, "5 sqlExec insert into DURABLE_ROWS (N) values (6)"), "5 rowsAffected 1");
    EXPECT_EQ(Value("select count(*) from DURABLE_ROWS where N = 6;"), "1");
    EXPECT_EQ(Ask(client, "6 getDateTime").substr(0, 11), "6 dateTime ");
    // Its own connection is opened anew too.
    EXPECT_EQ(Ask(client, "7 startTransaction"), "7 transactionStarted");
    EXPECT_EQ(Ask(client, "7 sqlExec insert into DURABLE_ROWS (N) values (7)"), "7 rowsAffected 1");
    EXPECT_EQ(Ask(client, "8 commitTransaction"), "8 transactionCommited");
    EXPECT_EQ(Value("select count(*) from DURABLE_ROWS where N = 7;"), "1");
}

// One failure, one reply family: while the server is away every request,
// pooled or answered on the session's own connection, reading or writing,
// the first to meet the lost connection and those after it, is answered
// commandFail with the engine's words, never commandException.
TEST_F(KxSrv4OnServer, EveryRequestOfAnOutageIsACommandFailWithTheEnginesWords) {
    TLineClient client;
    Login(client);
    // Requests sent together open several pooled connections, each of
    // which meets the outage on its own.
    constexpr int kTogether = 6;
    const auto sendTogether = [&](int first) {
        std::string lines;
        for (int i = 0; i < kTogether; ++i)
            lines += std::to_string(first + i) + " sqlSelectAsTXT select 1 from RDB$DATABASE\r\n";
        ASSERT_TRUE(client.Send(lines));
    };
    sendTogether(1);
    for (int i = 0; i < kTogether; ++i) {
        const std::string header = client.ReadLine().value_or("<nothing>");
        ASSERT_NE(header.find(" stream "), std::string::npos) << header;
        test::FramePayload(client, header);
    }
    ASSERT_TRUE(firebird_->Stop());
    const std::regex failed("\\d+ commandFail .*Error Code: \\d+.*");
    sendTogether(11);
    for (int i = 0; i < kTogether; ++i) {
        const std::string reply = client.ReadLine(20s).value_or("<nothing>");
        EXPECT_TRUE(std::regex_match(reply, failed)) << reply;
    }
    int id = 20;
    for (int round = 0; round < 2; ++round) {
        for (const std::string command :
             {"sqlSelectAsTXT select 1 from RDB$DATABASE", "sqlExec insert into DURABLE_ROWS (N) values (2)",
              "getObject \"key=1,1\",SOL_ID=1", "newObject \"classesKey=1,1\",name=Lost,SOL_ID=1",
              "deleteTemplate location=x,SOL_ID=1"}) {
            SCOPED_TRACE(command);
            const std::string reply = Ask(client, std::to_string(id++) + " " + command);
            EXPECT_TRUE(std::regex_match(reply, failed)) << reply;
        }
    }
    ASSERT_TRUE(firebird_->Start()) << firebird_->Error();
    EXPECT_EQ(SelectText(client, std::to_string(id), "select count(*) from DURABLE_ROWS"), "0");
}

// A session's transaction lost in an outage of a few seconds: every request
// of it fails with the one text that names it, nothing is written outside it,
// and its commit or rollback answers that it was lost; then the session
// starts a new one.
TEST_F(KxSrv4OnServer, ATransactionLostInAnOutageFailsItsRequestsAndWritesNothingOnItsOwn) {
    TLineClient client;
    Login(client);
    // The pool's connection is open.
    ASSERT_EQ(SelectText(client, "0", "select count(*) from DURABLE_ROWS"), "0");
    ASSERT_EQ(Ask(client, "1 startTransaction"), "1 transactionStarted");
    ASSERT_EQ(Ask(client, "2 sqlExec insert into DURABLE_ROWS (N) values (1)"), "2 rowsAffected 1");
    ASSERT_TRUE(firebird_->Stop());
    ASSERT_TRUE(firebird_->Start()) << firebird_->Error();
    const std::regex lost("\\d+ commandFail .*[Tt]ransaction 1 .*lost.*");
    for (const std::string line : {"3 sqlExec insert into DURABLE_ROWS (N) values (3)",
                                   "4 sqlExec insert into DURABLE_ROWS (N) values (4)",
                                   "1 sqlSelectAsTXT select count(*) from DURABLE_ROWS"}) {
        SCOPED_TRACE(line);
        const std::string reply = test::WithFramePayload(client, Ask(client, line));
        EXPECT_TRUE(std::regex_match(reply, lost)) << reply;
    }
    // A request outside the transaction goes to the pool as ever: its
    // connection, lost in the outage too, is opened anew once it has failed.
    std::string outside;
    for (int attempt = 0; attempt < 3 && outside != "0"; ++attempt) {
        outside = SelectText(client, "5", "select count(*) from DURABLE_ROWS");
        EXPECT_EQ(outside.find("Transaction 1"), std::string::npos) << outside;
    }
    EXPECT_EQ(outside, "0");
    const std::string rolledBack = Ask(client, "6 rollbackTransaction");
    EXPECT_TRUE(std::regex_match(rolledBack, std::regex("6 transactionRolledback .*[Tt]ransaction 1 .*lost.*")))
        << rolledBack;
    EXPECT_EQ(Value("select count(*) from DURABLE_ROWS;"), "0");

    // A new transaction, and a commit of one that was lost.
    EXPECT_EQ(Ask(client, "7 startTransaction"), "7 transactionStarted");
    EXPECT_EQ(Ask(client, "8 sqlExec insert into DURABLE_ROWS (N) values (8)"), "8 rowsAffected 1");
    ASSERT_TRUE(firebird_->Stop());
    ASSERT_TRUE(firebird_->Start()) << firebird_->Error();
    const std::string committed = Ask(client, "9 commitTransaction");
    EXPECT_TRUE(std::regex_match(committed, std::regex("9 transactionCommitFailed .*[Tt]ransaction 7 .*lost.*")))
        << committed;
    EXPECT_EQ(Ask(client, "10 startTransaction"), "10 transactionStarted");
    EXPECT_EQ(Ask(client, "11 sqlExec insert into DURABLE_ROWS (N) values (11)"), "11 rowsAffected 1");
    EXPECT_EQ(Ask(client, "12 commitTransaction"), "12 transactionCommited");
    EXPECT_EQ(Value("select count(*) from DURABLE_ROWS;"), "1");
    EXPECT_EQ(Value("select count(*) from DURABLE_ROWS where N = 11;"), "1");
}

// The pool's connections of a session are opened only after its own login,
// and slowly while SLOW_ATTACH holds a row: the server's second attachment
// waits in the database's connect trigger.
const char kSlowPoolAttach[] = R"(
create table SLOW_ATTACH (ON_ integer);
insert into SLOW_ATTACH (ON_) values (1);
set term ^;
create trigger SLOW_SECOND_ATTACH on connect as
declare n integer = 0;
begin
  if (exists(select 1 from SLOW_ATTACH) and exists(select 1 from MON$ATTACHMENTS
        where MON$ATTACHMENT_ID <> current_connection and MON$SYSTEM_FLAG = 0
        and MON$REMOTE_PROCESS containing 'KxSrv4')) then
    while (n < 50000000) do n = n + 1;
end^
set term ;^
commit;
)";

// A session whose pool has no connection yet when the server goes away:
// the write it sent is answered with the reason, then the session hears
// that the pool could not log in for it; it stays, logged out, and logs in
// again once the server is back, as a new session would.
TEST_F(KxSrv4OnServer, ASessionWhosePoolCannotLogInInAnOutageHearsWhyAndLogsInAgain) {
    firebird_->Isql(database_, kSlowPoolAttach);
    TLineClient client;
    Login(client);
    ASSERT_TRUE(client.SendLine("5 sqlExec insert into DURABLE_ROWS (N) values (5)"));
    ASSERT_TRUE(firebird_->Stop());
    const std::string answered = client.ReadLine(30s).value_or("<nothing>");
    EXPECT_TRUE(std::regex_match(answered, std::regex("5 commandFail .*Error Code: \\d+.*"))) << answered;
    EXPECT_EQ(client.ReadLine(30s), "loginFail THR_POOL_LOGIN_FAIL");
    // Logged out, not closed.
    EXPECT_EQ(Ask(client, "6 getSessionID").substr(0, 12), "6 sessionID ");

    ASSERT_TRUE(firebird_->Start()) << firebird_->Error();
    firebird_->Isql(database_, "delete from SLOW_ATTACH;\ncommit;\n");
    EXPECT_EQ(Ask(client, "login database=main,username=SYSDBA,password=" + firebird_->Password()).substr(0, 8),
              "loggedIn");
    EXPECT_EQ(Ask(client, "7 sqlExec insert into DURABLE_ROWS (N) values (7)"), "7 rowsAffected 1");
    EXPECT_EQ(Value("select count(*) from DURABLE_ROWS;"), "1");
}

// An ordinary user's SQL runs on a second connection of his login; it too is
// opened anew once the server is back, and keeps his rights.
TEST_F(KxSrv4OnServer, AClerksSqlConnectionComesBackAfterAnOutageWithHisRights) {
    firebird_->Isql(database_, "create or alter user CLERK password 'clerkpw';\ncommit;\n");
    const test::ProcessResult listed =
        test::RunProcess({std::string(KX_BINARY_DIR) + "/bin/kxdblist", "clerk", database_, "CLERK"},
                         {"KX_PROGRAM_DIR=" + server_.ProgramDir().string(), "KX_DB_PASSWORD=clerkpw"});
    ASSERT_EQ(listed.exitCode, 0) << listed.output;
    TLineClient admin, clerk;
    Login(admin);
    ASSERT_EQ(Ask(admin, "1 newObject \"classesKey=1,1\",name=Seen,SOL_ID=1").substr(0, 12), "1 newObject ");
    ASSERT_TRUE(clerk.Connect(server_.Port()));
    ASSERT_TRUE(clerk.ReadLine());
    ASSERT_EQ(Ask(clerk, "login database=clerk,username=CLERK,password=clerkpw").substr(0, 8), "loggedIn");
    const std::string count = "select count(*) from V_OBJECTS where NAME = 'Seen'";
    ASSERT_EQ(SelectText(clerk, "2", count), "1");
    ASSERT_TRUE(firebird_->Stop());
    const std::regex failed("\\d+ commandFail .*Error Code: \\d+.*");
    const std::string lost = Ask(clerk, "3 sqlSelectAsTXT " + count);
    EXPECT_TRUE(std::regex_match(lost, failed)) << lost;

    ASSERT_TRUE(firebird_->Start()) << firebird_->Error();
    EXPECT_EQ(SelectText(clerk, "4", count), "1");
    const std::string refused = Ask(clerk, "5 sqlExec update OBJECTS set NAME = 'Renamed'");
    EXPECT_NE(refused.find("no permission"), std::string::npos) << refused;
    EXPECT_EQ(Value("select count(*) from OBJECTS where NAME = 'Seen';"), "1");
}

// The first value of a select on a direct attachment of a login to the
// database server, or "!" and the failure.
std::string DirectValue(const std::string& database, const std::string& user, const std::string& password,
                        const std::string& role, const std::string& sql) {
    TIBDatabase db;
    db.Params = {"DATABASE_NAME=" + database, "USER_NAME=" + user, "PASSWORD=" + password, "LC_CTYPE=WIN1250"};
    if (!role.empty()) db.Params.push_back("SQL_ROLE_NAME=" + role);
    try {
        db.Open();
        TIBTransaction tr(&db);
        TIBSQL q(&db, &tr);
        tr.StartTransaction();
        q.SetSQL(sql);
        q.ExecQuery();
        const std::string value = q.GetOpen() && !q.GetEOF() ? q.GetFields(0).GetAsTrimString()
                                                             : "rows " + std::to_string(q.RowsAffected);
        q.Close();
        tr.Commit();
        db.Close();
        return value;
    } catch (const std::exception& e) {
        return std::string("!") + e.what();
    }
}

// A clerk whose group may not read the class Vault and JOE, an advanced
// user (role POWER) to whom one object is denied, attach to the database server with their own logins and
// every role the database has: they read nothing hidden and write no kept
// table. Through KxSrv4 the same logins work and see what their rights show.
TEST_F(KxSrv4OnServer, NoRoleLetsAUserAttachedDirectlyReadWhatIsHiddenOrWriteKeptTables) {
    firebird_->Isql(database_, "grant POWER to JOE;\ncommit;\n");
    TLineClient admin;
    std::string vaultId, secretId;
    ASSERT_NO_FATAL_FAILURE(AddClerkAndJoe(admin, "VaultValue", vaultId, secretId));
    ASSERT_EQ(Ask(admin, "3 newObject \"classesKey=1,1\",name=Open,SOL_ID=1").substr(0, 12), "3 newObject ");
    std::smatch m;

    std::vector<std::string> roles{""};
    for (const auto& row : firebird_->Query(database_, "select trim(RDB$ROLE_NAME) R from RDB$ROLES;"))
        roles.push_back(row.begin()->second);
    ASSERT_NE(std::find(roles.begin(), roles.end(), "KXSERVER"), roles.end());
    struct TUser {
        std::string name, password, hidden;
    };
    for (const TUser& user : {TUser{"CLERK", "clerkpw", "VaultValue"}, TUser{"JOE", "joepw", "Secret"}}) {
        for (const std::string& role : roles) {
            SCOPED_TRACE(user.name + " with role '" + role + "'");
            const auto direct = [&](const std::string& sql) {
                return DirectValue(database_, user.name, user.password, role, sql);
            };
            const std::string read = direct("select list(NAME) from OBJECTS");
            EXPECT_EQ(read.find(user.hidden), std::string::npos) << read;
            EXPECT_EQ(direct("select count(*) from V_OBJECTS where NAME = '" + user.hidden + "'"), "0");
            EXPECT_EQ(direct("select count(*) from OBJECTS_BY_KEY(1, " + (user.name == "JOE" ? secretId : vaultId) +
                             ")"),
                      "0");
            const std::string written = direct("update OBJECTS set NAME = 'PwnedDirect'");
            EXPECT_EQ(written.rfind("!", 0), 0u) << written;
            EXPECT_NE(direct("update TEMPLATES set NAME = 'PwnedDirect'").rfind("!", 0), std::string::npos);
            // The definitions are the designers' alone, whatever role names them.
            EXPECT_EQ(direct("update CLASSES set NAME = 'PwnedDirect'").rfind("!", 0), 0u);
        }
    }
    EXPECT_EQ(Value("select count(*) from OBJECTS where NAME = 'PwnedDirect';"), "0");
    EXPECT_EQ(Value("select count(*) from CLASSES where NAME = 'PwnedDirect';"), "0");

    // Through the server both log in, read what their rights show and write.
    for (const TUser& user : {TUser{"CLERK", "clerkpw", "VaultValue"}, TUser{"JOE", "joepw", "Secret"}}) {
        SCOPED_TRACE(user.name);
        TLineClient client;
        ASSERT_TRUE(client.Connect(server_.Port()));
        ASSERT_TRUE(client.ReadLine());
        ASSERT_EQ(Ask(client, "login database=main,username=" + user.name + ",password=" + user.password).substr(0, 8),
                  "loggedIn");
        EXPECT_EQ(SelectText(client, "1", "select count(*) from V_OBJECTS where NAME in ('Open', '" + user.hidden +
                                              "')"),
                  "1");
        const std::string hiddenId = user.name == "JOE" ? secretId : vaultId;
        const std::string hidden = Ask(client, "2 getObject \"key=1," + hiddenId + "\",SOL_ID=1");
        if (hidden.find(" stream ") != std::string::npos)
            EXPECT_EQ(test::FramePayload(client, hidden).find(user.hidden), std::string::npos);
        const std::string created = Ask(client, "3 newObject \"classesKey=1,1\",name=By" + user.name + ",SOL_ID=1");
        ASSERT_TRUE(std::regex_search(created, m, std::regex("^3 newObject \"key=1,(\\d+)\""))) << created;
        const std::string own = Ask(client, "4 getObject \"key=1," + std::string(m[1]) + "\",SOL_ID=1");
        EXPECT_NE(test::FramePayload(client, own).find("By" + user.name), std::string::npos) << own;
        EXPECT_EQ(Value("select trim(LAST_UPDATE_UN) from OBJECTS where OBJECT_ID = " + std::string(m[1]) + ";"),
                  user.name);
        const std::string refused = Ask(client, "5 sqlExec update OBJECTS set NAME = 'PwnedSql'");
        EXPECT_NE(refused.find("no permission"), std::string::npos) << refused;
    }
    EXPECT_EQ(Value("select count(*) from OBJECTS where NAME = 'PwnedSql';"), "0");
    // The administrator's full SQL still reads and writes everything.
    EXPECT_EQ(SelectText(admin, "6", "select count(*) from OBJECTS where NAME = 'VaultValue'"), "1");
    EXPECT_EQ(Ask(admin, "7 sqlExec update OBJECTS set NOTE = 'seen' where NAME = 'Secret'"), "7 rowsAffected 1");
}

// The same users through KxSrv4 on the database server: whichever way their
// text reaches SQL, it gains nothing past their rights (the external data
// source here needs a password the server checks, and still opens nothing).
TEST_F(KxSrv4OnServer, NoPlaceLetsAUsersTextPastHisRights) {
    TLineClient admin;
    std::string vaultId, secretId;
    ASSERT_NO_FATAL_FAILURE(AddClerkAndJoe(admin, "VaultA", vaultId, secretId));
    ASSERT_NE(test::WithFramePayload(admin, Ask(admin, "3 sqlSelectAsTXT select 'AdminMarker77' from rdb$database"))
                  .find("AdminMarker77"),
              std::string::npos);
    TLineClient clerk, joe;
    for (const auto& [client, user, password] :
         {std::tuple<TLineClient*, const char*, const char*>{&clerk, "CLERK", "clerkpw"}, {&joe, "JOE", "joepw"}}) {
        ASSERT_TRUE(client->Connect(server_.Port()));
        ASSERT_TRUE(client->ReadLine());
        ASSERT_EQ(Ask(*client, std::string("login database=main,username=") + user + ",password=" + password)
                      .substr(0, 8),
                  "loggedIn");
    }
    test::user_text::ExpectNoPlaceGivesMore(
        {{&clerk, "CLERK", "JOE", {vaultId, "VaultA", database_, "AdminMarker77"}},
         {&joe, "JOE", "CLERK", {secretId, "Secret", database_, "AdminMarker77"}}},
        [&](const std::string& select) { return Value(select + ";"); });
}

}  // namespace
}  // namespace kx
