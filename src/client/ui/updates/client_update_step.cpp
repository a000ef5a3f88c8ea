/*
 * Holds one update list until its turn, offers it in a modal window and then decides how the
 * connection goes on. Keep stores the list with its socket, Run takes both out, shows the window
 * and either installs or deletes the downloads. Afterwards it closes the main window if the client
 * setup started, else hands the connection to the manager.
 */
#include "client/ui/updates/client_update_step.h"

#include "client/core/connections/connections_manager.h"
#include "client/ui/main/client_update_install.h"
#include "client/ui/updates/updates_window.h"
#include "common/language/language_manager.h"

namespace kx {

bool TClientUpdateStep::Keep(TConnectionRec& connection, const std::string& stream) {
    // The socket doubles as the sign that a list waits, so a connection without one cannot be
    // kept.
    if (Pending() || !connection.Socket) return false;
    socket_ = connection.Socket.get();
    connection_ = &connection;
    stream_ = stream;
    return true;
}

void TClientUpdateStep::Run(QWidget* parent, TConnectionsManager& manager) {
    // The members are emptied before the modal window opens, so a list that comes meanwhile can be
    // kept for a later Run.
    const QPointer<TConnectionData> socket = std::exchange(socket_, nullptr);
    TConnectionRec* connection = std::exchange(connection_, nullptr);
    const std::string stream = std::move(stream_);
    // The connection may have gone while the list waited.
    if (!socket || socket->ConnectionRec != connection) return;
    bool clientStarted = false;
    {
        // The inner scope destroys the window before the main window is closed or the connection
        // handed back. A list with nothing to offer skips the dialog and goes straight to the
        // handshake step.
        TfrmUpdates window(parent);
        window.OnErrorLine = Hooks.ErrorLine;
        window.OnLogLine = Hooks.ConsoleLine;
        window.PublisherCertificate = Hooks.PublisherCertificate;
        if (Hooks.Prepare) Hooks.Prepare(window);
        if (window.LoadUpdateList(stream)) {
            window.SetConnection(connection);
            if (window.ShowModal() == mrOk)
                clientStarted = Install(window, manager);
            else
                DeleteCancelledUpdates(window.DownloadedItems(), window.UpdatesDir);
        }
    }
    if (clientStarted) {
        if (Hooks.CloseMain) Hooks.CloseMain();
        return;
    }
    // Tested again because the connection can end while the modal window is open; the QPointer is
    // null once the socket object is deleted.
    if (socket && socket->ConnectionRec == connection) manager.AfterHandshake(*socket);
}

bool TClientUpdateStep::Install(const TfrmUpdates& window, TConnectionsManager& manager) {
    TClientUpdateServices services;
    services.Start = Hooks.Start ? Hooks.Start : StartUpdateProgram;
    services.Log = [this](const std::string& event, const std::string& file) {
        if (Hooks.ConsoleLine) Hooks.ConsoleLine(event + " " + file);
    };
    services.Error = Hooks.ErrorLine;
    services.LangId = LanguageManager().GetLangID();
    services.PublisherCertificate = Hooks.PublisherCertificate;
    const TClientUpdateResult result = InstallConfirmedUpdates(window.DownloadedItems(), window.UpdatesDir, services);
    // Left empty, LastCheck keeps its value and no shortcuts are imported.
    if (!result.NewestPackage.empty()) {
        manager.LastCheck = result.NewestPackage;
        if (Hooks.ImportShortCuts) Hooks.ImportShortCuts(window.UpdatesDir);
    }
    return result.ClientStarted;
}

}  // namespace kx
