/*
 * Wires a script engine so that its four hook points first run the shared glue step and then
 * whatever the process-wide slot holds at that moment. The slots are one static object shared by
 * the engines hooked here. The engine wrapper makes the engine, then its widgets, then installs
 * the hooks and the running-time watchdog.
 */
#include "client/ui/scripting/script_host_hooks.h"

#include "client/ui/scripting/glue/script_host_glue.h"
#include "client/ui/scripting/script_watchdog.h"
#include "common/script_ui/script_widgets.h"

namespace kx {

TScriptHostHooks& MainScriptHooks() {
    static TScriptHostHooks hooks;
    return hooks;
}

void InstallMainScriptHooks(TScriptEngine& engine, TScriptWidgets* widgets) {
    // The slots are read at each call: a main window made later still reaches the engine.
    const auto owner = [widgets] { return TScriptGlueOwner{ScriptGlueMainForm(), widgets, false}; };
    engine.OnCompImport = [](TScriptEngine& e) {
        ScriptCompImport(e);
        // Calling an empty std::function throws, so the slot is tested on each call; its int
        // result is dropped.
        if (MainScriptHooks().CompImport) MainScriptHooks().CompImport(e);
    };
    engine.OnExecImport = [](TScriptEngine& e) {
        ScriptExecImport(e);
        if (MainScriptHooks().ExecImport) MainScriptHooks().ExecImport(e);
    };
    engine.OnCompile = [owner](TScriptEngine& e) {
        ScriptCompile(e, owner());
        if (MainScriptHooks().Compile) MainScriptHooks().Compile(e);
    };
    engine.OnExecute = [owner](TScriptEngine& e) {
        ScriptExecute(e, owner());
        if (MainScriptHooks().Execute) MainScriptHooks().Execute(e);
    };
}

// The widgets are built on a reference to the engine, so engine_ has to stay declared before
// widgets_.
TClientScriptEngine::TClientScriptEngine()
    : engine_(std::make_unique<TScriptEngine>()), widgets_(std::make_unique<TScriptWidgets>(*engine_)) {
    InstallMainScriptHooks(*engine_, widgets_.get());
    WatchClientScript(*engine_);
}

// The widgets' values die before the engine that holds them.
TClientScriptEngine::~TClientScriptEngine() { widgets_.reset(); }

}  // namespace kx
