/*
 * Cuts an expression text into tokens on demand and turns number literals into doubles. Advance
 * skips blanks, picks a reader by what stands at pos_ and leaves the result in the shared token_,
 * which the next call overwrites; the constructor has already read the first token. Number
 * literals and TryReadExprNumber share two steps: ScanNumber measures the number and rewrites it
 * from the dialect's form to the C form, then ConvertNumber parses that. The text and the dialect
 * are held by view and by reference, so both must outlive the lexer.
 */
#include "common/expr/expr_lexer.h"

#include <charconv>

#include "common/expr/expr_error.h"
#include "common/text/str_utils.h"
#include "common/text/utf8_iter.h"

namespace kx {
namespace {

bool IsNameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsNameChar(char c) { return IsNameStart(c) || IsAsciiDigit(c); }
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

constexpr std::string_view kEnDash = "\xE2\x80\x93";  // the calculator's minus
// 13 digits are 52 bits, within the 53 bits a double holds exactly.
constexpr size_t kMaxHexDigits = 13;                  // exact in a double

size_t SkipDigits(std::string_view text, size_t i) {
    while (i < text.size() && IsAsciiDigit(text[i])) ++i;
    return i;
}

// The length of the number at the start of text (digits, decimal separator,
// digits, exponent), 0 when there is none. The C form goes into cForm.
size_t ScanNumber(std::string_view text, std::string_view separator, std::string& cForm) {
    size_t i = SkipDigits(text, 0);
    size_t digits = i;
    cForm.assign(text.substr(0, i));
    // The separator counts only with a digit after it: "5." is read as 5 and leaves the point,
    // while ".5" is a number without leading digits.
    if (text.substr(i, separator.size()) == separator && i + separator.size() < text.size() &&
        IsAsciiDigit(text[i + separator.size()])) {
        size_t end = SkipDigits(text, i + separator.size());
        cForm += '.';
        cForm.append(text.substr(i + separator.size(), end - i - separator.size()));
        digits += end - i - separator.size();
        i = end;
    }
    if (digits == 0) return 0;
    // An exponent without digits is left unread, so "2e" has length 1. The caller then finds the
    // "e" and decides what that means.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < text.size() && IsAsciiDigit(text[j])) {
            size_t end = SkipDigits(text, j);
            cForm += 'e';
            // Copies the sign along with the digits; from_chars takes a plus sign in the exponent,
            // though not in front of the number.
            cForm.append(text.substr(i + 1, end - i - 1));
            i = end;
        }
    }
    return i;
}

// from_chars of the C form; false when it is out of the range of a double.
bool ConvertNumber(const std::string& cForm, double& value) {
    const char* end = cForm.data() + cForm.size();
    auto r = std::from_chars(cForm.data(), end, value);
    return r.ec == std::errc() && r.ptr == end;
}

}  // namespace

TExprLexer::TExprLexer(std::string_view text, const TExprDialect& dialect) : text_(text), dialect_(dialect) {
    if (text.size() > kMaxExpressionLength)
        throw EExprError("Expression is longer than " + std::to_string(kMaxExpressionLength) + " bytes", 0);
    Advance();
}

// Points at pos_, so the moment a reader moves pos_ decides whether the error shows the start of
// the token or the offending byte.
void TExprLexer::Fail(const std::string& message) const { throw EExprError(message, pos_ + 1); }

void TExprLexer::Advance() {
    Read();
    token_.end = pos_;
}

// Sets the kind and the one field that belongs to it. The other fields keep what earlier tokens
// left there, so look at kind first.
void TExprLexer::Read() {
    while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
    token_.offset = pos_;
    if (pos_ >= text_.size()) {
        token_.kind = TExprTokenKind::End;
        return;
    }
    const char c = text_[pos_];
    const std::string_view sep = dialect_.decimalSeparator;
    // Tested before the argument separator and the operators, so a decimal separator with a digit
    // behind it starts a number whatever else that character could mean.
    if (IsAsciiDigit(c) || (text_.substr(pos_, sep.size()) == sep && pos_ + sep.size() < text_.size() &&
                       IsAsciiDigit(text_[pos_ + sep.size()])))
        return ReadNumber();
    // A prefix of 0 means the dialect has no hexadecimal numbers.
    if (dialect_.hexPrefix != 0 && c == dialect_.hexPrefix) return ReadHex();
    if (c == '\'') return ReadText();
    if (IsNameStart(c)) return ReadName();
    // Compared as three bytes, because the switch below sees a single byte. It gives the same
    // token as "-".
    if (text_.substr(pos_, kEnDash.size()) == kEnDash) {
        token_.kind = TExprTokenKind::Minus;
        pos_ += kEnDash.size();
        return;
    }
    auto one = [this](TExprTokenKind kind, size_t length = 1) {
        token_.kind = kind;
        pos_ += length;
    };
    const char next = pos_ + 1 < text_.size() ? text_[pos_ + 1] : '\0';
    if (c == dialect_.argumentSeparator) return one(TExprTokenKind::Separator);
    switch (c) {
        case '(': return one(TExprTokenKind::LeftParen);
        case ')': return one(TExprTokenKind::RightParen);
        case '+': return one(TExprTokenKind::Plus);
        case '-': return one(TExprTokenKind::Minus);
        case '*': return one(TExprTokenKind::Star);
        case '/': return one(TExprTokenKind::Slash);
        case '^': return one(TExprTokenKind::Caret);
        case '!': return one(TExprTokenKind::Bang);
        case '%': return one(TExprTokenKind::Percent);
        case '=': return one(TExprTokenKind::Equal);
        case '<':
            if (next == '>') return one(TExprTokenKind::NotEqual, 2);
            if (next == '=') return one(TExprTokenKind::LessEqual, 2);
            return one(TExprTokenKind::Less);
        case '>':
            if (next == '=') return one(TExprTokenKind::GreaterEqual, 2);
            return one(TExprTokenKind::Greater);
        default: break;
    }
    // Takes the whole UTF-8 character, so the message does not show a lone byte of it.
    const Utf8Char ch = NextUtf8Char(text_, pos_);
    Fail("Unexpected character '" + std::string(text_.substr(pos_, ch.len)) + "'");
}

void TExprLexer::ReadNumber() {
    std::string cForm;
    const size_t length = ScanNumber(text_.substr(pos_), dialect_.decimalSeparator, cForm);
    if (!ConvertNumber(cForm, token_.number)) Fail("Number out of range");
    token_.kind = TExprTokenKind::Number;
    pos_ += length;
    // A name may not touch a number: "2pi" is an error, not 2 followed by pi. pos_ has moved past
    // the number by now, so the error points at the "p".
    if (pos_ < text_.size() && IsNameChar(text_[pos_])) Fail("Unexpected character '" + std::string(1, text_[pos_]) + "'");
}

void TExprLexer::ReadHex() {
    size_t i = pos_ + 1;
    uint64_t value = 0;
    for (; i < text_.size() && HexDigitValue(text_[i]) >= 0; ++i) {
        // i - pos_ is the ordinal of the digit, so the 14th raises, leading zeros included. pos_
        // still stands on the prefix, where the error points.
        if (i - pos_ > kMaxHexDigits) Fail("Hexadecimal number too long");
        value = value * 16 + static_cast<uint64_t>(HexDigitValue(text_[i]));
    }
    if (i == pos_ + 1) Fail("Hexadecimal digits expected");
    if (i < text_.size() && IsNameChar(text_[i])) {
        pos_ = i;
        Fail("Unexpected character '" + std::string(1, text_[i]) + "'");
    }
    token_.kind = TExprTokenKind::Number;
    token_.number = static_cast<double>(value);
    pos_ = i;
}

// Undoes doubled quotes while copying. For 'it''s' the first round appends "it" and one quote, the
// second appends "s" and stops after the closing quote. With no closing quote the error points at
// the opening one, as pos_ has not moved yet.
void TExprLexer::ReadText() {
    token_.text.clear();
    size_t i = pos_ + 1;
    for (;;) {
        const size_t quote = text_.find('\'', i);
        if (quote == std::string_view::npos) Fail("Unterminated text");
        token_.text.append(text_.substr(i, quote - i));
        if (quote + 1 < text_.size() && text_[quote + 1] == '\'') {
            token_.text += '\'';
            i = quote + 2;
            continue;
        }
        pos_ = quote + 1;
        break;
    }
    token_.kind = TExprTokenKind::Text;
}

// The name is a view into the source text in its original letter case, so it stays valid after the
// token is replaced.
void TExprLexer::ReadName() {
    size_t i = pos_;
    while (i < text_.size() && IsNameChar(text_[i])) ++i;
    token_.kind = TExprTokenKind::Name;
    token_.name = text_.substr(pos_, i - pos_);
    pos_ = i;
}

// Accepts one ASCII sign directly before the digits: "-5" reads, "- 5" does not, nor does an en
// dash or a hexadecimal form. A number out of range gives false instead of an error, and value is
// left untouched on failure.
bool TryReadExprNumber(std::string_view text, const std::string& decimalSeparator, double& value) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    std::string cForm;
    // An empty rest is turned away first, since its scanned length 0 would equal its size.
    if (text.empty() || ScanNumber(text, decimalSeparator, cForm) != text.size()) return false;
    double read = 0;
    if (!ConvertNumber(cForm, read)) return false;
    value = negative ? -read : read;
    return true;
}

}  // namespace kx
