// The real KxSrv4 after a pause longer than every time-out of its pool and of
// the Firebird client library: the client library releases an engine nobody
// has attached to for a minute, and a server that had let it go refused
// every login after its users' first idle pause. After the pause a login, a
// request of the pool and a scheduled task all reach the database.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "server/runtime/fixtures/smtp_sink.h"
#include "server/runtime/scheduler/sched_fixture.h"
#include "support/line_client.h"
#include "support/protocol_exchange.h"
#include "support/server_process.h"

namespace kx::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Longer than the client library's release of an unused provider (60 s
// after the last attachment closed) with its timer's slack, and shorter than
// the scheduler's idle interval, so that nothing attaches meanwhile.
constexpr auto kIdlePause = 100s;

// A login, a select through the pool and the log-out; the replies in order.
std::vector<std::string> Session(uint16_t port) {
    TLineClient client;
    if (!client.Connect(port) || !client.ReadLine()) return {"<no greeting>"};
    std::vector<std::string> replies;
    replies.push_back(Ask(client, "login database=BAR,username=sysdba,password=" + kListedPassword));
    const std::string header = Ask(client, "1 sqlSelect select 1 from rdb$database");
    replies.push_back(header.substr(0, 9));
    if (header.rfind("1 stream ", 0) == 0) FramePayload(client, header);
    client.SendLine("logout");
    client.WaitForClose();
    return replies;
}

TEST(IdleServer, ALoginAPooledRequestAndAScheduledTaskReachTheDatabaseAfterAnIdlePause) {
    TServerProcess server;
    const std::string database = CreateSchemaDatabase(server.Root());
    ListDatabase(server, FirebirdEntry("BAR", database, kListedPassword));
    DirectOn(database, [](TPlatform& p) {
        ExecBound(p,
                  "insert into TEMPLATES (SOL_ID, TEMPLATE_ID, NAME, EXTENSION, TEMPLATE) values (0, 1, 'zprava', "
                  "'sht', :T)",
                  {{"T", "<SCHED_TASK><PLAN>F2030-06-08WeekYearAft10:00</PLAN><MESSAGE kind=\"1\">"
                         "<MSG_RECEPIENTS>a@x.cz</MSG_RECEPIENTS><MSG_TEXT><![CDATA[After the pause]]></MSG_TEXT>"
                         "</MESSAGE></SCHED_TASK>"}});
    });
    TempDir mailDir;
    // The sink waits through the pause for the task's mail.
    setenv("SMTP_SINK_ACCEPT_SECONDS", "300", 1);
    SmtpSink sink(mailDir, 1);
    unsetenv("SMTP_SINK_ACCEPT_SECONDS");
    TServerStart start;
    start.OtherSections = "[SMTP]\nServer=127.0.0.1\nPort=" + std::to_string(sink.Port()) +
                          "\nMailFrom=sched@test.cz\n";
    start.Env = {"KX_SCHED_START_MS=200"};
    ASSERT_TRUE(server.Start(start)) << server.Error();
    const std::vector<std::string> working = {"loggedIn", "1 stream "};
    ASSERT_EQ(Session(server.Port()), working);
    // The scheduler's first check (it stores the task's first date) is over
    // before the pause, so that nobody attaches during it.
    const auto firstDate = [&] {
        return FbTestDb(FbTestDb::ExistingFile{}, database)
            .Query("select coalesce(SPECIAL, 'NULL') as S from TEMPLATES where TEMPLATE_ID = 1;")
            .at(0)
            .at("S");
    };
    ASSERT_TRUE(PollFor([&] { return firstDate() != "NULL"; })) << SchedLogs(server.CommonDir() / "Logs");

    std::this_thread::sleep_for(kIdlePause);

    EXPECT_EQ(Session(server.Port()), working);
    EXPECT_EQ(Session(server.Port()), working) << "a second login after the pause";
    TLineClient client;
    ASSERT_TRUE(client.Connect(server.Port()));
    ASSERT_TRUE(client.ReadLine());
    ASSERT_EQ(Ask(client, "login database=BAR,username=sysdba,password=" + kListedPassword), "loggedIn");
    std::string reply;
    EXPECT_TRUE(PollFor([&] {
        reply = Ask(client, "2 schedForceCheck database=BAR");
        return reply.find("schedForceFailed") == std::string::npos;
    })) << reply;
    EXPECT_EQ(reply, "2 schedForceChecked");
    EXPECT_TRUE(PollFor([&] {
        return SchedLogs(server.CommonDir() / "Logs").find("email odeslán a@x.cz") != std::string::npos;
    })) << SchedLogs(server.CommonDir() / "Logs");
    EXPECT_NE(sink.Log().find("After the pause"), std::string::npos);
}

}  // namespace
}  // namespace kx::test
