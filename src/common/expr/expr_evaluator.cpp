#include "common/expr/expr_evaluator.h"

#include "common/expr/expr_error.h"
#include "common/expr/expr_parser.h"
#include "common/text/utf8_iter.h"

namespace kx {

TExprEvaluator::TExprEvaluator(TExprDialect dialect) : dialect_(std::move(dialect)) {}

TExprEvaluator TExprEvaluator::Number(const std::string& decimalSeparator) {
    return TExprEvaluator(TExprDialect::Number(decimalSeparator));
}

TExprEvaluator TExprEvaluator::General() { return TExprEvaluator(TExprDialect::General()); }

TExprValue TExprEvaluator::Evaluate(std::string_view text) {
    TExprOps ops(dialect_, random_);
    try {
        return ParseExpression(text, ops);
    } catch (const EExprError& e) {
        // Positions inside are bytes; users count characters.
        if (e.Position() == 0 || e.Position() > text.size() + 1) throw;
        throw EExprError(e.Message(), Utf8Length(text.substr(0, e.Position() - 1)) + 1);
    }
}

std::string TExprEvaluator::EvaluateText(std::string_view text) { return ToText(Evaluate(text)); }

std::string TExprEvaluator::ToText(const TExprValue& value) const { return ExprValueToText(value, dialect_); }

}  // namespace kx
