#pragma once
// The structure version and the use of a database, kept in DBVERSION: a
// selectable procedure in 4.x databases (rewritten from a template), a
// one-row table in 3.x ones (updated).
#include <string>
#include <vector>

#include "common/records/db_version_sql.h"
#include "schemer/progress.h"

namespace kx::schemer {

class TDbSession;
class TQV_Logger;
class TSchemer_Conf;

using kx::DbVersionProcedureSql;

bool SetDatabaseVersion(TDbSession& db, const std::string& version, TSchemer_Conf& conf,
                        const TProgressCallback& progress, TQV_Logger& log);
// Records the target use; purges sample objects when it becomes "SMP".
// Nothing to do when the current use is already the target.
bool SetDatabaseUse(TDbSession& db, TSchemer_Conf& conf, TQV_Logger& log, const TProgressCallback& progress);

// An upgrade statement may have replaced DBVERSION with the description's
// text: the version reached and the use read before come back.
bool KeepDbVersion(TDbSession& db, const std::string& version, const std::string& use, TQV_Logger& log);

struct TDbVersionInfo {
    std::string version;
    std::string use;
};
// Reads DBVERSION in a transaction that is always rolled back. True when
// the version is one of the supported ones; errorText says why not.
bool CheckDbVersion(TDbSession& db, const std::vector<std::string>& supported, TDbVersionInfo& info,
                    std::string& errorText);

// "Ostrá", "Příkladová", "Testovací", "Ostatní".
std::string UseDisplayName(const std::string& use);

}  // namespace kx::schemer
