#include "server/db/db_file_identity.h"

#include <sys/stat.h>

namespace kx {

TDbFileIdentity LocalDatabaseFileIdentity(const std::string& databaseName) {
    struct stat st;
    if (databaseName.empty() || databaseName.front() != '/' || ::stat(databaseName.c_str(), &st) != 0) return {};
    return {true, st.st_dev, st.st_ino};
}

bool IsDatabaseFileReplaced(const TDbFileIdentity& opened, const std::string& databaseName) {
    if (!opened.Known) return false;
    const TDbFileIdentity now = LocalDatabaseFileIdentity(databaseName);
    return !now.Known || now.Device != opened.Device || now.Inode != opened.Inode;
}

}  // namespace kx
