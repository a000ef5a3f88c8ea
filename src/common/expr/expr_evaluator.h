#pragma once
// An expression evaluator of one dialect (number or general, see
// expr_dialect.h). It keeps nothing between calls but its random source;
// every platform, engine, task and form owns its own evaluators.
#include <cstdint>
#include <string>
#include <string_view>

#include "common/expr/expr_dialect.h"
#include "common/expr/expr_ops.h"
#include "common/expr/expr_value.h"

namespace kx {

class TExprEvaluator {
public:
    explicit TExprEvaluator(TExprDialect dialect);

    // The number evaluator with ";" between arguments, "#" before
    // hexadecimal numbers and this decimal separator ("." or ",").
    static TExprEvaluator Number(const std::string& decimalSeparator = ".");
    // The general evaluator: "," between arguments, "." as decimal point.
    static TExprEvaluator General();

    const TExprDialect& Dialect() const { return dialect_; }

    // The value of the text. Raises EExprError (position in characters).
    TExprValue Evaluate(std::string_view text);
    // The value as text (ToText).
    std::string EvaluateText(std::string_view text);
    // "True"/"False", "NAN", numbers as the dialect shows them ("%.10g"
    // with the decimal separator in the number dialect), texts as they are,
    // null empty.
    std::string ToText(const TExprValue& value) const;

    // Makes random() and randg() repeatable.
    void SeedRandom(uint64_t seed) { random_.Seed(seed); }

private:
    TExprDialect dialect_;
    TExprRandom random_;
};

}  // namespace kx
