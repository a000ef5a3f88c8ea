#pragma once
// Closed-loop load from one thread, as redis-benchmark makes its own: every
// connection sends its next request as soon as the reply to the last one is
// in, and one epoll loop serves them all. A client thread per connection
// took about as much processor time as the server's answer to getDateTime
// (its wake-up, poll and receive per reply) on the cores it shared with the
// server; Redis's figures beside ours came from the lighter client.
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <memory>
#include <string_view>
#include <thread>
#include <vector>

#include "server/runtime/reply_check.h"

namespace kx::bench {

// What a connection's replies are and how one is checked.
enum class TReplyForm {
    Lines,  // our protocol: numbered requests, a reply of an error form fails
    Rows,   // as Lines, and a reply without rows fails too
    Resp,   // Redis's: requests as they are, an error reply ("-ERR ...") fails
};

class TClosedLoopClients {
public:
    // fds: logged-in sockets with nothing left unread.
    TClosedLoopClients(const std::vector<int>& fds, std::string command)
        : TClosedLoopClients(fds, std::vector<std::string>{command + "\r\n"}) {}
    // requests: what follows a request's id (its line's end and any data
    // block included), taken in turns so that no two connections send the
    // same one at a time while their count divides the list's length. The
    // connections are firstIndex on of all (0: these alone) of one load.
    TClosedLoopClients(const std::vector<int>& fds, std::vector<std::string> requests, size_t firstIndex = 0,
                       size_t all = 0, TReplyForm form = TReplyForm::Lines)
        : requests_(std::move(requests)), form_(form) {
        epoll_ = epoll_create1(EPOLL_CLOEXEC);
        conns_.resize(fds.size());
        stride_ = all ? all : fds.size();
        for (size_t i = 0; i < fds.size(); ++i) {
            conns_[i].Fd = fds[i];
            conns_[i].Index = firstIndex + i;
            epoll_event ev{};
            ev.events = EPOLLIN;
            ev.data.u64 = i;
            if (epoll_ctl(epoll_, EPOLL_CTL_ADD, fds[i], &ev) != 0) std::abort();
        }
    }
    ~TClosedLoopClients() {
        for (const TConn& c : conns_) epoll_ctl(epoll_, EPOLL_CTL_DEL, c.Fd, nullptr);
        ::close(epoll_);
    }
    TClosedLoopClients(const TClosedLoopClients&) = delete;
    TClosedLoopClients& operator=(const TClosedLoopClients&) = delete;

    // perClient requests on every connection; the latency of each in
    // microseconds, appended to latencies. Aborts on a lost connection or a
    // reply that does not come within two minutes (a sheet of 100,000 rows
    // takes seconds); a failed reply prints and ends the program.
    void Run(int perClient, std::vector<double>& latencies) {
        if (perClient <= 0) return;
        int running = 0;
        for (TConn& c : conns_) {
            c.Left = perClient;
            ++running;
            Send(c);
        }
        std::vector<epoll_event> events(conns_.size());
        while (running > 0) {
            const int n = epoll_wait(epoll_, events.data(), static_cast<int>(events.size()), 120000);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) Lost(n == 0 ? "no reply within two minutes" : "epoll_wait failed");
            for (int e = 0; e < n; ++e) {
                TConn& c = conns_[events[e].data.u64];
                if (!Receive(c)) continue;
                latencies.push_back(std::chrono::duration<double, std::micro>(Clock::now() - c.Sent).count());
                if (--c.Left > 0) Send(c);
                else --running;
            }
        }
    }

private:
    using Clock = std::chrono::steady_clock;
    struct TConn {
        int Fd = -1;
        int Left = 0;
        int Number = 0;
        size_t Index = 0;  // its place among all connections
        Clock::time_point Sent;
        std::string In;
        std::string Line;  // the reply's first line once it is in
        size_t Payload = 0;  // stream bytes due after the frame's line
    };

    void Send(TConn& c) {
        const std::string& request = requests_[(static_cast<size_t>(c.Number) * stride_ + c.Index) % requests_.size()];
        ++c.Number;
        const std::string line = form_ == TReplyForm::Resp ? request : std::to_string(c.Number) + " " + request;
        c.Sent = Clock::now();
        if (::send(c.Fd, line.data(), line.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(line.size())) std::abort();
    }

    // Reads what is there; true once the whole reply (a line, or a stream
    // frame's line and payload) is in.
    bool Receive(TConn& c) const {
        char chunk[65536];
        const ssize_t n = ::recv(c.Fd, chunk, sizeof chunk, 0);
        if (n <= 0) {
            if (n < 0 && (errno == EINTR || errno == EAGAIN)) return false;
            Lost(n == 0 ? "the server closed a connection" : "a connection failed");
        }
        c.In.append(chunk, static_cast<size_t>(n));
        if (c.Line.empty()) {
            const size_t end = c.In.find("\r\n");
            if (end == std::string::npos) return false;
            c.Line = c.In.substr(0, end);
            c.Payload = form_ == TReplyForm::Resp ? 0 : StreamSize(c.Line);
            c.In.erase(0, end + 2);
        }
        if (c.In.size() < c.Payload) return false;
        return Done(c);
    }

    [[noreturn]] static void Lost(const char* what) {
        std::fprintf(stderr, "timed loop: %s\n", what);
        std::exit(1);
    }

    bool Done(TConn& c) const {
        if (c.In.size() != c.Payload) std::abort();  // one reply per request, nothing after it
        const std::string error = form_ == TReplyForm::Resp ? (c.Line.rfind('-', 0) == 0 ? c.Line : "")
                                                            : ReplyError(c.Line, c.In, form_ == TReplyForm::Rows);
        if (!error.empty()) {
            std::fprintf(stderr, "failed reply in the timed loop: %s\n", error.c_str());
            std::exit(1);
        }
        c.In.clear();
        c.Line.clear();
        c.Payload = 0;
        return true;
    }

    // "id stream N ..." or "id mfStream N ...": the N bytes that follow; else 0.
    static size_t StreamSize(std::string_view line) {
        const size_t space = line.find(' ');
        if (space == std::string_view::npos) return 0;
        std::string_view rest = line.substr(space + 1);
        for (std::string_view kind : {"stream ", "mfStream "})
            if (rest.substr(0, kind.size()) == kind) return std::strtoul(std::string(rest.substr(kind.size())).c_str(), nullptr, 10);
        return 0;
    }

    int epoll_ = -1;
    std::vector<std::string> requests_;
    size_t stride_ = 1;
    TReplyForm form_;
    std::vector<TConn> conns_;
};

// One timed pass of a load split over threads (the first group on this
// thread): perClient requests on every connection, each latency appended to
// all. Returns the pass's seconds.
inline double RunClosedLoopPass(std::vector<std::unique_ptr<TClosedLoopClients>>& loads, int perClient,
                                std::vector<double>& all) {
    std::vector<std::vector<double>> latencies(loads.size());
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> running;
    for (size_t t = 1; t < loads.size(); ++t) running.emplace_back([&, t] { loads[t]->Run(perClient, latencies[t]); });
    if (!loads.empty()) loads[0]->Run(perClient, latencies[0]);
    for (auto& t : running) t.join();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (const auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
    return seconds;
}

// One timed pass of a thread per connection, each making perThread requests
// one after another (request(thread, n)); each latency appended to all.
// Returns the pass's seconds.
template <class Request>
double RunThreadPass(int threads, int perThread, Request request, std::vector<double>& all) {
    std::vector<std::vector<double>> latencies(static_cast<size_t>(threads));
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> running;
    for (int t = 0; t < threads; ++t)
        running.emplace_back([&, t] {
            for (int n = 0; n < perThread; ++n) {
                const auto t0 = std::chrono::steady_clock::now();
                request(t, n);
                latencies[static_cast<size_t>(t)].push_back(
                    std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
            }
        });
    for (auto& t : running) t.join();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (const auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
    return seconds;
}

}  // namespace kx::bench
