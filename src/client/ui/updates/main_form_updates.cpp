// The main window's share of the client updates: the checkVersions answer
// waits for the main window's timer, then the update step runs.
#include <QMetaObject>

#include "client/ui/connections/connections_frame.h"
#include "client/ui/main/main_form.h"

namespace kx {

void TfrmMain::VersionsChecked(TConnectionRec& connection, const std::string& stream) {
    if (!ClientUpdate.Keep(connection, stream) || TimerWait.isActive()) return;
    TimerWaitTag = 0;
    TimerWait.start();
}

void TfrmMain::RunClientUpdate() {
    TfrmConnections* frame = Connections();
    if (!ClientUpdate.Pending() || !frame || Stopping()) return;
    TClientUpdateStepHooks& hooks = ClientUpdate.Hooks;
    hooks.ErrorLine = [this](const std::string& text) { AddServerError(text); };
    hooks.ConsoleLine = [frame](const std::string& text) { frame->AddConsoleLine(text, false); };
    hooks.ImportShortCuts = [this](const std::string& folder) {
        if (Hooks.ImportShortCutUpdates) Hooks.ImportShortCutUpdates(folder);
    };
    // The setup replaces this program: the client ends as its Konec ends it.
    hooks.CloseMain = [this] { QMetaObject::invokeMethod(this, [this] { close(); }, Qt::QueuedConnection); };
    ClientUpdate.Run(this, frame->Manager());
}

}  // namespace kx
