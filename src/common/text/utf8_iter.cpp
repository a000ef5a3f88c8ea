/*
 * Decodes UTF-8 one character at a time without ever failing. NextUtf8Char does the checking, and
 * the two counting functions step through the text by the len it returns. They end because len is
 * at least 1, even for a malformed byte.
 */
#include "common/text/utf8_iter.h"

namespace kx {
namespace {

bool IsCont(unsigned char c) { return (c & 0xC0) == 0x80; }

// Length 1 whatever the lead promised, so the walk resumes at the very next byte: a cut-off E2 82
// counts as two malformed characters.
Utf8Char Malformed(unsigned char lead) { return {kMalformedUtf8Base + lead, 1, false}; }

}  // namespace

Utf8Char NextUtf8Char(std::string_view text, size_t pos) {
    const auto b0 = static_cast<unsigned char>(text[pos]);
    if (b0 < 0x80) return {b0, 1, true};
    size_t need;
    char32_t cp;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    // C0 and C1 could only start overlong forms; they fall to the last branch, as do stray
    // continuation bytes and F5 to FF.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        need = 1;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        need = 2;
        cp = b0 & 0x0F;
        if (b0 == 0xE0) lo = 0xA0;  // overlong
        if (b0 == 0xED) hi = 0x9F;  // surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        need = 3;
        cp = b0 & 0x07;
        if (b0 == 0xF0) lo = 0x90;  // overlong
        if (b0 == 0xF4) hi = 0x8F;  // past U+10FFFF
    } else {
        return Malformed(b0);
    }
    if (pos + need >= text.size()) return Malformed(b0);  // truncated at the end
    const auto b1 = static_cast<unsigned char>(text[pos + 1]);
    if (b1 < lo || b1 > hi) return Malformed(b0);
    // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    cp = (cp << 6) | (b1 & 0x3F);
    for (size_t i = 2; i <= need; ++i) {
        const auto b = static_cast<unsigned char>(text[pos + i]);
        if (!IsCont(b)) return Malformed(b0);
        cp = (cp << 6) | (b & 0x3F);
    }
    return {cp, need + 1, true};
}

size_t Utf8Length(std::string_view text) {
    size_t n = 0;
    for (size_t pos = 0; pos < text.size(); pos += NextUtf8Char(text, pos).len) ++n;
    return n;
}

// The result always falls between characters, so cutting there splits none.
size_t Utf8PrefixBytes(std::string_view text, size_t count) {
    size_t pos = 0;
    for (size_t i = 0; i < count && pos < text.size(); ++i) pos += NextUtf8Char(text, pos).len;
    return pos;
}

}  // namespace kx
