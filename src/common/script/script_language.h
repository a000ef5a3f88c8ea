#pragma once
// Which script languages run, and running a script text the way stored
// scripts are run. Scripts of JavaScript and VBScript are known, listed and
// highlighted, but only the Pascal dialect has an interpreter.
#include <string_view>

#include "common/script/script_value.h"

namespace kx {

class TScriptEngine;

// True for "pascalscript" in any ASCII case: the one language that runs.
bool ScriptLanguageRuns(std::string_view language);
// True for the language names scripts are stored with: "pascalscript",
// "javascript", "vbscript" (any ASCII case).
bool ScriptLanguageKnown(std::string_view language);

// Runs the text in the engine when its language runs: compiled with the
// main block's begin and end optional and Boolean expressions
// short-circuit, then the method called with the parameters, or the main
// block without a method name. Raises EScriptRunError with the compiler's
// messages (one a line, CR LF), "compile failed", or the run-time error's
// message. Another language runs nothing: false.
bool ExecuteScriptText(TScriptEngine& engine, std::string_view text, std::string_view language,
                       std::string_view method, TScriptValues params = {});

}  // namespace kx
