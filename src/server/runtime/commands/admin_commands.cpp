/*
 * Registers the handlers for the server log, the version row's write, the update and database
 * lists, and one command that is refused. A handler's work runs inside RunWorkerCommand and either
 * fills the TWorkerResult or sets the error text and returns false. The log and the version row
 * ask MayAdminister first; the two lists ask for no right and go through ListDocument, which turns
 * a failure into an ordinary answer.
 */
#include "server/runtime/commands/admin_commands.h"

#include <exception>

#include "common/text/date_time.h"
#include "common/text/param_list.h"
#include "common/text/time_utils.h"
#include "server/platform/platform.h"
#include "server/runtime/commands/command_shapes.h"
#include "server/runtime/pool/dm_command_worker.h"
#include "server/runtime/pool/worker_commands.h"
#include "server/runtime/scheduler/scheduler_status.h"
#include "server/runtime/services/server_log_document.h"
#include "server/runtime/services/update_documents.h"

namespace kx {
namespace {

using TResult = TWorkerResult;

// The lists before login never fail: a document that cannot be built
// answers with the error text, or the fallback word.
bool ListDocument(TResult& r, const std::function<std::string()>& build, const char* fallback) {
    // The stream is assigned only when build returns, so after an exception it holds just the
    // message. An empty document and an exception with an empty message both end in the fallback
    // word.
    try {
        r.Stream = build();
    } catch (const std::exception& e) {
        r.Stream = e.what();
    }
    if (r.Stream.empty()) r.Stream = fallback;
    return true;
}

}  // namespace

void AddAdminCommands(TWorkerCommandTable& t) {
    // The logs tell about every database of the server: administrators only.
    t.Add("getServerLog", [](TThrDMWorker& w) {
        return RunWorkerCommand(
            w, "ServerLog",
            [](TThrDMWorker& worker, TResult& r, std::string& e) {
                if (!MayAdminister(worker, e)) return false;
                const TServerLogParts parts = ServerLogParts(worker.ParamText());
                try {
                    // The scheduler's status is fetched only when the request asks for that part;
                    // otherwise an empty text takes its place.
                    r.Stream = ServerLogDocument(parts, worker.Param("Server.LogPath"),
                                                 parts.SchedStatus ? SchedulerStatusText() : std::string());
                } catch (const std::exception& error) {
                    e = error.what();
                    return false;
                }
                r.ReplyText = worker.ParamText();
                return true;
            },
            "getServerLogFailed");
    });
    t.Add("setDBInfo", [](TThrDMWorker& w) {
        return RunWorkerCommand(
            w, "DBInfo",
            [](TThrDMWorker& worker, TResult& r, std::string& e) {
                // The right is checked first and && stops at a refusal, so SetDBInfo is then not
                // reached.
                return MayAdminister(worker, e) && worker.Platform()->SetDBInfo(worker.ParamText(), r.ReplyText, e);
            },
            "setDBInfoFailed");
    });
    t.Add("adminSpecialCommand", [](TThrDMWorker& w) {
        return RunWorkerCommand(
            w, "adminSpecialCommand",
            [](TThrDMWorker&, TResult&, std::string& e) {
                e = "not supported";
                return false;
            },
            "adminSpecialCommandFailed");
    });
    t.Add("checkVersions", [](TThrDMWorker& w) {
        return RunWorkerCommand(w, "updates", [](TThrDMWorker& worker, TResult& r, std::string&) {
            const TDateTime newerThan = IsoStrToDateTime(ParamValue(ParseParamsText(worker.ParamText()), "sml_lu"));
            // Capturing newerThan by reference works because ListDocument calls build before it
            // returns.
            return ListDocument(r, [&] { return UpdatesDocument(ClientUpdatesFolder(), newerThan); }, "noupdates");
        });
    });
    t.Add("getDBList", [](TThrDMWorker& w) {
        return RunWorkerCommand(w, "dblist", [](TThrDMWorker&, TResult& r, std::string&) {
            return ListDocument(r, DbListDocument, "nodatabases");
        });
    });
}

}  // namespace kx
