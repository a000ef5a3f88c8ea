/*
 * Appends bytes to log files through plain descriptors, with no buffer of its own. Open and Create
 * both go through OpenWith, which takes the lock that the object then holds until its destructor
 * closes the descriptor. AppendOnce works without object or lock.
 */
#include "server/runtime/log_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "common/text/date_time.h"
#include "common/protocol/line_protocol.h"
#include "common/text/time_utils.h"

namespace kx {

std::unique_ptr<TLogFile> TLogFile::OpenWith(const std::string& fileName, int flags, std::string& error) {
    std::error_code ec;
    // A failure here is not examined: without the folder the open below fails and gives the
    // reason.
    std::filesystem::create_directories(std::filesystem::path(fileName).parent_path(), ec);
    const int fd = ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | flags, 0640);
    if (fd < 0) {
        error = std::strerror(errno);
        return nullptr;
    }
    // LOCK_NB refuses at once instead of waiting for the holder. The lock belongs to this open of
    // the file, so a second Open of the same file within this process is refused too.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        error = "the file is in use by another writer";
        ::close(fd);
        return nullptr;
    }
    struct stat st {};
    ::fstat(fd, &st);
    // Counting starts at the present length: a file of 1000 bytes reports 1024 after 24 more.
    return std::unique_ptr<TLogFile>(new TLogFile(fileName, fd, st.st_size));
}

std::unique_ptr<TLogFile> TLogFile::Open(const std::string& fileName, std::string& error) {
    return OpenWith(fileName, 0, error);
}

std::unique_ptr<TLogFile> TLogFile::Create(const std::string& fileName, std::string& error, bool& taken) {
    // O_EXCL makes open fail with EEXIST for an existing name, even a dangling link; taken tells
    // that case from other failures, such as a missing permission.
    auto file = OpenWith(fileName, O_EXCL | O_NOFOLLOW, error);
    taken = !file && errno == EEXIST;
    return file;
}

bool TLogFile::AppendOnce(const std::string& fileName, std::string_view bytes) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(fileName).parent_path(), ec);
    // No flock here: the lock is advisory and does not stop a plain write.
    const int fd = ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0640);
    if (fd < 0) return false;
    // O_APPEND: the one write lands whole after what the holder wrote.
    ssize_t n = -1;
    do {
        n = ::write(fd, bytes.data(), bytes.size());
    } while (n < 0 && errno == EINTR);
    ::close(fd);
    // A short write counts as failure and the rest is not sent, since a second write could land
    // behind another writer's line.
    return n == static_cast<ssize_t>(bytes.size());
}

TLogFile::TLogFile(std::string fileName, int fd, int64_t size) : fileName_(std::move(fileName)), fd_(fd), size_(size) {}

TLogFile::~TLogFile() { ::close(fd_); }

bool TLogFile::Append(std::string_view bytes) {
    // write may take only part of the bytes; the loop goes on with the rest. What was written
    // before an error stays in the file and in size_.
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        size_ += n;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// A busy server writes many lines a second, each thread its own: the text
// is made once a second per thread.
std::string LogTimeText() {
    // No clock second is -1, so a thread's first call always makes the text.
    thread_local time_t shownSecond = -1;
    thread_local std::string shown;
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    if (ts.tv_sec != shownSecond) {
        shown = DateTimeToDEF_DateTimeFormat(Now());
        shownSecond = ts.tv_sec;
    }
    return shown;
}

std::string LogLineText(std::string_view text) { return EscapeLineBreaks(text); }

}  // namespace kx
