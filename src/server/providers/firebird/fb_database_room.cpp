#include "server/providers/firebird/fb_database_room.h"

#include <fcntl.h>
#include <linux/falloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>

#include "server/providers/firebird/fb_error.h"

namespace kx::fb {

namespace {

using Clock = std::chrono::steady_clock;

// How long a renewed room counts as renewed: writes of that time fit in it.
constexpr auto kRenewEvery = std::chrono::milliseconds(50);

std::mutex g_roomsLock;
// By the file, not its name: a file put in place of another under the same
// name has a room of its own.
std::map<std::pair<dev_t, ino_t>, std::weak_ptr<DatabaseRoom>> g_rooms;

}  // namespace

std::shared_ptr<DatabaseRoom> DatabaseRoom::For(const std::string& databaseName) {
    // A database elsewhere is named "host:path" or "host/port:path".
    if (databaseName.empty() || databaseName[0] != '/') return nullptr;
    const int fd = ::open(databaseName.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return nullptr;
    }
    std::lock_guard<std::mutex> guard(g_roomsLock);
    std::erase_if(g_rooms, [](const auto& entry) { return entry.second.expired(); });
    std::weak_ptr<DatabaseRoom>& slot = g_rooms[{st.st_dev, st.st_ino}];
    if (auto room = slot.lock()) {
        ::close(fd);
        return room;
    }
    std::shared_ptr<DatabaseRoom> room(new DatabaseRoom(fd));
    // The room is there from the first attachment on, before any write.
    room->enough_ = room->Renew();
    room->renewed_ = Clock::now();
    slot = room;
    return room;
}

DatabaseRoom::~DatabaseRoom() { ::close(fd_); }

bool DatabaseRoom::Renew() {
    struct stat st;
    if (::fstat(fd_, &st) != 0) return true;
    if (::fallocate(fd_, FALLOC_FL_KEEP_SIZE, st.st_size, kRoomBytes) == 0) return true;
    // A file system that cannot allocate ahead leaves the engine as it was.
    return errno != ENOSPC && errno != EDQUOT;
}

void DatabaseRoom::CheckBeforeWrite() {
    std::lock_guard<std::mutex> guard(lock_);
    const auto now = Clock::now();
    if (now - renewed_ >= kRenewEvery) {
        enough_ = Renew();
        renewed_ = now;
    }
    if (!enough_)
        throw FbError("The disk of the database is full: nothing is written until there is room on it again");
}

}  // namespace kx::fb
