// Logins on the real KxSrv4 over loopback while the month's journal folder
// holds 0 or 100,000 journals of other users: each login opens a journal
// of its own, whose number must cost the same in both.
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "bench_server.h"

namespace {

namespace fs = std::filesystem;

// The month's folder holds count journals of a hundred clerks, and the
// administrator's own from the earlier runs. Made once per count and
// written out before the logins are timed: their commits would otherwise
// wait behind the writing of the new files.
void FillJournalFolder(const kx::test::TServerProcess& server, int count) {
    static int filled = -1;
    if (filled == count) return;
    filled = count;
    const fs::path folder = kx::test::JournalFile(server, "SYSDBA").parent_path();
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (int n = 1; n <= count; ++n)
        std::ofstream(folder / ("CLERK" + std::to_string(n % 100) + "_" + std::to_string(n / 100 + 1) + ".log"));
    ::sync();
}

void BM_LoginLogout(benchmark::State& state) {
    kx::test::TLineClient& c = kx::bench::Client({});
    FillJournalFolder(kx::bench::Server({}), static_cast<int>(state.range(0)));
    for (auto _ : state) {
        if (kx::test::Ask(c, "logout") != "loggedOut" ||
            kx::test::Ask(c, "login database=bench,username=SYSDBA,password=masterkey").rfind("loggedIn", 0) != 0) {
            state.SkipWithError("login failed");
            break;
        }
    }
    state.counters["journals_in_folder"] = static_cast<double>(state.range(0));
    state.counters["logins_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_LoginLogout)->Arg(0)->Arg(100000)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
