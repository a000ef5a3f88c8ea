#pragma once
// The wake-up event of a worker: set by any thread, waited for by the
// worker alone, reset by the wait that it ends. On a futex of its own: a set
// of a worker that is not asleep costs one atomic exchange and no system
// call, and a wait that finds it set returns at once. (A condition variable
// takes its mutex on both sides and wakes through a futex of its own besides.)
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>

namespace kx {

class TWakeEvent {
public:
    // A set while nobody waits makes the next wait return at once; sets
    // before that wait count as one.
    void Set() {
        if (state_.exchange(kSet, std::memory_order_acq_rel) == kSleeping) Futex(FUTEX_WAKE_PRIVATE, 1);
    }

    // Returns once set, and resets it.
    void Wait() {
        for (;;) {
            uint32_t state = state_.load(std::memory_order_acquire);
            if (state == kSet) {
                if (state_.compare_exchange_weak(state, kClear, std::memory_order_acq_rel)) return;
                continue;
            }
            if (state == kClear && !state_.compare_exchange_weak(state, kSleeping, std::memory_order_acq_rel))
                continue;
            Futex(FUTEX_WAIT_PRIVATE, kSleeping);  // returns at once once the state has changed
        }
    }

    bool IsSet() const { return state_.load(std::memory_order_acquire) == kSet; }

private:
    static constexpr uint32_t kClear = 0;
    static constexpr uint32_t kSet = 1;
    static constexpr uint32_t kSleeping = 2;  // clear, and the waiter sleeps on it

    void Futex(int op, uint32_t value) {
        syscall(SYS_futex, reinterpret_cast<uint32_t*>(&state_), op, value, nullptr, nullptr, 0);
    }

    static_assert(sizeof(std::atomic<uint32_t>) == sizeof(uint32_t));
    std::atomic<uint32_t> state_{kClear};
};

}  // namespace kx
