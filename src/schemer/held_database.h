#pragma once
// Other programs attached to a database the setup is about to change: the
// server keeps sessions, read transactions and prepared statements on it,
// and a setup step that meets one of its locks would wait for it, then fail
// halfway. The setup starts only on a database nobody else holds, waiting a
// while and saying who holds it.
#include <chrono>
#include <string>
#include <vector>

#include "common/logging/logger.h"

namespace kx::schemer {

class TDbSession;

// The other programs attached, one line each however many attachments a
// program holds ("KxSrv4 (pid 12, uživatel SYSDBA, 4 připojení)"); the
// setup's own process and the engine's own work are left out.
std::vector<std::string> OtherAttachments(TDbSession& db);

// true once no other program holds the database; false, with the holders in
// the log, when they still do after the wait.
bool WaitUntilNobodyElseHolds(TDbSession& db, TQV_Logger& log, std::chrono::seconds wait);

}  // namespace kx::schemer
