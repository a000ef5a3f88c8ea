#include "client/ui/scripting/script_watchdog.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <memory>

#include "client/ui/lang_text.h"
#include "common/text/format_text.h"
#include "common/ui/dialogs/message_dialog.h"

namespace kx {

TScriptWatchdog::TScriptWatchdog(int64_t limitMs, TActions actions)
    : limitMs_(limitMs), actions_(std::move(actions)), nextQuestion_(limitMs), nextPaint_(kScriptPaintEveryMs) {}

bool TScriptWatchdog::Check(int64_t elapsedMs) {
    if (elapsedMs < last_) {
        // A new run counts from its own start.
        nextQuestion_ = limitMs_;
        nextPaint_ = kScriptPaintEveryMs;
    }
    last_ = elapsedMs;
    if (rebase_) {
        // The time of the question is the user's, not the script's.
        rebase_ = false;
        nextQuestion_ = elapsedMs + limitMs_;
    }
    // A run that starts while the question shows (a timer's script) waits
    // for the answer of the first.
    if (asking_) return true;
    if (elapsedMs >= nextPaint_) {
        nextPaint_ = elapsedMs + kScriptPaintEveryMs;
        if (actions_.keepPainting) actions_.keepPainting();
    }
    if (limitMs_ <= 0 || elapsedMs < nextQuestion_ || !actions_.askStop) return true;
    asking_ = true;
    const bool stop = actions_.askStop(elapsedMs);
    asking_ = false;
    nextQuestion_ = elapsedMs + limitMs_;
    rebase_ = true;
    return !stop;
}

namespace {

bool AskToStop(int64_t elapsedMs) {
    const std::string text = LangConst("MT_SCRIPTRUNNING", "Skript běží již %d s. Chcete ho zastavit?");
    const std::string question = FormatText(text, {elapsedMs / 1000});
    return MsgBox(question, LangConst("MT_QUESTION", "Dotaz"), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

}  // namespace

void KeepScriptWindowsPainting() {
    // The user's clicks and keys wait for the script's end; a click could
    // close the window whose script runs.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void WatchClientScript(TScriptEngine& engine) {
    auto watchdog = std::make_shared<TScriptWatchdog>(kScriptQuestionAfterMs,
                                                      TScriptWatchdog::TActions{AskToStop, KeepScriptWindowsPainting});
    engine.OnRunning = [watchdog](int64_t elapsedMs) { return watchdog->Check(elapsedMs); };
}

}  // namespace kx
