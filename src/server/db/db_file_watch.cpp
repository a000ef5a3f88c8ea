#include "server/db/db_file_watch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <thread>

namespace kx {

namespace {

constexpr uint32_t kPlaceEvents = IN_ATTRIB | IN_MOVE_SELF | IN_DELETE_SELF;

}  // namespace

struct TDbFileWatch::TRegistry {
    std::mutex Lock;
    int Fd = -1;
    std::atomic<uint64_t> Overflows{0};  // events the kernel could not queue: every watch counts them
    std::atomic<int> Processing{0};  // threads counting events they took
    std::map<int, std::weak_ptr<TDbFileWatch>> Watches;  // under Lock

    TRegistry() : Fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}

    static TRegistry& Get() {
        static TRegistry* registry = new TRegistry;  // lives as long as the connections that use it
        return *registry;
    }

    void Count(const inotify_event& event) {
        if (event.mask & IN_Q_OVERFLOW) ++Overflows;
        const auto it = Watches.find(event.wd);
        if (it == Watches.end()) return;
        const auto watch = it->second.lock();
        if (watch) ++watch->events_;
        if (!(event.mask & IN_IGNORED)) return;
        // The kernel dropped the watch (the file is gone): its number may
        // come back for another file.
        if (watch) watch->wd_ = -1;
        Watches.erase(it);
    }

    // Counts what the kernel has queued. Without the lock while nothing is
    // queued (every transaction start and commit asks); a thread that finds
    // nothing waits for those that took events from the kernel before it,
    // so that a change made before it asked is counted when it returns. (A
    // thread stopped between taking events and saying so would not be
    // waited for: the same moment as a change right after the look.)
    void Collect() {
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(Fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            Processing.fetch_add(1);
            {
                std::lock_guard guard(Lock);
                for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= n;) {
                    const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                    Count(*event);
                    at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                }
            }
            Processing.fetch_sub(1);
        }
        while (Processing.load() > 0) std::this_thread::yield();
    }
};

std::shared_ptr<TDbFileWatch> TDbFileWatch::Of(const std::string& path) {
    TRegistry& r = TRegistry::Get();
    if (r.Fd < 0) return nullptr;
    // What is queued belongs to the watches as they were before this one.
    r.Collect();
    std::lock_guard guard(r.Lock);
    const int wd = inotify_add_watch(r.Fd, path.c_str(), kPlaceEvents);
    if (wd < 0) return nullptr;
    std::weak_ptr<TDbFileWatch>& slot = r.Watches[wd];
    if (auto existing = slot.lock()) return existing;
    std::shared_ptr<TDbFileWatch> watch(new TDbFileWatch(wd));
    slot = watch;
    return watch;
}

TDbFileWatch::~TDbFileWatch() {
    TRegistry& r = TRegistry::Get();
    std::lock_guard guard(r.Lock);
    if (wd_ < 0) return;
    const auto it = r.Watches.find(wd_);
    // Another watch of the same file may have been made since this one's
    // last owner let go.
    if (it != r.Watches.end() && !it->second.expired()) return;
    if (it != r.Watches.end()) r.Watches.erase(it);
    inotify_rm_watch(r.Fd, wd_);
}

uint64_t TDbFileWatch::Events() {
    TRegistry& r = TRegistry::Get();
    r.Collect();
    return events_.load() + r.Overflows.load();
}

}  // namespace kx
