#pragma once
// What the user form runtime and its designer ask of the evaluators: the
// value of a calculated control's number expression, and the check of an
// expression with both evaluators.
#include <string>
#include <string_view>
#include <vector>

#include "common/expr/expr_evaluator.h"

namespace kx {

// A number expression's value read as a number, or else as text
// ("True"/"False" of a comparison stay texts for the form to translate).
struct TExprNumberRead {
    bool isNumber = false;
    double number = 0;
    std::string text;
};

// An empty text gives an empty text. Not-a-number raises EExprError
// "Value=NanSign"; a text the evaluator cannot read raises its error.
TExprNumberRead ReadNumberValue(TExprEvaluator& number, std::string_view text);

// Evaluates the lines (joined with CR LF) with a number evaluator of this
// decimal separator and a general one; messages get one line per evaluator:
// "Ok", "Chyba: výsledek je NAN" or "Vyjímka: " and the error (an error of
// another kind: "Neočekávaná vyjímka: " and its kind, then its message). True
// when at least one evaluator gave a value.
bool CheckExpression(const std::vector<std::string>& lines, const std::string& decimalSeparator,
                     std::vector<std::string>& messages);

}  // namespace kx
