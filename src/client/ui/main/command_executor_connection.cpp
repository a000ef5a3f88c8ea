// Which connection a command is meant for: the database named by server and
// dbalias (asking before the user is taken to another database) or the
// current one; a command for a database not logged in waits for its login.
#include <QAction>

#include "client/core/caches/solution_list.h"
#include "client/core/connections/connection_defs.h"
#include "client/core/connections/connection_rec.h"
#include "client/core/net/system_commands.h"
#include "client/core/options/kartex_conf.h"
#include "client/core/session/open_databases.h"
#include "client/ui/connections/connections_frame.h"
#include "client/ui/main/command_executor.h"
#include "client/ui/main/main_form.h"
#include "common/language/language_manager.h"
#include "common/text/str_utils.h"
#include "common/ui/dialogs/message_dialog.h"

namespace kx {

namespace {
bool IsLoggedIn(const TConnectionRec* rec) { return rec && rec->LoginState == lsLoggedIn; }

}  // namespace

// The active child window wins if its connection is logged in, then the connections window's
// current one if that is logged in. The last resort is returned whatever its login state, and
// callers take null as no connection.
TConnectionRec* TCommandExecutor::CurrentConnection() const {
    if (TQVC_Form* active = main_.ActiveChildForm(); active && IsLoggedIn(active->GetConnection()))
        return active->GetConnection();
    TfrmConnections* frame = main_.Connections();
    if (!frame) return nullptr;
    if (IsLoggedIn(frame->CurrentConnection)) return frame->CurrentConnection;
    return frame->GetActiveConnection();
}

bool TCommandExecutor::AskRedirect(TCommandRun& run, TConnectionRec* found, TConnectionRec* current) {
    if (!current || current == found || !KartexConf().AskForRedirect) return true;
    // Set when a command that passed this question was deferred, so that its run after the login
    // does not ask again. The flag is used up by the first command that gets this far.
    if (RedirectAsked) {
        RedirectAsked = false;
        return true;
    }
    const std::string question =
        LangFormat("MT_ASKDBREDIRECT", {ConnectionDisplayName(found, kLocalServerName, true),
                                        ConnectionDisplayName(current, kLocalServerName, true)},
                   "Příkaz je určen pro databázi %s, aktivní je databáze %s. Přepnout na ni?");
    if (main_.MessageBox(question, LangConst("MT_QUESTION", "Dotaz"), MB_YESNO | MB_ICONQUESTION, {}) == IDYES)
        return true;
    // The user has just said no, so Finish must show no error box; the result code still tells the
    // caller. The call in run is a copy, so the caller's own stays unchanged.
    run.Call.ShowError = false;
    run.FailWithText(crNoConnection);
    return false;
}

bool TCommandExecutor::NamedDatabase(const TCommandRun& run, std::string& host, std::string& port,
                                     std::string& alias) const {
    SplitServerPort(run.Trimmed("server"), host, port);
    if (port.empty()) port = "4050";
    alias = run.Trimmed("dbalias");
    // Both are needed: a server without dbalias counts as no named database, and the current
    // connection is used.
    return !host.empty() && !alias.empty();
}

TConnectionRec* TCommandExecutor::FindNamedDatabase(const TCommandRun& run) const {
    std::string host, port, alias;
    TfrmConnections* frame = main_.Connections();
    return frame && NamedDatabase(run, host, port, alias) ? frame->FindDatabase(host, port, alias) : nullptr;
}

bool TCommandExecutor::ChooseConnection(TCommandRun& run) {
    // A connection given by the caller is taken as it is: no question, no login check and no
    // choice of solution.
    if (run.Call.Connection) {
        run.Connection = run.Call.Connection;
        return true;
    }
    std::string host, port, alias;
    const bool named = NamedDatabase(run, host, port, alias);
    // A sol that is missing, 0 or not a number leaves the active solution as it is.
    const int sol = run.IntParam("sol", 0);
    // Unknown system names select no solution and expand nothing.
    const bool tableRun = run.Index >= 0;
    static const int showReports = FindSystemCommand("showReports");
    // Action commands and showReports may go on with a null connection; others that name no
    // database end with crNoConnection.
    const bool mayGoWithout = run.Index == kSystemCommandCount || run.Index == showReports;
    TConnectionRec* current = CurrentConnection();
    if (named) {
        TConnectionRec* found = FindNamedDatabase(run);
        if (!found) {
            run.FailWithText(crConnectionNotFound);
            return false;
        }
        if (!AskRedirect(run, found, current)) return false;
        run.Connection = found;
        // Placeholders in the texts are not expanded yet: they run as given.
        // A database still logging in is waited for like one logged out.
        if (IsConnectedRec(found) && IsLoggedIn(found)) {
            if (sol != 0 && tableRun) SelectSolution(found, sol);
            return true;
        }
        Defer(run);
        // Must follow Defer, which clears the flag. The false returned here goes with the result
        // crDeferred, for which Finish shows no box.
        if (current && current != found && KartexConf().AskForRedirect) RedirectAsked = true;
        return false;
    }
    run.Connection = current;
    if (!current) {
        if (mayGoWithout) return true;
        run.FailWithText(crNoConnection);
        return false;
    }
    if (sol != 0 && tableRun) SelectSolution(current, sol);
    return true;
}

void TCommandExecutor::SelectSolution(TConnectionRec* connection, int solutionId) {
    if (!connection || connection->DbVersion.a != 4) return;
    TKartexOpenDatabaseList* list = OpenDatabases();
    TKartexOpenDatabase* session = list ? list->FindByConnection(connection, false) : nullptr;
    TfrmConnections* frame = main_.Connections();
    const bool opening = !IsConnectedRec(connection) && connection->LoginState != lsLoggedIn;
    // A database not yet open has no session to set the solution in, so the id is left in the
    // list's Last fields together with this database's server, port and alias. With an open
    // session the solution changes at once; with no session and no focus nothing happens.
    if ((opening || !session) && list && frame && frame->FocusDatabase(connection)) {
        // Taken when the database opens: the last database's solution is activated.
        list->LastServer = connection->Server.str();
        list->LastPort = connection->Port.empty() ? "4050" : connection->Port.str();
        list->LastAlias = connection->Alias.str();
        list->LastSolId = solutionId;
        return;
    }
    if (session) session->Solutions->SetActiveSolution(solutionId);
}

// Only one command waits, and a second one replaces it. run.Connection must be set before the
// call, as it is used here without a check.
void TCommandExecutor::Defer(TCommandRun& run) {
    pending_ = run.Call;
    pendingSender_ = run.Call.Sender;
    RedirectAsked = false;
    run.Result = crDeferred;
    // Done before the connect below, so that the solution id is in place when the database opens.
    SelectSolution(run.Connection, run.IntParam("sol", 0));
    TfrmConnections* frame = main_.Connections();
    TConnectionRec* rec = run.Connection;
    // A login already under way is not started a second time; the command just waits for it.
    const bool idle = rec->LoginState != lsLoggedIn && rec->LoginState != lsLoggingIn;
    if (frame && !IsConnectedRec(rec) && idle && frame->FocusDatabase(rec)) frame->ConnectDatabase(*rec);
}

void TCommandExecutor::LogActivity(const TCommandRun& run) const {
    LogActivity(run.Call.Command, run.Call.ParamAliases.empty() ? run.Call.Params
                                                                : run.Call.Params + " " + run.Call.ParamAliases);
}

void TCommandExecutor::LogActivity(const std::string& name, const std::string& params) const {
    TfrmConnections* frame = main_.Connections();
    // Nothing is written unless the window's activity action is checked.
    if (frame && frame->acOMSActivity && frame->acOMSActivity->isChecked()) frame->LogOMSActivity(name, params);
}

}  // namespace kx
