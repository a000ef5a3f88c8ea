#pragma once
// Runs script texts in an engine with Writeln, as the tests of the
// interpreter need them.
#include <string>

#include "common/script/script_engine.h"

namespace kx::test {

struct ScriptOutcome {
    bool compiled = false;
    bool ran = false;
    std::string output;    // Writeln lines, each ending with "\n"
    std::string messages;  // the compiler's messages, or the run-time error
};

// An engine whose Writeln appends to *output.
inline void DeclareWriteln(TScriptEngine& engine, std::string* output) {
    engine.AddFunction("procedure Writeln(s: string);", [output](TScriptCall& c) { *output += c.Arg(0).s + "\n"; });
}

inline ScriptOutcome RunScript(const std::string& text, uint64_t maxSteps = 1000000) {
    ScriptOutcome r;
    TScriptEngine engine;
    engine.Limits().maxSteps = maxSteps;
    DeclareWriteln(engine, &r.output);
    r.compiled = engine.Compile(text);
    if (!r.compiled) {
        r.messages = engine.MessagesText();
        return r;
    }
    r.ran = engine.Execute();
    if (!r.ran) r.messages = engine.Error().message + " @" + engine.Error().Info();
    return r;
}

}  // namespace kx::test
