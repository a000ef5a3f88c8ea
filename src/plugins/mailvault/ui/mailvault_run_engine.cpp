// How the window's runs go from step to step: a step that raises ends its
// run on the log page, and the server commands of a run are counted while
// their reply is awaited, so the window is not closed under them. Data box
// calls are awaited beside the window, which the user may break off.
#include "common/language/language_manager.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/ui/dialogs/wait_dialog.h"
#include "plugins/mailvault/ui/mailvault_window.h"
#include "plugins/support/server_commander.h"

namespace mailvault {

void TfrmMailvault::WaitForDataBoxCalls() {
    binding_.SetCallRunner([this](const std::function<void()>& call) {
        const kx::TWaitTexts texts{MvText("STR_WAIT_CAPTION", "Čekání na datovou schránku"),
                                   MvText("STR_WAIT_SERVICE", "Čeká se na odpověď datové schránky..."),
                                   MvText("STR_WAIT_CANCELLING", "Spojení s datovou schránkou se přerušuje...")};
        return kx::RunBesideWithWait(call, texts, [this] { binding_.CancelCall(); });
    });
}

void TfrmMailvault::ReportCallFailure(const std::exception& e, bool breaksRun) {
    // The user reads what failed and what to do; the library's own text
    // stays behind the box's details and in the window log.
    const std::string text =
        dynamic_cast<const EVXCallError*>(&e) != nullptr
            ? MvText("ERR_VX_CALL", "Datová schránka neodpověděla nebo její odpověď nelze zpracovat.\n"
                                    "Zkontrolujte připojení k internetu a akci zopakujte.\n"
                                    "Trvá-li potíž, obraťte se na správce.")
            : MvText("ERR_RUN_FAILED", "Zpracování se nezdařilo kvůli neočekávané chybě.\n"
                                       "Akci zopakujte. Trvá-li potíž, obraťte se na správce\n"
                                       "a předejte mu podrobnosti této zprávy.");
    const std::string detail = kx::LangFormat("STR_RUN_DETAIL", {std::string(e.what())}, "Podrobnosti: %s");
    kx::MsgBox(text, MvText("MT_ERROR", "Chyba"), kx::MB_OK | kx::MB_ICONERROR, detail);
    const std::string reason = text.substr(0, text.find('\n'));
    if (breaksRun)
        BreakRun(reason);
    else
        AddLog(reason);
    AddLog(detail);
}

void TfrmMailvault::RunStep(const std::function<void()>& step) {
    if (closed_) return;
    try {
        step();
    } catch (const EVXCancelled&) {
        // The user's own choice: no error box, the log says why the run ended.
        MarkPending = false;
        FinishRun(MvText("STR_RUN_CANCELLED", "Zpracování bylo přerušeno tlačítkem Storno."));
    } catch (const std::exception& e) {
        // The run cannot go on; the window stays closable.
        ReportCallFailure(e, true);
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
