#pragma once
// Backup, restore and repair of Firebird databases with the engine's own
// tools, gbak and gfix, run on the project's Firebird root (the embedded
// engine opens a local path itself; host:path goes to that server). The
// user and password travel in the tool's environment (ISC_USER,
// ISC_PASSWORD), never on its command line, where every process could
// read them.
#include <string>
#include <vector>

namespace kx::mngr {

struct TToolRun {
    bool Success = false;
    std::string ErrorText = "Unknown error";
    std::string Output;  // what the tool printed, when captured
};

// The folder of the tools: that of gbak found on PATH, else "/usr/bin/".
std::string GetDefaultToolFolder();
// A Firebird server (not only the embedded engine) is installed: its
// program "firebird" lies in the tool folder's ../sbin or /usr/sbin.
bool IsFirebirdServerInstalled();
// An InterBase server is installed (/opt/interbase/bin/ibserver).
bool IsInterBaseServerInstalled();
// The tool in the entry's folder (empty: the default folder).
std::string ToolPath(const std::string& utilityFolder, const char* tool);

// The argument vectors, without user or password.
std::vector<std::string> GbakBackupArgs(const std::string& gbak, const std::string& database,
                                        const std::string& backupFile);
std::vector<std::string> GbakRestoreArgs(const std::string& gbak, const std::string& backupFile,
                                         const std::string& target, int pageSize);
std::vector<std::string> GfixArgs(const std::string& gfix, const char* action, const std::string& database);

// capture: the output is collected (a file of the temporary folder,
// dbbackup.log, dbrestore.log, dbfix.log or the next free number).
TToolRun GbakBackup(const std::string& database, const std::string& backupFile, const std::string& gbak, bool capture,
                    const std::string& user, const std::string& password);
// Restores into a new file beside the database and puts it in the
// database's place only after gbak succeeded; a failed restore leaves the
// database as it was. A database on another host is refused, and so is one
// that an engine holds open (the server's sessions would go on writing
// into the replaced file).
TToolRun GbakRestore(const std::string& backupFile, const std::string& database, const std::string& gbak,
                     bool capture, int pageSize, const std::string& user, const std::string& password);
// A validation succeeds when gfix ends with 0 and prints nothing.
TToolRun GfixValidate(const std::string& database, const std::string& gfix, const std::string& user,
                      const std::string& password);
TToolRun GfixMend(const std::string& database, const std::string& gfix, const std::string& user,
                  const std::string& password);

// The text names a database on another host ("host:path", "host/port:path").
bool IsRemoteDatabase(const std::string& database);

}  // namespace kx::mngr
