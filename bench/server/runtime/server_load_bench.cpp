// Load on the real KxSrv4 over loopback: N clients, each logged in to an
// installer-made database, send one request after the other (closed loop).
// Reported per command and client count: requests per second and the
// 50th and 99th percentile of the latency.
//   engineFloor  a one-row select through libfbclient in an open transaction
//                in this process: what the engine itself needs
//   getDateTime  answered by the daemon on the main thread: the network and
//                dispatch floor
//   pooled       a command that goes through the connection pool to a worker
//                (KX_BENCH_POOLED, default "sqlSelect select 1 from rdb$database")
//   pooledWrite  sqlExec of a one-row insert outside a transaction (committed
//                with forced writes)
//   remote...    the pooled ones on a database of a private Firebird server
//                over TCP (the same KxSrv4), x_embedded their ratios to the
//                embedded engine's figures at the same client count
// Every pooled figure is printed next to its floors: net_* are getDateTime's
// at the same client count, x_net the ratios (p50 over the floor's p50,
// throughput over the floor's throughput), engine_p50_us the engine's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <thread>
#include <vector>

#include "common/protocol/server_db_list.h"
#include "fbclient/fb_direct.h"
#include "support/firebird_server.h"
#include "support/line_client.h"
#include "support/schema_db.h"
#include "support/server_process.h"

namespace {

using namespace std::chrono;
using kx::test::TLineClient;
using kx::test::TServerProcess;

const char* kPassword = "bench";
const char* kWriteTable = "BENCH_ROWS";

struct TBenchServer {
    std::unique_ptr<TServerProcess> Process;
    std::string Database;
    std::unique_ptr<kx::test::TFirebirdServer> Firebird;
};

struct TTarget {
    std::string Alias, Password;
};

void ListDatabase(const TBenchServer& s, const std::string& alias, const std::string& database,
                  const std::string& password) {
    kx::TSrvDatabaseEntry entry;
    entry.Alias = alias;
    entry.Database = database;
    entry.Platform = "Firebird";
    entry.UserName = "SYSDBA";
    entry.SetPassword(password);
    std::filesystem::create_directories(s.Process->ProgramDir());
    kx::SaveServerDatabaseToFile((s.Process->ProgramDir() / "conn_srv.xml").string(), entry, "", "4050");
}

// The same schema and table on a private Firebird server, listed as "remote".
void AddRemoteDatabase(TBenchServer& s) {
    s.Firebird = std::make_unique<kx::test::TFirebirdServer>();
    if (!s.Firebird->Start()) std::abort();
    const std::string remote = s.Firebird->DatabaseText(s.Firebird->DataDir() / "bench.fdb");
    if (kx::test::RunSchemer({"--password", s.Firebird->Password(), "--log", s.Firebird->DataDir().string(), remote}) != 0)
        std::abort();
    s.Firebird->Isql(remote, std::string("create table ") + kWriteTable + " (N integer, T varchar(40));\ncommit;\n");
    ListDatabase(s, "remote", remote, s.Firebird->Password());
}

TBenchServer& Server() {
    static TBenchServer server = [] {
        TBenchServer s;
        s.Process = std::make_unique<TServerProcess>();
        s.Database = kx::test::CreateSchemaDatabase(s.Process->Root());
        {
            kx::PrepareEmbeddedFirebird();
            kx::bench::TFbDirect direct(s.Database, "UTF8");
            direct.Start();
            direct.Execute(std::string("create table ") + kWriteTable + " (N integer, T varchar(40))");
            direct.Commit();
        }
        ListDatabase(s, "bench", s.Database, kPassword);
        AddRemoteDatabase(s);
        if (!s.Process->Start()) std::abort();
        return s;
    }();
    return server;
}

std::string Pooled() {
    const char* v = std::getenv("KX_BENCH_POOLED");
    return v ? v : "sqlSelect select 1 from rdb$database";
}

std::string PooledWrite() { return std::string("sqlExec insert into ") + kWriteTable + " (N, T) values (1, 'bench')"; }

// Requests each client sends per iteration: KX_BENCH_REQUESTS (more for a
// profile), else at least 2000 in all and 200 per client, so that the
// percentiles of few clients rest on enough requests.
int RequestsPerClient(int clients) {
    const char* v = std::getenv("KX_BENCH_REQUESTS");
    return v ? std::max(1, std::atoi(v)) : std::max(200, 2000 / clients);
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

struct TFigures {
    double Rps = 0;
    double P50 = 0;
    double P99 = 0;
};

// The floors measured earlier in the same run.
std::map<int, TFigures> g_engine;
std::map<int, TFigures> g_net;

TFigures Summarize(std::vector<double>& latencies, double seconds) {
    std::sort(latencies.begin(), latencies.end());
    TFigures f;
    f.Rps = static_cast<double>(latencies.size()) / seconds;
    f.P50 = latencies[latencies.size() / 2];
    f.P99 = latencies[std::min(latencies.size() - 1, latencies.size() * 99 / 100)];
    return f;
}

void Report(benchmark::State& state, const TFigures& f) {
    state.counters["req_per_s"] = benchmark::Counter(f.Rps);
    state.counters["p50_us"] = f.P50;
    state.counters["p99_us"] = f.P99;
}

// The pooled figures next to their floors.
void ReportAgainstFloors(benchmark::State& state, const TFigures& f, int clients) {
    const auto net = g_net.find(clients);
    if (net == g_net.end()) return;
    state.counters["net_p50_us"] = net->second.P50;
    state.counters["net_req_per_s"] = benchmark::Counter(net->second.Rps);
    state.counters["p50_x_net"] = f.P50 / net->second.P50;
    state.counters["rps_x_net"] = f.Rps / net->second.Rps;
    state.counters["p99_x_p50"] = f.P99 / f.P50;
    if (const auto engine = g_engine.find(clients); engine != g_engine.end()) {
        state.counters["engine_p50_us"] = engine->second.P50;
        state.counters["engine_req_per_s"] = benchmark::Counter(engine->second.Rps);
    }
}

TTarget Embedded() { return {"bench", kPassword}; }
TTarget Remote() { return {"remote", Server().Firebird->Password()}; }

TFigures Load(benchmark::State& state, const std::string& command, const TTarget& target = Embedded()) {
    const int clients = static_cast<int>(state.range(0));
    const int perClient = RequestsPerClient(clients);
    TServerProcess& server = *Server().Process;
    std::vector<std::unique_ptr<TLineClient>> conns;
    for (int i = 0; i < clients; ++i) {
        auto c = std::make_unique<TLineClient>();
        if (!c->Connect(server.Port()) || !c->ReadLine()) std::abort();
        c->SendLine("login database=" + target.Alias + ",username=SYSDBA,password=" + target.Password);
        if (c->ReadLine().value_or("").rfind("loggedIn", 0) != 0) std::abort();
        conns.push_back(std::move(c));
    }
    // One untimed request each first: a session's pool connection logs in
    // on its first pooled request, which is not what is measured.
    for (auto& c : conns) {
        c->SendLine("0 " + command);
        if (!ReadReply(*c)) std::abort();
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
    const TFigures f = Summarize(all, seconds);
    Report(state, f);
    return f;
}

// The engine's floor: prepare, execute and fetch of a one-row select in a
// transaction that stays open, on attachments of this process, one thread
// and attachment per client.
void BM_engineFloor(benchmark::State& state) {
    const int threads = static_cast<int>(state.range(0));
    const std::string database = Server().Database;
    std::vector<std::unique_ptr<kx::bench::TFbDirect>> conns;
    for (int i = 0; i < threads; ++i) {
        conns.push_back(std::make_unique<kx::bench::TFbDirect>(database, "UTF8"));
        conns.back()->Start();
    }
    std::vector<double> all;
    double seconds = 0;
    for (auto _ : state) {
        std::vector<std::vector<double>> lat(threads);
        const auto start = steady_clock::now();
        std::vector<std::thread> running;
        for (int i = 0; i < threads; ++i) {
            running.emplace_back([&, i] {
                for (int n = 0; n < 1000; ++n) {
                    const auto t0 = steady_clock::now();
                    conns[i]->Select("select 1 from rdb$database", [](auto&, auto&) {});
                    lat[i].push_back(duration<double, std::micro>(steady_clock::now() - t0).count());
                }
            });
        }
        for (auto& t : running) t.join();
        const double s = duration<double>(steady_clock::now() - start).count();
        state.SetIterationTime(s);
        seconds += s;
        for (auto& l : lat) all.insert(all.end(), l.begin(), l.end());
    }
    for (auto& c : conns) c->Commit();
    const TFigures f = Summarize(all, seconds);
    Report(state, f);
    g_engine[threads] = f;
}

void BM_getDateTime(benchmark::State& state) { g_net[static_cast<int>(state.range(0))] = Load(state, "getDateTime"); }

std::map<int, TFigures> g_pooled;
std::map<int, TFigures> g_pooledWrite;

void BM_pooled(benchmark::State& state) {
    const int clients = static_cast<int>(state.range(0));
    ReportAgainstFloors(state, g_pooled[clients] = Load(state, Pooled()), clients);
}

void BM_pooledWrite(benchmark::State& state) {
    const int clients = static_cast<int>(state.range(0));
    ReportAgainstFloors(state, g_pooledWrite[clients] = Load(state, PooledWrite()), clients);
}

// A figure over a database on the server next to the embedded one's.
void ReportAgainstEmbedded(benchmark::State& state, const TFigures& f, const std::map<int, TFigures>& embedded) {
    const auto e = embedded.find(static_cast<int>(state.range(0)));
    if (e == embedded.end()) return;
    state.counters["p50_x_embedded"] = f.P50 / e->second.P50;
    state.counters["rps_x_embedded"] = f.Rps / e->second.Rps;
}

void BM_remotePooled(benchmark::State& state) {
    ReportAgainstEmbedded(state, Load(state, Pooled(), Remote()), g_pooled);
}

void BM_remotePooledWrite(benchmark::State& state) {
    ReportAgainstEmbedded(state, Load(state, PooledWrite(), Remote()), g_pooledWrite);
}

BENCHMARK(BM_engineFloor)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(10)->Arg(50)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_getDateTime)->Arg(1)->Arg(10)->Arg(50)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_pooled)->Arg(1)->Arg(10)->Arg(50)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_pooledWrite)->Arg(1)->Arg(10)->Arg(50)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_remotePooled)->Arg(1)->Arg(10)->Arg(50)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_remotePooledWrite)->Arg(1)->Arg(10)->Arg(50)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
