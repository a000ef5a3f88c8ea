// A clerk's day at an office's scale: the real KxSrv4 on loopback over a
// database of KX_BENCH_OBJECTS records (10,000 by default; 100,000 and
// 1,000,000 as well, made once and kept, see workload_db.h), closed-loop
// clients each logged in as one of the groups' users, one request at a
// time, at 1, 50 and 200 clients (KX_BENCH_CLIENTS="1,50,200"; 1 or even
// counts). The requests name records drawn at random from all folders and
// classes (record_draws.h; the seed printed, KX_BENCH_SEED sets it).
//   floor   (first, while no server holds the database) the statements
//           the server runs for the command, its rights
//           checks included, prepared once, in the transactions of the
//           server's connections, on the pool of this process's own
//           attachments that serves it best (side_passes.h): the engine's
//           floor
//   server  the command over the line protocol; x floor is its requests/s
//           over the floor's at the same client count, p99/p50 its tail;
//           p50 us its median latency, floor p50 the floor's (its growth
//           with the records beside the server's)
// Each figure is the median of kPasses passes of a second or 1,000
// requests each, the spread (min-max) beside it; every reply is checked and
// one failure ends the run with its text and exit status 1. Warm (the
// database in the page cache) and cold (dropped from it before each pass;
// KX_BENCH_STATE=warm or cold one alone). Forced writes are on, as schemer
// makes a database; KX_BENCH_FORCED_WRITES=off shows what they cost.
// The commands: a folder's children (10 and 10,000 of them), an object, its
// edit page's properties and relations, a search by a name's start, the
// filter sheet of class 1 (a tenth of all records), an object's history and
// a saved value. KX_BENCH_ONLY=<command>[,<command>...] measures those
// alone, KX_BENCH_SIDE=server or floor one side alone; KX_BENCH_COUNTERS=<n>
// prints the engine's counters per request over n requests of each. The table's lines go
// into the cache folder too (workload-<records>.tsv).
#include <sched.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/protocol/embedded_firebird.h"
#include "engine_counters.h"
#include "office.h"
#include "side_passes.h"

namespace kx::bench::workload {
namespace {

struct TRow {
    std::string Command, State;
    int Clients = 0;
    TSideFigures Server, Floor;
};

std::vector<int> ListOf(const char* name, const char* fallback) {
    const char* v = std::getenv(name);
    std::vector<int> counts;
    std::stringstream list(v ? v : fallback);
    for (std::string item; std::getline(list, item, ',');)
        if (std::atoi(item.c_str()) > 0) counts.push_back(std::atoi(item.c_str()));
    return counts;
}

std::vector<int> ClientCounts() {
    std::vector<int> counts = ListOf("KX_BENCH_CLIENTS", "1,50,200");
    for (int c : counts)
        if (c > 1 && c % 2) {
            std::fprintf(stderr, "KX_BENCH_CLIENTS: %d: 1 or an even count (a request's parity names its group)\n", c);
            std::exit(1);
        }
    return counts;
}

bool Chosen(const char* name, const std::string& value) {
    const char* v = std::getenv(name);
    return !v || ("," + std::string(v) + ",").find("," + value + ",") != std::string::npos;
}

std::string Cores() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) != 0) return "?";
    std::string list;
    for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &set)) list += (list.empty() ? "" : ",") + std::to_string(c);
    return list + " (" + std::to_string(CPU_COUNT(&set)) + " cores)";
}

// The machine's load average (1, 5, 15 minutes): the cores outside the
// run's are other people's.
std::string LoadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

void PrintHeading(const TOffice& o) {
    std::printf("%lld records%s; forced writes %s; cores %s; load average %s; seed %llu (KX_BENCH_SEED)\n"
                "each figure: the median of %d passes of at least %.0f s each, (min-max) beside it\n"
                "floor transactions: %s\n"
                "saves: each writes a value its row does not hold (its history row written), on either side; "
                "the floor's old row versions are cleared before the server starts\n\n",
                static_cast<long long>(o.Db.Records),
                o.Db.MadeSeconds > 0 ? (" (made in " + std::to_string(static_cast<int>(o.Db.MadeSeconds)) + " s)").c_str() : "",
                o.ForcedWrites ? "on" : "off (KX_BENCH_FORCED_WRITES=off)", Cores().c_str(), LoadAverage().c_str(),
                static_cast<unsigned long long>(o.Seed), kPasses, kPassSeconds,
                FloorTransactionsText().c_str());
}

void PrintStatements(const std::string& command, const std::vector<std::string>& statements) {
    std::printf("floor of %s:\n", command.c_str());
    for (const std::string& s : statements) std::printf("  %s\n", s.c_str());
}

const char* const kColumns = "%-15s %5s %7s %24s %24s %5s %7s %8s %8s %8s\n";

void PrintRow(const TRow& r) {
    const bool both = r.Server.Rate.Median > 0 && r.Floor.Rate.Median > 0;
    std::printf("%-15s %5s %7d %24s %24s %5d %7s %8.0f %8s %8.0f\n", r.Command.c_str(), r.State.c_str(), r.Clients,
                RateText(r.Server.Rate).c_str(), RateText(r.Floor.Rate).c_str(), r.Floor.Pool,
                both ? TwoFigures(r.Server.Rate.Median / r.Floor.Rate.Median).c_str() : "-", r.Server.P50,
                r.Server.P50 > 0 ? TwoFigures(r.Server.P99 / r.Server.P50).c_str() : "-", r.Floor.P50);
    std::fflush(stdout);
}

void PrintTable(const std::vector<TRow>& rows) {
    std::printf("\n");
    std::printf(kColumns, "command", "state", "clients", "server req/s", "floor req/s", "pool", "x floor", "p50 us",
                "p99/p50", "floor p50");
    for (const TRow& r : rows) PrintRow(r);
}

// The lines of this run beside the database; those of commands it did not
// measure stay.
void KeepTable(const TOffice& o, const std::vector<TRow>& rows) {
    const std::filesystem::path path = o.Kept / ("workload-" + std::to_string(o.Db.Records) + ".tsv");
    std::string others;
    {
        std::ifstream old(path);
        for (std::string line; std::getline(old, line);) {
            bool measured = false;
            for (const TRow& r : rows) measured = measured || line.rfind(r.Command + "\t", 0) == 0;
            if (!measured) others += line + "\n";
        }
    }
    std::ofstream tsv(path);
    tsv << others;
    for (const TRow& r : rows)
        for (const auto& [side, f] : {std::pair{"server", r.Server}, std::pair{"floor", r.Floor}})
            tsv << r.Command << "\t" << side << "\t" << r.State << "\t" << r.Clients << "\t" << f.Rate.Median << "\t"
                << f.Rate.Min << "\t" << f.Rate.Max << "\t" << f.P50 << "\t" << f.P99 << "\t" << f.Pool << "\n";
}

std::vector<int> CountsOf(const TClerkCommand& command) {
    std::vector<int> counts;
    for (int clients : ClientCounts())
        if (clients <= command.MaxClients) counts.push_back(clients);
    return counts;
}

// The rows of the run's commands, states and counts, the floor's filled in.
std::vector<TRow> MeasureFloors(TOffice& o) {
    std::vector<TRow> rows;
    for (const TClerkCommand& command : o.Mix) {
        const std::vector<int> counts = CountsOf(command);
        if (!Chosen("KX_BENCH_ONLY", command.Name) || counts.empty()) continue;
        for (const char* state : {"warm", "cold"}) {
            if (!Chosen("KX_BENCH_STATE", state)) continue;
            std::map<int, TSideFigures> floor;
            if (Chosen("KX_BENCH_SIDE", "floor")) {
                std::vector<std::string> statements;
                floor = FloorFigures(o, command, counts, state[0] == 'c', statements);
                if (state[0] == 'w') PrintStatements(command.Name, statements);
            }
            for (int clients : counts) rows.push_back({command.Name, state, clients, {}, floor[clients]});
        }
    }
    return rows;
}

void MeasureServer(TOffice& o, std::vector<TRow>& rows) {
    if (!Chosen("KX_BENCH_SIDE", "server")) return;
    for (TRow& r : rows) {
        for (const TClerkCommand& command : o.Mix)
            if (command.Name == r.Command) r.Server = ServerFigures(o, command, r.Clients, r.State == "cold");
        PrintRow(r);
    }
}

// KX_BENCH_COUNTERS=<requests>: the engine's counters per request of each
// chosen command, one request at a time, on the floor (before the server
// holds the database) or on the server.
int CounterRequests() {
    const char* v = std::getenv("KX_BENCH_COUNTERS");
    return v ? std::atoi(v) : 0;
}

void PrintCounters(TOffice& o, const char* side) {
    const int requests = CounterRequests();
    if (requests <= 0 || !Chosen("KX_BENCH_SIDE", side)) return;
    for (const TClerkCommand& command : o.Mix) {
        if (!Chosen("KX_BENCH_ONLY", command.Name)) continue;
        const TEngineCounters c = side[0] == 'f' ? FloorCountersPerRequest(o, command, requests)
                                                 : ServerCountersPerRequest(o, command, requests);
        std::printf("engine per request of %s on the %s (%d requests): %s\n", command.Name.c_str(), side, requests,
                    CountersText(c).c_str());
    }
}

}  // namespace
}  // namespace kx::bench::workload

int main() {
    using namespace kx::bench::workload;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // a long run shows how far it got
    kx::PrepareEmbeddedFirebird();
    TOffice& o = Office();
    PrintHeading(o);
    PrintCounters(o, "floor");
    std::vector<TRow> rows = MeasureFloors(o);
    StartServer(o);
    PrintCounters(o, "server");
    MeasureServer(o, rows);
    PrintTable(rows);
    std::printf("load average at the end: %s\n", LoadAverage().c_str());
    KeepTable(o, rows);
    return 0;
}
