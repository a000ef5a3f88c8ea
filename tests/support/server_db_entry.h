#pragma once
// A database in the list of a test's server (conn_srv.xml in its program
// folder), as the server manager writes it.
#include <string>

#include "common/protocol/server_db_list.h"
#include "support/server_process.h"

namespace kx::test {

// An embedded Firebird database (WIN1250) logged in to as SYSDBA.
TSrvDatabaseEntry FirebirdEntry(const std::string& alias, const std::string& database,
                                const std::string& password = "masterkey");
// Adds the entry to the server's list, creating its program folder.
void ListDatabase(const TServerProcess& server, const TSrvDatabaseEntry& entry);

}  // namespace kx::test
