#include "server/runtime/commands/dbs_script_commands.h"

#include <string>

#include "common/text/str_utils.h"
#include "server/platform/platform.h"
#include "server/runtime/daemon/client_session.h"
#include "server/runtime/services/dbs_script_runs.h"
#include "server/runtime/pool/dm_command_worker.h"
#include "server/runtime/routing/server_commands.h"
#include "server/runtime/daemon/tcp_daemon.h"

namespace kx {

namespace {

constexpr std::string_view kMsgFailed = "executeDbsScriptMsgFailed";

// The connection a script runs on. One the client sent is his SQL text:
// for a caller who is no administrator it runs with his own rights. A
// stored one (blank data) the platform reads itself and runs with the
// rights of its writer. nullptr with the reason.
TPlatform* ScriptPlatform(TPlatform& platform, const std::string& data, std::string& error) {
    if (!TrimWhiteSpace(data).empty()) return platform.ClientSqlPlatform(error);
    return &platform;
}

bool ExecuteDbsScript(TThrDMWorker& w) {
    return RunWorkerCommand(
        w, "sqlTxtDone",
        [](TThrDMWorker& worker, TWorkerResult& result, std::string& error) {
            if (worker.Data() == nullptr) return false;
            TPlatform* p = ScriptPlatform(*worker.Platform(), *worker.Data(), error);
            if (p == nullptr) return false;
            return p->ExecuteDbsScript(worker.ParamText(), TrimWhiteSpace(*worker.Data()), false, result.ReplyText,
                                       error, ServerDbsScriptHooks());
        },
        kSqlTxtFailed);
}

bool ExecuteDbsScriptMsg(TThrDMWorker& w) {
    return RunWorkerCommand(
        w, "dbsScriptMsgDone",
        [](TThrDMWorker& worker, TWorkerResult& result, std::string& error) {
            TDbsScriptMsgResult run =
                RunDbsScriptMsg(*worker.Platform(), worker.ParamText(), worker.Data() ? *worker.Data() : std::string());
            if (!run.Ok) {
                error = run.Error;
                return false;
            }
            result.ReplyText = run.Condition;
            result.Stream = std::move(run.Message);
            return true;
        },
        kMsgFailed);
}

}  // namespace

void AddDbsScriptCommands(TWorkerCommandTable& table) {
    table.Add("executeDbsScript", ExecuteDbsScript);
    table.Add("executeDbsScriptMsg", ExecuteDbsScriptMsg);
}

// Inside a transaction the session opened, only its own platform sees
// what the transaction changed: the daemon runs the scripts there.
void TServerCommands::AddDbsScriptCommands(TCommandRoutes& routes) {
    routes.Add(StreamRoute("executeDbsScript", [this](TWSClientInstance& s, std::string& data) {
        const auto& d = s.Data();
        TPlatform* p = OpenTransaction(s);
        if (p == nullptr) {
            Queue(s, "executeDbsScript", d.StreamRequestId, &data, d.StreamParams);
            return;
        }
        std::string done, error;
        p = ScriptPlatform(*p, data, error);
        if (p == nullptr) {
            s.SendReply(kSqlTxtFailed, error, d.StreamRequestId);
            return;
        }
        if (!p->ExecuteDbsScript(d.StreamParams, TrimWhiteSpace(data), false, done, error, ServerDbsScriptHooks())) {
            ReplyTransactionFailure(s, kSqlTxtFailed, done.starts_with('%') ? "%" + error : error, d.StreamRequestId);
            return;
        }
        s.SendReply("sqlTxtDone", done, d.StreamRequestId);
        daemon_.WriteClientLog("executeDbsScript; " + d.StreamParams, log_level::Security, &s, journal_kind::Sql);
    }));
    routes.Add(StreamRoute("executeDbsScriptMsg", [this](TWSClientInstance& s, std::string& data) {
        const auto& d = s.Data();
        TPlatform* p = OpenTransaction(s);
        if (p == nullptr) {
            Queue(s, "executeDbsScriptMsg", d.StreamRequestId, &data, d.StreamParams);
            return;
        }
        const TDbsScriptMsgResult run = RunDbsScriptMsg(*p, d.StreamParams, data);
        if (!run.Ok) {
            ReplyTransactionFailure(s, kMsgFailed, run.Error, d.StreamRequestId);
            return;
        }
        s.SendStream(run.Message, run.Condition.empty() ? "dbsScriptMsgDone" : "dbsScriptMsgDone " + run.Condition,
                     TStreamKind::PackWhenCompressed, d.StreamRequestId);
        daemon_.WriteClientLog("executeDbsScriptMsg; " + d.StreamParams, log_level::Security, &s, journal_kind::Sql);
    }));
}

}  // namespace kx
