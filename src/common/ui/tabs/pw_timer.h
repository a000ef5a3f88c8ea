#pragma once
// Timers of the drawn controls. By default a timer runs on the event loop;
// given a manual clock it fires only when that clock is advanced, so that
// what depends on time (repeat delays, polling, retries) can be driven
// step by step without waiting.
#include <QTimer>

#include <cstdint>
#include <functional>
#include <vector>

namespace kx {

class TPwTimer;

// Time that moves only when told to; fires the due timers of its own in the
// order of their due times.
class TPwManualClock {
public:
    ~TPwManualClock();
    int64_t Now() const { return now_; }
    // Moves time on by ms, firing every timer that falls due on the way (a
    // timer re-armed by its own tick fires again when due).
    void Advance(int64_t ms);

private:
    friend class TPwTimer;
    void Add(TPwTimer* timer);
    void Remove(TPwTimer* timer);
    int64_t now_ = 0;
    std::vector<TPwTimer*> timers_;
};

// The clock new timers take; null (the default) means the event loop.
void SetDefaultTimerClock(TPwManualClock* clock);
TPwManualClock* DefaultTimerClock();

class TPwTimer {
public:
    explicit TPwTimer(int intervalMs = 1000);
    ~TPwTimer();
    TPwTimer(const TPwTimer&) = delete;
    TPwTimer& operator=(const TPwTimer&) = delete;

    void SetClock(TPwManualClock* clock);
    int Interval() const { return interval_; }
    // A running timer counts its new interval from now.
    void SetInterval(int ms);
    void Start();
    void Stop();
    void SetEnabled(bool on) { on ? Start() : Stop(); }
    bool Active() const { return active_; }
    std::function<void()> OnTimer;

private:
    friend class TPwManualClock;
    void Fire();
    QTimer qtimer_;
    TPwManualClock* clock_ = nullptr;
    int interval_;
    bool active_ = false;
    int64_t due_ = 0;
};

}  // namespace kx
