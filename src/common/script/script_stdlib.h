#pragma once
// The standard routines of fixed declaration, grouped by theme; each group
// appends its declarations and routines.
#include <string>
#include <vector>

#include "common/script/script_program.h"

namespace kx {

void AddScriptTextRoutines(std::vector<TScriptHostDecl>& out);     // strings, Format, variants
void AddScriptNumberRoutines(std::vector<TScriptHostDecl>& out);   // math, dates, exceptions

// Format of Delphi over an "array of const" value.
std::string ScriptFormat(TScriptRun& run, const std::string& format, const TScriptValue& args);

// One declaration and its routine.
inline void AddScriptRoutine(std::vector<TScriptHostDecl>& out, const char* declaration, TScriptHostFunction fn) {
    TScriptHostDecl d;
    d.kind = TScriptHostDecl::Kind::Function;
    d.text = declaration;
    d.function = std::move(fn);
    out.push_back(std::move(d));
}

}  // namespace kx
