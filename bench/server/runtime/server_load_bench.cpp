// Load on the real KxSrv4 over loopback: N clients, each logged in to an
// installer-made database, send one request after the other (closed loop).
// Reported per command and client count: requests per second and the
// 50th and 99th percentile of the latency.
//   getDateTime  answered by the daemon on the main thread
//   pooled       a command that goes through the connection pool to a worker
//                (KX_BENCH_POOLED, default "sqlSelect select 1 from rdb$database")
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <regex>
#include <thread>
#include <vector>

#include "common/protocol/server_db_list.h"
#include "support/line_client.h"
#include "support/schema_db.h"
#include "support/server_process.h"

namespace {

using namespace std::chrono;
using kx::test::TLineClient;
using kx::test::TServerProcess;

const char* kPassword = "bench";

TServerProcess& Server() {
    static std::unique_ptr<TServerProcess> server = [] {
        auto s = std::make_unique<TServerProcess>();
        const std::string db = kx::test::CreateSchemaDatabase(s->Root());
        kx::TSrvDatabaseEntry entry;
        entry.Alias = "bench";
        entry.Database = db;
        entry.Platform = "Firebird";
        entry.UserName = "SYSDBA";
        entry.SetPassword(kPassword);
        std::filesystem::create_directories(s->ProgramDir());
        kx::SaveServerDatabaseToFile((s->ProgramDir() / "conn_srv.xml").string(), entry, "", "4050");
        if (!s->Start()) std::abort();
        return s;
    }();
    return *server;
}

std::string Pooled() {
    const char* v = std::getenv("KX_BENCH_POOLED");
    return v ? v : "sqlSelect select 1 from rdb$database";
}

// Reads one reply: a line, or a stream frame's header and payload.
bool ReadReply(TLineClient& c) {
    auto line = c.ReadLine(std::chrono::milliseconds(30000));
    if (!line) return false;
    static const std::regex frame("^\\S+ (stream|mfStream) (\\d+)");
    std::smatch m;
    if (std::regex_search(*line, m, frame)) return c.ReadBytes(std::stoul(m[2])).has_value();
    return true;
}

void Load(benchmark::State& state, const std::string& command) {
    const int clients = static_cast<int>(state.range(0));
    const int perClient = 200;
    TServerProcess& server = Server();
    std::vector<std::unique_ptr<TLineClient>> conns;
    for (int i = 0; i < clients; ++i) {
        auto c = std::make_unique<TLineClient>();
        if (!c->Connect(server.Port()) || !c->ReadLine()) std::abort();
        c->SendLine(std::string("login database=bench,username=SYSDBA,password=") + kPassword);
        if (c->ReadLine().value_or("").rfind("loggedIn", 0) != 0) std::abort();
        conns.push_back(std::move(c));
    }
    std::vector<double> all;
    double seconds = 0;
    for (auto _ : state) {
        std::vector<std::vector<double>> lat(clients);
        const auto start = steady_clock::now();
        std::vector<std::thread> threads;
        for (int i = 0; i < clients; ++i) {
            threads.emplace_back([&, i] {
                for (int n = 0; n < perClient; ++n) {
                    const auto t0 = steady_clock::now();
                    conns[i]->SendLine(std::to_string(n + 1) + " " + command);
                    if (!ReadReply(*conns[i])) std::abort();
                    lat[i].push_back(duration<double, std::micro>(steady_clock::now() - t0).count());
                }
            });
        }
        for (auto& t : threads) t.join();
        const double s = duration<double>(steady_clock::now() - start).count();
        state.SetIterationTime(s);
        seconds += s;
        for (auto& l : lat) all.insert(all.end(), l.begin(), l.end());
    }
    std::sort(all.begin(), all.end());
    state.counters["req_per_s"] = benchmark::Counter(static_cast<double>(all.size()) / seconds);
    state.counters["p50_us"] = all[all.size() / 2];
    state.counters["p99_us"] = all[std::min(all.size() - 1, all.size() * 99 / 100)];
}

void BM_getDateTime(benchmark::State& state) { Load(state, "getDateTime"); }
void BM_pooled(benchmark::State& state) { Load(state, Pooled()); }

BENCHMARK(BM_getDateTime)->Arg(1)->Arg(10)->Arg(50)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_pooled)->Arg(1)->Arg(10)->Arg(50)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
