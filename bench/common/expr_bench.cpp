// Evaluations per second of the number evaluator: a short product and a
// 60-character text with functions, next to strtod of "37.5" in the same
// run; and the general evaluator on the longer text.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "common/expr/expr_evaluator.h"

namespace {

const char* const kShort = "3*2";
const char* const kLong = "round(sqrt(2)*100)/100+max(3;4)*sin(pi/6)-abs(-2.5)+sqr(3.5)";
const char* const kLongGeneral = "round(sqrt(2)*100)/100+max(3,4)*sin(pi/6)-abs(-2.5)+sqr(3.5)";

void Evaluate(benchmark::State& state, kx::TExprEvaluator evaluator, const char* text) {
    for (auto _ : state) {
        std::string value = evaluator.EvaluateText(text);
        benchmark::DoNotOptimize(value.data());
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_NumberShort(benchmark::State& state) { Evaluate(state, kx::TExprEvaluator::Number(), kShort); }
void BM_NumberLong(benchmark::State& state) { Evaluate(state, kx::TExprEvaluator::Number(), kLong); }
void BM_GeneralLong(benchmark::State& state) { Evaluate(state, kx::TExprEvaluator::General(), kLongGeneral); }

void BM_Strtod(benchmark::State& state) {
    const char* text = "37.5";
    for (auto _ : state) benchmark::DoNotOptimize(std::strtod(text, nullptr));
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BM_Strtod);
BENCHMARK(BM_NumberShort);
BENCHMARK(BM_NumberLong);
BENCHMARK(BM_GeneralLong);
