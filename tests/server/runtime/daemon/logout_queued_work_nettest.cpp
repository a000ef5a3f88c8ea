// A logout sent behind slow work: the real KxSrv4 answers loggedOut at once,
// drops the session's work in the pool (a write that has not started is not
// run) and answers none of it afterwards; the session logs in again and goes
// on. The session takes only a few commands into the pool at a time, so the
// logout waits behind the others in its input.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "support/fb_test_db.h"
#include "support/line_client.h"
#include "support/protocol_exchange.h"
#include "support/schema_db.h"
#include "support/server_process.h"

namespace kx {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using test::Ask;
using test::TLineClient;
using test::TServerProcess;

class LogoutBehindWork : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string database = test::CreateSchemaDatabase(server.Root(), {}, "logout.fdb");
        test::FbTestDb(test::FbTestDb::ExistingFile{}, database).Run("create table LOGOUT_ROWS (N integer);\ncommit;\n");
        test::ListServerDatabase(server, "logout", database, test::kListedPassword);
        ASSERT_TRUE(server.Start()) << server.Error();
        ASSERT_TRUE(client.Connect(server.Port()));
        ASSERT_TRUE(client.ReadLine());
        LogIn();
    }

    void LogIn() {
        ASSERT_EQ(Ask(client, "login password=" + test::kListedPassword + ",database=logout,username=SYSDBA"),
                  "loggedIn");
    }

    // The value of a one-row, one-column select (its text table: header,
    // ruler, row), or "!" and the reply.
    std::string Value(const std::string& id, const std::string& sql) {
        return test::SelectFirstText(client, id, sql);
    }

    TServerProcess server;
    TLineClient client;
};

// A select of a second or so on the engine's own tables, and one that takes
// longer.
const std::string kSlow = "sqlSelectAsTXT select count(*) from RDB$TYPES a, RDB$TYPES b, RDB$COLLATIONS c";
const std::string kSlower = "sqlSelectAsTXT select count(*) from RDB$TYPES a, RDB$TYPES b, RDB$TYPES c";

TEST_F(LogoutBehindWork, LoggedOutComesAtOnceAndTheQueuedWorkIsNeitherRunNorAnswered) {
    // How long one slow select takes here.
    const auto asked = Clock::now();
    ASSERT_TRUE(client.SendLine("1 " + kSlow));
    const std::string one = client.ReadLine(60s).value_or("<nothing>");
    ASSERT_NE(one.find(" stream "), std::string::npos) << one;
    test::FramePayload(client, one);
    const auto slow = Clock::now() - asked;
    ASSERT_GT(slow, 300ms) << "the select is too quick to stand for slow work";

    std::string burst;
    for (int i = 10; i < 22; ++i) burst += std::to_string(i) + " " + kSlow + "\r\n";
    for (int i = 22; i < 25; ++i) burst += std::to_string(i) + " sqlExec insert into LOGOUT_ROWS (N) values (" +
                                           std::to_string(i) + ")\r\n";
    burst += "logout\r\n";
    const auto sent = Clock::now();
    ASSERT_TRUE(client.Send(burst));
    ASSERT_EQ(client.ReadLine(60s), "loggedOut") << "the first reply";
    EXPECT_LT(Clock::now() - sent, slow) << "loggedOut waited for the work before it";

    // In again: the next reply is the new login's, then a select that takes
    // longer than the cancelled ones still running in the pool; nothing of
    // the old work comes in between.
    ASSERT_TRUE(client.SendLine("login password=" + test::kListedPassword + ",database=logout,username=SYSDBA"));
    EXPECT_EQ(client.ReadLine(60s), "loggedIn");
    ASSERT_TRUE(client.SendLine("30 " + kSlower));
    const std::string after = client.ReadLine(60s).value_or("<nothing>");
    EXPECT_EQ(after.rfind("30 stream ", 0), 0u) << after;
    if (after.rfind("30 stream ", 0) == 0) test::FramePayload(client, after);
    // The inserts behind the logout were never run.
    EXPECT_EQ(Value("31", "select count(*) from LOGOUT_ROWS"), "0");
}

// The pool dropped a request that ran at the logout: the session's next
// login is answered all the same.
TEST_F(LogoutBehindWork, ALoginAfterALogoutThatDroppedRunningWorkIsAnswered) {
    ASSERT_TRUE(client.SendLine("1 " + kSlow));
    ASSERT_TRUE(client.SendLine("logout"));
    ASSERT_EQ(client.ReadLine(), "loggedOut");
    LogIn();
    EXPECT_EQ(Value("2", "select 6 from RDB$DATABASE"), "6");
    EXPECT_EQ(Ask(client, "3 sqlExec insert into LOGOUT_ROWS (N) values (3)"), "3 rowsAffected 1");
}

// Looking ahead for a logout stops at a data stream: a logout in its bytes is
// data, and the commands behind the work are answered in their turn.
TEST_F(LogoutBehindWork, ALogoutInADataStreamBehindTheWorkIsData) {
    const std::string report = "<REPORT>\r\nlogout\r\n</REPORT>";
    std::string burst;
    for (int i = 1; i <= 4; ++i) burst += std::to_string(i) + " " + kSlow + "\r\n";
    burst += "5 uploadTemplate " + std::to_string(report.size()) + " location=Sales,SOL_ID=1\r\n" + report;
    burst += "6 getDateTime\r\n";
    ASSERT_TRUE(client.Send(burst));
    std::vector<std::string> replies;
    for (int i = 0; i < 6; ++i) {
        const std::string reply = client.ReadLine(60s).value_or("<nothing>");
        replies.push_back(reply.substr(0, reply.find(' ', reply.find(' ') + 1)));
        if (reply.find(" stream ") != std::string::npos) test::FramePayload(client, reply);
    }
    std::sort(replies.begin(), replies.end());
    EXPECT_EQ(replies, (std::vector<std::string>{"1 stream", "2 stream", "3 stream", "4 stream", "5 templateUploaded",
                                                 "6 dateTime"}));
    EXPECT_EQ(test::FramePayload(client, Ask(client, "7 getTemplate location=Sales,extension=rpt,SOL_ID=1")), report);
}

}  // namespace
}  // namespace kx
