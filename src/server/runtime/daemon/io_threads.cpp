#include "server/runtime/daemon/io_threads.h"

namespace kx {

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

void TIoThread::Run() { io_.run(); }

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
