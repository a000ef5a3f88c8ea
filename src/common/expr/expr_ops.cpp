/*
 * Converts values between number, text and Boolean and computes the operators on them by the rules
 * of one dialect. Most operators pass a null through, read their operands with ToNumber and send
 * the result to Checked, which turns infinity, and in some dialects not-a-number, into an error.
 * Compare and In work differently: they fall back to or use the text form and take no position.
 * Reading and showing numbers use the same decimal separator, so a finite number's text can be
 * read back. The dialect and the random source are references and must outlive the TExprOps.
 */
#include "common/expr/expr_ops.h"

#include <charconv>
#include <cmath>

#include "common/expr/expr_error.h"
#include "common/expr/expr_lexer.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"

namespace kx {
namespace {

constexpr int kMaxFactorial = 170;  // 171! is past the largest double

// Also serves text comparison, which passes the order and 0. With not-a-number on either side,
// NotEqual is true and the other operators are false.
bool CompareNumbers(TExprCompare op, double a, double b) {
    switch (op) {
        case TExprCompare::Equal: return a == b;
        case TExprCompare::NotEqual: return !(a == b);
        case TExprCompare::Less: return a < b;
        case TExprCompare::LessEqual: return a <= b;
        case TExprCompare::Greater: return a > b;
        case TExprCompare::GreaterEqual: return a >= b;
    }
    return false;
}

}  // namespace

std::mt19937_64& TExprRandom::Engine() {
    // Two draws fill the upper and lower 32 bits of the seed. An earlier call of Seed prevents
    // this, so its sequence is kept.
    if (!engine_) Seed((uint64_t(std::random_device{}()) << 32) ^ std::random_device{}());
    return *engine_;
}

// Replaces the engine, so the sequence starts over; the same seed repeats the same numbers.
void TExprRandom::Seed(uint64_t seed) { engine_ = std::make_unique<std::mt19937_64>(seed); }

double TExprRandom::Uniform() { return std::uniform_real_distribution<double>(0.0, 1.0)(Engine()); }

// The distribution is made anew for each call, so no state is carried over outside the engine and
// Seed resets everything. deviation must be above 0, as the standard distribution requires.
double TExprRandom::Gauss(double mean, double deviation) {
    return std::normal_distribution<double>(mean, deviation)(Engine());
}

std::string FormatExprNumber(double value, const TExprDialect& dialect) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    // -0.0 equals 0, so this assignment replaces it with positive zero.
    if (value == 0) value = 0;  // no "-0"
    char buffer[64];
    // Rounds to the dialect's digits and drops trailing zeros: with 15 digits, 0.1 + 0.2 shows as
    // 0.3. The longest form, with sign, point and exponent, takes seven characters more than the
    // digits, so the buffer is enough for up to 57 digits.
    auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general,
                           dialect.significantDigits);
    std::string text(buffer, r.ptr);
    const size_t point = text.find('.');
    // to_chars writes a point whatever the locale, so the dialect's separator is put in
    // afterwards.
    if (point != std::string::npos) text.replace(point, 1, dialect.decimalSeparator);
    return text;
}

std::string ExprValueToText(const TExprValue& value, const TExprDialect& dialect) {
    switch (value.kind) {
        case TExprKind::Null: return {};
        case TExprKind::Number: return FormatExprNumber(value.number, dialect);
        case TExprKind::Boolean: return value.number != 0 ? "True" : "False";
        case TExprKind::Text: return value.text;
    }
    return {};
}

namespace {

bool ValueAsNumber(const TExprValue& value, const TExprDialect& dialect, double& number) {
    if (value.IsNumeric()) {
        number = value.number;
        return true;
    }
    return value.IsText() && TryReadExprNumber(value.text, dialect.decimalSeparator, number);
}

}  // namespace

// The words are tried before the number form, with spaces around them ignored. Not-a-number has no
// truth value and raises, as does a text such as "yes".
bool ExprValueToBoolean(const TExprValue& value, const TExprDialect& dialect, size_t pos) {
    if (value.IsNull()) return false;
    if (value.IsText()) {
        const std::string_view text = TrimCharsView(value.text, " ");
        if (SameTextAscii(text, "true")) return true;
        if (SameTextAscii(text, "false")) return false;
    }
    double number = 0;
    if (!ValueAsNumber(value, dialect, number) || std::isnan(number))
        throw EExprError("'" + ExprValueToText(value, dialect).substr(0, 40) + "' is not a Boolean", pos);
    return number != 0;
}

bool TExprOps::ReadsAsNumber(const TExprValue& value, double& number) const {
    return ValueAsNumber(value, dialect_, number);
}

double TExprOps::ToNumber(const TExprValue& value, size_t pos) const {
    double number = 0;
    if (ReadsAsNumber(value, number)) return number;
    if (value.IsNull()) throw EExprError("Null is not a number", pos);
    throw EExprError("'" + value.text.substr(0, 40) + "' is not a number", pos);
}

long long TExprOps::ToWhole(const TExprValue& value, long long low, long long high, size_t pos) const {
    const double number = ToNumber(value, pos);
    // Written as a negated range test so that not-a-number, which fails both comparisons, is
    // rejected too. The cast below needs the value to be in range.
    if (!(number >= double(low) && number <= double(high)) || number != std::trunc(number))
        throw EExprError("A whole number from " + std::to_string(low) + " to " + std::to_string(high) +
                             " expected",
                         pos);
    return static_cast<long long>(number);
}

// Infinity is an error in every dialect, while not-a-number passes unless nanIsError is set.
TExprValue TExprOps::Checked(double value, size_t pos) const {
    if (std::isinf(value)) throw EExprError("Floating point overflow", pos);
    if (std::isnan(value) && dialect_.nanIsError) throw EExprError("Invalid floating point operation", pos);
    return TExprValue::Number(value);
}

TExprValue TExprOps::CheckedText(std::string text, size_t pos) const {
    if (text.size() > kMaxExprTextLength)
        throw EExprError("Text longer than " + std::to_string(kMaxExprTextLength) + " bytes", pos);
    return TExprValue::Text(std::move(text));
}

TExprValue TExprOps::Concatenate(const TExprValue& a, const TExprValue& b, size_t pos) const {
    std::string left = ToText(a);
    const std::string right = ToText(b);
    // CheckedText raises here, as the sum is already over its limit. A text of exactly the limit
    // is allowed.
    if (left.size() + right.size() > kMaxExprTextLength) return CheckedText(left + right, pos);
    left += right;
    return TExprValue::Text(std::move(left));
}

TExprValue TExprOps::Arithmetic(TExprOp op, const TExprValue& a, const TExprValue& b, size_t pos) const {
    // Comes before the text rules, so null + 'a' is null rather than 'a'.
    if (a.IsNull() || b.IsNull()) return TExprValue::Null();
    if (op == TExprOp::Add && (a.IsText() || b.IsText())) {
        // Two texts join; a text beside a number adds when it reads as one.
        double x = 0, y = 0;
        // '2' + '3' gives '23' though both read as numbers, '2' + 3 gives 5, and 'a' + 3 gives
        // 'a3'. The other operators have no text form: '2' * '3' is 6.
        if (a.IsText() && b.IsText()) return Concatenate(a, b, pos);
        if (!ReadsAsNumber(a, x) || !ReadsAsNumber(b, y)) return Concatenate(a, b, pos);
        return Checked(x + y, pos);
    }
    const double x = ToNumber(a, pos), y = ToNumber(b, pos);
    switch (op) {
        case TExprOp::Add: return Checked(x + y, pos);
        case TExprOp::Subtract: return Checked(x - y, pos);
        case TExprOp::Multiply: return Checked(x * y, pos);
        case TExprOp::Divide:
            // 1/0 raises here. 0/0 goes on as not-a-number, which Checked reports or passes by
            // dialect.
            if (y == 0 && x != 0 && !std::isnan(x)) throw EExprError("Division by zero", pos);
            return Checked(y == 0 ? std::nan("") : x / y, pos);
        case TExprOp::Div:
        case TExprOp::Mod: {
            // Both operands lose their fraction before the division: -7.9 div 2 is -3 and -7.9 mod
            // 2 is -1, with the sign of the left operand. A divisor such as 0.5 becomes 0 and
            // raises.
            const double tx = std::trunc(x), ty = std::trunc(y);
            if (ty == 0) throw EExprError("Division by zero", pos);
            return Checked(op == TExprOp::Div ? std::trunc(tx / ty) : std::fmod(tx, ty), pos);
        }
        case TExprOp::Power: return Checked(std::pow(x, y), pos);
    }
    return TExprValue::Null();
}

TExprValue TExprOps::Negate(const TExprValue& a, size_t pos) const {
    if (a.IsNull()) return a;
    return Checked(-ToNumber(a, pos), pos);
}

TExprValue TExprOps::Factorial(const TExprValue& a, size_t pos) const {
    if (a.IsNull()) return a;
    const long long n = ToWhole(a, 0, kMaxFactorial, pos);
    double result = 1;
    // The loop does not run for 0 and 1, which leaves 1.
    for (long long i = 2; i <= n; ++i) result *= double(i);
    return Checked(result, pos);
}

// Divides by 100 without looking at a neighbouring operand: 200 + 10% is 200.1, not 220.
TExprValue TExprOps::Percent(const TExprValue& a, size_t pos) const {
    if (a.IsNull()) return a;
    return Checked(ToNumber(a, pos) / 100, pos);
}

// '10' > 9 compares as numbers, while '10' > '9a' compares bytes and is false, since "1" sorts
// before "9".
TExprValue TExprOps::Compare(TExprCompare op, const TExprValue& a, const TExprValue& b) const {
    double x = 0, y = 0;
    if (ReadsAsNumber(a, x) && ReadsAsNumber(b, y)) return TExprValue::Boolean(CompareNumbers(op, x, y));
    const int order = ToText(a).compare(ToText(b));
    return TExprValue::Boolean(CompareNumbers(op, order, 0));
}

// Items are compared as texts even when they look like numbers: 2 is in '1, 2', but '2.0' is not.
// An empty or null a matches an empty item, and an empty b counts as one empty item.
TExprValue TExprOps::In(const TExprValue& a, const TExprValue& b) const {
    const std::string item = ToText(a);
    const std::string list = ToText(b);
    const std::string_view wanted = TrimCharsView(item, " ");
    std::string_view rest = list;
    for (;;) {
        const size_t comma = rest.find(',');
        if (TrimCharsView(rest.substr(0, comma), " ") == wanted) return TExprValue::Boolean(true);
        // Tested after the comparison, so the last item is still looked at.
        if (comma == std::string_view::npos) return TExprValue::Boolean(false);
        rest.remove_prefix(comma + 1);
    }
}

}  // namespace kx
