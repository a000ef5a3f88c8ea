// SQL and query commands that a session's own transaction keeps on its own
// platform: a client that opened a transaction sees its uncommitted changes
// only there. Without that transaction they go to the pool. The SQL text of
// a user who is no administrator is checked on his platform's second
// connection, under his own rights, and runs in the session's transaction.
#include <sstream>

#include "common/protocol/line_protocol.h"
#include "common/text/param_list.h"
#include "server/db/ib_sql.h"
#include "server/platform/platform.h"
#include "server/runtime/daemon/client_session.h"
#include "server/runtime/routing/client_sql.h"
#include "server/runtime/routing/server_commands.h"
#include "server/runtime/daemon/tcp_daemon.h"

namespace kx {
namespace {

constexpr std::string_view kQueryEngineNotFound = "CXQRY_ENGINE_NOT_FOUND";

// The query commands of the newer protocol go to the pool.
bool IsPoolQuery(std::string_view params) { return ParamValue(ParseParamsText(params), "ver") == "4.0"; }

}  // namespace

// A select's rows as an unnamed stream frame, or the failure.
void TServerCommands::ReplySelect(TWSClientInstance& session, bool ok, const std::ostringstream& out,
                                  const std::string& error, const std::string& requestId) {
    if (ok) session.SendStream(out.str(), "", TStreamKind::PackWhenCompressed, requestId);
    else ReplyTransactionFailure(session, "commandFail", error, requestId);
}

void TServerCommands::AddSqlRoutes(TCommandRoutes& routes) {
    // One loop registers both select commands. The handler captures name and forceText by value,
    // since it runs long after the loop variables are gone.
    for (const bool forceText : {false, true}) {
        const std::string name = forceText ? "sqlSelectAsTXT" : "sqlSelect";
        routes.Add(LineRoute(name, [this, name, forceText](TWSClientInstance& s, const TRequestLine& l) {
            // Null means that the session has no transaction of its own to serve this request; the
            // command is then queued under the same name, with the request id and parameters
            // unchanged.
            TPlatform* p = TransactionOwner(s, l.RequestId);
            if (p == nullptr) {
                Queue(s, name, l.RequestId, nullptr, l.Params);
                return;
            }
            // The platform may be exchanged here for the one that runs the client's SQL. Null ends
            // the handler without a further reply, which is why the failure command and the
            // request id are handed in.
            p = ClientSqlOrReply(s, *p, "commandFail", l.RequestId);
            if (p == nullptr) return;
            std::ostringstream out;
            std::string error;
            // The last argument is true for sqlSelectAsTXT in every session, and for sqlSelect
            // only in a session without an active GUI.
            const bool ok = p->SqlSelect(l.Params, out, error, forceText || !s.GuiActive());
            ReplySelect(s, ok, out, error, l.RequestId);
        }));
    }
    routes.Add(StreamRoute("sqlSelectParams", [this](TWSClientInstance& s, std::string& data) {
        const auto& d = s.Data();
        TPlatform* p = TransactionOwner(s, d.StreamRequestId);
        if (p == nullptr) {
            // The stream body holds the parameter data and has to travel with the queued command;
            // the line commands pass nullptr in its place.
            Queue(s, "sqlSelectParams", d.StreamRequestId, &data, d.StreamParams);
            return;
        }
        p = ClientSqlOrReply(s, *p, "commandFail", d.StreamRequestId);
        if (p == nullptr) return;
        std::ostringstream out;
        std::string error;
        const bool ok = p->SqlSelectParams(d.StreamParams, data, out, error, !s.GuiActive(), false);
        ReplySelect(s, ok, out, error, d.StreamRequestId);
    }));
    routes.Add(StreamRoute("sqlExecParams", [this](TWSClientInstance& s, std::string& data) {
        const auto& d = s.Data();
        // Asks for the open transaction without a request id, unlike the selects above.
        TPlatform* p = OpenTransaction(s);
        if (p == nullptr) {
            Queue(s, "sqlExecParams", d.StreamRequestId, &data, d.StreamParams);
            return;
        }
        p = ClientSqlOrReply(s, *p, "commandFail", d.StreamRequestId);
        if (p == nullptr) return;
        // Serves two purposes: the affected row count after success, the error message after
        // failure.
        std::string text;
        if (!p->SqlExecParams(d.StreamParams, data, text)) {
            ReplyTransactionFailure(s, "commandFail", text, d.StreamRequestId);
            return;
        }
        s.SendReply("rowsAffected", text, d.StreamRequestId);
        daemon_.WriteClientLog("sqlExecParams " + d.StreamParams + "; rowsAffected " + text, log_level::Security, &s,
                               journal_kind::Sql);
    }));
    routes.Add(StreamRoute("sqlTxt", [this](TWSClientInstance& s, std::string& data) {
        // Kept in a variable of its own because every exit of this handler, queued, failed or
        // done, has to name the same request.
        const std::string requestId = s.Data().StreamRequestId;
        TPlatform* p = TransactionOwner(s, requestId);
        if (p == nullptr) {
            Queue(s, "sqlTxt", requestId, &data, {});
            return;
        }
        // This command reports failures as sqlTxtFailed, so the same word goes into the check and
        // into the later failure replies.
        p = ClientSqlOrReply(s, *p, "sqlTxtFailed", requestId);
        if (p == nullptr) return;
        // Trimmed once, so that the statement kind is judged on exactly the text that is run.
        const std::string text(TrimRequestLine(data));
        std::string result;
        // Only a select returns rows. It is answered as a named stream and leaves before the
        // journal entry that other statements get.
        if (GetSQLStatementKind(text) == sqkSelect) {
            std::ostringstream out;
            if (p->SqlSelect(text, out, result, true)) s.SendStream(out.str(), "sqlTxtResult", TStreamKind::PackWhenCompressed, requestId);
            else ReplyTransactionFailure(s, "sqlTxtFailed", result, requestId);
            return;
        }
        if (!p->SqlExec(text, result)) {
            ReplyTransactionFailure(s, "sqlTxtFailed", result, requestId);
            return;
        }
        // The reply carries no row count; that goes only into the log entry below.
        s.SendReply("sqlTxtDone", "", requestId);
        daemon_.WriteClientLog("sqlTxtExec; rowsAffected " + result, log_level::Security, &s, journal_kind::Sql);
    }));
    routes.Add(LineRoute("cxQueryExecute", [this](TWSClientInstance& s, const TRequestLine& l) {
        // The version is compared as text: "ver=4.0" goes to the pool, while "ver=4" stays with
        // the session. The pool knows the command as queryExecute, without the prefix of the
        // route's name.
        if (IsPoolQuery(l.Params)) {
            Queue(s, "queryExecute", l.RequestId, nullptr, l.Params);
            return;
        }
        // The older protocol: the run lives on the session platform and
        // answers through its callbacks.
        std::string error;
        // Success sends nothing from here, because the result arrives later through the query
        // callbacks. Only a run that could not start is answered at once.
        if (!RequirePlatform(s).StartQueryTemplate(l.Params, s.CompressedStreams(), l.RequestId, error))
            s.SendReply("commandFail", error, l.RequestId);
    }));
    routes.Add(StreamRoute("cxQuerySetParams", [this](TWSClientInstance& s, std::string& data) {
        const auto& d = s.Data();
        if (IsPoolQuery(d.StreamParams)) {
            Queue(s, "querySetParams", d.StreamRequestId, &data, d.StreamParams);
            return;
        }
        // The run was started by an earlier command, so the platform gets only the body and the
        // request id. A false result is answered with the fixed code.
        if (!RequirePlatform(s).ContinueQuery(data, d.StreamRequestId))
            s.SendReply("commandFail", kQueryEngineNotFound, d.StreamRequestId);
    }));
}

}  // namespace kx
