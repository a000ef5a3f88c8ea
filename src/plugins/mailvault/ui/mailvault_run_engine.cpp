// How the window's runs go from step to step: a step that raises ends its
// run on the log page, and the server commands of a run are counted while
// their reply is awaited, so the window is not closed under them.
#include "common/language/language_manager.h"
#include "common/ui/dialogs/message_dialog.h"
#include "plugins/mailvault/ui/mailvault_window.h"
#include "plugins/support/server_commander.h"

namespace mailvault {

void TfrmMailvault::RunStep(const std::function<void()>& step) {
    if (closed_) return;
    try {
        step();
    } catch (const std::exception& e) {
        // The run cannot go on; the window stays closable.
        kx::ShowExceptionDlg(e, this, {});
        BreakRun(e.what());
    }
}

void TfrmMailvault::BreakRun(const std::string& reason) {
    MarkPending = false;
    FinishRun(kx::LangFormat("STR_RUN_BROKEN", {reason}, "Zpracování bylo přerušeno: %s"));
}

void TfrmMailvault::Send(const std::string& name, const std::string& params, const std::string& stream,
                         std::function<void(kx::TTCPCommand&)> done) {
    ++PendingCount;
    const bool sent = kx::ServerCommander().SendCommand(name, params, this, stream, [this, done](kx::TTCPCommand& reply) {
        --PendingCount;
        RunStep([&] { done(reply); });
    });
    (void)sent;  // an unsent command has had its callback with "commandFail"
}

}  // namespace mailvault
