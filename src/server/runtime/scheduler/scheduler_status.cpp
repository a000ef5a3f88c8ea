#include "server/runtime/scheduler/scheduler_status.h"

#include <mutex>

namespace kx {
namespace {

std::mutex& StatusLock() {
    static std::mutex lock;
    return lock;
}

std::function<std::string()>& StatusSource() {
    static std::function<std::string()> source;
    return source;
}

}  // namespace

void SetSchedulerStatusSource(std::function<std::string()> source) {
    std::lock_guard guard(StatusLock());
    StatusSource() = std::move(source);
}

std::string SchedulerStatusText() {
    // Held while asking, so the daemon cannot end the scheduler meanwhile.
    std::lock_guard guard(StatusLock());
    return StatusSource() ? StatusSource()() : std::string();
}

}  // namespace kx
