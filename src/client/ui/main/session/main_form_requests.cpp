// Command requests of the windows, and the steps the command executor takes
// through the main window: which connection is active, the solution a
// command asks for, the one command kept until its database is logged in,
// and the console line of a command.
#include <QAction>
#include <QTimer>

#include "client/core/caches/solution_list.h"
#include "client/core/connections/connection_rec.h"
#include "client/core/net/oms_request.h"
#include "client/core/session/open_databases.h"
#include "client/ui/connections/connections_frame.h"
#include "client/ui/main/commands/command_executor.h"
#include "client/ui/main/main_form.h"
#include "client/core/records/record_keys.h"
#include "common/text/float_format.h"
#include "common/text/str_utils.h"

namespace kx {

namespace {
// Socket closed and not logged in, or its login refused: a command may log it in.
bool AwaitsLogin(const TConnectionRec* rec) {
    return !IsConnectedRec(rec) && (rec->LoginState == lsNotLoggedIn || rec->LoginState == lsLoginFailed);
}

void TrimRequestParam(TOMS_Request& request, std::string_view name) {
    const std::string value = request.GetParam(name);
    const std::string trimmed(TrimControlsView(value));
    if (trimmed != value) request.SetParam(name, trimmed);
}
}  // namespace

int TfrmMain::ExecuteRequest(std::unique_ptr<TOMS_Request>& request) {
    if (!request) return crUnknownKind;
    int result = crFailed;
    // The caller hands the request over: one not taken or not done goes here.
    struct TFreeUnlessDone {
        std::unique_ptr<TOMS_Request>& request;
        int& result;
        ~TFreeUnlessDone() {
            if (result != crDone) request.reset();
        }
    } freeUnlessDone{request, result};
    TrimRequestParam(*request, "server");
    TrimRequestParam(*request, "database");
    TConnectionRec* connection = CommandActiveConnection();
    if (!SessionOf(connection)) return result = crNoConnection;
    if (executor_->DispatchCommandRequest(connection, request) > 0) return result = crDone;
    std::string errMess;
    result = ExecuteCommand(this, request->GetName(), request->GetParamsText(), {}, {}, errMess,
                            !request->OnResult);
    request->ResultText = errMess;
    return result;
}

// The same choice as the main window's own active connection.
TConnectionRec* TfrmMain::CommandActiveConnection() const { return GetActiveConnection(); }

void TfrmMain::CommandSelectSolution(int solutionId, TConnectionRec* connection) {
    if (solutionId == 0 || !connection || connection->DbVersion.a != 4) return;
    TfrmConnections* frame = Connections();
    if (AwaitsLogin(connection) && openDatabases_ && frame && frame->FocusDatabase(connection)) {
        // Taken when the database opens: the last database's solution is activated.
        openDatabases_->LastServer = connection->Server.str();
        openDatabases_->LastPort = connection->Port.empty() ? "4050" : connection->Port.str();
        openDatabases_->LastAlias = connection->Alias.str();
        openDatabases_->LastSolId = solutionId;
        return;
    }
    if (TKartexOpenDatabase* session = SessionOf(connection, false)) session->Solutions->SetActiveSolution(solutionId);
}

void TfrmMain::CommandDeferUntilLogin(TCommandRun& run) {
    run.Result = crDeferred;
    executor_->SetPending(run.Call);
    executor_->RedirectAsked = false;
    int solutionId = 0;
    TryStrToInt(std::string(TrimControlsView(ExtractParamValue(run.Call.Params, "sol"))), solutionId);
    CommandSelectSolution(solutionId, run.Connection);
    TConnectionRec* rec = run.Connection;
    TfrmConnections* frame = Connections();
    if (rec && AwaitsLogin(rec) && frame && frame->FocusDatabase(rec))
        LoginDatabase(rec->Server.str(), rec->Port.str(), rec->Alias.str(), false);
}

bool TfrmMain::RunPendingCommand() {
    if (executor_->Busy() && executor_->CommandPending()) {
        // Never inside another command (a login waits inside one): once it has ended.
        QTimer::singleShot(TimerDBOpened.interval(), this, [this] { RunPendingCommand(); });
        return true;
    }
    std::optional<TCommandCall> call = executor_->TakeReadyPending();
    if (!call) return false;
    std::string errMess;  // the executor has shown it where asked
    executor_->Execute(*call, errMess);
    executor_->RedirectAsked = false;
    return true;
}

void TfrmMain::CommandLogToConsole(const std::string& command, const std::string& params) const {
    TfrmConnections* frame = Connections();
    if (frame && frame->acOMSActivity && frame->acOMSActivity->isChecked()) frame->LogOMSActivity(command, params);
}

}  // namespace kx
