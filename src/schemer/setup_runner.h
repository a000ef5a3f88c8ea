#pragma once
// The setup runner: one complete setup of one database as the setup
// parameters describe it (check, attach or create, schema, use, templates,
// solutions) with its XML install log. Result codes:
//   0 every step succeeded
//   1 users cannot be read, the schema cannot be installed or upgraded, or
//     the use cannot be recorded (also: any statement of the schema failed)
//   2 the settings check failed
//   3 the database server cannot be reached or refuses the attachment
//   4 the database has no supported structure version, or cannot be created
//   5 a solution cannot be installed
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "schemer/progress.h"

namespace kx {
class TIBDatabase;
}

namespace kx::schemer {

class TDbSession;
class TQV_LogBlock;
class TQV_Logger;
class TSchemer_Conf;

enum TSetupResult : int32_t {
    srOk = 0,
    srSchemaFailed = 1,
    srSettingsFailed = 2,
    srServerFailed = 3,
    srVersionFailed = 4,
    srSolutionFailed = 5,
    srNothingDone = -1,    // wizard: neither a run nor a test completed
    srWillBeCreated = 6,   // wizard test: the database does not exist
    srDatabaseHeld = 7,    // other programs kept the database through the wait
};

// Page size of the databases the runner creates.
inline constexpr int kNewDatabasePageSize = 4096;

// The process-wide folder of the loaded setup library ("dll path"), with a
// trailing '/'. Refreshed at the start of each run; keeps its value when
// the library's file name cannot be found.
std::string SetupLibraryFolder();
void RefreshSetupLibraryFolder(TQV_Logger& log);

int32_t RunSetupSteps(TSchemer_Conf& conf, TQV_Logger& log, std::string& logFileName,
                      const TProgressCallback& progress);

// Closes the blocks a run left open down to level, so that the log shows their times.
void CloseBlocksDownTo(TQV_Logger& log, TQV_LogBlock* level);

// Connection parameters (name=value lines) of the conf's current database.
std::vector<std::string> ConnectionParams(const TSchemer_Conf& conf);

// true: the database exists. errorText: the server cannot be used.
bool AttachDatabase(std::string& errorText, TIBDatabase& database);
// What a failed attachment means, from the provider's "Error Code: <n>"
// line: 152 (login refused) the database exists but the server refuses us;
// 24 and 55 (no such file) it does not exist, and that is no error; any
// other the server cannot be used. Returns "exists".
bool ClassifyAttachError(const std::string& message, const std::string& typeName, std::string& errorText);
bool CreateDatabaseFile(std::string& errorText, TIBDatabase& database, int pageSize);
int32_t OpenOrCreateDatabase(TQV_Logger& log, TSchemer_Conf& conf, TDbSession& db, bool& exists);

// Attached users marked 0, users of SECURITY_USERS marked 1 when also
// attached and 2 when not.
using TUserList = std::vector<std::pair<std::string, int>>;
bool LoadUserNames(TDbSession& db, TUserList& list, std::string& errorText);

// Import triggers left off by an interrupted run are switched on again.
bool ReactivateImportTriggers(TDbSession& db, TQV_Logger& log);

// Version texts "a.b.c.d": the greater of two, compared part by part; the
// other one when one is empty; the second when equal.
std::string MaxVersion(const std::string& a, const std::string& b);
bool CheckProgramVersion(const std::string& minimum, const std::string& fileVersion, std::string& message);

// Finds "SOL_<n>.xml" in each folder (the first the file system lists) and
// adds n = the folder relative to the base folder.
void ScanSolutionFolders(const std::string& baseFolder, const std::vector<std::string>& folders,
                         std::vector<std::pair<std::string, std::string>>& solutions,
                         std::vector<std::string>& foundFiles);

// Installs a solution's definitions document, grants the login user access
// to it and, with sample data, installs its data document.
bool ImportSolution(TQV_Logger& log, TSchemer_Conf& conf, int32_t number, const TProgressCallback& progress,
                    const std::string& folder);

}  // namespace kx::schemer
