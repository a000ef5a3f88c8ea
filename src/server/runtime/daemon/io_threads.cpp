#include "server/runtime/daemon/io_threads.h"

#include <chrono>

#include "server/runtime/pool/cpu_relax.h"

namespace kx {
namespace {

// Long enough for a short pooled command, short enough that a long one
// costs the thread little.
constexpr auto kPollFor = std::chrono::microseconds(300);

// I/O threads polling at this moment: a few at most, the rest sleep.
std::atomic<int> g_polling{0};

int MaxPolling() {
    static const int max = SpinningThreadsAllowed();
    return max;
}

// Polls while answers are awaited; true when a handler ran.
bool PollForAnswers(asio::io_context& io, const TIoThread& thread) {
    if (g_polling.fetch_add(1, std::memory_order_relaxed) >= MaxPolling()) {
        g_polling.fetch_sub(1, std::memory_order_relaxed);
        return false;
    }
    const auto until = std::chrono::steady_clock::now() + kPollFor;
    bool ran = false;
    while (thread.Awaiting() > 0 && !io.stopped()) {
        if (io.poll() > 0) {
            ran = true;
            break;
        }
        if (std::chrono::steady_clock::now() >= until) break;
        for (int i = 0; i < 32; ++i) CpuRelax();
    }
    g_polling.fetch_sub(1, std::memory_order_relaxed);
    return ran;
}

}  // namespace

int IoThreadCount(int setting) {
    if (setting > 0) return setting;
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return cores / 2 > 1 ? cores / 2 : 1;
}

TIoThread::TIoThread() : work_(asio::make_work_guard(io_)) {}

TIoThread::~TIoThread() { Join(); }

void TIoThread::Start() {
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
}

void TIoThread::Run() {
    for (;;) {
        if (Awaiting() > 0 && PollForAnswers(io_, *this)) continue;
        if (io_.stopped() || io_.run_one() == 0) return;
    }
}

void TIoThread::Join() {
    if (!thread_.joinable()) return;
    work_.reset();
    io_.stop();
    if (thread_.get_id() == std::this_thread::get_id()) thread_.detach();
    else thread_.join();
}

TIoThreads::TIoThreads(int count) {
    for (int i = 0; i < (count > 0 ? count : 1); ++i) threads_.push_back(std::make_unique<TIoThread>());
    for (const auto& thread : threads_) thread->Start();
}

TIoThreads::~TIoThreads() { Join(); }

TIoThread& TIoThreads::Next() { return *threads_[next_.fetch_add(1, std::memory_order_relaxed) % threads_.size()]; }

TIoThread* TIoThreads::Current() {
    for (const auto& thread : threads_)
        if (thread->RunsHere()) return thread.get();
    return nullptr;
}

void TIoThreads::Join() {
    for (const auto& thread : threads_) thread->Join();
}

}  // namespace kx
