/*
 * Joins the import chooser to a connection's session. Each callback asks activeConnection again
 * when it is called, so a connection changed since then is used as it now stands. A script is sent
 * through the session, and its outcome comes back through the session's two handlers, which
 * TImportChooserRouting turns into calls of ImportFinished.
 */
#include "client/ui/import/impwiz_host.h"

#include "client/core/connections/connection_rec.h"
#include "client/core/session/open_databases.h"
#include "client/ui/import/dimp_wizard.h"
#include "client/ui/import/uimp_wizard.h"

namespace kx {

TImportChooserCallbacks ImportChooserCallbacks(std::function<TConnectionRec*()> activeConnection) {
    TImportChooserCallbacks callbacks;
    // The finder is captured by value, so the callbacks stay usable after the argument is gone.
    callbacks.ImportData = [activeConnection](const std::string& script) {
        TKartexOpenDatabaseList* list = OpenDatabases();
        TKartexOpenDatabase* session = list ? list->FindByConnection(activeConnection(), true) : nullptr;
        if (session) TKartexOpenDatabase::ExecuteDbsScript(*session, {}, script, "");
    };
    callbacks.UniversalImport = [activeConnection](QWidget* form, const std::string& scheme, std::string& report,
                                                   bool autoMode, const std::string& source) {
        return RunUniversalImport(activeConnection(), form, scheme, report, autoMode, source);
    };
    callbacks.DocumentsImport = [activeConnection](QWidget* form, const std::string& name, std::string& report) {
        return RunDocumentsImport(activeConnection(), form, name, report);
    };
    return callbacks;
}

TImportChooserRouting::TImportChooserRouting(TKartexOpenDatabase* session) : session_(session) {
    if (!session_) return;
    // Kept for the destructor, and so copied before the next lines replace them.
    done_ = session_->OnSqlTxtDone;
    failed_ = session_->OnSqlTxtFailed;
    // Captures nothing and looks up ImportWizard at each answer, so an answer with no chooser
    // running is dropped.
    session_->OnSqlTxtDone = [](TKartexOpenDatabase&, const std::string&) {
        if (ImportWizard) ImportWizard->ImportFinished({});
    };
    session_->OnSqlTxtFailed = [](TKartexOpenDatabase&, const std::string& text) {
        if (ImportWizard) ImportWizard->ImportFinished(text);
    };
}

TImportChooserRouting::~TImportChooserRouting() {
    // The session may have gone with its connection while the chooser ran.
    TKartexOpenDatabaseList* list = OpenDatabases();
    if (!session_ || !list || !list->FindSession(session_)) return;
    session_->OnSqlTxtDone = done_;
    session_->OnSqlTxtFailed = failed_;
}

}  // namespace kx
