#include "server/runtime/pool/main_loop.h"

#include <chrono>

#include "server/runtime/pool/conn_pool.h"
#include "server/runtime/pool/cpu_relax.h"

namespace kx {

namespace {

// Long enough for a short command of a worker, short enough that a long one
// costs the main thread little.
constexpr auto kPollFor = std::chrono::microseconds(300);

// Polls while workers compute; true when a handler ran.
bool PollForWorkers(asio::io_context& io) {
    const auto until = std::chrono::steady_clock::now() + kPollFor;
    while (PoolRequestsComputing() > 0 && !io.stopped()) {
        if (io.poll() > 0) return true;
        if (std::chrono::steady_clock::now() >= until) return false;
        for (int i = 0; i < 32; ++i) CpuRelax();
    }
    return false;
}

}  // namespace

void RunMainLoop(asio::io_context& io) {
    // The main thread polls only where workers may spin too.
    const bool poll = SpinningThreadsAllowed() > 0;
    for (;;) {
        if (poll && PoolRequestsComputing() > 0 && PollForWorkers(io)) continue;
        if (io.stopped() || io.run_one() == 0) return;
    }
}

}  // namespace kx
