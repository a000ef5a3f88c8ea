// The main window's share of the client updates: the checkVersions answer
// waits for the main window's timer, then the update step runs.
#include <QMetaObject>

#include "client/ui/connections/connections_frame.h"
#include "client/ui/main/client_update_install.h"
#include "client/ui/main/main_form.h"
#include "common/files/folders.h"
#include "common/language/language_manager.h"
#include "common/text/param_list.h"
#include "common/text/time_utils.h"

namespace kx {

// Starts the wait only for a list that was kept. A timer already running is not restarted, so its
// current wait is not prolonged.
void TfrmMain::VersionsChecked(TConnectionRec& connection, const std::string& stream) {
    if (!ClientUpdate.Keep(connection, stream) || TimerWait.isActive()) return;
    TimerWaitTag = 0;
    TimerWait.start();
}

// Returning early leaves the list kept, so a later call can still offer it.
void TfrmMain::RunClientUpdate() {
    TfrmConnections* frame = Connections();
    if (!ClientUpdate.Pending() || !frame || Stopping()) return;
    // The hooks are set again on each run, since the frame they capture may differ from the last
    // one; Start, Prepare and PublisherCertificate are not touched here.
    TClientUpdateStepHooks& hooks = ClientUpdate.Hooks;
    hooks.ErrorLine = [this](const std::string& text) { AddServerError(text); };
    hooks.ConsoleLine = [frame](const std::string& text) { frame->AddConsoleLine(text, false); };
    hooks.ImportShortCuts = [this](const std::string& folder) {
        if (Hooks.ImportShortCutUpdates) Hooks.ImportShortCutUpdates(folder);
    };
    // The setup replaces this program: the client ends as its Konec ends it.
    hooks.CloseMain = [this] { QMetaObject::invokeMethod(this, [this] { close(); }, Qt::QueuedConnection); };
    // CloseMain only queues close(), so the main window ends after Run has returned to the event
    // loop.
    ClientUpdate.Run(this, frame->Manager());
}

// Takes over add-ons from the comma-separated locations, then records the check and merges the
// shortcuts. Without a connections frame it works the same but writes no console lines.
void TfrmMain::StartImportedAddOns(const std::string& locations) {
    TClientUpdateServices services;
    services.Start = StartUpdateProgram;
    services.Error = [this](const std::string& text) { AddServerError(text); };
    if (TfrmConnections* frame = Connections())
        services.Log = [frame](const std::string& event, const std::string& file) {
            frame->AddConsoleLine(event + " " + file, false);
        };
    services.LangId = LanguageManager().GetLangID();
    const std::string folder = ClientUpdatesDir();
    const std::string common = GetUserDataFolder(TSpecialFolder::CommonAppData) + "Updates/Client/";
    if (!TakeImportedAddOns(SplitCommaQuoted(locations), common, folder, services)) return;
    // One time for both the file and the manager, so the two records agree.
    const std::string now = DateTimeToDEF_DateTimeFormat(Now());
    try {
        WriteShortcutsCheck(folder, now);
    } catch (const std::exception& e) {
        // A failed write is reported but does not stop the import; LastCheck still gets the new
        // time.
        ReportException("StartImportedAddOns", e);
    }
    if (TfrmConnections* frame = Connections()) frame->Manager().LastCheck = now;
    if (Hooks.ImportShortCutUpdates) Hooks.ImportShortCutUpdates(folder);
}

}  // namespace kx
