/*
 * Fills in the login details of one Firebird database and saves them in the list file in the
 * program folder of a test's server.
 */
#include "support/server_db_entry.h"

#include <filesystem>

namespace kx::test {

TSrvDatabaseEntry FirebirdEntry(const std::string& alias, const std::string& database, const std::string& password) {
    TSrvDatabaseEntry entry;
    entry.Alias = alias;
    entry.Database = database;
    entry.Platform = "Firebird";
    entry.UserName = "SYSDBA";
    entry.CharSet = "WIN1250";
    entry.SetPassword(password);
    return entry;
}

void ListDatabase(const TServerProcess& server, const TSrvDatabaseEntry& entry) {
    // An existing folder is no error here, so repeated calls are fine.
    std::filesystem::create_directories(server.ProgramDir());
    SaveServerDatabaseToFile((server.ProgramDir() / "conn_srv.xml").string(), entry, "", "4050");
}

}  // namespace kx::test
