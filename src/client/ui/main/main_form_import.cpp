// The main window's data import: the chooser over the active database, its
// script answers routed to it while it runs.
#include "client/core/connections/connection_rec.h"
#include "client/core/session/open_databases.h"
#include "client/ui/import/impwiz_host.h"
#include "client/ui/main/main_form.h"

namespace kx {

void TfrmMain::RunImportChooser(const std::string& plugin, const std::string& params) {
    TConnectionRec* connection = GetActiveConnection();
    TKartexOpenDatabaseList* list = OpenDatabases();
    TKartexOpenDatabase* session = list && connection ? list->FindByConnection(connection, true) : nullptr;
    const TImportChooserCallbacks callbacks = ImportChooserCallbacks([this] { return GetActiveConnection(); });
    bool imported = false;
    {
        const TImportChooserRouting routing(session);
        imported = ShowImportWizardEx(plugin, plugin.empty() ? std::string() : params, !plugin.empty(),
                                      callbacks.ImportData, callbacks.UniversalImport, callbacks.DocumentsImport,
                                      ConnectionDisplayName(connection));
    }
    if (imported && connection) RefreshConnectionLater(connection);
}

}  // namespace kx
