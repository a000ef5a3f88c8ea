#pragma once
// Counts what happens to a database file's place: renamed away, replaced by
// a rename over it, unlinked, its links or attributes changed. A connection
// looks its path up again only after such an event instead of at every
// transaction start and commit. One inotify instance serves the process;
// the events the kernel queued are read at each count, so a change made
// before the count is always in it.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace kx {

class TDbFileWatch {
public:
    // The watch of the file (shared by all connections of it); none when
    // the system gives no watch (no inotify, its limits reached).
    static std::shared_ptr<TDbFileWatch> Of(const std::string& path);
    ~TDbFileWatch();
    TDbFileWatch(const TDbFileWatch&) = delete;
    TDbFileWatch& operator=(const TDbFileWatch&) = delete;

    // Events so far; grows with every change of the file's place (and with
    // every event lost to a full queue).
    uint64_t Events();

private:
    struct TRegistry;
    friend struct TRegistry;
    explicit TDbFileWatch(int wd) : wd_(wd) {}

    int wd_;  // -1 once the kernel has dropped the watch
    std::atomic<uint64_t> events_{0};
};

}  // namespace kx
