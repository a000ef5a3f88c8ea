// Connections that never log in, from anyone who reaches the port: the real
// KxSrv4, started with the soft limit of open files a systemd service gets,
// holds more of them than that limit and still lets a clerk log in beside
// them; and a connection that has not logged in within the login time
// ([Server] LoginTimeout) is closed, while a logged-in one stays.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <memory>
#include <regex>
#include <vector>

#include "support/line_client.h"
#include "support/protocol_exchange.h"
#include "support/schema_db.h"
#include "support/server_process.h"

namespace kx {
namespace {

using namespace std::chrono_literals;
using test::Ask;
using test::TLineClient;
using test::TServerProcess;
using test::TServerStart;

// The soft limit systemd gives a service whose unit names none.
constexpr uint64_t kServiceOpenFiles = 1024;
// More idle connections than that.
constexpr int kIdleConnections = 1100;

class UnloggedConnections : public ::testing::Test {
protected:
    void SetUp() override {
        // The test holds every idle connection itself.
        rlimit limit{};
        ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
        if (limit.rlim_max < static_cast<rlim_t>(kIdleConnections + 200))
            GTEST_SKIP() << "the hard limit of open files (" << limit.rlim_max << ") is too low for this test";
        limit.rlim_cur = limit.rlim_max;
        ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &limit), 0);
        const std::string database = test::CreateSchemaDatabase(server.Root(), {}, "office.fdb");
        test::ListServerDatabase(server, "office", database, test::kListedPassword);
    }

    void LogIn(TLineClient& clerk, std::chrono::milliseconds wait = TLineClient::kDefaultWait) {
        ASSERT_TRUE(clerk.Connect(server.Port()));
        const auto greeting = clerk.ReadLine(wait);
        ASSERT_TRUE(greeting && greeting->rfind("connected ", 0) == 0) << greeting.value_or("<no greeting>");
        EXPECT_EQ(Ask(clerk, "login password=" + test::kListedPassword + ",database=office,username=SYSDBA"),
                  "loggedIn");
    }

    TServerProcess server;
};

TEST_F(UnloggedConnections, MoreIdleConnectionsThanAServicesOldLimitLeaveTheClerksLoginAnswered) {
    TServerStart start;
    start.OpenFilesLimit = kServiceOpenFiles;
    ASSERT_TRUE(server.Start(start)) << server.Error();
    std::vector<std::unique_ptr<TLineClient>> idle;
    for (int i = 0; i < kIdleConnections; ++i) {
        idle.push_back(std::make_unique<TLineClient>());
        ASSERT_TRUE(idle.back()->Connect(server.Port())) << i;
    }
    // The last of them has been taken in and greeted: the server holds them all.
    ASSERT_TRUE(idle.back()->ReadLine(20s).has_value()) << "the server took in no more than its old limit";
    TLineClient clerk;
    LogIn(clerk);
    EXPECT_EQ(Ask(clerk, "1 getDateTime").rfind("1 dateTime ", 0), 0u);
    EXPECT_TRUE(server.Running());
}

TEST_F(UnloggedConnections, AConnectionThatDoesNotLogInWithinTheLoginTimeIsClosedALoggedInOneStays) {
    TServerStart start;
    start.ServerLines = "LoginTimeout=2\n";
    ASSERT_TRUE(server.Start(start)) << server.Error();
    TLineClient clerk, silent, asking;
    LogIn(clerk);
    for (TLineClient* c : {&silent, &asking}) {
        ASSERT_TRUE(c->Connect(server.Port()));
        ASSERT_TRUE(c->ReadLine().has_value());
    }
    // Commands allowed before login do not stretch the time.
    EXPECT_EQ(Ask(asking, "1 getSessionID").rfind("1 sessionID ", 0), 0u);
    EXPECT_TRUE(silent.WaitForClose(20s));
    EXPECT_TRUE(asking.WaitForClose(20s));
    EXPECT_EQ(Ask(clerk, "2 getDateTime").rfind("2 dateTime ", 0), 0u);
    // The server log says why, for the connections closed at one time in one line.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    std::string log = server.ReadLog();
    while (log.find("did not log in") == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        server.WaitExit(20ms);
        log = server.ReadLog();
    }
    EXPECT_TRUE(std::regex_search(log, std::regex(";0;Closed [12] connections? that did not log in within 2 s, the last "
                                                  "from 127\\.0\\.0\\.1")))
        << log;
}

}  // namespace
}  // namespace kx
