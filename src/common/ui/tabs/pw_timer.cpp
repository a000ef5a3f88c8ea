/*
 * Runs a timer from its QTimer or from a manual clock, whose Advance fires the due timers one by
 * one. Timer and clock point at each other without owning, so each destructor detaches from the
 * other side.
 */
#include "common/ui/tabs/pw_timer.h"

#include <algorithm>

namespace kx {
namespace {
TPwManualClock* gDefaultTimerClock = nullptr;
}

void SetDefaultTimerClock(TPwManualClock* clock) { gDefaultTimerClock = clock; }
TPwManualClock* DefaultTimerClock() { return gDefaultTimerClock; }

TPwManualClock::~TPwManualClock() {
    for (TPwTimer* timer : timers_) timer->clock_ = nullptr;
}

void TPwManualClock::Add(TPwTimer* timer) {
    if (std::find(timers_.begin(), timers_.end(), timer) == timers_.end()) timers_.push_back(timer);
}

void TPwManualClock::Remove(TPwTimer* timer) { std::erase(timers_, timer); }

void TPwManualClock::Advance(int64_t ms) {
    const int64_t target = now_ + std::max<int64_t>(ms, 0);
    for (;;) {
        TPwTimer* next = nullptr;
        for (TPwTimer* timer : timers_)
            if (timer->active_ && timer->due_ <= target && (!next || timer->due_ < next->due_)) next = timer;
        if (!next) break;
        // With an interval of 10 started at 0, Advance(25) fires at 10 and 20 and leaves the time
        // at 25, the next tick due at 30.
        now_ = std::max(now_, next->due_);
        // Re-armed before the callback, so a Stop or Start made inside it prevails. The minimum of
        // 1 keeps a zero interval from looping forever.
        next->due_ = now_ + std::max(next->interval_, 1);
        next->Fire();
    }
    now_ = target;
}

TPwTimer::TPwTimer(int intervalMs) : interval_(intervalMs) {
    QObject::connect(&qtimer_, &QTimer::timeout, [this] { Fire(); });
    SetClock(DefaultTimerClock());
}

TPwTimer::~TPwTimer() {
    if (clock_) clock_->Remove(this);
}

void TPwTimer::SetClock(TPwManualClock* clock) {
    const bool wasActive = active_;
    Stop();
    if (clock_) clock_->Remove(this);
    clock_ = clock;
    if (clock_) clock_->Add(this);
    if (wasActive) Start();
}

void TPwTimer::SetInterval(int ms) {
    interval_ = ms;
    if (active_) Start();
}

void TPwTimer::Start() {
    active_ = true;
    if (clock_)
        due_ = clock_->Now() + std::max(interval_, 1);
    else
        qtimer_.start(std::max(interval_, 0));
}

void TPwTimer::Stop() {
    active_ = false;
    qtimer_.stop();
}

void TPwTimer::Fire() {
    if (active_ && OnTimer) OnTimer();
}

}  // namespace kx
