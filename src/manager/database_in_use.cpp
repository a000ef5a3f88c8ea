#include "manager/database_in_use.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kx::mngr {

TDatabaseFileHold::TDatabaseFileHold(const std::string& database) {
    fd_ = ::open(database.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) {
        if (errno != ENOENT) {
            state_ = TState::Failed;
            error_ = std::strerror(errno);
        }
        return;
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return;
    if (errno == EWOULDBLOCK) {
        state_ = TState::InUse;
    } else {
        state_ = TState::Failed;
        error_ = std::strerror(errno);
    }
}

TDatabaseFileHold::~TDatabaseFileHold() {
    if (fd_ >= 0) ::close(fd_);
}

bool IsDatabaseFileInUse(const std::string& database) {
    return TDatabaseFileHold(database).State() == TDatabaseFileHold::TState::InUse;
}

}  // namespace kx::mngr
