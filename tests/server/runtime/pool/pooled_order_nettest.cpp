// The real KxSrv4 with its sessions on several I/O threads and many
// clients asking at once: every pooled answer reaches the session that
// asked, in the order it asked, beside the daemon's own answers.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/line_client.h"
#include "support/protocol_exchange.h"
#include "support/schema_db.h"
#include "support/server_process.h"

namespace kx {
namespace {

using test::Ask;
using test::FramePayload;
using test::TLineClient;
using test::TServerProcess;

// The one value of a one-row text table: header, ruler, then the row.
std::string OnlyValue(const std::string& table) {
    std::istringstream lines(table);
    std::string row;
    // Stops with the third line in row; a shorter table returns a bracketed text that cannot equal
    // an expected number.
    for (int line = 0; line < 3; ++line)
        if (!std::getline(lines, row)) return "<no row: " + table + ">";
    const auto first = row.find_first_not_of(" \t\r");
    const auto last = row.find_last_not_of(" \t\r");
    return first == std::string::npos ? std::string() : row.substr(first, last - first + 1);
}

struct OrderCase {
    // Becomes the test name's suffix, so it must be unique and made of letters and digits.
    const char* what;
    int ioThreads;
    int clients;
    int rounds;
    int selectsPerRound;  // sent at once, then one getDateTime
};

class PooledOrder : public testing::TestWithParam<OrderCase> {
protected:
    // The database must be listed and IOThreads set before Start. A failed assertion here keeps
    // the test body from running.
    void SetUp() override {
        database = test::CreateSchemaDatabase(server.Root());
        test::ListServerDatabase(server, "main", database, test::kListedPassword);
        test::TServerStart start;
        start.ServerLines = "IOThreads=" + std::to_string(GetParam().ioThreads) + "\n";
        ASSERT_TRUE(server.Start(start)) << server.Error();
    }

    // One client's whole run; empty, or what went wrong.
    std::string RunClient(int c) {
        // Runs on a client's own thread, so it returns the fault as text and leaves the assertions
        // to the main thread.
        const OrderCase& p = GetParam();
        TLineClient client;
        if (!client.Connect(server.Port()) || !client.ReadLine()) return "no greeting";
        const std::string login = Ask(client, "login password=" + test::kListedPassword + ",database=main,username=SYSDBA");
        if (login.substr(0, 8) != "loggedIn") return "login: " + login;
        // Ids run on across the rounds: with four selects, round 0 uses 1 to 4 and 5 for the
        // clock, and round 1 starts at 6.
        int id = 0;
        for (int round = 0; round < p.rounds; ++round) {
            std::vector<std::string> asked;  // the pooled requests' ids, as sent
            std::string burst;
            for (int k = 0; k < p.selectsPerRound; ++k) {
                const std::string rid = std::to_string(++id);
                asked.push_back(rid);
                // The selected number carries both client and request: client 3 with id 7 asks for
                // 3000007. Ids stay far below 1000000, so no two clients ever expect the same
                // value.
                burst += rid + " sqlSelectAsTXT select " + std::to_string(c * 1000000 + id) + " from rdb$database\r\n";
            }
            const std::string clock = std::to_string(++id);
            burst += clock + " getDateTime\r\n";
            // One send for the whole round, so that the requests are outstanding together and a
            // wrong order can show.
            if (!client.Send(burst)) return "not sent";
            size_t next = 0;
            bool clockSeen = false;
            // One pass more than there are selects, for the clock's reply.
            for (int reply = 0; reply <= p.selectsPerRound; ++reply) {
                const std::string line = client.ReadLine().value_or("<nothing>");
                const std::string rid = line.substr(0, line.find(' '));
                // The clock's reply may come before, between or after the pooled ones. A second
                // one falls through and is reported as out of order.
                if (line.rfind(clock + " dateTime ", 0) == 0 && !clockSeen) {
                    clockSeen = true;
                    continue;
                }
                // Pooled replies must come strictly in the order sent. A missing line, read as
                // <nothing>, matches no id and ends up here as well.
                if (next >= asked.size() || rid != asked[next] || line.rfind(rid + " stream ", 0) != 0)
                    return "round " + std::to_string(round) + ": " + line + " where " +
                           (next < asked.size() ? asked[next] : std::string("nothing more")) + " was due";
                // The payload has to be read even before it is judged, or the next ReadLine would
                // start inside it instead of at the next reply.
                const std::string value = OnlyValue(FramePayload(client, line));
                if (value != std::to_string(c * 1000000 + std::stoi(rid)))
                    return "request " + rid + " answered " + value + " (another session's answer?)";
                ++next;
            }
        }
        return {};
    }

    TServerProcess server;
    std::string database;
};

TEST_P(PooledOrder, EverySessionGetsItsOwnAnswersInTheOrderItAsked) {
    const OrderCase& p = GetParam();
    // Sized before the threads start: each writes only its own element and the vector never
    // reallocates, so no lock is needed.
    std::vector<std::string> faults(static_cast<size_t>(p.clients));
    std::vector<std::thread> threads;
    // c is captured by value because the loop goes on changing it while the threads run.
    for (int c = 0; c < p.clients; ++c) threads.emplace_back([this, c, &faults] { faults[c] = RunClient(c); });
    // All joins come before the first check, since only then are the faults complete and safe to
    // read.
    for (std::thread& thread : threads) thread.join();
    for (int c = 0; c < p.clients; ++c) EXPECT_EQ(faults[c], "") << "client " << c;
}

INSTANTIATE_TEST_SUITE_P(Threads, PooledOrder,
                         testing::Values(OrderCase{"OneThread", 1, 8, 10, 4}, OrderCase{"FourThreads", 4, 16, 10, 4},
                                         OrderCase{"ManyClientsFewThreads", 2, 24, 5, 3}),
                         [](const testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace kx
