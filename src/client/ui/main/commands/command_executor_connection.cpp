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
#include "client/ui/main/commands/command_executor.h"
#include "client/ui/main/main_form.h"
#include "common/language/language_manager.h"
#include "common/text/str_utils.h"
#include "common/ui/dialogs/message_dialog.h"

namespace kx {

namespace {
bool IsLoggedIn(const TConnectionRec* rec) { return rec && rec->LoginState == lsLoggedIn; }

}  // namespace

bool TCommandExecutor::AskRedirect(TCommandRun& run, TConnectionRec* found, TConnectionRec* current) {
    if (!current || current == found || !KartexConf().AskForRedirect) return true;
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
    run.Call.ShowError = false;
    run.FailWithText(crNoConnection);
    return false;
}

bool TCommandExecutor::NamedDatabase(const TCommandRun& run, std::string& host, std::string& port,
                                     std::string& alias) const {
    SplitServerPort(run.Trimmed("server"), host, port);
    if (port.empty()) port = "4050";
    alias = run.Trimmed("dbalias");
    return !host.empty() && !alias.empty();
}

TConnectionRec* TCommandExecutor::FindNamedDatabase(const TCommandRun& run) const {
    std::string host, port, alias;
    TfrmConnections* frame = main_.Connections();
    return frame && NamedDatabase(run, host, port, alias) ? frame->FindDatabase(host, port, alias) : nullptr;
}

bool TCommandExecutor::ChooseConnection(TCommandRun& run) {
    if (run.Call.Connection) {
        run.Connection = run.Call.Connection;
        return true;
    }
    std::string host, port, alias;
    const bool named = NamedDatabase(run, host, port, alias);
    const int sol = run.IntParam("sol", 0);
    // Unknown system names select no solution and expand nothing.
    const bool tableRun = run.Index >= 0;
    static const int showReports = FindSystemCommand("showReports");
    const bool mayGoWithout = run.Index == kSystemCommandCount || run.Index == showReports;
    TConnectionRec* current = main_.CommandActiveConnection();
    if (named) {
        TConnectionRec* found = FindNamedDatabase(run);
        if (!found) {
            run.FailWithText(crConnectionNotFound);
            return false;
        }
        if (!AskRedirect(run, found, current)) return false;
        run.Connection = found;
        // A database still logging in is waited for like one logged out.
        if (IsConnectedRec(found) && IsLoggedIn(found)) {
            if (tableRun) {
                main_.CommandSelectSolution(sol, found);
                ExpandMacros(run);
            }
            return true;
        }
        main_.CommandDeferUntilLogin(run);
        if (current && current != found && KartexConf().AskForRedirect) RedirectAsked = true;
        return false;
    }
    run.Connection = current;
    if (!current) {
        if (mayGoWithout) return true;
        run.FailWithText(crNoConnection);
        return false;
    }
    if (tableRun) {
        main_.CommandSelectSolution(sol, current);
        ExpandMacros(run);
    }
    return true;
}

void TCommandExecutor::ExpandMacros(TCommandRun& run) {
    if (!run.Connection) return;
    // Item by item, so that a filled value with a comma or a double quote stays one item.
    const auto expandItems = [&](StringList& items, std::string& text) {
        bool changed = false;
        for (std::string& item : items) {
            std::string expanded = main_.ExpandSelectionMacros(item, run.Connection);
            changed = changed || expanded != item;
            item = std::move(expanded);
        }
        if (changed) text = JoinCommaQuoted(items);
    };
    expandItems(run.Params, run.Call.Params);
    expandItems(run.Aliases, run.Call.ParamAliases);
    run.Call.Extra = main_.ExpandSelectionMacros(run.Call.Extra, run.Connection);
}

void TCommandExecutor::LogActivity(const TCommandRun& run) const {
    main_.CommandLogToConsole(run.Call.Command, run.Call.ParamAliases.empty() ? run.Call.Params
                                                                : run.Call.Params + " " + run.Call.ParamAliases);
}

}  // namespace kx
