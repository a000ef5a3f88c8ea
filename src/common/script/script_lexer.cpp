/*
 * Turns script text into tokens, one for each Advance call, which skips blanks and comments and
 * then picks a reader by the next character. The readers share the byte position, the line and
 * column, and the current token, which the next Advance overwrites. Positions count characters
 * rather than bytes, and every error is thrown as a compile error carrying such a position.
 */
#include "common/script/script_lexer.h"

#include <cmath>
#include <cstdlib>

#include "common/text/code_pages.h"

namespace kx {
namespace {

// Letters beyond ASCII (UTF-8 sequences) belong to names, so that a name
// such as "neznámá" is read and named whole.
bool IsNameStart(char c) {
    // The cast matters where char is signed: bytes from 0x80 up would be negative there and fail
    // the comparison.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsNamePart(char c) { return IsNameStart(c) || IsDigit(c); }
int HexValue(char c) {
    if (IsDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // Callers loop while the result is not negative, so -1 doubles as the end of a run of
    // hexadecimal digits.
    return -1;
}

// The largest code point #n may name.
constexpr int64_t kMaxCodePoint = 0x10FFFF;

}  // namespace

TScriptLexer::TScriptLexer(std::string_view text) : text_(text) {
    if (text.size() > kMaxScriptLength)
        throw EScriptCompileError("Script is longer than " + std::to_string(kMaxScriptLength) + " bytes", {1, 1});
    // A byte-order mark in front of the text is no character of the script.
    if (text_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
}

void TScriptLexer::Fail(const std::string& message, TScriptPos at) const { throw EScriptCompileError(message, at); }

// Moves n bytes but stops at the end of the text. UTF-8 continuation bytes (10xxxxxx) do not
// advance the column, so the two bytes of "á" count as one. The line number is not touched, so
// line feeds have to be handled by the caller.
void TScriptLexer::Skip(size_t n) {
    for (size_t k = 0; k < n && pos_ < text_.size(); ++k, ++pos_) {
        if ((static_cast<unsigned char>(text_[pos_]) & 0xC0) != 0x80) ++col_;
    }
}

// Loops until something other than a blank or a comment comes up, since these may follow each
// other in any order. Comments do not nest: in "{ a { b } c }" the first "}" closes the comment
// and "c" is read as script.
void TScriptLexer::SkipBlanks() {
    for (;;) {
        const char c = Peek();
        if (c == '\n') {
            ++pos_;
            ++line_;
            col_ = 1;
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
            Skip(1);
        } else if (c == '/' && Peek(1) == '/') {
            while (pos_ < text_.size() && text_[pos_] != '\n') Skip(1);
        } else if (c == '{' || (c == '(' && Peek(1) == '*')) {
            const TScriptPos start = Here();
            const bool brace = c == '{';
            Skip(brace ? 1 : 2);
            for (;;) {
                // Tested before looking for the closing mark, so an unclosed comment ends the
                // loop; the error points at where the comment opened.
                if (pos_ >= text_.size()) Fail("Comment is not closed", start);
                if (brace ? Peek() == '}' : (Peek() == '*' && Peek(1) == ')')) {
                    Skip(brace ? 1 : 2);
                    break;
                }
                if (Peek() == '\n') {
                    ++pos_;
                    ++line_;
                    col_ = 1;
                } else {
                    Skip(1);
                }
            }
        } else {
            return;
        }
    }
}

void TScriptLexer::Advance() {
    SkipBlanks();
    // The reset is needed because ReadString appends to token_.text and would otherwise continue
    // the previous token. At the end of the text the token stays in this default state, with only
    // its position set.
    token_ = TScriptToken();
    token_.pos = Here();
    if (pos_ >= text_.size()) return;
    const char c = Peek();
    if (IsNameStart(c)) return ReadName();
    if (IsDigit(c) || c == '$') return ReadNumber();
    if (c == '\'' || c == '#') return ReadString();
    ReadSymbol();
}

void TScriptLexer::ReadName() {
    const size_t start = pos_;
    while (IsNamePart(Peek())) Skip(1);
    token_.kind = TScriptTok::Name;
    token_.text = std::string(text_.substr(start, pos_ - start));
    // The key folds only ASCII letters, so "Count" and "COUNT" share a key while "Á" and "á" do
    // not. The spelling of the script stays in text.
    token_.key = token_.text;
    for (char& ch : token_.key) {
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    }
}

void TScriptLexer::ReadNumber() {
    token_.kind = TScriptTok::Integer;
    if (Peek() == '$') {
        Skip(1);
        if (HexValue(Peek()) < 0) Fail("Hexadecimal digits expected after '$'", token_.pos);
        uint64_t v = 0;
        while (HexValue(Peek()) >= 0) {
            // If any of the top four bits is set, one more digit would push it out of 64 bits.
            // Sixteen significant digits therefore fit, and $FFFFFFFFFFFFFFFF becomes -1 in the
            // signed field.
            if (v >> 60) Fail("Number is too large", token_.pos);
            v = v * 16 + static_cast<uint64_t>(HexValue(Peek()));
            Skip(1);
        }
        token_.integer = static_cast<int64_t>(v);
        return;
    }
    const size_t start = pos_;
    while (IsDigit(Peek())) Skip(1);
    bool real = false;
    // "1..5" is a range, not the number 1. followed by .5
    if (Peek() == '.' && IsDigit(Peek(1))) {
        real = true;
        Skip(1);
        while (IsDigit(Peek())) Skip(1);
    }
    // An exponent is taken only when a digit follows, directly or after a sign. Otherwise the "e"
    // stays unread, and the name check below rejects "2e".
    if ((Peek() == 'e' || Peek() == 'E') &&
        (IsDigit(Peek(1)) || ((Peek(1) == '+' || Peek(1) == '-') && IsDigit(Peek(2))))) {
        real = true;
        // Passes the "e" and the sign or first digit; the loop takes the remaining digits, if
        // there are any.
        Skip(2);
        while (IsDigit(Peek())) Skip(1);
    }
    const std::string digits(text_.substr(start, pos_ - start));
    // Without this, "12ab" would split into a number and a name.
    if (IsNameStart(Peek())) Fail("Unexpected character after a number", Here());
    if (real) {
        token_.kind = TScriptTok::Real;
        token_.real = std::strtod(digits.c_str(), nullptr);
        // strtod gives infinity for a value beyond double, such as 1e999.
        if (!std::isfinite(token_.real)) Fail("Number is too large", token_.pos);
        return;
    }
    uint64_t v = 0;
    for (char d : digits) {
        // Tests before multiplying, so v never passes INT64_MAX. For 9223372036854775807 the last
        // step compares 922337203685477580 with the same limit and passes; with a final 8 the
        // limit drops to 922337203685477579 and the number becomes real.
        if (v > (static_cast<uint64_t>(INT64_MAX) - static_cast<uint64_t>(d - '0')) / 10) {
            // Too large for an integer: read as a real number, as Delphi does.
            token_.kind = TScriptTok::Real;
            token_.real = std::strtod(digits.c_str(), nullptr);
            return;
        }
        v = v * 10 + static_cast<uint64_t>(d - '0');
    }
    token_.integer = static_cast<int64_t>(v);
}

void TScriptLexer::ReadString() {
    token_.kind = TScriptTok::String;
    // Quoted parts and # codes that touch form a single token: 'a'#13#10'b' is one string of four
    // characters. Any other character, even a blank, ends it.
    for (;;) {
        if (Peek() == '\'') {
            const TScriptPos start = Here();
            Skip(1);
            for (;;) {
                if (pos_ >= text_.size() || Peek() == '\n' || Peek() == '\r') Fail("String is not closed", start);
                if (Peek() == '\'') {
                    // A doubled quote stands for one quote, so 'it''s' gives it's; a single one
                    // closes the part.
                    if (Peek(1) != '\'') break;
                    token_.text += '\'';
                    Skip(2);
                    continue;
                }
                token_.text += Peek();
                Skip(1);
            }
            Skip(1);
        } else if (Peek() == '#') {
            const TScriptPos start = Here();
            Skip(1);
            int64_t v = 0;
            if (Peek() == '$') {
                Skip(1);
                if (HexValue(Peek()) < 0) Fail("Character code expected after '#'", start);
                while (HexValue(Peek()) >= 0) {
                    v = v * 16 + HexValue(Peek());
                    // Checking after every digit also keeps v small enough that the next
                    // multiplication cannot overflow.
                    if (v > kMaxCodePoint) Fail("Character code is too large", start);
                    Skip(1);
                }
            } else {
                if (!IsDigit(Peek())) Fail("Character code expected after '#'", start);
                while (IsDigit(Peek())) {
                    v = v * 10 + (Peek() - '0');
                    if (v > kMaxCodePoint) Fail("Character code is too large", start);
                    Skip(1);
                }
            }
            // Surrogates have no valid UTF-8 form, so a character beyond 0xFFFF needs its full
            // code: #$1F600 works, while the pair #$D83D#$DE00 fails at its first half.
            if (v >= 0xD800 && v <= 0xDFFF) Fail("Character code is not a character", start);
            AppendUtf8(token_.text, static_cast<char32_t>(v));
        } else {
            return;
        }
    }
}

// Tries the two-character symbols before the single ones, so "<=" is not read as "<" and "=". The
// pairs "//" and "(*" never arrive here, because SkipBlanks has already taken them as comments.
void TScriptLexer::ReadSymbol() {
    const char c = Peek();
    const char n = Peek(1);
    auto two = [&](TScriptTok kind) {
        token_.kind = kind;
        Skip(2);
    };
    auto one = [&](TScriptTok kind) {
        token_.kind = kind;
        Skip(1);
    };
    switch (c) {
        case '+': return one(TScriptTok::Plus);
        case '-': return one(TScriptTok::Minus);
        case '*': return one(TScriptTok::Star);
        case '/': return one(TScriptTok::Slash);
        case '=': return one(TScriptTok::Equal);
        case '<':
            if (n == '>') return two(TScriptTok::NotEqual);
            if (n == '=') return two(TScriptTok::LessEqual);
            return one(TScriptTok::Less);
        case '>':
            if (n == '=') return two(TScriptTok::GreaterEqual);
            return one(TScriptTok::Greater);
        case '(': return one(TScriptTok::LParen);
        case ')': return one(TScriptTok::RParen);
        case '[': return one(TScriptTok::LBracket);
        case ']': return one(TScriptTok::RBracket);
        case ',': return one(TScriptTok::Comma);
        case ';': return one(TScriptTok::Semicolon);
        case ':':
            if (n == '=') return two(TScriptTok::Assign);
            return one(TScriptTok::Colon);
        case '.':
            if (n == '.') return two(TScriptTok::DotDot);
            return one(TScriptTok::Dot);
        case '@': return one(TScriptTok::At);
        case '^': return one(TScriptTok::Caret);
        default: break;
    }
    const unsigned char u = static_cast<unsigned char>(c);
    // Only printable ASCII is quoted in the message; a control byte gets the plain text below.
    if (u >= 0x20 && u < 0x7F) Fail(std::string("Unexpected character '") + c + "'", Here());
    Fail("Unexpected character", Here());
}

}  // namespace kx
