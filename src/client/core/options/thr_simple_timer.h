#pragma once
// A timer whose pace is measured by a background thread, so that ticks keep
// their pace while the GUI thread is busy; the tick handler always runs on
// the GUI thread through a queued call. A disabled timer's thread sleeps on
// a condition; nothing suspends a thread from outside.
#include <cstdint>
#include <functional>
#include <memory>

namespace kx {

enum class TTimerType { ttxEvent, ttxSleep };

class TThrSimpleTimer {
public:
    TThrSimpleTimer();
    ~TThrSimpleTimer();
    TThrSimpleTimer(const TThrSimpleTimer&) = delete;
    TThrSimpleTimer& operator=(const TThrSimpleTimer&) = delete;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    uint16_t Interval() const { return interval_; }
    // 0 stops the ticks. On an event timer a change restarts the current wait.
    void SetInterval(uint16_t interval);
    TTimerType TimerType() const { return type_; }
    // Replaces the thread by one of the other kind, keeping the interval.
    void SetTimerType(TTimerType type);

    std::function<void(TThrSimpleTimer& sender)> OnTimer;

    // The tick as the thread runs it on the GUI thread.
    void Timer();
    // Whether a tick waits for the GUI thread to run it.
    bool TickQueued() const;

    class Thread;

private:
    void UpdateTimer();
    void StartThread();

    bool enabled_ = false;
    uint16_t interval_ = 100;
    TTimerType type_ = TTimerType::ttxEvent;
    std::shared_ptr<Thread> thread_;
};

}  // namespace kx
