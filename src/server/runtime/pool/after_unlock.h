#pragma once
// Wake-ups asked for while the pool's lock is held (a worker's event, a
// session's thread) run once the lock is let go: the woken thread would
// otherwise wait for the lock at once, and the system call of the wake-up
// would lengthen the time every other thread waits for it.
#include <functional>
#include <mutex>

#include "server/runtime/pool/adaptive_mutex.h"

namespace kx {

// Runs the wake-up at once, or, while a TWakeUpsAfterUnlock scope is open on
// this thread, when its outermost scope ends.
void WakeAfterUnlock(std::function<void()> wakeUp);

class TWakeUpsAfterUnlock {
public:
    TWakeUpsAfterUnlock();
    ~TWakeUpsAfterUnlock();
    TWakeUpsAfterUnlock(const TWakeUpsAfterUnlock&) = delete;
    TWakeUpsAfterUnlock& operator=(const TWakeUpsAfterUnlock&) = delete;
};

// A lock whose holder's wake-ups run after it is released.
class TLockWakingAfter {
public:
    explicit TLockWakingAfter(TAdaptiveMutex& mutex) : lock_(mutex) {}

private:
    TWakeUpsAfterUnlock wakeUps_;  // destroyed after lock_
    std::lock_guard<TAdaptiveMutex> lock_;
};

}  // namespace kx
