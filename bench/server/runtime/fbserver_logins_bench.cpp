// The memory the real KxSrv4 holds after many sessions over a database on a
// private Firebird server: each session logs in, reads once through the pool
// and either logs out or leaves in the middle of a request. After a warm-up
// (the allocator's arenas, the client library's first pools) the server's
// resident memory should stay where it was, whatever the number of sessions.
#include <fstream>
#include <memory>
#include <string>

#include "bench_server.h"
#include "support/firebird_server.h"
#include "support/server_db_entry.h"

namespace {

constexpr int kWarmUp = 200;

struct TOnFirebirdServer {
    kx::test::TFirebirdServer Firebird;
    kx::test::TServerProcess Process;
};

// One private Firebird server and one KxSrv4 over it for the program.
TOnFirebirdServer& Servers() {
    static std::unique_ptr<TOnFirebirdServer> s = [] {
        auto made = std::make_unique<TOnFirebirdServer>();
        if (!made->Firebird.Start()) std::abort();
        const std::string db = made->Firebird.DatabaseText(made->Firebird.DataDir() / "logins.fdb");
        std::string output;
        if (kx::test::RunSchemer({"--password", made->Firebird.Password(), "--log",
                                  made->Firebird.DataDir().string(), db},
                                 &output) != 0)
            std::abort();
        kx::test::ListDatabase(made->Process, kx::test::FirebirdEntry("bench", db, made->Firebird.Password()));
        if (!made->Process.Start()) std::abort();
        return made;
    }();
    return *s;
}

// One session: login, a pooled read, then logout or (leave) a request it
// does not wait for and the socket closed under it.
bool OneSession(TOnFirebirdServer& s, bool leave) {
    kx::test::TLineClient c;
    if (!c.Connect(s.Process.Port()) || !c.ReadLine()) return false;
    if (kx::test::Ask(c, "login database=bench,username=SYSDBA,password=" + s.Firebird.Password()).rfind("loggedIn", 0) != 0)
        return false;
    const std::string header = kx::test::Ask(c, "1 sqlSelectAsTXT select 1 from RDB$DATABASE");
    if (header.find(" stream ") == std::string::npos) return false;
    kx::test::FramePayload(c, header);
    if (leave) return c.SendLine("2 sqlSelectAsTXT select count(*) from RDB$FIELDS a, RDB$FIELDS b");
    return kx::test::Ask(c, "logout") == "loggedOut";
}

bool Sessions(TOnFirebirdServer& s, int count, bool leave) {
    for (int i = 0; i < count; ++i)
        if (!OneSession(s, leave)) return false;
    return true;
}

// Arguments: the sessions of one run, and 1 for sessions that leave in the
// middle of a request.
void BM_FbServerSessionsHeld(benchmark::State& state) {
    TOnFirebirdServer& s = Servers();
    const int count = static_cast<int>(state.range(0));
    const bool leave = state.range(1) != 0;
    long held = 0;
    for (auto _ : state) {
        if (!Sessions(s, kWarmUp, leave)) {
            state.SkipWithError("a session failed");
            return;
        }
        const long before = kx::bench::ProcessRssKb(s.Process.Pid());
        if (!Sessions(s, count, leave)) {
            state.SkipWithError("a session failed");
            return;
        }
        held += kx::bench::ProcessRssKb(s.Process.Pid()) - before;
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["held_kb"] = static_cast<double>(held) / runs;
    state.counters["held_bytes_per_session"] = static_cast<double>(held) * 1024 / runs / count;
    state.counters["sessions"] = count;
}

BENCHMARK(BM_FbServerSessionsHeld)
    ->Args({2000, 0})
    ->Args({2000, 1})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

}  // namespace
