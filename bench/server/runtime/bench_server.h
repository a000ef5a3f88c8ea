#pragma once
// One KxSrv4 per benchmark program on loopback, over a database seeded once,
// and one client logged in as SYSDBA; a request timed as a whole exchange.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "support/direct_db.h"
#include "support/line_client.h"
#include "support/protocol_exchange.h"
#include "support/schema_db.h"
#include "support/server_process.h"

namespace kx::bench {

// A process's resident memory in KB (0 when it cannot be read).
inline long ProcessRssKb(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

// Seeding steps, each in a transaction of its own (tables made by one step
// take rows in the next).
using Seeds = std::vector<void (*)(TPlatform&)>;

// The first call starts it, with its seeds and settings.
inline test::TServerProcess& Server(const Seeds& seeds, const test::TServerStart& start = {}) {
    static std::unique_ptr<test::TServerProcess> server = [&seeds, &start] {
        auto s = std::make_unique<test::TServerProcess>();
        const std::string db = test::CreateSchemaDatabase(s->Root());
        for (auto seed : seeds) test::DirectOn(db, seed);
        test::ListServerDatabase(*s, "bench", db, "masterkey");
        if (!s->Start(start)) std::abort();
        return s;
    }();
    return *server;
}

inline test::TLineClient& Client(const Seeds& seeds) {
    static std::unique_ptr<test::TLineClient> client = [&seeds] {
        auto c = std::make_unique<test::TLineClient>();
        if (!c->Connect(Server(seeds).Port()) || !c->ReadLine()) std::abort();
        if (test::Ask(*c, "login database=bench,username=SYSDBA,password=masterkey").rfind("logged", 0) != 0)
            std::abort();
        return c;
    }();
    return *client;
}

// Sends one request (with a data block when data is given), checks that the
// answer names reply and reads its frame; the size of the last frame read.
inline size_t Exchange(benchmark::State& state, test::TLineClient& c, const std::string& command,
                       const std::string& reply, const std::string* data = nullptr) {
    const std::string header =
        data ? test::AskWithData(c, "1 " + command, "", *data) : test::Ask(c, "1 " + command);
    if (header.find(reply) == std::string::npos) {
        state.SkipWithError(header.c_str());
        return 0;
    }
    return test::FramePayload(c, header).size();
}

}  // namespace kx::bench
