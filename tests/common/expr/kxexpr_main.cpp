// kxexpr: evaluates one expression text the way the system's callers do, for
// tests and for trying expressions out.
//   kxexpr [--decimal C] MODE TEXT
// MODE: number, general (null as empty), expression (the text is not kept),
// condition ("1" or "0"), calc-number, number-read. --decimal sets the number
// evaluator's decimal separator ("." by default). Prints the result and exits
// 0, or "error: " and the message and exits 1.
#include <iostream>
#include <string>
#include <string_view>

#include "common/expr/expr_error.h"
#include "common/expr/expression_check.h"
#include "common/expr/expression_evaluation.h"

namespace {

constexpr const char* kUsage =
    "usage: kxexpr [--decimal C] number|general|expression|condition|calc-number|number-read TEXT";

std::string Run(const std::string& mode, const std::string& decimal, std::string_view text) {
    kx::TExprEvaluator number = kx::TExprEvaluator::Number(decimal);
    kx::TExprEvaluator general = kx::TExprEvaluator::General();
    if (mode == "number") return number.EvaluateText(text);
    if (mode == "general") return general.EvaluateText(text);
    if (mode == "expression") return kx::EvaluateExpression(number, general, text, false);
    if (mode == "condition") return kx::EvaluateCondition(number, general, text) ? "1" : "0";
    if (mode == "calc-number") return kx::CalcNumber(number, general, text);
    if (mode == "number-read") {
        const kx::TExprNumberRead read = kx::ReadNumberValue(number, text);
        return read.isNumber ? number.ToText(kx::TExprValue::Number(read.number)) : read.text;
    }
    throw std::invalid_argument(kUsage);
}

}  // namespace

int main(int argc, char** argv) {
    std::string decimal = ".";
    int next = 1;
    if (argc > 2 && std::string_view(argv[1]) == "--decimal") {
        decimal = argv[2];
        next = 3;
    }
    try {
        if (argc - next != 2) throw std::invalid_argument(kUsage);
        std::cout << Run(argv[next], decimal, argv[next + 1]) << '\n';
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "error: " << e.what() << '\n';
        return 1;
    }
}
