#pragma once
// Running a script text or a method of a stored script in an engine, as
// form controls, calculated controls and script commands do. A failure is
// raised as EScriptRunError with the compiler's messages or the run-time
// error's text; an engine's exception handler (set by its owner) is told of
// every run-time error first.
#include <functional>
#include <string>
#include <vector>

#include "common/script/script_engine.h"
#include "common/script/script_error.h"

namespace kx {

// The handler hears of the error and of the script text the engine last
// compiled through RunScriptText.
using TScriptExceptionHandler =
    std::function<void(TScriptEngine& engine, const TScriptRunErrorInfo& error, const std::string& scriptText)>;

// The handler of the engine's run-time errors; an empty one removes it.
void SetScriptExceptionHandler(TScriptEngine& engine, TScriptExceptionHandler handler);
// Tells the engine's handler (when it has one) of its last run-time error.
void ReportScriptException(TScriptEngine& engine);

// The parameters as the script's array of strings; no argument at all
// when there are none.
TScriptValues ScriptParamsArgs(const std::vector<std::string>& params);

// Only PascalScript runs (any case), and only with an engine: compiles the
// text without requiring the main block's begin and end and with short
// circuit evaluation, then runs functionName with the parameters, or the
// main block when the name is empty. Other languages run nothing.
void RunScriptText(const std::string& text, const std::string& languageName, const std::string& functionName,
                   TScriptEngine* engine, const std::vector<std::string>& params);

// Runs the function name of the cached script module (ScriptCache) with
// the parameters in the engine (a fresh one when none is given).
void ExecuteScriptMethod(const std::string& module, const std::string& name, const std::vector<std::string>& params,
                         TScriptEngine* engine = nullptr);

}  // namespace kx
