#pragma once
// The timed passes of one command on either side: the server's over the
// line protocol, and the engine's floor on a pool of its own attachments.
#include <map>
#include <vector>

#include "office.h"
#include "pass_figures.h"

namespace kx::bench::workload {

struct TSideFigures {
    TSpread Rate;  // requests/s of the passes
    double P50 = 0, P99 = 0;  // microseconds, over all passes
    int Pool = 0;  // the floor's connections
};

// kPasses passes of clients closed-loop clients; cold: the database is
// dropped from the page cache before each.
TSideFigures ServerFigures(TOffice& office, const TClerkCommand& command, int clients, bool cold);

// The floor at each of counts clients: one pass at each pool size up to
// the largest count picks, for each count, the best pool no larger than it
// (as redis-benchmark's best thread count is taken), which then runs
// kPasses passes. statements: the texts it prepared.
std::map<int, TSideFigures> FloorFigures(TOffice& office, const TClerkCommand& command, const std::vector<int>& counts,
                                         bool cold, std::vector<std::string>& statements);

}  // namespace kx::bench::workload
