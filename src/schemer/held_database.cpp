/*
 * Finds which other programs are attached to the database and waits a limited time for them to
 * leave. OtherAttachments reads the engine's monitoring tables, groups the rows by process id and
 * program name, and turns each group into one Czech phrase. WaitUntilNobodyElseHolds repeats that
 * look twice a second until the list is empty or the time is up, and logs who is holding the
 * database. The result decides whether the caller may go on.
 */
#include "schemer/held_database.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <thread>

#include "schemer/db_session.h"

namespace kx::schemer {

namespace {

// Each look at the monitoring tables runs in a transaction of its own: they
// show the moment their transaction began.
constexpr const char* kOthers =
    "select trim(coalesce(MON$REMOTE_PROCESS, '')) as PROCESS, coalesce(MON$REMOTE_PID, 0) as PID, "
    "trim(coalesce(MON$USER, '')) as USER_NAME from MON$ATTACHMENTS "
    "where MON$ATTACHMENT_ID <> current_connection and coalesce(MON$SYSTEM_FLAG, 0) = 0";

// One program attached under one or more users, on one or more attachments.
struct THolder {
    std::string Program;
    int Pid = 0;
    // Each user is listed once, while Attachments counts all rows, so the two numbers can differ.
    std::vector<std::string> Users;
    int Attachments = 0;
};

// "/opt/kx/KxSrv4" becomes "KxSrv4". An empty path, or one ending in a slash, has no file name and
// gets the placeholder text.
std::string ProgramName(const std::string& process) {
    const std::string program = std::filesystem::path(process).filename().string();
    return program.empty() ? "neznámý program" : program;
}

// "KxSrv4 (pid 12, uživatel SYSDBA)", "KxSrv4 (pid 12, uživatelé CLERK a
// SYSDBA, 5 připojení)".
std::string HolderText(const THolder& h) {
    std::string users;
    // The last name is joined with " a ", earlier ones with a comma: A, B and C give "A, B a C".
    for (size_t i = 0; i < h.Users.size(); ++i)
        users += (i == 0 ? "" : i + 1 == h.Users.size() ? " a " : ", ") + h.Users[i];
    std::string text = h.Program + " (pid " + std::to_string(h.Pid) + ", " +
                       (h.Users.size() > 1 ? "uživatelé " : "uživatel ") + users;
    if (h.Attachments > 1) text += ", " + std::to_string(h.Attachments) + " připojení";
    return text + ")";
}

std::string Listed(const std::vector<std::string>& holders) {
    std::string text;
    for (const auto& h : holders) text += (text.empty() ? "" : "; ") + h;
    return text;
}

}  // namespace

std::vector<std::string> OtherAttachments(TDbSession& db) {
    // A server holds a database on many attachments (its sessions, its
    // pool's connections): each program is named once, in the order first seen.
    std::vector<THolder> found;
    // The query leaves out the current connection; this id also drops further connections opened
    // by the setup's own process.
    const int own = static_cast<int>(getpid());
    db.InOwnTransaction([&] {
        TIBSQL& q = db.Query();
        q.Close();
        q.SetSQL(kOthers);
        q.ExecQuery();
        for (; q.GetOpen() && !q.GetEOF(); q.Next()) {
            const int pid = q.FieldByName("PID").GetAsInteger();
            if (pid == own) continue;
            const std::string program = ProgramName(q.FieldByName("PROCESS").GetAsTrimString());
            const std::string user = q.FieldByName("USER_NAME").GetAsTrimString();
            auto it = std::find_if(found.begin(), found.end(),
                                   [&](const THolder& h) { return h.Pid == pid && h.Program == program; });
            // insert may move the vector's storage, so the iterator is taken from its result and
            // not kept from the search.
            if (it == found.end()) it = found.insert(found.end(), THolder{program, pid, {}, 0});
            ++it->Attachments;
            if (std::find(it->Users.begin(), it->Users.end(), user) == it->Users.end()) it->Users.push_back(user);
        }
        q.Close();
    });
    std::vector<std::string> holders;
    for (const THolder& h : found) holders.push_back(HolderText(h));
    return holders;
}

bool WaitUntilNobodyElseHolds(TDbSession& db, TQV_Logger& log, std::chrono::seconds wait) {
    std::vector<std::string> holders = OtherAttachments(db);
    // A database that is free at the first look is accepted without a log line.
    if (holders.empty()) return true;
    log.Log("Databázi právě používá: " + Listed(holders) + ". Instalace počká, až ji uvolní (nejvýše " +
            std::to_string(wait.count()) + " s).");
    // A steady clock, so changing the system time neither shortens nor extends the wait. With a
    // wait of 0 the loop is skipped and the error follows at once.
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        // Refreshed in each round, so the final error names the programs seen at the last look,
        // not those seen at the start. A wait of 10 s allows about 20 looks.
        holders = OtherAttachments(db);
        if (holders.empty()) {
            log.Log("Databáze byla uvolněna.");
            return true;
        }
    }
    log.LogLevel(TLogMsgType::ERROR, "Databázi stále používá: " + Listed(holders) +
                                         ". V databázi nebylo nic změněno; ukončete tyto programy (server KxSrv4 "
                                         "zastavte) a spusťte instalaci znovu.");
    return false;
}

}  // namespace kx::schemer
