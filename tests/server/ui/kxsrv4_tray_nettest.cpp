// The real KxSrv4 on a desktop with a tray: an X server of its own (Xvfb)
// and a stand-in tray. The server puts its icon into the tray, serves its
// clients from the window's event loop and stops cleanly on a signal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <optional>

#include "common/files/process_utils.h"
#include "support/folder_roots.h"
#include "support/line_client.h"
#include "support/server_process.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using test::ScopedEnv;
using test::TLineClient;
using test::TServerProcess;

// Limits one ReadLine call as a whole, not the gap between two lines.
constexpr std::chrono::seconds kWait{20};

// Takes the first executable match from left to right in PATH. With "/usr/local/bin:/usr/bin" the
// second folder is tried only when the first has no such program. An unset PATH gives nullopt.
std::optional<fs::path> FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string_view rest = path ? path : "";
    while (!rest.empty()) {
        const size_t colon = rest.find(':');
        const fs::path candidate = fs::path(rest.substr(0, colon)) / name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
    return std::nullopt;
}

// A helper program whose output the test reads line by line; ended with
// SIGTERM at the end of the test.
class TOutputChild {
public:
    bool Start(std::vector<std::string> argv) {
        int fds[2];
        // Close-on-exec keeps programs started later from inheriting these ends; a stray copy of
        // the write end would hold back the end of output.
        if (::pipe2(fds, O_CLOEXEC) != 0) return false;
        read_ = fds[0];
        TProcessStart start;
        start.Argv = std::move(argv);
        // The child writes into this end. The parent closes its own copy right after the start,
        // failed or not, since read reports the end only when no write end is open.
        start.StdHandle = fds[1];
        const int error = child_.Start(start);
        ::close(fds[1]);
        return error == 0;
    }
    ~TOutputChild() {
        // Signals only a child that was started and is not yet reaped, because the pid of a reaped
        // one may belong to another process.
        if (child_.Started() && !child_.TryReap()) {
            ::kill(child_.Pid(), SIGTERM);
            child_.Wait();
        }
        if (read_ >= 0) ::close(read_);
    }

    // The next line that passes keep, or nothing when the output ends or
    // the deadline passes first.
    std::optional<std::string> ReadLine(const std::function<bool(const std::string&)>& keep) {
        const auto deadline = Clock::now() + kWait;
        for (;;) {
            // Buffered lines are served before waiting for new bytes. If "ready\ndock\n" arrives
            // in one read, this call can return "ready" and the next finds "dock" here. Lines that
            // keep refuses are dropped for good.
            for (size_t end; (end = buffer_.find('\n')) != std::string::npos;) {
                std::string line = buffer_.substr(0, end);
                buffer_.erase(0, end + 1);
                if (keep(line)) return line;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            pollfd p{read_, POLLIN, 0};
            // The time left is tested first because a negative timeout would make poll wait
            // without limit.
            if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) return std::nullopt;
            char bytes[512];
            const ssize_t n = ::read(read_, bytes, sizeof bytes);
            if (n <= 0) return std::nullopt;
            buffer_.append(bytes, static_cast<size_t>(n));
        }
    }

private:
    TChildProcess child_;
    int read_ = -1;
    std::string buffer_;
};

bool IsNumber(const std::string& line) {
    return !line.empty() && line.find_first_not_of("0123456789") == std::string::npos;
}

TEST(KxSrv4Tray, PutsItsIconIntoTheTrayAndStopsCleanlyOnASignal) {
    const std::optional<fs::path> xvfb = FindProgram("Xvfb");
    if (!xvfb) GTEST_SKIP() << "Xvfb is not installed";
    TOutputChild x;
    // With -displayfd 1 Xvfb picks a free display itself and writes its number to the pipe, so
    // parallel runs do not compete for one.
    ASSERT_TRUE(x.Start({xvfb->string(), "-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "640x480x24"}));
    const std::optional<std::string> display = x.ReadLine(IsNumber);
    ASSERT_TRUE(display) << "Xvfb gave no display";
    // Set before the tray and the server start, as both find their display through the
    // environment.
    ScopedEnv displayEnv("DISPLAY", ":" + *display);
    ScopedEnv wayland("WAYLAND_DISPLAY", std::nullopt);
    ScopedEnv platform("QT_QPA_PLATFORM", std::nullopt);
    TOutputChild tray;
    ASSERT_TRUE(tray.Start({KX_TRAY_STAND_IN}));
    ASSERT_EQ(tray.ReadLine([](const std::string&) { return true; }), std::optional<std::string>("ready"));

    TServerProcess server;
    ASSERT_TRUE(server.Start()) << server.Error();
    EXPECT_EQ(tray.ReadLine([](const std::string& line) { return line == "dock"; }), std::optional<std::string>("dock"));
    TLineClient client;
    ASSERT_TRUE(client.Connect(server.Port()));
    EXPECT_EQ(client.ReadLine(), "connected " + server.Banner());
    client.SendLine("7 getSessionID");
    EXPECT_TRUE(client.ReadLine().value_or("").starts_with("7 sessionID ")) << server.ReadLog();
    EXPECT_EQ(server.Stop(SIGTERM), 0);
    EXPECT_TRUE(client.WaitForClose());
    const std::string log = server.ReadLog();
    EXPECT_NE(log.find(";0;Ukončení serveru begin\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find(";0;Ukončení serveru end\r\n"), std::string::npos) << log;
}

}  // namespace
}  // namespace kx
