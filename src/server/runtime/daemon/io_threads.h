#pragma once
// The threads that run the client sessions: each has an io_context of its
// own, and everything of a session (reading, framing, the daemon's own
// commands, its replies, its journal, its inactivity timer) runs on the one
// thread the listener gave it, so one session's output keeps its order.
// A thread sleeps in its reactor between events (a worker's answer is one):
// an idle server takes no processor time. While the whole server awaits a
// single pooled answer, for a session of this thread, and nothing else is
// ready, the thread stays awake a short while for it: the answer then needs
// no wake-up of the thread.
#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/steady_timer.hpp>

#include <atomic>
#include <cstddef>
#include <memory>
#include <thread>
#include <vector>

namespace kx {

// The number of I/O threads for a setting: the setting when above 0, else
// one for every two cores of the machine, but no more than the cores the
// process may run on (usable, 0 when unknown); at least 1.
int IoThreadCount(int setting, int cores, int usable);
// The same for this machine and process.
int IoThreadCount(int setting);

class TIoThread {
public:
    // awaitedAll: the pooled answers the sessions of all threads await.
    explicit TIoThread(std::atomic<int>& awaitedAll);
    ~TIoThread();
    TIoThread(const TIoThread&) = delete;
    TIoThread& operator=(const TIoThread&) = delete;

    asio::io_context& IoContext() { return io_; }
    bool RunsHere() const { return std::this_thread::get_id() == thread_.get_id(); }
    void Start();
    // Ends the loop (what is queued is not run) and joins the thread.
    void Join();

    // On the thread: a session handed a request to the pool, its answer
    // came, or n answers will not come (the session's work was dropped).
    void AwaitAnswer();
    void AnswersCame(int n);

private:
    void Run();
    bool AwaitsLoneAnswer() const;
    void StayAwakeForAnswer();

    asio::io_context io_;
    // Made with the thread: its reactor's descriptors (epoll, wake-up and
    // timer) are taken at the start, not by the first session to come.
    asio::steady_timer reactor_{io_};
    asio::executor_work_guard<asio::io_context::executor_type> work_;
    int awaited_ = 0;  // by this thread's sessions
    std::atomic<int>& awaitedAll_;
    std::thread thread_;
};

class TIoThreads {
public:
    explicit TIoThreads(int count);
    ~TIoThreads();
    TIoThreads(const TIoThreads&) = delete;
    TIoThreads& operator=(const TIoThreads&) = delete;

    size_t Count() const { return threads_.size(); }
    TIoThread& At(size_t index) { return *threads_[index]; }
    // The next thread in turn, for a new session.
    TIoThread& Next();
    // The thread running the caller, or null.
    TIoThread* Current();
    void Join();

private:
    std::atomic<int> awaitedAll_{0};
    std::vector<std::unique_ptr<TIoThread>> threads_;
    std::atomic<size_t> next_{0};
};

}  // namespace kx
