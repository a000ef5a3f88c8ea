// The interpreter against the C++ loop it stands for: a script that sums
// the integers 1 to 10^7, and the same loop in C++, in one run, so that
// their ratio reads off one report.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "common/script/script_engine.h"

namespace {

constexpr int64_t kCount = 10'000'000;

void BM_ScriptSumLoop(benchmark::State& state) {
    kx::TScriptEngine engine;
    if (!engine.Compile("var i: Integer; s: Int64;\n"
                        "begin\n"
                        "  s := 0;\n"
                        "  for i := 1 to 10000000 do\n"
                        "    s := s + i;\n"
                        "end.")) {
        state.SkipWithError(engine.MessagesText().c_str());
        return;
    }
    for (auto _ : state) {
        if (!engine.Execute()) state.SkipWithError(engine.Error().message.c_str());
        benchmark::DoNotOptimize(engine.GetVariable("s")->i);
    }
    if (engine.GetVariable("s")->i != kCount * (kCount + 1) / 2) state.SkipWithError("wrong sum");
}
BENCHMARK(BM_ScriptSumLoop)->Unit(benchmark::kMillisecond);

void BM_CppSumLoop(benchmark::State& state) {
    for (auto _ : state) {
        int64_t s = 0;
        for (int64_t i = 1; i <= kCount; ++i) {
            s += i;
            benchmark::DoNotOptimize(s);
        }
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_CppSumLoop)->Unit(benchmark::kMillisecond);

// Compiling a script of some size: declarations, routines, the standard routines.
void BM_ScriptCompile(benchmark::State& state) {
    std::string text = "var total: Integer;\n";
    for (int n = 0; n < 200; ++n) {
        text += "function F" + std::to_string(n) + "(a: Integer; const s: string): string;\n"
                "begin\n  if a > 0 then Result := s + IntToStr(a) else Result := Copy(s, 1, 2);\n"
                "  total := total + Length(Result);\nend;\n";
    }
    text += "begin Writeln(F1(2, 'x')); end.";
    for (auto _ : state) {
        kx::TScriptEngine engine;
        engine.AddFunction("procedure Writeln(s: string);", [](kx::TScriptCall&) {});
        benchmark::DoNotOptimize(engine.Compile(text));
    }
}
BENCHMARK(BM_ScriptCompile)->Unit(benchmark::kMillisecond);

}  // namespace
