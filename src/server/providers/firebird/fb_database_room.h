#pragma once
// Room for a local database file to grow, kept allocated past its end.
//
// The embedded engine shares pages between its attachments through page
// locks. When the file system fills while it writes a page past the file's
// end, the write fails and the attachments that wait for that page wait for
// ever, even once there is room again. So the file keeps some room of its
// own past its end, which nothing else can take; when that room can no longer
// be renewed, statements that write are refused before they reach the engine
// (with a text naming the room wanted and the room there is) and taken again
// as soon as there is room. The engine's security database, a file of a few
// pages that grows by an account's rows, keeps a room of its own size.
#include <chrono>
#include <memory>
#include <mutex>
#include <string>

namespace kx::fb {

class DatabaseRoom {
public:
    // The room of a local database file, shared by every connection to it;
    // nullptr for a database of a server elsewhere or a file we cannot open.
    static std::shared_ptr<DatabaseRoom> For(const std::string& databaseName);
    ~DatabaseRoom();
    DatabaseRoom(const DatabaseRoom&) = delete;
    DatabaseRoom& operator=(const DatabaseRoom&) = delete;

    // Throws the refusal when the room past the file's end cannot be kept.
    void CheckBeforeWrite();

    // The room kept past the end of a database file.
    static constexpr long long kRoomBytes = 16LL * 1024 * 1024;
    // The room past the end of the engine's security database.
    static constexpr long long kSecurityRoomBytes = 1LL * 1024 * 1024;

    // "16 MB", "12,5 MB", "0 MB": megabytes with one decimal, as Czech texts write them.
    static std::string MegabytesText(long long bytes);

private:
    DatabaseRoom(int fd, long long roomBytes) : fd_(fd), roomBytes_(roomBytes) {}
    bool Renew();
    // The refusal: the room kept, what of it the disk still has to give, and
    // what the disk has free.
    std::string RefusalText();

    int fd_;
    long long roomBytes_;
    std::mutex lock_;
    std::chrono::steady_clock::time_point renewed_{};
    bool enough_ = true;
};

}  // namespace kx::fb
