// The commands the daemon answers itself on the session's thread: login and the
// lists around it, date and version, and the transaction a session opens
// on its own platform.
#include "common/text/code_pages.h"
#include "common/text/date_time.h"
#include "common/text/param_list.h"
#include "common/text/time_utils.h"
#include "server/platform/platform.h"
#include "server/runtime/daemon/client_session.h"
#include "server/runtime/routing/client_sql.h"
#include "server/runtime/routing/server_commands.h"
#include "server/runtime/daemon/tcp_daemon.h"
#include "server/runtime/services/update_documents.h"

namespace kx {
namespace {

TCommandRoute Route(std::string name, bool beforeLogin, TLineHandler handler) {
    return LineRoute(std::move(name), std::move(handler), beforeLogin);
}

}  // namespace

void TServerCommands::AddDaemonCommands(TCommandRoutes& routes) {
    routes.Add(Route("login", true, [this](TWSClientInstance& s, const TRequestLine& l) { Login(s, l.Params); }));
    routes.Add(Route("logout", false, [this](TWSClientInstance& s, const TRequestLine&) { Logout(s); }));
    routes.Add(Route("getDBList", true,
                     [this](TWSClientInstance& s, const TRequestLine& l) { GetDBList(s, l.RequestId); }));
    routes.Add(Route("checkVersions", true, [](TWSClientInstance& s, const TRequestLine& l) {
        const TDateTime newerThan = IsoStrToDateTime(ParamValue(ParseParamsText(l.Params), "sml_lu"));
        std::string doc;
        try {
            doc = UpdatesDocument(ClientUpdatesFolder(), newerThan);
        } catch (const std::exception& e) {
            doc = e.what();
        }
        s.SendStream(doc.empty() ? "noupdates" : doc, "updates", TStreamKind::PackWhenCompressed, l.RequestId);
    }));
    routes.Add(Route("getClients", false,
                     [this](TWSClientInstance& s, const TRequestLine& l) { GetClients(s, l.RequestId, {}); }));
    routes.Add(Route("getClient", false, [this](TWSClientInstance& s, const TRequestLine& l) {
        GetClients(s, l.RequestId, l.Params.empty() ? s.LoginRec.UserName : l.Params);
    }));
    routes.Add(Route("getDateTime", false, [](TWSClientInstance& s, const TRequestLine& l) {
        s.SendReply("dateTime", DateTimeToDEF_DateTimeFormat(Now()), l.RequestId);
    }));
    routes.Add(Route("getVersion", false, [this](TWSClientInstance& s, const TRequestLine& l) {
        s.SendStream(Utf8ToCp1250Lenient(daemon_.VersionText()), "", TStreamKind::PackWhenCompressed, l.RequestId);
    }));
    routes.Add(Route("hasTemplatesInfo", false, [](TWSClientInstance& s, const TRequestLine& l) {
        s.SendReply("hasTemplatesInfo", "state=1", l.RequestId);
    }));
    routes.Add(Route("startTransaction", false, [this](TWSClientInstance& s, const TRequestLine& l) {
        TPlatform* p = &RequirePlatform(s);
        if (p->InTransaction()) {
            s.SendReply("transactionAlreadyStarted", "", l.RequestId);
            return;
        }
        std::string error;
        if (!p->BeginOwnTransaction(error)) {
            s.SendReply("transactionStartFailed", error, l.RequestId);
            return;
        }
        p->TransactionID = l.RequestId;
        if (TSessionState* state = State(s)) state->Transaction = {.Open = true, .Lost = false, .Id = l.RequestId};
        s.SendReply("transactionStarted", "", l.RequestId);
        daemon_.WriteClientLog(l.Command, log_level::Security, &s, journal_kind::Sql);
    }));
    routes.Add(Route("commitTransaction", false, [this](TWSClientInstance& s, const TRequestLine& l) {
        // A lost transaction ends here: the commit answers that nothing of it was written.
        if (EndLostTransaction(s, "transactionCommitFailed", l.RequestId)) return;
        TPlatform* p = SessionPlatform(s);
        if (p == nullptr || !p->InTransaction()) {
            s.SendReply("noActiveTransaction", "", l.RequestId);
            return;
        }
        std::string error;
        if (!p->Commit(error)) {
            if (EndLostTransaction(s, "transactionCommitFailed", l.RequestId)) return;
            s.SendReply("transactionCommitFailed", error, l.RequestId);
            return;
        }
        p->TransactionID.clear();
        if (TSessionState* state = State(s)) state->Transaction = {};
        s.SendReply("transactionCommited", "", l.RequestId);
        daemon_.WriteClientLog(l.Command, log_level::Security, &s, journal_kind::Sql);
    }));
    routes.Add(Route("rollbackTransaction", false, [this](TWSClientInstance& s, const TRequestLine& l) {
        // Nothing of a lost transaction was written: it is rolled back.
        if (EndLostTransaction(s, "transactionRolledback", l.RequestId)) return;
        TPlatform* p = SessionPlatform(s);
        if (p == nullptr || !p->InTransaction()) {
            s.SendReply("noActiveTransaction", "", l.RequestId);
            return;
        }
        std::string error;
        if (!p->RollbackWithError(error)) {
            if (EndLostTransaction(s, "transactionRolledback", l.RequestId)) return;
            s.SendReply("transactionRollBackFailed", error, l.RequestId);
            return;
        }
        p->TransactionID.clear();
        if (TSessionState* state = State(s)) state->Transaction = {};
        s.SendReply("transactionRolledback", "", l.RequestId);
        daemon_.WriteClientLog(l.Command, log_level::Security, &s, journal_kind::Sql);
    }));
    routes.Add(Route("sqlExec", false, [this](TWSClientInstance& s, const TRequestLine& l) {
        TPlatform* p = OpenTransaction(s);
        if (p == nullptr) {
            Queue(s, "sqlExec", l.RequestId, nullptr, l.Params);
            return;
        }
        p = ClientSqlOrReply(s, *p, "commandFail", l.RequestId);
        if (p == nullptr) return;
        std::string text;
        if (!p->SqlExec(l.Params, text)) {
            ReplyTransactionFailure(s, "commandFail", text, l.RequestId);
            return;
        }
        s.SendReply("rowsAffected", text, l.RequestId);
        daemon_.WriteClientLog(l.Command + " " + l.Params + "; rowsAffected " + text, log_level::Security, &s,
                               journal_kind::Sql);
    }));
}

}  // namespace kx
