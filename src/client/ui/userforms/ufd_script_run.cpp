/*
 * Compiles a script and runs either its main block or one named function, turning failures into
 * exceptions. The text comes straight from the caller or, by module name, from the script cache;
 * both ways meet in RunScriptText. A table keyed by engine address ties an engine to its handler
 * and to the text last given to it, so that a run-time error can be reported together with its
 * source. The handler has to be set before the run, since the text is recorded only for engines
 * already in the table.
 */
#include "client/ui/userforms/ufd_script_run.h"

#include <map>
#include <memory>

#include "client/core/plugins/script_cache.h"
#include "client/core/plugins/script_cache_kinds.h"
#include "client/ui/scripting/script_watchdog.h"

namespace kx {
namespace {

struct TUfdHandledEngine {
    TScriptExceptionHandler Handler;
    std::string Text;
};

std::map<const TScriptEngine*, TUfdHandledEngine>& UfdExceptionHandlers() {
    static std::map<const TScriptEngine*, TUfdHandledEngine> handlers;
    return handlers;
}

// The engine's run-time error: its handler hears of it, the caller gets it
// raised. A run the user chose to stop just ends: no error box follows.
void UfdFailedRun(TScriptEngine& engine) {
    if (engine.Error().kind == kScriptStoppedKind) return;
    // The handler runs to its end before the throw, so it sees the error before any caller can
    // catch it.
    ReportScriptException(engine);
    throw EScriptRunError(engine.Error().message);
}

}  // namespace

void SetScriptExceptionHandler(TScriptEngine& engine, TScriptExceptionHandler handler) {
    // Only the Handler member is assigned, so replacing a handler keeps the text recorded for the
    // engine.
    if (handler) UfdExceptionHandlers()[&engine].Handler = std::move(handler);
    else UfdExceptionHandlers().erase(&engine);
}

void ReportScriptException(TScriptEngine& engine) {
    const auto it = UfdExceptionHandlers().find(&engine);
    if (it == UfdExceptionHandlers().end()) return;
    // Copies: the handler may remove itself.
    const TUfdHandledEngine handled = it->second;
    handled.Handler(engine, engine.Error(), handled.Text);
}

TScriptValues ScriptParamsArgs(const std::vector<std::string>& params) {
    if (params.empty()) return {};
    auto box = std::make_shared<TScriptBox>();
    for (const std::string& p : params) box->items.push_back(TScriptValue::Str(p));
    // The strings travel as one argument: {"a", "b"} becomes a single array of two items, not two
    // arguments.
    return {TScriptValue::Boxed(TScriptValueKind::Array, std::move(box))};
}

void RunScriptText(const std::string& text, const std::string& languageName, const std::string& functionName,
                   TScriptEngine* engine, const std::vector<std::string>& params) {
    // The return is silent, so a caller cannot tell a skipped run from a successful one.
    if (!engine || ScriptKindFromLanguage(languageName) != 1) return;
    engine->Options().allowNoMainBegin = true;
    engine->Options().allowNoMainEnd = true;
    engine->Options().shortCircuit = true;
    // Looked up with find, not operator[]: an entry made here would hold an empty handler, and
    // calling that in ReportScriptException would throw. The text is stored before compiling, so
    // it is in place for any error of the run.
    if (const auto it = UfdExceptionHandlers().find(engine); it != UfdExceptionHandlers().end()) it->second.Text = text;
    // A compile failure goes to the caller alone; the handler is not told of it.
    if (!engine->Compile(text)) throw EScriptRunError(engine->MessagesText());
    if (functionName.empty()) {
        if (!engine->Execute()) UfdFailedRun(*engine);
        return;
    }
    TScriptValues args = ScriptParamsArgs(params);
    if (!engine->CallFunction(functionName, args)) UfdFailedRun(*engine);
}

void ExecuteScriptMethod(const std::string& module, const std::string& name, const std::vector<std::string>& params,
                         TScriptEngine* engine) {
    const TScriptItem* item = ScriptCache().FindScript(module);
    if (!item) throw EScriptRunError("Script '" + module + "' not found");
    // Owns the fresh engine until the run has ended, also when it ends in an exception. An engine
    // passed in stays the caller's.
    std::unique_ptr<TScriptEngine> own;
    if (!engine) {
        own = std::make_unique<TScriptEngine>();
        engine = own.get();
        // Only the engine made here is put under watch; a passed one is used as its owner set it
        // up.
        WatchClientScript(*engine);
    }
    RunScriptText(item->Source, ScriptLanguageName(item->Kind), name, engine, params);
}

}  // namespace kx
