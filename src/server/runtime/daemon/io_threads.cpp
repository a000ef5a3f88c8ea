#include "server/runtime/daemon/io_threads.h"

#include <algorithm>
#include <chrono>

#include "server/runtime/pool/cpu_pause.h"

namespace kx {
namespace {

// About what a one-row read takes on a worker, with its wake-up.
constexpr std::chrono::microseconds kAwakeForAnswer{200};

}  // namespace

// More threads than cores to run them only add wake-ups and switches: the
// sessions of two threads that share a core would be served as well by one.
int IoThreadCount(int setting, int cores, int usable) {
    if (setting > 0) return setting;
    int count = cores / 2;
    if (usable > 0) count = std::min(count, usable);
    return std::max(count, 1);
}

int IoThreadCount(int setting) {
    return IoThreadCount(setting, static_cast<int>(std::thread::hardware_concurrency()), UsableCores());
}

TIoThread::TIoThread(std::atomic<int>& awaitedAll) : work_(asio::make_work_guard(io_)), awaitedAll_(awaitedAll) {}

void TIoThread::AwaitAnswer() {
    ++awaited_;
    awaitedAll_.fetch_add(1, std::memory_order_relaxed);
}

void TIoThread::AnswersCame(int n) {
    n = std::min(n, awaited_);
    awaited_ -= n;
    awaitedAll_.fetch_sub(n, std::memory_order_relaxed);
}

bool TIoThread::AwaitsLoneAnswer() const { return awaited_ == 1 && awaitedAll_.load(std::memory_order_relaxed) == 1; }

TIoThread::~TIoThread() { Join(); }

void TIoThread::Start() {
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
}

void TIoThread::Run() {
    while (io_.run_one() > 0)
        if (AwaitsLoneAnswer() && AwakeWaitsPay()) StayAwakeForAnswer();
}

// Only for a lone answer: with more awaited the cores belong to the workers.
// The thread polls its reactor meanwhile, so its other sessions are served.
void TIoThread::StayAwakeForAnswer() {
    const auto until = std::chrono::steady_clock::now() + kAwakeForAnswer;
    while (AwaitsLoneAnswer() && !io_.stopped() && std::chrono::steady_clock::now() < until)
        if (io_.poll() == 0) CpuPause();
}

void TIoThread::Join() {
    if (!thread_.joinable()) return;
    work_.reset();
    io_.stop();
    if (thread_.get_id() == std::this_thread::get_id()) thread_.detach();
    else thread_.join();
}

TIoThreads::TIoThreads(int count) {
    for (int i = 0; i < (count > 0 ? count : 1); ++i) threads_.push_back(std::make_unique<TIoThread>(awaitedAll_));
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
