#pragma once
// Reading a connection list (a tdml file, or any file of that shape such as
// conn_srv.xml itself) into entries of the server's list. An imported entry
// carries no login: its user, role and password are empty until the
// administrator fills them in.
#include <string>
#include <vector>

#include "client/core/connections/connections_file.h"
#include "common/protocol/server_db_list.h"

namespace kx::mngr {

// The list in the file; not Valid for a file that cannot be read, is empty
// or has no first child under its root.
TConnectionList ReadConnectionListFile(const std::string& fileName, XmlDocument& doc);
// The entry the server's list gets for a ticked row: the database text is
// the row's name, or its alias when it has none.
TSrvDatabaseEntry ImportedEntry(const TListedDatabase& row);
// A client program of this user runs on this computer: it answers on its
// local command socket.
bool ClientProgramRuns();

}  // namespace kx::mngr
