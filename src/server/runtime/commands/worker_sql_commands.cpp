#include "server/runtime/commands/worker_sql_commands.h"

#include <sstream>

#include "server/platform/platform.h"
#include "server/runtime/pool/dm_command_worker.h"

namespace kx {
namespace {

// Client SQL text runs on the connection that holds the user's own rights.
TPlatform* ClientSql(TThrDMWorker& worker, std::string& error) { return worker.Platform()->ClientSqlPlatform(error); }

// A select whose rows go into the result stream; text form for a plain
// client or when forced.
TWorkerHandler Select(std::string replyName, bool forceText, bool withParams) {
    return [replyName, forceText, withParams](TThrDMWorker& w) {
        return RunWorkerCommand(w, replyName, [&](TThrDMWorker& worker, TWorkerResult& result, std::string& error) {
            const bool asText = forceText || worker.PlainClient();
            TPlatform* sql = ClientSql(worker, error);
            if (sql == nullptr) return false;
            std::ostringstream out;
            const bool ok = withParams ? sql->SqlSelectParams(worker.ParamText(),
                                                              worker.Data() ? *worker.Data() : std::string(), out,
                                                              error, asText, false)
                                       : sql->SqlSelect(worker.ParamText(), out, error, asText);
            result.Stream = std::move(out).str();
            return ok;
        });
    };
}

TWorkerHandler Exec(bool withParams) {
    return [withParams](TThrDMWorker& w) {
        return RunWorkerCommand(w, "rowsAffected", [&](TThrDMWorker& worker, TWorkerResult& result, std::string& error) {
            TPlatform* sql = ClientSql(worker, error);
            if (sql == nullptr) return false;
            std::string text;
            const bool ok = withParams ? sql->SqlExecParams(worker.ParamText(),
                                                            worker.Data() ? *worker.Data() : std::string(), text)
                                       : sql->SqlExec(worker.ParamText(), text);
            if (ok) result.ReplyText = text;
            else error = text;
            return ok;
        });
    };
}

}  // namespace

void AddSqlCommands(TWorkerCommandTable& table) {
    table.Add("sqlSelect", Select("sqlSelect", false, false));
    table.Add("sqlSelectAsTXT", Select("sqlSelectAsTXT", true, false));
    table.Add("sqlSelectParams", Select("sqlSelectParams", false, true));
    table.Add("sqlExec", Exec(false));
    table.Add("sqlExecParams", Exec(true));
}

}  // namespace kx
