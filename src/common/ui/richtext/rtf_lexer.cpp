/*
 * Cuts RTF bytes into tokens without copying them: text and binary tokens are views into the
 * input, which must outlive them. Next looks at one byte and hands a backslash to ControlWord or
 * ControlSymbol; ControlWord passes \bin on to BinaryData. Each path moves pos_ past what it
 * consumed, and at the end of the input Next keeps returning End.
 */
#include "common/ui/richtext/rtf_lexer.h"

#include <algorithm>
#include <limits>

namespace kx::rtf {

namespace {

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

TToken TRtfLexer::Next() {
    for (;;) {
        TToken token;
        token.pos = pos_;
        if (pos_ >= bytes_.size()) return token;
        const char c = bytes_[pos_];
        switch (c) {
            case '{': ++pos_; token.kind = TTokenKind::GroupOpen; return token;
            case '}': ++pos_; token.kind = TTokenKind::GroupClose; return token;
            case '\\': return bytes_.size() - pos_ > 1 && IsLetter(bytes_[pos_ + 1]) ? ControlWord(pos_) : ControlSymbol(pos_);
            case '\r':
            // Bare line ends are only layout in RTF, so the loop goes on to the next byte.
            case '\n': ++pos_; continue;
            default: break;
        }
        size_t end = pos_;
        while (end < bytes_.size() && bytes_[end] != '\\' && bytes_[end] != '{' && bytes_[end] != '}' &&
               bytes_[end] != '\r' && bytes_[end] != '\n')
            ++end;
        token.kind = TTokenKind::Text;
        token.text = bytes_.substr(pos_, end - pos_);
        pos_ = end;
        return token;
    }
}

// Reads the letters, an optional signed number and one delimiting space. "\li-720 x" gives the
// word "li" with -720 and leaves "x" as text; a minus without a digit after it is not consumed.
TToken TRtfLexer::ControlWord(size_t start) {
    TToken token;
    token.kind = TTokenKind::Word;
    token.pos = start;
    size_t p = start + 1;
    while (p < bytes_.size() && IsLetter(bytes_[p])) ++p;
    token.word = bytes_.substr(start + 1, p - start - 1);
    const bool negative = p < bytes_.size() && bytes_[p] == '-' && p + 1 < bytes_.size() && IsDigit(bytes_[p + 1]);
    if (negative) ++p;
    if (p < bytes_.size() && IsDigit(bytes_[p])) {
        // Saturating: a number past 32 bits is the largest one, not a wrapped one.
        int64_t value = 0;
        // Further digits are consumed but no longer added once the value is past the limit:
        // 99999999999 stops at 9999999999 and is clamped to 2147483647.
        for (; p < bytes_.size() && IsDigit(bytes_[p]); ++p)
            if (value <= std::numeric_limits<int32_t>::max()) value = value * 10 + (bytes_[p] - '0');
        if (negative) value = -value;
        value = std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
        token.hasParam = true;
        token.param = int32_t(value);
    }
    if (p < bytes_.size() && bytes_[p] == ' ') ++p;  // the delimiter belongs to the word
    pos_ = p;
    // The delimiter is already consumed here, so pos_ stands on the first data byte.
    if (token.word == "bin") return BinaryData(token);
    return token;
}

TToken TRtfLexer::ControlSymbol(size_t start) {
    TToken token;
    token.kind = TTokenKind::Word;
    token.pos = start;
    if (start + 1 >= bytes_.size()) {  // a lone backslash at the very end
        pos_ = bytes_.size();
        return Next();
    }
    const char symbol = bytes_[start + 1];
    pos_ = start + 2;
    if (symbol == '\'') {
        const int high = pos_ < bytes_.size() ? HexValue(bytes_[pos_]) : -1;
        const int low = pos_ + 1 < bytes_.size() ? HexValue(bytes_[pos_ + 1]) : -1;
        token.kind = TTokenKind::Hex;
        // "\'e1" gives 14 * 16 + 1 = 225. If either digit is missing, only the backslash and the
        // apostrophe are consumed.
        if (high >= 0 && low >= 0) {
            token.hasParam = true;
            token.param = high * 16 + low;
            pos_ += 2;
        }
        return token;  // without two hex digits: an escape of nothing
    }
    if (symbol == '\r' || symbol == '\n') {  // backslash and line end: a paragraph
        token.word = "par";
        return token;
    }
    token.word = bytes_.substr(start + 1, 1);
    return token;
}

TToken TRtfLexer::BinaryData(TToken word) {
    const int64_t size = word.hasParam ? word.param : 0;
    // pos_ is never past the end here, so the subtraction cannot wrap, and comparing with the
    // remaining size avoids an overflowing sum.
    if (size < 0 || uint64_t(size) > bytes_.size() - pos_) {
        word.kind = TTokenKind::Error;
        return word;
    }
    word.kind = TTokenKind::Binary;
    // The data is one token whatever it holds, so braces and backslashes inside it never count as
    // RTF. A \bin without a number has no data.
    word.text = bytes_.substr(pos_, size_t(size));
    pos_ += size_t(size);
    return word;
}

}  // namespace kx::rtf
