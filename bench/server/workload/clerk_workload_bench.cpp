// A clerk's day at an office's scale: the real KxSrv4 on loopback over a
// database of KX_BENCH_OBJECTS records (10,000 by default; 100,000 and
// 1,000,000 as well, made once and kept, see workload_db.h), closed-loop
// clients each logged in as one of the groups' users, one request at a
// time, at 1, 50 and 200 clients (KX_BENCH_CLIENTS="1,50,200").
//   floor/<command>/N   the statements the server runs for the command,
//                       prepared once, on N attachments of this process
//                       through libfbclient, N threads: the engine's floor
//   server/<command>/N  the command over the line protocol; rps_x_floor is
//                       its throughput over the floor's at the same count,
//                       p99_x_p50 its tail
// The commands: a folder's children (10 and 10,000 of them), an object, its
// edit page's properties and relations, a search by a name's start, the
// filter sheet of class 1 (a tenth of all records), an object's history and
// a saved value. Each figure's line of the table at the end goes into the
// cache folder too (workload-<records>.tsv), and the table shows how each
// command's p50 grew from the smallest size measured before.
// KX_BENCH_ONLY=<command>[,<command>...] measures those commands alone,
// KX_BENCH_SIDE=server or floor one side alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <sched.h>
#include <sstream>
#include <thread>
#include <vector>

#include "clerk_mix.h"
#include "server/runtime/closed_loop_clients.h"
#include "support/line_client.h"
#include "support/protocol_exchange.h"
#include "support/server_process.h"
#include "workload_db.h"

namespace kx::bench::workload {
namespace {

using namespace std::chrono;
using test::TLineClient;

struct TFigures {
    double Rps = 0, P50 = 0, P99 = 0;
};

TFigures Summarize(std::vector<double>& latencies, double seconds) {
    std::sort(latencies.begin(), latencies.end());
    TFigures f;
    if (latencies.empty()) return f;
    f.Rps = static_cast<double>(latencies.size()) / seconds;
    f.P50 = latencies[latencies.size() / 2];
    f.P99 = latencies[std::min(latencies.size() - 1, latencies.size() * 99 / 100)];
    return f;
}

struct TOffice {
    TWorkloadDb Db;
    std::filesystem::path Kept;  // the cache folder
    test::TServerProcess Server;
    std::vector<TClerkCommand> Mix;
};

std::string Alias(const std::string& user) { return "office_" + user; }

// The kept database copied for this run (saves change it), the server over
// it with one listed entry per user; both go when the program ends.
TOffice& Office() {
    static std::unique_ptr<TOffice> office = [] {
        auto o = std::make_unique<TOffice>();
        o->Db = MadeWorkloadDb(RecordsOfRun());
        o->Kept = std::filesystem::path(o->Db.Path).parent_path();
        const std::string copy = (o->Server.Root() / "office.fdb").string();
        std::filesystem::copy_file(o->Db.Path, copy);
        o->Db.Path = copy;
        for (const std::string& user : o->Db.Users)
            test::ListServerDatabase(o->Server, Alias(user), copy, test::kListedPassword, user);
        if (!o->Server.Start()) {
            std::fprintf(stderr, "KxSrv4 did not start: %s\n", o->Server.Error().c_str());
            std::abort();
        }
        o->Mix = ClerkMix(o->Db);
        return o;
    }();
    return *office;
}

std::map<std::string, std::map<int, TFigures>> g_floor, g_server;

int RequestsPerClient(const TClerkCommand& c, int clients) { return std::max(2, c.Requests / clients); }

// Reads one whole reply: a line, or a stream frame's line and payload.
std::string ReadReply(TLineClient& c) {
    const std::string line = c.ReadLine(milliseconds(120000)).value_or("<nothing>");
    static const std::regex frame("^\\S+ (stream|mfStream) (\\d+)");
    std::smatch m;
    if (std::regex_search(line, m, frame)) c.ReadBytes(std::stoul(m[2]));
    return line;
}

int LoadThreads(int clients) {
    cpu_set_t set;
    const int cores = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
    return std::clamp(std::min(cores / 4, clients / 25), 1, clients);
}

// Logged-in clients, users of both groups in turns, each having sent one
// request of the command untimed (a session's pool connection is made on
// its first) and got the command's own reply.
std::vector<std::unique_ptr<TLineClient>> Clerks(const TClerkCommand& command, int clients, std::string& error) {
    TOffice& o = Office();
    std::vector<std::unique_ptr<TLineClient>> conns;
    for (int i = 0; i < clients; ++i) {
        auto c = std::make_unique<TLineClient>();
        const std::string& user = o.Db.Users[static_cast<size_t>(i) % o.Db.Users.size()];
        if (!c->Connect(o.Server.Port()) || !c->ReadLine()) std::abort();
        const std::string login = test::Ask(*c, "login database=" + Alias(user) + ",username=" + user +
                                                   ",password=" + test::kListedPassword + ",GUI=1");
        if (login.rfind("logged", 0) != 0) {
            error = user + ": " + login;
            return {};
        }
        c->Send("0 " + command.Texts[static_cast<size_t>(i) % command.Texts.size()]);
        const std::string reply = ReadReply(*c);
        if ((reply + " ").find(command.Reply) == std::string::npos || reply.find("commandFail") != std::string::npos) {
            error = command.Name + ": " + reply;
            return {};
        }
        conns.push_back(std::move(c));
    }
    return conns;
}

void ReportFigures(benchmark::State& state, const TFigures& f) {
    state.counters["req_per_s"] = benchmark::Counter(f.Rps);
    state.counters["p50_us"] = f.P50;
    state.counters["p99_us"] = f.P99;
    state.counters["p99_x_p50"] = f.P50 > 0 ? f.P99 / f.P50 : 0;
}

void BM_server(benchmark::State& state, size_t index) {
    const int clients = static_cast<int>(state.range(0));
    const TClerkCommand& command = Office().Mix[index];
    std::string error;
    auto conns = Clerks(command, clients, error);
    if (conns.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    const int threads = LoadThreads(clients);
    std::vector<std::unique_ptr<TClosedLoopClients>> loads;
    for (int t = 0; t < threads; ++t) {
        std::vector<int> fds;
        const size_t from = conns.size() * t / threads, to = conns.size() * (t + 1) / threads;
        for (size_t i = from; i < to; ++i) fds.push_back(conns[i]->Fd());
        loads.push_back(std::make_unique<TClosedLoopClients>(fds, command.Texts, from, conns.size()));
    }
    const int perClient = RequestsPerClient(command, clients);
    std::vector<double> all;
    double seconds = 0;
    for (auto _ : state) {
        const double s = RunClosedLoopPass(loads, perClient, all);
        state.SetIterationTime(s);
        seconds += s;
    }
    const TFigures f = g_server[command.Name][clients] = Summarize(all, seconds);
    ReportFigures(state, f);
    if (const auto floor = g_floor[command.Name].find(clients); floor != g_floor[command.Name].end()) {
        state.counters["floor_req_per_s"] = benchmark::Counter(floor->second.Rps);
        state.counters["rps_x_floor"] = f.Rps / floor->second.Rps;
        state.counters["p50_x_floor"] = f.P50 / floor->second.P50;
    }
}

void BM_floor(benchmark::State& state, size_t index) {
    const int threads = static_cast<int>(state.range(0));
    TOffice& o = Office();
    const TClerkCommand& command = o.Mix[index];
    std::vector<std::unique_ptr<TFloorConn>> conns;
    for (int t = 0; t < threads; ++t) {
        conns.push_back(std::make_unique<TFloorConn>(o.Db.Path, o.Db.Users[static_cast<size_t>(t) % o.Db.Users.size()]));
        command.Floor(*conns.back(), static_cast<size_t>(t));  // prepares its statements
    }
    const int perThread = RequestsPerClient(command, threads);
    std::vector<double> all;
    double seconds = 0;
    for (auto _ : state) {
        const double s = RunThreadPass(
            threads, perThread,
            [&](int t, int n) { command.Floor(*conns[t], static_cast<size_t>(n) * threads + t); }, all);
        state.SetIterationTime(s);
        seconds += s;
    }
    ReportFigures(state, g_floor[command.Name][threads] = Summarize(all, seconds));
}

std::vector<int> ClientCounts() {
    const char* v = std::getenv("KX_BENCH_CLIENTS");
    std::vector<int> counts;
    std::stringstream list(v ? v : "1,50,200");
    for (std::string item; std::getline(list, item, ',');)
        if (std::atoi(item.c_str()) > 0) counts.push_back(std::atoi(item.c_str()));
    return counts;
}

// The p50 of each command and count at the smallest size kept before.
std::map<std::string, std::pair<int64_t, double>> SmallerRun(const std::filesystem::path& folder, int64_t records,
                                                             bool floor) {
    std::map<std::string, std::pair<int64_t, double>> found;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        std::smatch m;
        const std::string name = e.path().filename().string();
        if (!std::regex_match(name, m, std::regex("workload-(\\d+)\\.tsv"))) continue;
        const int64_t size = std::stoll(m[1]);
        if (size >= records) continue;
        std::ifstream in(e.path());
        std::string command, side;
        int clients = 0;
        double rps = 0, p50 = 0, p99 = 0;
        while (in >> command >> side >> clients >> rps >> p50 >> p99) {
            const std::string key = command + "/" + std::to_string(clients);
            if ((side == "floor") != floor) continue;
            auto it = found.find(key);
            if (it == found.end() || it->second.first > size) found[key] = {size, p50};
        }
    }
    return found;
}

// The table of the run, kept beside the database for the growth of later runs.
void PrintTable() {
    const TOffice& o = Office();
    const std::filesystem::path& kept = o.Kept;
    const auto smallerServer = SmallerRun(kept, o.Db.Records, false), smallerFloor = SmallerRun(kept, o.Db.Records, true);
    // The lines of commands this run did not measure stay.
    const std::filesystem::path tsvPath = kept / ("workload-" + std::to_string(o.Db.Records) + ".tsv");
    std::string others;
    {
        std::ifstream old(tsvPath);
        for (std::string line; std::getline(old, line);)
            if (!g_server.count(line.substr(0, line.find('\t')))) others += line + "\n";
    }
    std::ofstream tsv(tsvPath);
    tsv << others;
    std::printf("\n%lld records%s\n%-15s %7s %11s %11s %7s %9s %9s %8s %10s\n", static_cast<long long>(o.Db.Records),
                o.Db.MadeSeconds > 0 ? (" (made in " + std::to_string(static_cast<int>(o.Db.MadeSeconds)) + " s)").c_str() : "",
                "command", "clients", "server/s", "floor/s", "x floor", "p50 us", "p99 us", "p99/p50", "p50 growth");
    for (const TClerkCommand& c : o.Mix)
        for (const auto& [clients, s] : g_server[c.Name]) {
            const TFigures f = g_floor[c.Name].count(clients) ? g_floor[c.Name][clients] : TFigures{};
            const std::string key = c.Name + "/" + std::to_string(clients);
            std::string growth = "-";
            if (smallerServer.count(key) && smallerFloor.count(key)) {
                char text[64];
                std::snprintf(text, sizeof text, "%.2f/%.2f", s.P50 / smallerServer.at(key).second,
                              f.P50 / smallerFloor.at(key).second);
                growth = text;
            }
            std::printf("%-15s %7d %11.0f %11.0f %7.2f %9.0f %9.0f %8.2f %10s\n", c.Name.c_str(), clients, s.Rps, f.Rps,
                        f.Rps > 0 ? s.Rps / f.Rps : 0, s.P50, s.P99, s.P50 > 0 ? s.P99 / s.P50 : 0, growth.c_str());
            tsv << c.Name << "\tserver\t" << clients << "\t" << s.Rps << "\t" << s.P50 << "\t" << s.P99 << "\n";
            if (f.Rps > 0)
                tsv << c.Name << "\tfloor\t" << clients << "\t" << f.Rps << "\t" << f.P50 << "\t" << f.P99 << "\n";
        }
    std::printf("p50 growth: server/floor, over the smallest size measured before\n");
}

void RegisterAll() {
    TOffice& o = Office();
    const char* only = std::getenv("KX_BENCH_ONLY");
    for (size_t i = 0; i < o.Mix.size(); ++i) {
        if (only && ("," + std::string(only) + ",").find("," + o.Mix[i].Name + ",") == std::string::npos) continue;
        std::vector<int> counts;
        for (int clients : ClientCounts())
            if (clients <= o.Mix[i].MaxClients) counts.push_back(clients);
        for (const char* side : {"floor", "server"}) {
            if (const char* one = std::getenv("KX_BENCH_SIDE"); (one && std::string(one) != side) || counts.empty())
                continue;
            auto* b = benchmark::RegisterBenchmark((std::string(side) + "/" + o.Mix[i].Name).c_str(),
                                                   side[0] == 'f' ? BM_floor : BM_server, i);
            for (int clients : counts) b->Arg(clients);
            b->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
        }
    }
}

}  // namespace
}  // namespace kx::bench::workload

int main(int argc, char** argv) {
    using namespace kx::bench::workload;
    kx::PrepareEmbeddedFirebird();
    benchmark::Initialize(&argc, argv);
    RegisterAll();
    benchmark::RunSpecifiedBenchmarks();
    PrintTable();
    benchmark::Shutdown();
    return 0;
}
