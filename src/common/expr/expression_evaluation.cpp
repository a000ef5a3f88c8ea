#include "common/expr/expression_evaluation.h"

#include <optional>

#include "common/expr/expr_error.h"
#include "common/expr/expr_lexer.h"
#include "common/text/text_case.h"

namespace kx {
namespace {

using TError = std::optional<EExprError>;

// The number evaluator's text; none when it raises (error kept) or gives NAN.
std::optional<std::string> NumberText(TExprEvaluator& number, std::string_view text, TError& error) {
    try {
        std::string result = number.EvaluateText(text);
        if (!SameTextAscii(result, "NAN")) return result;
        error.emplace("Value=NanSign", 0);
    } catch (const EExprError& e) {
        error.emplace(e);
    }
    return std::nullopt;
}

// The general evaluator's value; none when it raises (error kept unless one is).
std::optional<TExprValue> GeneralValue(TExprEvaluator& general, std::string_view text, TError& error) {
    try {
        return general.Evaluate(text);
    } catch (const EExprError& e) {
        if (!error) error.emplace(e);
    }
    return std::nullopt;
}

// "1" for True/Yes/Ano, "0" for False/No/Ne, else the text itself.
std::string TruthAsDigit(std::string_view text) {
    for (const char* word : {"True", "Yes", "Ano"})
        if (SameTextAscii(text, word)) return "1";
    for (const char* word : {"False", "No", "Ne"})
        if (SameTextAscii(text, word)) return "0";
    return std::string(text);
}

std::string_view Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

std::string EvaluateExpression(TExprEvaluator& number, TExprEvaluator& general, std::string_view text,
                               bool keepText) {
    TError error;
    if (std::optional<std::string> result = NumberText(number, text, error)) return *result;
    if (std::optional<TExprValue> value = GeneralValue(general, text, error)) {
        std::string result = general.ToText(*value);
        if (!result.empty()) return result;
    }
    return keepText ? std::string(text) : std::string();
}

bool EvaluateCondition(TExprEvaluator& number, TExprEvaluator& general, std::string_view text) {
    TError error;
    if (std::optional<std::string> result = NumberText(number, text, error))
        return *result == "1" || *result == "True" || *result == "Yes" || *result == "Ano";
    std::optional<TExprValue> value = GeneralValue(general, text, error);
    if (!value || value->IsNull() || general.ToText(*value).empty()) return false;
    try {
        return ExprValueToBoolean(*value, general.Dialect());
    } catch (const EExprError&) {
        return false;
    }
}

std::string CalcText(TExprEvaluator& number, TExprEvaluator& general, std::string_view text) {
    TError error;
    if (std::optional<std::string> result = NumberText(number, text, error)) return *result;
    if (std::optional<TExprValue> value = GeneralValue(general, text, error)) return general.ToText(*value);
    throw *error;
}

std::string CalcNumber(TExprEvaluator& number, TExprEvaluator& general, std::string_view text) {
    std::string prepared = TruthAsDigit(Trimmed(text));
    for (char& c : prepared)
        if (c == ',') c = '.';
    const std::string result = TruthAsDigit(Trimmed(CalcText(number, general, prepared)));
    double value = 0;
    if (!TryReadExprNumber(result, ".", value))
        throw EExprError("'" + result.substr(0, 40) + "' is not a number", 0);
    return FormatExprNumber(value, TExprDialect::Number("."));
}

}  // namespace kx
