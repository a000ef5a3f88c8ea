#pragma once
// The timed passes of one command on either side: the server's over the
// line protocol, and the engine's floor on a pool of its own attachments.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "office.h"
#include "pass_figures.h"
#include "support/line_client.h"

namespace kx::bench::workload {

struct TSideFigures {
    TSpread Rate;  // requests/s of the passes
    double P50 = 0, P99 = 0;  // microseconds, over all passes
    int Pool = 0;  // the floor's connections
};

// Reads one whole reply: its line, the stream's payload into payload.
std::string ReadReply(test::TLineClient& c, std::string& payload);

// Logged-in clients, users of both groups in turns, each having sent one
// request of the command untimed (a session's pool connection is made on
// its first) and got the command's own reply.
std::vector<std::unique_ptr<test::TLineClient>> LoggedInClerks(TOffice& office, const TClerkCommand& command,
                                                                int clients);

// kPasses passes of clients closed-loop clients; cold: the database is
// dropped from the page cache before each.
TSideFigures ServerFigures(TOffice& office, const TClerkCommand& command, int clients, bool cold);

// The floor at each of counts clients: one pass at each pool size up to
// the largest count picks, for each count, the best pool no larger than it
// (as redis-benchmark's best thread count is taken), which then runs
// Reads one whole reply: its line, the stream's payload into payload.
std::string ReadReply(test::TLineClient& c, std::string& payload);

// Logged-in clients, users of both groups in turns, each having sent one
// request of the command untimed (a session's pool connection is made on
// its first) and got the command's own reply.
std::vector<std::unique_ptr<test::TLineClient>> LoggedInClerks(TOffice& office, const TClerkCommand& command,
                                                                int clients);

// kPasses passes. statements: the texts it prepared.
std::map<int, TSideFigures> FloorFigures(TOffice& office, const TClerkCommand& command, const std::vector<int>& counts,
                                         bool cold, std::vector<std::string>& statements);

}  // namespace kx::bench::workload
