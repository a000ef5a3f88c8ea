// Fuzzes the expression evaluators with arbitrary texts in both dialects and
// through every call the system makes. Only EExprError may come out of an
// evaluation, with a position inside the text; the condition and expression
// calls never raise; no text may exhaust the stack, loop or allocate without
// bound (libFuzzer's time-out and memory limit catch those).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "common/expr/expr_error.h"
#include "common/expr/expression_check.h"
#include "common/expr/expression_evaluation.h"
#include "common/text/utf8_iter.h"

namespace {

template <class Call>
void Expect(std::string_view text, Call call) {
    try {
        call();
    } catch (const kx::EExprError& e) {
        if (e.Position() > kx::Utf8Length(text) + 1) std::abort();
        if (e.Message().empty()) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte picks the call (its value modulo 6) and the number
    // evaluator's decimal separator ("," when (byte / 6) is odd, else ".").
    const int call = data[0] % 6;
    const std::string decimal = (data[0] / 6) % 2 ? "," : ".";
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

    kx::TExprEvaluator number = kx::TExprEvaluator::Number(decimal);
    kx::TExprEvaluator general = kx::TExprEvaluator::General();
    number.SeedRandom(1);
    general.SeedRandom(1);
    switch (call) {
        case 0:
            Expect(text, [&] {
                const std::string result = number.EvaluateText(text);
                // Overflow is an error; a quoted text may say INF itself.
                const bool quoted = text.find_first_of("'\"") != std::string_view::npos;
                if ((result == "INF" || result == "-INF") && !quoted) std::abort();
            });
            break;
        case 1: Expect(text, [&] { general.Evaluate(text); }); break;
        case 2: Expect(text, [&] { kx::CalcNumber(number, general, text); }); break;
        case 3: Expect(text, [&] { kx::ReadNumberValue(number, text); }); break;
        case 4:
            kx::EvaluateExpression(number, general, text, true);
            kx::EvaluateCondition(number, general, text);
            break;
        default: {
            std::vector<std::string> messages;
            kx::CheckExpression({std::string(text)}, decimal, messages);
            if (messages.size() < 2) std::abort();
        }
    }
    return 0;
}
