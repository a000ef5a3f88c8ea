#include "schemer/held_database.h"

#include <unistd.h>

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

std::string Holder(const std::string& process, int pid, const std::string& user) {
    std::string program = std::filesystem::path(process).filename().string();
    if (program.empty()) program = "neznámý program";
    return program + " (pid " + std::to_string(pid) + ", uživatel " + user + ")";
}

std::string Listed(const std::vector<std::string>& holders) {
    std::string text;
    for (const auto& h : holders) text += (text.empty() ? "" : ", ") + h;
    return text;
}

}  // namespace

std::vector<std::string> OtherAttachments(TDbSession& db) {
    std::vector<std::string> holders;
    const int own = static_cast<int>(getpid());
    db.InOwnTransaction([&] {
        TIBSQL& q = db.Query();
        q.Close();
        q.SetSQL(kOthers);
        q.ExecQuery();
        for (; q.GetOpen() && !q.GetEOF(); q.Next()) {
            const int pid = q.FieldByName("PID").GetAsInteger();
            if (pid == own) continue;
            holders.push_back(Holder(q.FieldByName("PROCESS").GetAsTrimString(), pid,
                                     q.FieldByName("USER_NAME").GetAsTrimString()));
        }
        q.Close();
    });
    return holders;
}

bool WaitUntilNobodyElseHolds(TDbSession& db, TQV_Logger& log, std::chrono::seconds wait) {
    std::vector<std::string> holders = OtherAttachments(db);
    if (holders.empty()) return true;
    log.Log("Databázi právě používá: " + Listed(holders) + ". Instalace počká, až ji uvolní (nejvýše " +
            std::to_string(wait.count()) + " s).");
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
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
