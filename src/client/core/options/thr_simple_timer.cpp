#include "client/core/options/thr_simple_timer.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "client/core/options/app_exception.h"

namespace kx {

using Clock = std::chrono::steady_clock;

// The measuring thread. Its shared state outlives the timer: a detached
// thread ends by itself, and a tick queued for a detached timer is dropped.
class TThrSimpleTimer::Thread : public std::enable_shared_from_this<TThrSimpleTimer::Thread> {
public:
    Thread(TThrSimpleTimer* timer, TTimerType type) : timer_(timer), type_(type) {}

    void Start() {
        std::thread([self = shared_from_this()] { self->Run(); }).detach();
    }
    bool TickQueued() {
        std::lock_guard lock(mutex_);
        return tickQueued_;
    }

    // GUI thread: what the thread should do now.
    void Configure(bool running, uint16_t interval) {
        std::lock_guard lock(mutex_);
        running_ = running;
        if (interval != interval_ || type_ == TTimerType::ttxEvent) waitStart_ = Clock::now();
        interval_ = interval;
        wake_.notify_all();
    }
    // GUI thread: the timer lets go; the thread ends and frees itself.
    void Detach() {
        timer_ = nullptr;
        std::lock_guard lock(mutex_);
        terminated_ = true;
        wake_.notify_all();
    }

private:
    bool MayRun() const { return terminated_ || (running_ && interval_ > 0 && !tickQueued_); }

    void Run() {
        std::unique_lock lock(mutex_);
        while (!terminated_) {
            wake_.wait(lock, [&] { return MayRun(); });
            if (terminated_) break;
            if (!WaitInterval(lock)) continue;
            tickQueued_ = true;
            QueueTick();
        }
    }

    // True when a whole interval passed while running. An event timer
    // measures again from the last change of interval.
    bool WaitInterval(std::unique_lock<std::mutex>& lock) {
        waitStart_ = Clock::now();
        for (;;) {
            const auto deadline = waitStart_ + std::chrono::milliseconds(interval_);
            if (type_ == TTimerType::ttxSleep) {
                wake_.wait_until(lock, deadline, [&] { return terminated_; });
                return !terminated_ && running_ && interval_ > 0;
            }
            if (Clock::now() >= deadline) return true;
            wake_.wait_until(lock, std::min(deadline, Clock::now() + std::chrono::milliseconds(50)));
            if (terminated_ || !running_ || interval_ == 0) return false;
        }
    }

    void QueueTick() {
        QCoreApplication* app = QCoreApplication::instance();
        if (!app) return;
        QMetaObject::invokeMethod(app, [self = shared_from_this()] { self->RunTick(); }, Qt::QueuedConnection);
    }

    // GUI thread.
    void RunTick() {
        {
            std::lock_guard lock(mutex_);
            tickQueued_ = false;
            wake_.notify_all();
        }
        TThrSimpleTimer* timer = timer_;
        if (!timer) return;
        try {
            timer->Timer();
        } catch (const std::exception& e) {
            if (!QCoreApplication::closingDown()) HandleAppException(e, timer);
        }
    }

    TThrSimpleTimer* timer_;  // read and cleared on the GUI thread only
    const TTimerType type_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool terminated_ = false;
    bool running_ = false;
    bool tickQueued_ = false;  // one tick at a time waits for the GUI thread
    uint16_t interval_ = 0;
    Clock::time_point waitStart_ = Clock::now();
};

TThrSimpleTimer::TThrSimpleTimer() {
    StartThread();
}

TThrSimpleTimer::~TThrSimpleTimer() {
    enabled_ = false;
    thread_->Detach();
}

void TThrSimpleTimer::SetEnabled(bool enabled) {
    if (enabled == enabled_ && !enabled) return;
    enabled_ = enabled;
    UpdateTimer();
}

void TThrSimpleTimer::SetInterval(uint16_t interval) {
    if (interval == interval_) return;
    interval_ = interval;
    UpdateTimer();
}

void TThrSimpleTimer::SetTimerType(TTimerType type) {
    if (type == type_) return;
    type_ = type;
    thread_->Detach();
    StartThread();
}

void TThrSimpleTimer::Timer() {
    if (enabled_ && OnTimer) OnTimer(*this);
}

bool TThrSimpleTimer::TickQueued() const {
    return thread_->TickQueued();
}

void TThrSimpleTimer::StartThread() {
    thread_ = std::make_shared<Thread>(this, type_);
    thread_->Start();
    UpdateTimer();
}

void TThrSimpleTimer::UpdateTimer() {
    thread_->Configure(enabled_, interval_);
}

}  // namespace kx
