#include "server/platform/server_account.h"

#include <algorithm>

#include "common/protocol/embedded_firebird.h"
#include "common/protocol/server_db_list.h"
#include "common/text/text_case.h"

namespace kx {

namespace {

constexpr const char* kServerUser = "SYSDBA";
// The embedded engine takes any password.
constexpr const char* kEmbeddedPassword = "embedded";

// "host:file" as the server's login writes an entry's "file" on this host.
std::string LocalDatabaseText(const std::string& database) {
    if (std::count(database.begin(), database.end(), ':') == 1 && database.find('/') == std::string::npos)
        return "localhost:" + database;
    return database;
}

bool SameDatabase(const std::string& listed, const std::string& database) {
    return listed == database || LocalDatabaseText(listed) == database;
}

}  // namespace

TServerAccount ServerAccountFor(const std::string& database, const std::string& userName,
                                const std::string& password) {
    if (SameTextAscii(userName, kServerUser)) return {kServerUser, password};
    if (IsEmbeddedDatabase(database)) return {kServerUser, kEmbeddedPassword};
    for (const TSrvDatabaseEntry& entry : ReadServerDbListFile(GetServerDbListFileName()))
        if (SameDatabase(entry.Database, database) && SameTextAscii(entry.UserName, kServerUser))
            return {kServerUser, entry.PlainPassword()};
    return {};
}

}  // namespace kx
