#pragma once
// The connection list exchanged as a "tdml" file: this server's name and
// port, its encoding and, per exported database, alias, character set,
// flags, platform and description, with the database text only in a plain
// export. User names, passwords, roles and tool folders never leave the
// server's list.
#include <string>
#include <vector>

#include "common/protocol/server_db_list.h"

namespace kx::mngr {

inline constexpr const char* kTdmlExtension = "tdml";

// The document's text; raises on a document that cannot be written.
std::string ConnectionListDocument(const std::vector<TSrvDatabaseEntry>& entries, const std::string& server,
                                   const std::string& port, const std::string& encoding, bool withNames);
void ExportDBListToFile(const std::string& fileName, const std::vector<TSrvDatabaseEntry>& entries,
                        const std::string& server, const std::string& port, const std::string& encoding,
                        bool withNames);

}  // namespace kx::mngr
