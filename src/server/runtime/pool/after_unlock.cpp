#include "server/runtime/pool/after_unlock.h"

#include <vector>

namespace kx {
namespace {

thread_local int t_scopes = 0;
thread_local std::vector<std::function<void()>> t_pending;

}  // namespace

void WakeAfterUnlock(std::function<void()> wakeUp) {
    if (t_scopes > 0) {
        t_pending.push_back(std::move(wakeUp));
        return;
    }
    wakeUp();
}

TWakeUpsAfterUnlock::TWakeUpsAfterUnlock() { ++t_scopes; }

TWakeUpsAfterUnlock::~TWakeUpsAfterUnlock() {
    if (--t_scopes > 0) return;
    // A wake-up may ask for more (none held now): they run at once.
    std::vector<std::function<void()>> pending;
    pending.swap(t_pending);
    for (const auto& wakeUp : pending) {
        try {
            wakeUp();
        } catch (...) {
            // a thread that cannot be woken is found by its owner's next pass
        }
    }
}

}  // namespace kx
