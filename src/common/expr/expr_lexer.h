#pragma once
// Tokens of an expression text, read one at a time. Names (functions,
// constants and the word operators div, mod, and, or, xor, not, in) are
// handed on as names; the parser decides what they are.
#include <cstddef>
#include <string>
#include <string_view>

#include "common/expr/expr_dialect.h"

namespace kx {

enum class TExprTokenKind {
    End, Number, Text, Name, LeftParen, RightParen, Separator,
    Plus, Minus, Star, Slash, Caret, Bang, Percent,
    Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual,
};

struct TExprToken {
    TExprTokenKind kind = TExprTokenKind::End;
    size_t offset = 0;       // byte offset in the text
    size_t end = 0;          // byte offset after the token
    double number = 0;       // Number
    std::string_view name;   // Name
    std::string text;        // Text, quotes undone
};

class TExprLexer {
public:
    // Raises EExprError when the text is longer than the evaluators take.
    TExprLexer(std::string_view text, const TExprDialect& dialect);

    const TExprToken& Current() const { return token_; }
    // The current Text token's text, moved out.
    std::string TakeText() { return std::move(token_.text); }
    // Reads the next token; raises EExprError for a character or number
    // that belongs to no token. Errors of the lexer and the parser carry the
    // 1-based byte position; the evaluator turns it into characters.
    void Advance();

    std::string_view Source() const { return text_; }

private:
    void ReadNumber();
    void ReadHex();
    void ReadText();
    void ReadName();
    void Read();
    void Fail(const std::string& message) const;

    std::string_view text_;
    const TExprDialect& dialect_;
    size_t pos_ = 0;
    TExprToken token_;
};

// Reads a whole text as a number of the dialect: blanks around, a sign,
// digits with the decimal separator, an exponent. False for anything else.
bool TryReadExprNumber(std::string_view text, const std::string& decimalSeparator, double& value);

// The longest texts the evaluators take and make.
inline constexpr size_t kMaxExpressionLength = 1 << 20;
inline constexpr size_t kMaxExprTextLength = 256 << 10;

}  // namespace kx
