// The client's line socket receiving one long line that arrives in pieces,
// as a slow server's reply does: the cost should grow with the line, not
// with the line times the number of pieces. Bytes per second of the line.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTcpServer>
#include <QTcpSocket>
#include <chrono>
#include <memory>
#include <string>

#include "client/core/net/line_socket.h"

namespace {

QCoreApplication& App() {
    static int argc = 1;
    static char name[] = "line_socket_bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// Runs the event loop until done() or a minute has passed.
template <class Done> bool Pump(Done&& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

void LongLineInPieces(benchmark::State& state) {
    App();
    const auto lineSize = static_cast<size_t>(state.range(0));
    const std::string piece(64 * 1024, 'x');
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    kx::TWSocketEx socket;
    socket.Addr = "127.0.0.1";
    socket.Port = std::to_string(server.serverPort());
    size_t received = 0;
    socket.OnDataAvailable = [&](kx::TWSocketEx& s, int) {
        std::string line;
        if (s.ReceiveLine(line)) received = line.size();
    };
    socket.Connect();
    if (!Pump([&] { return server.hasPendingConnections() && socket.State() == kx::wsConnected; })) {
        state.SkipWithError("no connection");
        return;
    }
    std::unique_ptr<QTcpSocket> peer(server.nextPendingConnection());
    for (auto _ : state) {
        received = 0;
        // Each piece is read before the next is sent, so the line grows by
        // one piece per read.
        for (size_t sent = 0; sent < lineSize; sent += piece.size()) {
            peer->write(piece.data(), static_cast<qint64>(piece.size()));
            const size_t waiting = sent + piece.size();
            if (!Pump([&] { return socket.RcvdCount() >= waiting; })) {
                state.SkipWithError("the pieces did not arrive");
                return;
            }
        }
        peer->write("\r\n", 2);
        if (!Pump([&] { return received > 0; })) {
            state.SkipWithError("the line did not arrive");
            return;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * lineSize));
}
BENCHMARK(LongLineInPieces)->Arg(4 << 20)->Arg(32 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
