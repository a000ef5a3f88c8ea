#include "server/runtime/commands/query_commands.h"

#include <sstream>

#include "server/db/ib_sql.h"
#include "server/platform/platform.h"
#include "server/runtime/pool/dm_command_worker.h"

namespace kx {
namespace {

// The text as the client sent it, trimmed of blanks and line breaks.
std::string TrimmedText(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

bool SqlTxt(TThrDMWorker& w) {
    if (w.Data() == nullptr)
        return RunWorkerCommand(w, kSqlTxtFailed, [](TThrDMWorker&, TWorkerResult&, std::string&) { return false; },
                                kSqlTxtFailed);
    const std::string text = TrimmedText(*w.Data());
    if (GetSQLStatementKind(text) == 1) {
        return RunWorkerCommand(
            w, "sqlTxtResult",
            [&text](TThrDMWorker& worker, TWorkerResult& result, std::string& error) {
                TPlatform* sql = worker.Platform()->ClientSqlPlatform(error);
                if (sql == nullptr) return false;
                std::ostringstream out;
                const bool ok = sql->SqlSelect(text, out, error, true);
                result.Stream = std::move(out).str();
                return ok;
            },
            kSqlTxtFailed);
    }
    return RunWorkerCommand(
        w, "sqlTxtDone",
        [&text](TThrDMWorker& worker, TWorkerResult&, std::string& error) {
            TPlatform* sql = worker.Platform()->ClientSqlPlatform(error);
            if (sql == nullptr) return false;
            std::string count;
            if (sql->SqlExec(text, count)) return true;
            error = count;
            return false;
        },
        kSqlTxtFailed);
}

bool Compressed(const TThrDMWorker& w) { return w.Param("CompressedStreams") == "1"; }

// The reply name by the run's outcome: 1 the result, 2 the other form
// (queryExecute: the parameter request; querySetParams: a template that
// asked for nothing).
TWorkerHandler QueryCommand(std::string name, bool withValues) {
    return [name, withValues](TThrDMWorker& w) {
        return RunWorkerCommand(w, name, [&](TThrDMWorker& worker, TWorkerResult& result, std::string& error) {
            TPlatform& p = *worker.Platform();
            const int outcome = withValues ? p.QuerySetParams(worker.Data() ? *worker.Data() : std::string(),
                                                              result.Stream, Compressed(worker), error,
                                                              worker.ParamText())
                                           : p.QueryExecute(result.Stream, worker.ParamText(), Compressed(worker), error);
            if (outcome == 2) result.ReplyName = name + "S";
            return outcome != 0;
        });
    };
}

}  // namespace

void AddQueryCommands(TWorkerCommandTable& table) {
    table.Add("sqlTxt", SqlTxt);
    table.Add("queryExecute", QueryCommand("queryExecute", false));
    table.Add("querySetParams", QueryCommand("querySetParams", true));
}

}  // namespace kx
