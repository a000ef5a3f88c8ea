#pragma once
// A file of the build's test caches (the database templates) that the first
// test process to need it makes. Test processes run side by side: without a
// lock every one that started before the file existed made it too, each on
// a crowded machine ten times slower than one alone. One process at a time
// holds an exclusive lock on file + ".lock"; the others wait for it and then
// find the file made. make() puts the file in place itself (by a rename, so
// that a process killed half-way leaves no half a file).
#include <cerrno>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace kx::test {

template <class TMake>
void MakeOnce(const std::filesystem::path& file, TMake&& make) {
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) return;
    std::filesystem::create_directories(file.parent_path(), ec);
    struct TLock {
        int fd;
        ~TLock() {
            if (fd >= 0) ::close(fd);  // closing releases the lock
        }
    } lock{::open((file.string() + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666)};
    // Without a lock file (a read-only cache) each process makes its own.
    while (lock.fd >= 0 && ::flock(lock.fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    if (std::filesystem::exists(file, ec)) return;
    make();
}

}  // namespace kx::test
