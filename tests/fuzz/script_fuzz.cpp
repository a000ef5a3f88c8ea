// Fuzzes the script interpreter with arbitrary script texts: lexer, parser
// and compile pass, then a bounded run of what compiles. A compile either
// succeeds or gives at least one error message; a run either ends or gives a
// run-time error. Nothing may crash, exhaust the stack, loop or allocate
// without bound (libFuzzer's time-out and memory limit catch those).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/script/script_engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    kx::TScriptEngine engine;
    engine.Limits().maxSteps = 20000;
    engine.Limits().maxMilliseconds = 2000;
    engine.Limits().maxCallDepth = 200;
    engine.Limits().maxStringLength = 1 << 20;
    engine.Limits().maxArrayLength = 1 << 16;
    size_t written = 0;
    engine.AddFunction("procedure Writeln(s: string);", [&written](kx::TScriptCall& c) { written += c.Arg(0).s.size(); });
    if (!engine.Compile(text)) {
        bool error = false;
        for (const kx::TScriptMessage& m : engine.Messages()) error = error || m.kind == kx::TScriptMessageKind::Error;
        if (!error) std::abort();
        return 0;
    }
    if (!engine.Execute() && engine.Error().message.empty()) std::abort();
    return 0;
}
