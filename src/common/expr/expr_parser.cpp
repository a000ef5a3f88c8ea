/*
 * Parses an expression by recursive descent and computes its value in the same pass, without
 * building a tree. Control goes from Or, which binds loosest, down through one method per
 * precedence level to Primary, and parentheses, arguments and the parts of "if" start again at Or.
 * The skip flag travels down with it: a skipped part is parsed in full, so syntax errors and
 * unknown names still raise, but no operator or function runs on it and its value means nothing.
 * The methods share the lexer's single current token, and each returns with the first token it did
 * not use.
 */
#include "common/expr/expr_parser.h"

#include <array>
#include <optional>

#include "common/expr/expr_error.h"
#include "common/expr/expr_functions.h"
#include "common/expr/expr_lexer.h"
#include "common/text/text_case.h"

namespace kx {
namespace {

using V = TExprValue;
using K = TExprTokenKind;

// Operator words cannot stand as operands; Name rejects them, so "2 + not 1" is an error because
// "not" is taken only at its own level.
constexpr std::string_view kWordOperators[] = {"and", "div", "in", "mod", "not", "or", "xor"};

class TParser {
public:
    // The lexer reads the first token at once, so this can already raise. It gets the dialect from
    // the parameter because lex_ is initialized before ops_.
    TParser(std::string_view text, TExprOps& ops) : lex_(text, ops.Dialect()), ops_(ops) {}

    V Run() {
        if (Kind() == K::End) throw EExprError("Expression is empty", 0);
        V value = Or(false);
        // A complete expression followed by something more, such as "1 2", ends here.
        if (Kind() != K::End) Unexpected();
        return value;
    }

private:
    // One level of nesting for as long as it lives.
    class Nest {
    public:
        // Guards the call stack: whatever can recurse without limit must hold a Nest. When the
        // constructor throws, its own destructor does not run and the count stays one too high,
        // which does no harm because the parser is dropped after a failed run.
        explicit Nest(TParser& parser) : depth_(parser.depth_) {
            if (++depth_ > kMaxExprDepth)
                throw EExprError("Expression nested deeper than " + std::to_string(kMaxExprDepth) + " levels",
                                 parser.At());
        }
        ~Nest() { --depth_; }
        Nest(const Nest&) = delete;
        Nest& operator=(const Nest&) = delete;

    private:
        int& depth_;
    };

    K Kind() const { return lex_.Current().kind; }
    size_t At() const { return lex_.Current().offset + 1; }
    bool IsWord(std::string_view word) const {
        return Kind() == K::Name && SameTextAscii(lex_.Current().name, word);
    }
    // Takes the current token and returns its position.
    size_t Take() {
        // The position must be read first, since Advance overwrites the token.
        const size_t at = At();
        lex_.Advance();
        return at;
    }

    [[noreturn]] void Unexpected() const {
        const TExprToken& t = lex_.Current();
        if (t.kind == K::End) throw EExprError("Unexpected end of expression", At());
        // Cut from the source, so the token appears as written, quotes included.
        std::string_view shown = lex_.Source().substr(t.offset, t.end - t.offset);
        if (shown.size() > 40) shown = shown.substr(0, 40);
        throw EExprError("Unexpected '" + std::string(shown) + "'", At());
    }
    void Expect(K kind) {
        if (Kind() != kind) Unexpected();
        lex_.Advance();
    }

    // "or" and "xor" share one level and group from the left. A lone operand comes back unchanged,
    // not converted to a Boolean.
    V Or(bool skip) {
        Nest nest(*this);
        V left = And(skip);
        for (;;) {
            const bool isOr = IsWord("or");
            if (!isOr && !IsWord("xor")) return left;
            const size_t at = Take();
            const bool l = !skip && ops_.ToBoolean(left, at);
            // A true left side settles "or", so 1 or 1/0 is true without an error. "xor" needs
            // both sides.
            V right = And(skip || (isOr && l));
            if (skip) continue;
            left = V::Boolean(isOr ? l || ops_.ToBoolean(right, at) : l != ops_.ToBoolean(right, at));
        }
    }

    V And(bool skip) {
        V left = Not(skip);
        while (IsWord("and")) {
            const size_t at = Take();
            // While skipping, left has no meaning and must not be converted. Otherwise a false
            // left side makes the right one skipped: 0 and 1/0 is false.
            const bool l = skip || ops_.ToBoolean(left, at);
            V right = Not(skip || !l);
            if (!skip) left = V::Boolean(l && ops_.ToBoolean(right, at));
        }
        return left;
    }

    // Takes a whole comparison as its operand: not 1 = 2 means not (1 = 2) and is true.
    V Not(bool skip) {
        if (!IsWord("not")) return Comparison(skip);
        const size_t at = Take();
        Nest nest(*this);
        V operand = Not(skip);
        return skip ? V() : V::Boolean(!ops_.ToBoolean(operand, at));
    }

    std::optional<TExprCompare> ComparisonOperator() const {
        switch (Kind()) {
            case K::Equal: return TExprCompare::Equal;
            case K::NotEqual: return TExprCompare::NotEqual;
            case K::Less: return TExprCompare::Less;
            case K::LessEqual: return TExprCompare::LessEqual;
            case K::Greater: return TExprCompare::Greater;
            case K::GreaterEqual: return TExprCompare::GreaterEqual;
            default: return std::nullopt;
        }
    }

    // Chains group from the left, so 3 > 2 > 1 compares the result of 3 > 2 with 1.
    V Comparison(bool skip) {
        V left = Sum(skip);
        for (;;) {
            const std::optional<TExprCompare> op = ComparisonOperator();
            if (!op && !IsWord("in")) return left;
            Take();
            V right = Sum(skip);
            if (!skip) left = op ? ops_.Compare(*op, left, right) : ops_.In(left, right);
        }
    }

    // The loop groups from the left: 10 - 4 - 3 is 3.
    V Sum(bool skip) {
        V left = Product(skip);
        while (Kind() == K::Plus || Kind() == K::Minus) {
            const TExprOp op = Kind() == K::Plus ? TExprOp::Add : TExprOp::Subtract;
            const size_t at = Take();
            V right = Product(skip);
            if (!skip) left = ops_.Arithmetic(op, left, right, at);
        }
        return left;
    }

    std::optional<TExprOp> ProductOperator() const {
        if (Kind() == K::Star) return TExprOp::Multiply;
        if (Kind() == K::Slash) return TExprOp::Divide;
        if (IsWord("div")) return TExprOp::Div;
        if (IsWord("mod")) return TExprOp::Mod;
        return std::nullopt;
    }

    V Product(bool skip) {
        V left = Unary(skip);
        while (const std::optional<TExprOp> op = ProductOperator()) {
            const size_t at = Take();
            // The right side is a Unary, so 2 * -3 needs no parentheses.
            V right = Unary(skip);
            if (!skip) left = ops_.Arithmetic(*op, left, right, at);
        }
        return left;
    }

    // The sign applies after the power: -2^2 is -4. Repeated signs recurse here without passing
    // through Or, which is why this holds its own Nest.
    V Unary(bool skip) {
        if (Kind() != K::Plus && Kind() != K::Minus) return Power(skip);
        const bool minus = Kind() == K::Minus;
        const size_t at = Take();
        Nest nest(*this);
        V operand = Unary(skip);
        // A plus sign leaves the operand as it is, so a text stays a text.
        if (skip || !minus) return operand;
        return ops_.Negate(operand, at);
    }

    V Power(bool skip) {
        V base = Postfix(skip);
        if (Kind() != K::Caret) return base;
        const size_t at = Take();
        Nest nest(*this);
        // Reading the exponent through Unary allows 2^-1 and groups from the right: 2^3^2 is 2^9,
        // or 512.
        V exponent = Unary(skip);
        return skip ? V() : ops_.Arithmetic(TExprOp::Power, base, exponent, at);
    }

    // Binds tighter than the power and applies in written order: 2^3! is 64, and 3!% is 6/100.
    V Postfix(bool skip) {
        V value = Primary(skip);
        while (Kind() == K::Bang || Kind() == K::Percent) {
            const bool factorial = Kind() == K::Bang;
            const size_t at = Take();
            if (!skip) value = factorial ? ops_.Factorial(value, at) : ops_.Percent(value, at);
        }
        return value;
    }

    V Primary(bool skip) {
        switch (Kind()) {
            case K::Number: {
                // Copied before Advance, which may put another number in the token.
                const double number = lex_.Current().number;
                lex_.Advance();
                return V::Number(number);
            }
            case K::Text: {
                // Moved out before Advance, which clears the text when the next token is a text as
                // well.
                V text = V::Text(lex_.TakeText());
                lex_.Advance();
                return text;
            }
            case K::LeftParen: {
                lex_.Advance();
                V value = Or(skip);
                Expect(K::RightParen);
                return value;
            }
            case K::Name: return Name(skip);
            default: Unexpected();
        }
    }

    V Name(bool skip) {
        const std::string_view name = lex_.Current().name;
        for (std::string_view word : kWordOperators)
            if (SameTextAscii(name, word)) Unexpected();
        if (SameTextAscii(name, "if")) return If(skip);
        const TExprFunction* f = FindExprFunction(name);
        // In a dialect without null the name is reported like one that does not exist.
        if (!f || (f->name == "null" && !ops_.Dialect().knowsNull))
            throw EExprError("Unknown name '" + std::string(name.substr(0, 40)) + "'", At());
        const size_t at = Take();
        std::array<V, kMaxExprArguments> args;
        int count = 0;
        // Parentheses are optional when no argument is required, so pi and pi() are the same.
        if (Kind() == K::LeftParen) {
            count = Arguments(skip, *f, args);
        } else if (f->minArguments > 0) {
            throw EExprError("'(' expected after '" + std::string(name) + "'", At());
        }
        if (count < f->minArguments)
            throw EExprError("Too few arguments for '" + std::string(f->name) + "'", at);
        // Stands after the checks of name and count, so a wrong call raises in a skipped branch
        // too.
        if (skip) return V();
        TExprCall call{ops_, args.data(), count, at};
        return CallExprFunction(*f, call);
    }

    int Arguments(bool skip, const TExprFunction& f, std::array<V, kMaxExprArguments>& args) {
        lex_.Advance();
        int count = 0;
        if (Kind() != K::RightParen) {
            for (;;) {
                // Checked before the argument is stored. This keeps args in bounds as long as no
                // function declares a maxArguments above kMaxExprArguments.
                if (count == f.maxArguments)
                    throw EExprError("Too many arguments for '" + std::string(f.name) + "'", At());
                args[count++] = Or(skip);
                if (Kind() != K::Separator) break;
                lex_.Advance();
            }
        }
        Expect(K::RightParen);
        return count;
    }

    // if(condition; then; else): only the branch taken is computed.
    V If(bool skip) {
        const size_t at = Take();
        Expect(K::LeftParen);
        V condition = Or(skip);
        Expect(K::Separator);
        // The condition must be decided before the branches are read, as they are computed while
        // being parsed. if(1; 2; 1/0) gives 2: the last part is parsed with skip set, so its
        // division does not run.
        const bool taken = !skip && ops_.ToBoolean(condition, at);
        V then = Or(skip || !taken);
        Expect(K::Separator);
        V otherwise = Or(skip || taken);
        Expect(K::RightParen);
        if (skip) return V();
        return taken ? std::move(then) : std::move(otherwise);
    }

    TExprLexer lex_;
    TExprOps& ops_;
    int depth_ = 0;
};

}  // namespace

// A parser serves one text: Run consumes the tokens and cannot start over.
TExprValue ParseExpression(std::string_view text, TExprOps& ops) { return TParser(text, ops).Run(); }

}  // namespace kx
