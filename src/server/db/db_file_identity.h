#pragma once
// Which file a connection opened. A restore or copy that puts another file
// in the database's place leaves an open connection in the old, unlinked
// file: whatever it writes there is answered and lost. The connection notes
// the file's identity when it opens and compares it before it writes.
#include <sys/types.h>

#include <string>

namespace kx {

struct TDbFileIdentity {
    bool Known = false;
    dev_t Device = 0;
    ino_t Inode = 0;
};

// Known only for a local path ("/..."); "host:path" names a server's file.
TDbFileIdentity LocalDatabaseFileIdentity(const std::string& databaseName);
// The path no longer leads to the identified file (replaced or removed).
bool IsDatabaseFileReplaced(const TDbFileIdentity& opened, const std::string& databaseName);

}  // namespace kx
