#pragma once
// Tokens of a script text. Names are handed on lower-cased beside their
// written form; the parser decides which are keywords. Comments ("//",
// "{ }", "(* *)", directives "{$...}" among them) are skipped. A string
// token joins quoted parts and #n characters written next to each other
// ('it''s'#13#10).
#include <cstdint>
#include <string>
#include <string_view>

#include "common/script/script_error.h"

namespace kx {

enum class TScriptTok : uint8_t {
    End, Name, Integer, Real, String,
    Plus, Minus, Star, Slash, Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual,
    LParen, RParen, LBracket, RBracket, Comma, Semicolon, Colon, Assign, Dot, DotDot, At, Caret,
};

struct TScriptToken {
    TScriptTok kind = TScriptTok::End;
    TScriptPos pos;
    std::string key;    // Name: lower-cased
    std::string text;   // Name: as written; String: the characters
    int64_t integer = 0;
    double real = 0;
};

// The longest script text the compiler takes.
inline constexpr size_t kMaxScriptLength = 8u << 20;

class TScriptLexer {
public:
    // Raises EScriptCompileError when the text is longer than the compiler takes.
    explicit TScriptLexer(std::string_view text);

    const TScriptToken& Current() const { return token_; }
    // Reads the next token; raises EScriptCompileError for what belongs to no token.
    void Advance();

private:
    void SkipBlanks();
    void ReadNumber();
    void ReadString();
    void ReadName();
    void ReadSymbol();
    char Peek(size_t ahead = 0) const { return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : '\0'; }
    // Moves over n bytes on one line.
    void Skip(size_t n);
    TScriptPos Here() const { return {line_, col_}; }
    [[noreturn]] void Fail(const std::string& message, TScriptPos at) const;

    std::string_view text_;
    size_t pos_ = 0;
    int line_ = 1;
    int col_ = 1;
    TScriptToken token_;
};

}  // namespace kx
