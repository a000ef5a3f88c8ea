#include "server/providers/firebird/fb_database_room.h"

#include <fcntl.h>
#include <linux/falloc.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <map>

#include "server/providers/firebird/fb_error.h"

namespace kx::fb {

namespace {

using Clock = std::chrono::steady_clock;

// How long a renewed room counts as renewed: writes of that time fit in it.
constexpr auto kRenewEvery = std::chrono::milliseconds(50);

// The engine's name of its security database.
constexpr const char* kSecurityDatabaseName = "security3.fdb";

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
    const bool security = std::filesystem::path(databaseName).filename() == kSecurityDatabaseName;
    std::shared_ptr<DatabaseRoom> room(new DatabaseRoom(fd, security ? kSecurityRoomBytes : kRoomBytes));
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
    if (::fallocate(fd_, FALLOC_FL_KEEP_SIZE, st.st_size, roomBytes_) == 0) return true;
    // A file system that cannot allocate ahead leaves the engine as it was.
    return errno != ENOSPC && errno != EDQUOT;
}

void DatabaseRoom::CheckBeforeWrite() {
    std::lock_guard<std::mutex> guard(lock_);
    const auto now = Clock::now();
    // A room that could not be had is tried again at once: a write is
    // never refused while the disk has room for it.
    if (now - renewed_ >= kRenewEvery || !enough_) {
        enough_ = Renew();
        renewed_ = now;
    }
    if (!enough_) throw FbError(RefusalText());
}

std::string DatabaseRoom::MegabytesText(long long bytes) {
    const long long tenths = (std::max(bytes, 0LL) * 10 + 512 * 1024) / (1024 * 1024);
    std::string text = std::to_string(tenths / 10);
    if (tenths % 10 != 0) text += "," + std::to_string(tenths % 10);
    return text + " MB";
}

std::string DatabaseRoom::RefusalText() {
    long long wanted = roomBytes_;
    long long free = 0;
    struct stat st;
    if (::fstat(fd_, &st) == 0) {
        // What the file holds past its end already counts (a file with holes
        // holds less than its size: then nothing does).
        const long long held = static_cast<long long>(st.st_blocks) * 512 - static_cast<long long>(st.st_size);
        wanted = std::max(roomBytes_ - std::max(held, 0LL), static_cast<long long>(st.st_blksize));
    }
    struct statvfs fs;
    if (::fstatvfs(fd_, &fs) == 0) free = static_cast<long long>(fs.f_bavail) * static_cast<long long>(fs.f_frsize);
    return "Disk databáze je plný: databáze si drží za svým koncem " + MegabytesText(roomBytes_) +
           " volného místa a potřebuje z disku ještě " + MegabytesText(wanted) + ", volných je " +
           MegabytesText(free) + ". Nic se nezapíše, dokud na disku nebude dost místa.";
}

}  // namespace kx::fb
