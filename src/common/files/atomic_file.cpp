#include "common/files/atomic_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>

namespace kx {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void ThrowFileError(const std::string& what, const fs::path& file, int err) {
    throw EFileError(what + " " + file.string() + ": " + std::strerror(err));
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// The process's umask, read without changing it (umask(2) would race with
// other threads creating files).
mode_t CurrentUmask() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
    }
    return 022;
}

// The file that a write really replaces: the target of a symbolic link, so
// that linked settings files stay linked.
fs::path ResolveTarget(const fs::path& file) {
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(file, ec))) {
        fs::path target = fs::canonical(file, ec);
        if (!ec) return target;
    }
    return file;
}

fs::path FolderOf(const fs::path& file) {
    fs::path folder = file.parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

}  // namespace

void WriteFileAtomic(const fs::path& fileName, std::string_view bytes, TFileAccess access) {
    const fs::path file = ResolveTarget(fileName);
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    std::string tmp = (FolderOf(file) / ("." + file.filename().string() + ".tmp-XXXXXX")).string();
    const int fd = ::mkstemp(tmp.data());
    if (fd < 0) ThrowFileError("cannot create a temporary file for", fileName, errno);
    // mkstemp creates 0600: keep the replaced file's mode and owner, else the
    // mode the caller asks for.
    struct stat old {};
    const bool existed = ::stat(file.c_str(), &old) == 0;
    mode_t mode = access == TFileAccess::Private ? 0600 : (0666 & ~CurrentUmask());
    if (existed) mode = old.st_mode & 07777;
    bool ok = ::fchmod(fd, mode) == 0;
    if (ok && existed && (old.st_uid != ::geteuid() || old.st_gid != ::getegid())) {
        // Only root may hand the file back to its owner; others become its owner.
        (void)!::fchown(fd, old.st_uid, old.st_gid);
    }
    ok = ok && WriteAll(fd, bytes) && ::fsync(fd) == 0;
    const int err = errno;
    if (::close(fd) != 0 || !ok) {
        ::unlink(tmp.c_str());
        ThrowFileError("cannot write", fileName, ok ? errno : err);
    }
    if (::rename(tmp.c_str(), file.c_str()) != 0) {
        const int renameErr = errno;
        ::unlink(tmp.c_str());
        ThrowFileError("cannot replace", fileName, renameErr);
    }
    const int dirfd = ::open(FolderOf(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirfd >= 0) {
        ::fsync(dirfd);  // makes the rename itself durable; best effort
        ::close(dirfd);
    }
}

std::string ReadFileBytes(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) ThrowFileError("cannot open", file, errno);
    std::string bytes;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            ThrowFileError("cannot read", file, err);
        }
        bytes.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return bytes;
}

TFolderLock::TFolderLock(const fs::path& fileInFolder) {
    const fs::path folder = FolderOf(ResolveTarget(fileInFolder));
    std::error_code ec;
    fs::create_directories(folder, ec);  // a first write may create the folder
    fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) return;
    while (::flock(fd_, LOCK_EX) != 0) {
        if (errno != EINTR) {
            ::close(fd_);
            fd_ = -1;
            return;
        }
    }
}

TFolderLock::~TFolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

}  // namespace kx
