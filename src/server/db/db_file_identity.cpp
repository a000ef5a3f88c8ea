/*
 * Notes the device and inode behind a local database path and later tells whether the path still
 * leads there. The event count of the watch spares most checks a stat call.
 */
#include "server/db/db_file_identity.h"

#include <sys/stat.h>

namespace kx {

TDbFileIdentity LocalDatabaseFileIdentity(const std::string& databaseName, bool watch) {
    struct stat st;
    if (databaseName.empty() || databaseName.front() != '/') return {};
    // Watched before the look, so that a change right after the look counts.
    std::shared_ptr<TDbFileWatch> fileWatch = watch ? TDbFileWatch::Of(databaseName) : nullptr;
    const uint64_t events = fileWatch ? fileWatch->Events() : 0;
    if (::stat(databaseName.c_str(), &st) != 0) return {};
    TDbFileIdentity identity;
    identity.Known = true;
    identity.Path = databaseName;
    identity.Device = st.st_dev;
    identity.Inode = st.st_ino;
    identity.Watch = std::move(fileWatch);
    identity.Events = events;
    identity.Looked = TDbFileIdentity::TClock::now();
    return identity;
}

bool IsDatabaseFileReplaced(TDbFileIdentity& opened, const std::string& databaseName,
                            TDbFileIdentity::TClock::time_point now) {
    // Without a known identity, as for "host:path", nothing is ever reported as replaced.
    if (!opened.Known) return false;
    if (opened.Watch) {
        const uint64_t events = opened.Watch->Events();
        // With an unchanged count, 400 ms after the last look ends here; 1000 ms looks again.
        if (events == opened.Events && now - opened.Looked < kDbFileLookInterval) return false;
        opened.Events = events;
        opened.Looked = now;
    }
    const TDbFileIdentity path = LocalDatabaseFileIdentity(databaseName);
    // Inode numbers repeat across devices, so both must match.
    return !path.Known || path.Device != opened.Device || path.Inode != opened.Inode;
}

}  // namespace kx
