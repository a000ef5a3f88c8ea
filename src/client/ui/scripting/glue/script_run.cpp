/*
 * Compiles script texts and runs them, either in an engine the caller supplies or in one kept with
 * the cached script's item. Both ways end in Run, which turns a failed run into a call of the
 * engine's handler followed by an EScriptRunError; a failed compilation raises the same error
 * without the handler. The handlers sit in one map keyed by engine address, so an entry has to be
 * removed, by setting an empty handler, before its engine goes away.
 */
#include "client/ui/scripting/glue/script_run.h"

#include <map>
#include <memory>

#include "client/core/plugins/script_cache.h"
#include "client/core/plugins/script_cache_kinds.h"
#include "client/ui/scripting/script_host_hooks.h"

namespace kx {

namespace {

struct THandledEngine {
    TScriptExceptionHandler Handler;
    std::string Text;
};

std::map<const TScriptEngine*, THandledEngine>& ExceptionHandlers() {
    static std::map<const TScriptEngine*, THandledEngine> handlers;
    return handlers;
}

// The engine's run-time error: its handler hears of it, the caller gets it
// raised. A run the user chose to stop just ends: no error box follows.
void FailedRun(TScriptEngine& engine) {
    if (engine.Error().kind == kScriptStoppedKind) return;
    // The handler is called before the throw, so it runs while the caller's frames still stand.
    ReportScriptException(engine);
    throw EScriptRunError(engine.Error().message);
}

void SetCompileOptions(TScriptEngine& engine) {
    engine.Options().allowNoMainBegin = true;
    engine.Options().allowNoMainEnd = true;
    engine.Options().shortCircuit = true;
}

void Run(TScriptEngine& engine, const std::string& functionName, const std::vector<std::string>& params) {
    if (functionName.empty()) {
        if (!engine.Execute()) FailedRun(engine);
        return;
    }
    TScriptValues args = ScriptParamsArgs(params);
    if (!engine.CallFunction(functionName, args)) FailedRun(engine);
}

// The engine a cached script keeps between its runs.
class TCachedScriptEngine : public TScriptObject {
public:
    TClientScriptEngine Client;
};

}  // namespace

void SetScriptExceptionHandler(TScriptEngine& engine, TScriptExceptionHandler handler) {
    if (handler) ExceptionHandlers()[&engine].Handler = std::move(handler);
    else ExceptionHandlers().erase(&engine);
}

void ReportScriptException(TScriptEngine& engine) {
    const auto it = ExceptionHandlers().find(&engine);
    if (it == ExceptionHandlers().end()) return;
    // A copy: the handler may remove itself.
    const THandledEngine handled = it->second;
    handled.Handler(engine, engine.Error(), handled.Text);
}

// {"a", "b"} gives one argument, an array of two strings, not two arguments; an empty list gives
// none, which suits a procedure declared without parameters.
TScriptValues ScriptParamsArgs(const std::vector<std::string>& params) {
    if (params.empty()) return {};
    auto box = std::make_shared<TScriptBox>();
    for (const std::string& p : params) box->items.push_back(TScriptValue::Str(p));
    return {TScriptValue::Boxed(TScriptValueKind::Array, std::move(box))};
}

void ExecuteScriptText(const std::string& text, const std::string& languageName, const std::string& functionName,
                       TScriptEngine* engine, const std::vector<std::string>& params) {
    if (!engine || ScriptKindFromLanguage(languageName) != 1) return;
    SetCompileOptions(*engine);
    // Stored before compiling, so a later run-time error is reported with the text that runs. The
    // lookup uses find because operator[] would add an entry with an empty handler, and calling
    // that throws std::bad_function_call.
    if (const auto it = ExceptionHandlers().find(engine); it != ExceptionHandlers().end()) it->second.Text = text;
    if (!engine->Compile(text)) throw EScriptRunError(engine->MessagesText());
    Run(*engine, functionName, params);
}

void ExecuteScriptMethod(const std::string& script, const std::string& method, const std::vector<std::string>& params,
                         TScriptEngine* engine) {
    TScriptItem* item = ScriptCache().FindScript(script);
    if (!item || !item->Enabled) return;
    const TScriptMethod* found = method.empty() ? nullptr : TScriptCache::FindMethod(item, method);
    ExecuteScriptItem(item, found, params, engine);
}

void ExecuteScriptItem(TScriptItem* item, const TScriptMethod* method, const std::vector<std::string>& params,
                       TScriptEngine* engine) {
    if (!item || !item->Enabled || item->Kind != 1) return;
    const std::string name = method ? method->Name : std::string();
    if (engine) return ExecuteScriptText(item->Source, "pascalscript", name, engine, params);
    // An item without an engine, or with an object of another type, gives nullptr here and gets a
    // new engine below.
    auto* kept = dynamic_cast<TCachedScriptEngine*>(item->Script());
    if (kept && item->Compiled()) return Run(kept->Client.Engine(), name, params);
    std::unique_ptr<TCachedScriptEngine> made;
    if (!kept) {
        made = std::make_unique<TCachedScriptEngine>();
        kept = made.get();
    }
    TScriptEngine& own = kept->Client.Engine();
    SetCompileOptions(own);
    if (!own.Compile(item->Source)) {
        // Copied first: SetScript(nullptr) lets go of the kept engine that own refers to.
        const std::string messages = own.MessagesText();
        if (!made) item->SetScript(nullptr, false);
        throw EScriptRunError(messages);
    }
    // Kept compiled from now on, unless the script asks to compile at every run.
    if (made) item->SetScript(std::move(made), !item->NeedsRecompile());
    // The reference own outlives the move of made, since only the pointer changes hands. The item
    // holds the engine before the run starts, so a run-time error does not cost the next call a
    // compilation.
    Run(own, name, params);
}

TScriptEngine* KeptScriptEngine(const TScriptItem& item) {
    auto* kept = dynamic_cast<TCachedScriptEngine*>(item.Script());
    return kept ? &kept->Client.Engine() : nullptr;
}

bool RunKeptScriptProcedure(const TScriptItem& item, std::string_view name) {
    TScriptEngine* engine = KeptScriptEngine(item);
    // A script that asks for recompiling is never marked compiled, so it answers false here even
    // after a run.
    if (!engine || !item.Compiled()) return false;
    // A missing procedure still answers true: false is kept for an engine that cannot be used.
    if (engine->FindProcedure(name) >= 0) Run(*engine, std::string(name), {});
    return true;
}

void FinalizeScript(TScriptObject& script) {
    auto* kept = dynamic_cast<TCachedScriptEngine*>(&script);
    if (!kept || !kept->Client.Engine().Compiled() || kept->Client.Engine().FindProcedure("_Finalize") < 0) return;
    try {
        // Run still tells the engine's handler of a failure; only the exception stops here.
        Run(kept->Client.Engine(), "_Finalize", {});
    } catch (const std::exception&) {
    }
}

}  // namespace kx
