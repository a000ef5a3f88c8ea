#pragma once
// The calls that evaluate stored expressions with an owner's two evaluators:
// the number evaluator first, the general one as its fallback. A result
// "NAN" (any case) of the number evaluator counts as its failure.
#include <string>
#include <string_view>

#include "common/expr/expr_evaluator.h"

namespace kx {

// The number evaluator's result; when it fails, the general evaluator's
// value unless it is empty or null; else the text itself (keepText) or empty.
std::string EvaluateExpression(TExprEvaluator& number, TExprEvaluator& general, std::string_view text,
                               bool keepText);

// True exactly when the number evaluator gives "1", "True", "Yes" or "Ano";
// when it fails, the truth of the general evaluator's value (empty, null or
// no truth value: false). Never raises.
bool EvaluateCondition(TExprEvaluator& number, TExprEvaluator& general, std::string_view text);

// The database setup script's calc="text": the text of EvaluateExpression.
// Raises the number evaluator's EExprError when neither dialect takes the text.
std::string CalcText(TExprEvaluator& number, TExprEvaluator& general, std::string_view text);
// calc="number": True/Yes/Ano become "1", False/No/Ne "0" (before and after
// the evaluation), "," becomes "." (the script's decimal separator); the
// result is the number with ".". Raises EExprError when neither dialect
// takes the text or its value is no number.
std::string CalcNumber(TExprEvaluator& number, TExprEvaluator& general, std::string_view text);

}  // namespace kx
