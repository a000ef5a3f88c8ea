#pragma once
// The operators and conversions of one evaluation, for one dialect. Every
// fault raises EExprError at the position given.
#include <cstddef>
#include <memory>
#include <random>
#include <string>

#include "common/expr/expr_dialect.h"
#include "common/expr/expr_value.h"

namespace kx {

enum class TExprOp { Add, Subtract, Multiply, Divide, Div, Mod, Power };
enum class TExprCompare { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual };

// The evaluator's random source, seeded on first use.
class TExprRandom {
public:
    double Uniform();                           // [0, 1)
    double Gauss(double mean, double deviation);
    void Seed(uint64_t seed);

private:
    std::mt19937_64& Engine();
    std::unique_ptr<std::mt19937_64> engine_;  // made on first use
};

// A number as the dialect shows it ("NAN" for not-a-number).
std::string FormatExprNumber(double value, const TExprDialect& dialect);
// The text of a value: numbers as shown, "True"/"False", null empty.
std::string ExprValueToText(const TExprValue& value, const TExprDialect& dialect);
// The truth of a value: a number other than 0, a text "True"/"False" in any
// case or a number text; null is false. Raises EExprError at pos otherwise.
bool ExprValueToBoolean(const TExprValue& value, const TExprDialect& dialect, size_t pos = 0);

class TExprOps {
public:
    TExprOps(const TExprDialect& dialect, TExprRandom& random) : dialect_(dialect), random_(random) {}

    const TExprDialect& Dialect() const { return dialect_; }
    TExprRandom& Random() { return random_; }

    std::string ToText(const TExprValue& value) const { return ExprValueToText(value, dialect_); }
    // The number of a value; a text must read as a number of the dialect.
    double ToNumber(const TExprValue& value, size_t pos) const;
    bool ToBoolean(const TExprValue& value, size_t pos) const { return ExprValueToBoolean(value, dialect_, pos); }
    // Whether the value reads as a number (texts in the dialect's form).
    bool ReadsAsNumber(const TExprValue& value, double& number) const;

    // A computed number: infinity is an overflow; not-a-number an error in
    // the general dialect.
    TExprValue Checked(double value, size_t pos) const;
    TExprValue Arithmetic(TExprOp op, const TExprValue& a, const TExprValue& b, size_t pos) const;
    TExprValue Negate(const TExprValue& a, size_t pos) const;
    TExprValue Factorial(const TExprValue& a, size_t pos) const;
    TExprValue Percent(const TExprValue& a, size_t pos) const;
    // As numbers when both read as numbers, else as texts (case-sensitive).
    TExprValue Compare(TExprCompare op, const TExprValue& a, const TExprValue& b) const;
    // a is one of the comma-separated items of b (blanks around items ignored).
    TExprValue In(const TExprValue& a, const TExprValue& b) const;
    // A text of at most kMaxExprTextLength bytes.
    TExprValue CheckedText(std::string text, size_t pos) const;

    // A whole number argument in [low, high]; raises otherwise.
    long long ToWhole(const TExprValue& value, long long low, long long high, size_t pos) const;

private:
    TExprValue Concatenate(const TExprValue& a, const TExprValue& b, size_t pos) const;

    const TExprDialect& dialect_;
    TExprRandom& random_;
};

}  // namespace kx
