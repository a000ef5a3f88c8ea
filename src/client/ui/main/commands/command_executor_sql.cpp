// sql and dbsetup: client SQL and database scripts sent through the session,
// and what their replies show; shellExec.
#include <QMessageBox>

#include <set>

#include "client/core/connections/connection_rec.h"
#include "client/core/session/open_databases.h"
#include "client/ui/main/commands/command_executor.h"
#include "client/ui/main/main_form.h"
#include "client/ui/framework/qvc_form.h"
#include "common/files/process_utils.h"
#include "common/language/language_manager.h"
#include "common/text/str_utils.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/ui/dialogs/shell_dialogs.h"

namespace kx {

namespace {
// "/n" in a reply stands for a line break.
std::string ReplyLines(std::string text) {
    for (size_t at = text.find("/n"); at != std::string::npos; at = text.find("/n", at + 2)) text.replace(at, 2, "\r\n");
    return text;
}

void ShowAlert(const std::string& text, const std::string& caption, bool error) {
    auto* box = new QMessageBox(error ? QMessageBox::Critical : QMessageBox::Information,
                                QString::fromStdString(caption), QString::fromStdString(text), QMessageBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
}
}  // namespace

void TCommandExecutor::RunSqlCommand(TCommandRun& run, bool dbsetup) {
    const std::string extra(TrimControlsView(run.Call.Extra));
    sqlParams_ = run.Params;
    // No placeholders are known yet: the texts are sent as given.
    const std::string confirm(TrimControlsView(run.Param("confirm")));
    if (!confirm.empty() &&
        main_.MessageBox(confirm, LangConst("MT_QUESTION", "Dotaz"), MB_YESNO | MB_ICONQUESTION, {}) != IDYES)
        return;
    TKartexOpenDatabaseList* list = OpenDatabases();
    TKartexOpenDatabase* session = list && run.Connection ? list->FindByConnection(run.Connection, true) : nullptr;
    if (!session) return run.FailWithText(crNoConnection);
    if (!dbsetup) {
        if (!extra.empty()) TKartexOpenDatabase::SendSqlTxt(*session, extra);
        return;
    }
    StringList params = run.Params;
    const int sol = run.IntParam("sol", 0);
    if (const int at = IndexOfParam(params, "sol"); at >= 0) params.erase(params.begin() + at);
    SetParamValue(params, "SOL_ID", std::to_string(sol != 0 ? sol : session->SolIdValue()));
    TTemplateStorage storage;
    storage.Location = run.Param("tmplLocation");
    storage.User = run.Trimmed("tmplUsername");
    TKartexOpenDatabase::ExecuteDbsScript(*session, storage, extra, JoinCommaQuoted(params));
}

void TCommandExecutor::InstallReplyHandlers(TKartexOpenDatabase& session) {
    session.OnSqlTxtDone = [this](TKartexOpenDatabase& s, const std::string& text) { SqlDone(s, text); };
    session.OnSqlTxtFailed = [this](TKartexOpenDatabase& s, const std::string& text) { SqlFailed(s, text); };
}

void TCommandExecutor::SqlDone(TKartexOpenDatabase& session, const std::string& reply) {
    RefreshAfterSql(session.Connection);
    const std::string text = reply.empty() ? std::string(TrimControlsView(ParamValue(sqlParams_, "done"))) : reply;
    if (text.empty()) return;
    const std::string caption = LangConst("MT_INFORMATION", "Informace");
    if (text[0] == '%') return ShowReply(ReplyLines(text.substr(1)), false);
    main_.MessageBox(ReplyLines(text), caption, MB_ICONINFORMATION, {});
}

// refreshAllWindows: every window of the connection; refreshAll: the active
// window of the connection when it shows data the statement may change;
// refreshOne: the active classes window of the connection.
void TCommandExecutor::RefreshAfterSql(TConnectionRec* connection) {
    if (ParamValue(sqlParams_, "refreshAllWindows") == "1") {
        for (TQVC_Form* form : main_.ChildForms())
            if (form->GetConnection() == connection) form->RefreshData();
        return;
    }
    TQVC_Form* active = main_.ActiveChildForm();
    if (!active || active->GetConnection() != connection) return;
    static const std::set<std::string> refreshedByAll{"TfrmView_Tree", "TfrmTimeSheet", "TfrmClasses",
                                                      "TfrmProperties", "TfrmRelations", "TfrmRecycleBin"};
    const std::string className = active->ClassName();
    if (ParamValue(sqlParams_, "refreshAll") == "1" ? refreshedByAll.contains(className)
                                                    : ParamValue(sqlParams_, "refreshOne") == "1" &&
                                                          className == "TfrmClasses")
        active->RefreshData();
}

void TCommandExecutor::SqlFailed(TKartexOpenDatabase&, const std::string& reply) {
    const std::string common = LangConst("MT_COMMONERROR", "Chyba");
    const std::string text = ReplyLines(reply);
    if (!text.empty() && text[0] == '%') return ShowReply(common + "\r\n\r\n" + text.substr(1), true);
    main_.MessageBox(common, LangConst("MT_ERROR", "Chyba"), MB_ICONERROR, text);
}

void TCommandExecutor::ShowReply(const std::string& text, bool error) {
    const std::string caption = error ? LangConst("MT_ERROR", "Chyba") : LangConst("MT_INFORMATION", "Informace");
    if (Services.Alert) return Services.Alert(text, caption, error);
    ShowAlert(text, caption, error);
}

// Programs start with their parameters as arguments, never through a shell;
// documents go to the desktop's opener.
void TCommandExecutor::RunShellExec(TCommandRun& run) {
    const std::string file = run.Trimmed("filename");
    std::string verb = run.Trimmed("cmdverb");
    if (verb.empty()) verb = "open";
    const int code = verb == "open" ? ShellExecute(verb, file, run.Param("cmdparams")) : 31;
    std::string reason;
    if (ShellExecErrorText(code, reason)) return;
    run.Fail(crFailed, LangFormat("MC_SHELLEXECERROR", {file}, "Soubor \"%s\" nelze otevřít.") + "\r\n\r\n" + reason);
}

}  // namespace kx
