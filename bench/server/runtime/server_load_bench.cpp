// Load on the real KxSrv4 over loopback: N clients, each logged in to an
// installer-made database, send one request after the other (closed loop).
// Reported per command and client count: requests per second and the
// 50th and 99th percentile of the latency.
//   engineFloor  a one-row select through libfbclient in an open transaction
//                in this process: what the engine itself needs
//   getDateTime  answered by the daemon on the session's I/O thread: the network and
//                dispatch floor
//   pooled       a command that goes through the connection pool to a worker
//                (KX_BENCH_POOLED, default "sqlSelect select 1 from rdb$database")
//   pooledWrite  sqlExec of a one-row insert outside a transaction (committed
//                with forced writes)
//   remote...    the pooled ones on a database of a private Firebird server
//                over TCP (the same KxSrv4), x_embedded their ratios to the
//                embedded engine's figures at the same client count
//   redisPing    redis-server on a private loopback port, alone and with four
//                I/O threads (--io-threads 4 --io-threads-do-reads yes), and
//                redis-benchmark -t ping_inline -n 200000 -q at 1, 10, 50 and
//                200 clients, at its best thread count (1, 2, 4, ... up to
//                the cores; best_threads) (Debian's redis-server and
//                redis-tools; reported as missing when they are not
//                installed): the yardstick of a small request on this machine
// The clients of one figure are served by event loops, as redis-benchmark
// serves its own: one loop, or load_threads of them where one would be the
// limit (KX_BENCH_LOAD_THREADS, else one per five clients and no more than a
// quarter of the cores). A single loop spends 10-14 µs per request of its own
// and tops out near 80k replies/s, below what the server answers. Redis is
// run with the same number of threads (redis-benchmark --threads) and with
// one; its better figure is the yardstick. server_cpu_us is the server's
// processor time per request (all its threads), client_cpu_us the load's.
// Every pooled figure is printed next to its floors: net_* are getDateTime's
// at the same client count, x_net the ratios (p50 over the floor's p50,
// throughput over the floor's throughput), engine_p50_us the engine's,
// rps_x_engine the throughput over the engine's; rps_x_redis is a figure's
// throughput over Redis PING's (with its I/O threads) through the same load
// at the same client count (redisLoop), rps_x_redis_bench over
// redis-benchmark's own best; both to two significant figures. The timed
// figures are the median of five passes of a second at least (a shorter
// pass is run again, longer, and does not count), pass_min/max_per_s their
// spread; a reply of an error form in a timed pass ends the run.
//   idleCpu      the server's own CPU time over 10 s while N sessions, each
//                with a pool connection opened by one request, send nothing:
//                an idle server must not spin (cpu_percent near 0)
// KX_BENCH_IO_THREADS sets the server's [Server] IOThreads.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <thread>
#include <vector>

#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "closed_loop_clients.h"
#include "pass_spread.h"
#include "common/protocol/server_db_list.h"
#include "fbclient/fb_direct.h"
#include "support/firebird_server.h"
#include "support/line_client.h"
#include "support/listening_port.h"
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
        kx::test::TServerStart start;
        start.CopyLanguages = true;  // the server as installed
        if (const char* threads = std::getenv("KX_BENCH_IO_THREADS")) start.ServerLines = std::string("IOThreads=") + threads + "\n";
        if (!s.Process->Start(start)) std::abort();
        return s;
    }();
    return server;
}

std::string Pooled() {
    const char* v = std::getenv("KX_BENCH_POOLED");
    return v ? v : "sqlSelect select 1 from rdb$database";
}

std::string PooledWrite() { return std::string("sqlExec insert into ") + kWriteTable + " (N, T) values (1, 'bench')"; }

// Requests each client sends in the first pass (the next ones grow to a
// second): KX_BENCH_REQUESTS, else at least 2000 in all and 200 per client.
int RequestsPerClient(int clients) {
    const char* v = std::getenv("KX_BENCH_REQUESTS");
    return v ? std::max(1, std::atoi(v)) : std::max(200, 2000 / clients);
}

// The cores this run may use (taskset).
int UsableCores() {
    cpu_set_t set;
    return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
}

int LoadThreads(int clients) {
    if (const char* v = std::getenv("KX_BENCH_LOAD_THREADS")) return std::clamp(std::atoi(v), 1, clients);
    return std::clamp(std::min(UsableCores() / 4, clients / 5), 1, clients);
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
    double Rps = 0;  // the median pass's, where there are passes
    double P50 = 0;
    double P99 = 0;
    kx::bench::TSpread Passes;  // requests/s of each timed pass
    long long Sent = 0;         // requests of all passes, those that did not count too
};

// The floors measured earlier in the same run.
std::map<int, TFigures> g_engine;
std::map<int, TFigures> g_net;
std::map<int, TFigures> g_redis;
std::map<int, TFigures> g_redisLoop;  // Redis through our own load
constexpr int kRedisIoThreads = 4;
constexpr int kPasses = 5;

TFigures Summarize(std::vector<double>& latencies, double seconds) {
    std::sort(latencies.begin(), latencies.end());
    TFigures f;
    f.Rps = static_cast<double>(latencies.size()) / seconds;
    f.P50 = latencies[latencies.size() / 2];
    f.P99 = latencies[std::min(latencies.size() - 1, latencies.size() * 99 / 100)];
    return f;
}

// Passes of closed-loop load over loads, each pass's requests/s kept: the
// figures of all of them, the throughput the median pass's. A pass that
// ended sooner than a second is run again, longer, and does not count.
TFigures LoadPasses(benchmark::State& state, std::vector<std::unique_ptr<kx::bench::TClosedLoopClients>>& loads,
                    int perClient) {
    std::vector<double> all, rates, pass;
    double seconds = 0;
    long long sent = 0;
    for (auto _ : state) {
        double s = 0;
        for (;;) {
            pass.clear();
            s = kx::bench::RunClosedLoopPass(loads, perClient, pass);
            sent += static_cast<long long>(pass.size());
            if (kx::bench::PassLongEnough(s)) break;
            perClient = kx::bench::PassRequestsPerClient(perClient, s);
        }
        state.SetIterationTime(s);
        seconds += s;
        rates.push_back(static_cast<double>(pass.size()) / s);
        all.insert(all.end(), pass.begin(), pass.end());
    }
    TFigures f = Summarize(all, seconds);
    f.Passes = kx::bench::Spread(rates);
    f.Rps = f.Passes.Median;
    f.Sent = sent;
    return f;
}

void Report(benchmark::State& state, const TFigures& f) {
    state.counters["req_per_s"] = benchmark::Counter(f.Rps);
    if (f.Passes.Max > 0) {
        state.counters["pass_min_per_s"] = benchmark::Counter(f.Passes.Min);
        state.counters["pass_max_per_s"] = benchmark::Counter(f.Passes.Max);
    }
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
        state.counters["rps_x_engine"] = f.Rps / engine->second.Rps;
    }
}

// A ratio to two significant figures: what the passes' spread leaves of it.
double Ratio(double over, double under) { return std::stod(kx::bench::TwoFigures(over / under)); }

// The yardstick: Redis with its I/O threads through the same load
// (rps_x_redis), and redis-benchmark's own best beside it.
void ReportAgainstRedis(benchmark::State& state, const TFigures& f, int clients) {
    if (const auto loop = g_redisLoop.find(clients); loop != g_redisLoop.end()) {
        state.counters["redis_req_per_s"] = benchmark::Counter(loop->second.Rps);
        state.counters["rps_x_redis"] = Ratio(f.Rps, loop->second.Rps);
    }
    if (const auto own = g_redis.find(clients); own != g_redis.end()) {
        state.counters["redis_bench_req_per_s"] = benchmark::Counter(own->second.Rps);
        state.counters["rps_x_redis_bench"] = Ratio(f.Rps, own->second.Rps);
    }
}

// ---- Redis on a private port -------------------------------------------------------

bool HasProgram(const std::string& name) {
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

// redis-server without persistence on a free loopback port, ended with the
// run.
class TRedis {
public:
    // ioThreads above one: Redis's own I/O threads, reading too.
    explicit TRedis(int ioThreads) {
        port_ = kx::test::FreeLoopbackPort();
        const std::string port = std::to_string(port_);
        std::vector<std::string> args = {"redis-server", "--port", port, "--bind", "127.0.0.1", "--save", "",
                                         "--appendonly", "no", "--protected-mode", "no", "--loglevel", "warning"};
        if (ioThreads > 1)
            args.insert(args.end(), {"--io-threads", std::to_string(ioThreads), "--io-threads-do-reads", "yes"});
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawnp(&pid_, "redis-server", nullptr, nullptr, argv.data(), environ) != 0) pid_ = -1;
        // Ready once it answers PING (and it is ours: it holds the port).
        const auto deadline = steady_clock::now() + seconds(20);
        while (pid_ > 0 && steady_clock::now() < deadline) {
            TLineClient c;
            if (kx::test::ProcessListensOn(pid_, static_cast<uint16_t>(port_)) && c.Connect(static_cast<uint16_t>(port_)) &&
                c.SendLine("PING") && c.ReadLine().value_or("") == "+PONG")
                return;
            std::this_thread::sleep_for(milliseconds(20));
        }
        Stop();
    }
    ~TRedis() { Stop(); }
    bool Running() const { return pid_ > 0; }
    int Port() const { return port_; }

private:
    void Stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }
    pid_t pid_ = -1;
    int port_ = 0;
};

// The yardstick's Redis, with its I/O threads.
TRedis& ThreadedRedis() {
    static TRedis threaded(kRedisIoThreads);
    return threaded;
}

// redis-benchmark's own figures for PING at the client count: requests per
// second and the p50 it prints with -q ("PING_INLINE: 123.45 requests per
// second, p50=0.095 msec").
bool RedisPing(int port, int clients, int threads, TFigures& f) {
    const std::string command = "redis-benchmark -h 127.0.0.1 -p " + std::to_string(port) + " -c " +
                                std::to_string(clients) + " -t ping_inline -n 200000 -q" +
                                (threads > 1 ? " --threads " + std::to_string(threads) : "") + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return false;
    std::string out;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    pclose(pipe);
    // -q rewrites its progress line with CR: the last figures count.
    static const std::regex figures("PING_INLINE: ([0-9.]+) requests per second(, p50=([0-9.]+) msec)?");
    bool found = false;
    for (std::sregex_iterator it(out.begin(), out.end(), figures), end; it != end; ++it) {
        f.Rps = std::stod((*it)[1]);
        f.P50 = (*it)[3].matched ? std::stod((*it)[3]) * 1000.0 : 0;
        found = true;
    }
    return found;
}

void BM_redisPing(benchmark::State& state) {
    const int clients = static_cast<int>(state.range(0));
    if (!HasProgram("redis-server") || !HasProgram("redis-benchmark")) {
        state.SkipWithError("redis-server or redis-benchmark is missing (Debian packages redis-server, redis-tools)");
        return;
    }
    const int ioThreads = static_cast<int>(state.range(1));
    static TRedis plain(1);
    TRedis& redis = ioThreads > 1 ? ThreadedRedis() : plain;
    if (!redis.Running()) {
        state.SkipWithError("redis-server did not start");
        return;
    }
    // Its best thread count, as its own best is taken: 1, 2, 4, ... up to
    // the cores the run may use and the clients.
    const int cores = UsableCores();
    TFigures f, one;
    int best = 1;
    for (auto _ : state) {
        const auto start = steady_clock::now();
        for (int threads = 1; threads <= std::min(cores, clients); threads *= 2) {
            TFigures figures;
            if (!RedisPing(redis.Port(), clients, threads, figures)) {
                state.SkipWithError("redis-benchmark gave no figures");
                return;
            }
            if (threads == 1) one = figures;
            if (figures.Rps > f.Rps) {
                f = figures;
                best = threads;
            }
        }
        state.SetIterationTime(duration<double>(steady_clock::now() - start).count());
    }
    state.counters["req_per_s"] = benchmark::Counter(f.Rps);
    state.counters["p50_us"] = f.P50;
    state.counters["one_thread_req_per_s"] = benchmark::Counter(one.Rps);
    state.counters["best_threads"] = best;
    // The yardstick of the server's figures: Redis with its I/O threads.
    if (ioThreads > 1) g_redis[clients] = f;
}

// Redis with its I/O threads answering PING inline through the load that
// measures the server: the yardstick at the same cost of the client's side.
void BM_redisLoop(benchmark::State& state) {
    const int clients = static_cast<int>(state.range(0));
    if (!HasProgram("redis-server")) {
        state.SkipWithError("redis-server is missing (Debian package redis-server)");
        return;
    }
    TRedis& threaded = ThreadedRedis();
    if (!threaded.Running()) {
        state.SkipWithError("redis-server did not start");
        return;
    }
    std::vector<std::unique_ptr<TLineClient>> conns;
    const int threads = LoadThreads(clients);
    std::vector<std::vector<int>> fds(threads);
    for (int i = 0; i < clients; ++i) {
        auto c = std::make_unique<TLineClient>();
        if (!c->Connect(static_cast<uint16_t>(threaded.Port()))) std::abort();
        fds[static_cast<size_t>(i % threads)].push_back(c->Fd());
        conns.push_back(std::move(c));
    }
    std::vector<std::unique_ptr<kx::bench::TClosedLoopClients>> loads;
    for (const auto& group : fds)
        loads.push_back(std::make_unique<kx::bench::TClosedLoopClients>(
            group, std::vector<std::string>{"PING\r\n"}, 0, 0, kx::bench::TReplyForm::Resp));
    const TFigures f = g_redisLoop[clients] = LoadPasses(state, loads, RequestsPerClient(clients));
    Report(state, f);
    state.counters["load_threads"] = threads;
}

TTarget Embedded() { return {"bench", kPassword}; }
TTarget Remote() { return {"remote", Server().Firebird->Password()}; }

// User and system time of a process so far, in clock ticks (fields 14 and 15
// of /proc/<pid>/stat, after the command name in parentheses).
long long CpuTicks(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    long long ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i)
        if (i >= 14) ticks += std::atoll(field.c_str());
    return ticks;
}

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
    const long long ticksBefore = CpuTicks(server.Pid());
    const int threads = LoadThreads(clients);
    std::vector<std::vector<int>> fds(threads);
    for (size_t i = 0; i < conns.size(); ++i) fds[i % threads].push_back(conns[i]->Fd());
    std::vector<std::unique_ptr<kx::bench::TClosedLoopClients>> loads;
    for (const auto& group : fds) loads.push_back(std::make_unique<kx::bench::TClosedLoopClients>(group, command));
    const long long ownTicksBefore = CpuTicks(getpid());
    const TFigures f = LoadPasses(state, loads, perClient);
    Report(state, f);
    const double requests = static_cast<double>(std::max(1LL, f.Sent));
    const auto perRequestUs = [&](long long ticks) {
        return 1e6 * static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK)) / requests;
    };
    state.counters["server_cpu_us"] = perRequestUs(CpuTicks(server.Pid()) - ticksBefore);
    state.counters["client_cpu_us"] = perRequestUs(CpuTicks(getpid()) - ownTicksBefore);
    state.counters["load_threads"] = threads;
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
        const double s = kx::bench::RunThreadPass(
            threads, 1000, [&](int i, int) { conns[i]->Select("select 1 from rdb$database", [](auto&, auto&) {}); },
            all);
        state.SetIterationTime(s);
        seconds += s;
    }
    for (auto& c : conns) c->Commit();
    const TFigures f = Summarize(all, seconds);
    Report(state, f);
    g_engine[threads] = f;
}

void BM_getDateTime(benchmark::State& state) {
    const int clients = static_cast<int>(state.range(0));
    ReportAgainstRedis(state, g_net[clients] = Load(state, "getDateTime"), clients);
}

std::map<int, TFigures> g_pooled;
std::map<int, TFigures> g_pooledWrite;

void BM_pooled(benchmark::State& state) {
    const int clients = static_cast<int>(state.range(0));
    ReportAgainstFloors(state, g_pooled[clients] = Load(state, Pooled()), clients);
    ReportAgainstRedis(state, g_pooled[clients], clients);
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

void BM_idleCpu(benchmark::State& state) {
    const int clients = static_cast<int>(state.range(0));
    TServerProcess& server = *Server().Process;
    std::vector<std::unique_ptr<TLineClient>> conns;
    for (int i = 0; i < clients; ++i) {
        auto c = std::make_unique<TLineClient>();
        if (!c->Connect(server.Port()) || !c->ReadLine()) std::abort();
        c->SendLine("login database=bench,username=SYSDBA,password=" + std::string(kPassword));
        if (c->ReadLine().value_or("").rfind("loggedIn", 0) != 0) std::abort();
        c->SendLine("0 " + Pooled());
        if (!ReadReply(*c)) std::abort();
        conns.push_back(std::move(c));
    }
    double percent = 0;
    for (auto _ : state) {
        const long long before = CpuTicks(server.Pid());
        const auto start = steady_clock::now();
        std::this_thread::sleep_for(seconds(10));
        const double wall = duration<double>(steady_clock::now() - start).count();
        percent = 100.0 * static_cast<double>(CpuTicks(server.Pid()) - before) / static_cast<double>(sysconf(_SC_CLK_TCK)) / wall;
        state.SetIterationTime(wall);
    }
    state.counters["cpu_percent"] = percent;
}

BENCHMARK(BM_idleCpu)->Arg(0)->Arg(10)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_redisPing)
    ->ArgsProduct({{1, 10, 50, 200}, {1, kRedisIoThreads}})
    ->ArgNames({"clients", "io_threads"})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_redisLoop)->Arg(1)->Arg(10)->Arg(50)->Arg(200)->UseManualTime()->Iterations(kPasses)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_engineFloor)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(10)->Arg(50)->Arg(200)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_getDateTime)->Arg(1)->Arg(10)->Arg(50)->Arg(200)->UseManualTime()->Iterations(kPasses)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_pooled)->Arg(1)->Arg(10)->Arg(50)->Arg(200)->UseManualTime()->Iterations(kPasses)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_pooledWrite)->Arg(1)->Arg(10)->Arg(50)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_remotePooled)->Arg(1)->Arg(10)->Arg(50)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_remotePooledWrite)->Arg(1)->Arg(10)->Arg(50)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
