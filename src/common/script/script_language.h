#pragma once
// Which script languages run. Scripts of JavaScript and VBScript are known,
// listed and highlighted, but only the Pascal dialect has an interpreter.
#include <string_view>

namespace kx {

// True for "pascalscript" in any ASCII case: the one language that runs.
bool ScriptLanguageRuns(std::string_view language);
// True for the language names scripts are stored with: "pascalscript",
// "javascript", "vbscript" (any ASCII case).
bool ScriptLanguageKnown(std::string_view language);

}  // namespace kx
