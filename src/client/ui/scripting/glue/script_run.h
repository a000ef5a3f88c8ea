#pragma once
// Running scripts: a text in an engine, or a cached script's method. A
// cached script run without an engine of the caller compiles once into an
// engine of its own, kept by the script's item, and runs that engine again
// at later calls; "{$RECOMPILE}" in its text compiles it at every call.
// Only the Pascal dialect runs: JavaScript and VBScript scripts run nothing.
// A failure is raised as EScriptRunError with the compiler's messages (one
// a line) or the run-time error's text; an engine's exception handler (set
// by its owner) hears of every run-time error first.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/script/script_engine.h"
#include "common/script/script_error.h"

namespace kx {

class TScriptItem;
class TScriptObject;
class TScriptMethod;

using TScriptExceptionHandler =
    std::function<void(TScriptEngine& engine, const TScriptRunErrorInfo& error, const std::string& scriptText)>;

// The handler of the engine's run-time errors; an empty one removes it.
void SetScriptExceptionHandler(TScriptEngine& engine, TScriptExceptionHandler handler);
// Tells the engine's handler (when it has one) of its last run-time error.
void ReportScriptException(TScriptEngine& engine);

// The parameters as the script's array of strings; no argument at all when
// there are none.
TScriptValues ScriptParamsArgs(const std::vector<std::string>& params);

// Compiles the text in the engine (the main block may lack its begin and
// end, Boolean expressions stop early), then runs functionName with the
// parameters, or the main block when the name is empty. Nothing without an
// engine or for another language than "pascalscript" (any case).
void ExecuteScriptText(const std::string& text, const std::string& languageName, const std::string& functionName,
                       TScriptEngine* engine, const std::vector<std::string>& params);

// The cached script of that name (ScriptCache), when it exists and is
// switched on: its method (the main block when the name is empty or unknown).
void ExecuteScriptMethod(const std::string& script, const std::string& method, const std::vector<std::string>& params,
                         TScriptEngine* engine = nullptr);
void ExecuteScriptItem(TScriptItem* item, const TScriptMethod* method, const std::vector<std::string>& params,
                       TScriptEngine* engine = nullptr);

// The engine a cached script keeps between its runs; nullptr before its first run.
TScriptEngine* KeptScriptEngine(const TScriptItem& item);
// Runs the procedure of the script's kept, compiled engine when the script
// declares it; false when there is no such engine (the script must run whole).
// EScriptRunError when the procedure fails.
bool RunKeptScriptProcedure(const TScriptItem& item, std::string_view name);
// The script cache's last word to an engine that has run: its "_Finalize",
// when it declares one. A failure there is dropped with the engine.
void FinalizeScript(TScriptObject& script);

}  // namespace kx
