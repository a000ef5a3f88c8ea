#pragma once
// The four process-wide hooks every script engine of the client calls when
// it compiles and runs a script: the main window fills them when it is
// created, so that its host functions reach every script. An engine made
// here (TClientScriptEngine) calls them; empty slots do nothing.
#include <functional>
#include <memory>

#include "common/script/script_engine.h"

namespace kx {

class TScriptWidgets;

struct TScriptHostHooks {
    std::function<int(TScriptEngine&)> CompImport, ExecImport, Compile, Execute;
};

// The slots the main window fills.
TScriptHostHooks& MainScriptHooks();

// Points the engine's four hook points at the common steps every script
// gets (its owner the main window) and then at the process-wide slots.
void InstallMainScriptHooks(TScriptEngine& engine, TScriptWidgets* widgets = nullptr);

// An engine of the client with the program's classes (strings, components,
// forms) and the main window's hooks: what the script runner and the script
// editor run scripts in.
class TClientScriptEngine {
public:
    TClientScriptEngine();
    ~TClientScriptEngine();
    TClientScriptEngine(const TClientScriptEngine&) = delete;
    TClientScriptEngine& operator=(const TClientScriptEngine&) = delete;

    TScriptEngine& Engine() { return *engine_; }
    TScriptWidgets& Widgets() { return *widgets_; }

private:
    std::unique_ptr<TScriptEngine> engine_;
    std::unique_ptr<TScriptWidgets> widgets_;
};

}  // namespace kx
