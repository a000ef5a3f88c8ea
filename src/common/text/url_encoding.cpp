/*
 * Turns bytes into form-body text and back, one pass each way, with "+" and "%" themselves escaped
 * on encoding so that decoding restores the input exactly.
 */
#include "common/text/url_encoding.h"

#include "common/text/str_utils.h"

namespace kx {
namespace url_coding_detail {

bool KeptInUrl(unsigned char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    switch (c) {
        case '!': case '$': case '\'': case '(': case ')': case '*': case '-': case '.': case '@': case '_':
            return true;
        default:
            return false;
    }
}

}  // namespace url_coding_detail

namespace ucd = url_coding_detail;

std::string URLEncode(std::string_view text) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (const char ch : text) {
        // Unsigned, so that a byte from 0x80 up gives digit indexes 0 to 15: 0xE9 becomes "%E9".
        const auto c = static_cast<unsigned char>(ch);
        if (ucd::KeptInUrl(c)) {
            out += ch;
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += kDigits[c >> 4];
            out += kDigits[c & 15];
        }
    }
    return out;
}

std::string URLDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
            continue;
        }
        // Tested before the escape, and both signs are consumed: "%%41" gives "%41", not "%A".
        if (c == '%' && i + 1 < text.size() && text[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        // A hi of 0 or more also proves that text[i + 2] exists, so the next line needs no bounds
        // check of its own.
        const int hi = c == '%' && i + 2 < text.size() ? HexDigitValue(text[i + 1]) : -1;
        const int lo = hi >= 0 ? HexDigitValue(text[i + 2]) : -1;
        // Only this character is consumed; those after a stray "%" are read afresh, so "%+" gives
        // "% ".
        if (lo < 0) {
            out += c;
            continue;
        }
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return out;
}

}  // namespace kx
