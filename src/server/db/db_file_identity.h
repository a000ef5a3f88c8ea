#pragma once
// Which file a connection opened. A restore or copy that puts another file
// in the database's place leaves an open connection in the old, unlinked
// file: whatever it writes there is answered and lost. The connection notes
// the file's identity when it opens and compares it before it writes.
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "server/db/db_file_watch.h"

namespace kx {

struct TDbFileIdentity {
    using TClock = std::chrono::steady_clock;

    bool Known = false;
    std::string Path;  // as opened: the one looked up again
    dev_t Device = 0;
    ino_t Inode = 0;
    // The file's events as of the last look at its path, and when that was.
    std::shared_ptr<TDbFileWatch> Watch;
    uint64_t Events = 0;
    TClock::time_point Looked{};
};

// The path is looked up again at least this often even without an event:
// a folder above the file renamed or a link on the way changed sends none.
inline constexpr std::chrono::milliseconds kDbFileLookInterval{1000};

// Known only for a local path ("/..."); "host:path" names a server's file.
// With watch, the file is also watched.
TDbFileIdentity LocalDatabaseFileIdentity(const std::string& databaseName, bool watch = false);
// The path no longer leads to the identified file (replaced or removed).
// A watched file's path is looked up only after an event of the file or
// once the interval has passed.
bool IsDatabaseFileReplaced(TDbFileIdentity& opened, const std::string& databaseName,
                            TDbFileIdentity::TClock::time_point now = TDbFileIdentity::TClock::now());

}  // namespace kx
