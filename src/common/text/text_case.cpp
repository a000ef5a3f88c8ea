/*
 * Offers two kinds of case handling: the ASCII functions work byte by byte, so multi-byte UTF-8
 * characters pass through unchanged, while the user-text functions go through ICU strings and
 * back. ToIcu is the one way into ICU for whole texts, so malformed input raises there.
 */
#include "common/text/text_case.h"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>

#include "common/text/code_pages.h"

namespace kx {
namespace {

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

icu::UnicodeString ToIcu(std::string_view utf8) {
    // The decoder raises EConvertError at the first malformed sequence.
    if (!IsValidUtf8(utf8))
        for (size_t pos = 0; pos < utf8.size();) DecodeUtf8(utf8, pos);
    // fromUTF8 would replace malformed bytes with U+FFFD without a word, hence the check before
    // it.
    return icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
}

std::string FromIcu(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

}  // namespace

std::string AsciiLowerCase(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), AsciiLower);
    return out;
}

std::string AsciiUpperCase(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), AsciiUpper);
    return out;
}

int CompareTextAscii(std::string_view a, std::string_view b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        // Compared as unsigned, so bytes from 0x80 up sort after ASCII whether or not char is
        // signed.
        const auto ca = static_cast<unsigned char>(AsciiLower(a[i]));
        const auto cb = static_cast<unsigned char>(AsciiLower(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    // With an equal common part the shorter text comes first: "ab" before "ABC".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool SameTextAscii(std::string_view a, std::string_view b) {
    return a.size() == b.size() && CompareTextAscii(a, b) == 0;
}

// The result can be longer than the input: "ß" becomes "SS".
std::string UpperCaseUser(std::string_view text) { return FromIcu(ToIcu(text).toUpper(icu::Locale::getRoot())); }

std::string LowerCaseUser(std::string_view text) { return FromIcu(ToIcu(text).toLower(icu::Locale::getRoot())); }

int CompareTextUser(std::string_view a, std::string_view b) {
    // Without the code point flag, UTF-16 surrogates would sort characters above U+FFFF before
    // U+E000 to U+FFFF.
    const int8_t r = ToIcu(a).caseCompare(ToIcu(b), U_FOLD_CASE_DEFAULT | U_COMPARE_CODE_POINT_ORDER);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

bool SameTextUser(std::string_view a, std::string_view b) { return CompareTextUser(a, b) == 0; }

// "ß" stays "ß" here, so it does not match "ss" as it does in SameTextUser.
char32_t FoldCaseSimple(char32_t cp) { return static_cast<char32_t>(u_foldCase(static_cast<UChar32>(cp), U_FOLD_CASE_DEFAULT)); }

}  // namespace kx
