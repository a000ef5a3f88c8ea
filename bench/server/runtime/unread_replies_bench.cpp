// The memory the real KxSrv4 holds for clients that send commands and never
// read the replies, before and after their login: each client's socket
// takes all it can, then the server's growth is shared out among them.
#include <fstream>
#include <memory>
#include <vector>

#include <sys/socket.h>

#include "bench_server.h"

namespace {

constexpr int kClients = 10;

// Sends lines "x" until the socket takes no more: the server has stopped
// reading them. The bytes sent.
size_t SendUntilFull(kx::test::TLineClient& c) {
    std::string lines;
    for (int i = 0; i < 100000; ++i) lines += "x\r\n";
    size_t sent = 0;
    for (ssize_t n; (n = ::send(c.Fd(), lines.data(), lines.size(), MSG_DONTWAIT | MSG_NOSIGNAL)) > 0;)
        sent += static_cast<size_t>(n);
    return sent;
}

// A client with a small receive buffer (what is sent to it stays with the
// server), logged in and answered once when asked, so that its worker and
// connection count before the lines.
std::unique_ptr<kx::test::TLineClient> Connect(uint16_t port, bool login) {
    auto c = std::make_unique<kx::test::TLineClient>();
    if (!c->Connect(port, 4096) || !c->ReadLine()) return nullptr;
    if (login && (kx::test::Ask(*c, "login database=bench,username=SYSDBA,password=masterkey").rfind("loggedIn", 0) != 0 ||
                  kx::test::Ask(*c, "1 x").rfind("1 ", 0) != 0))
        return nullptr;
    return c;
}

void BM_UnreadRepliesHeld(benchmark::State& state) {
    // The run must not reach the time-out that lets such clients go.
    kx::test::TServerStart start;
    start.ServerLines = "QueuedOutputTimeout=3600\n";
    kx::test::TServerProcess& server = kx::bench::Server({}, start);
    const bool login = state.range(0) != 0;
    long held = 0;
    size_t sent = 0;
    for (auto _ : state) {
        std::vector<std::unique_ptr<kx::test::TLineClient>> clients;
        for (int i = 0; i < kClients; ++i) {
            clients.push_back(Connect(server.Port(), login));
            if (!clients.back()) {
                state.SkipWithError("connect or login failed");
                return;
            }
        }
        const long before = kx::bench::ProcessRssKb(server.Pid());
        for (auto& c : clients) sent += SendUntilFull(*c);
        held += kx::bench::ProcessRssKb(server.Pid()) - before;
    }
    const double runs = static_cast<double>(state.iterations()) * kClients;
    state.counters["held_kb_per_client"] = static_cast<double>(held) / runs;
    state.counters["sent_kb_per_client"] = static_cast<double>(sent) / 1024 / runs;
    state.counters["logged_in"] = login ? 1 : 0;
}

BENCHMARK(BM_UnreadRepliesHeld)->Arg(0)->Arg(1)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
