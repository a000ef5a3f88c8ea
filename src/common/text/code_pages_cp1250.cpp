// The windows-1250 half of the code-page module: its own table, so that
// the wire and the files read and write it the same way everywhere.
#include <unicode/uchar.h>

#include <array>

#include "common/logging/errors.h"
#include "common/text/code_pages.h"

namespace kx {
namespace {

// Upper half of windows-1250; 0xFFFD marks the five unassigned bytes.
constexpr std::array<char16_t, 128> kCp1250High = {
    0x20AC, 0xFFFD, 0x201A, 0xFFFD, 0x201E, 0x2026, 0x2020, 0x2021,
    0xFFFD, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0xFFFD, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

[[noreturn]] void BadUtf8(size_t pos) {
    throw EConvertError("Invalid UTF-8 sequence at byte " + std::to_string(pos));
}

constexpr char32_t kReplacement = 0xFFFD;

// One code point from text[pos], advancing pos; false (pos unchanged) on a
// malformed or truncated sequence.
bool TryDecodeUtf8(std::string_view text, size_t& pos, char32_t& cp) {
    if (pos >= text.size()) return false;
    size_t at = pos;
    const auto lead = static_cast<unsigned char>(text[at++]);
    if (lead < 0x80) {
        cp = lead;
        pos = at;
        return true;
    }
    int extra;
    char32_t value;
    if ((lead & 0xE0) == 0xC0) { extra = 1; value = lead & 0x1F; }
    else if ((lead & 0xF0) == 0xE0) { extra = 2; value = lead & 0x0F; }
    else if ((lead & 0xF8) == 0xF0) { extra = 3; value = lead & 0x07; }
    else return false;
    if (text.size() - at < static_cast<size_t>(extra)) return false;
    for (int i = 0; i < extra; ++i) {
        const auto c = static_cast<unsigned char>(text[at++]);
        if ((c & 0xC0) != 0x80) return false;
        value = (value << 6) | (c & 0x3F);
    }
    // Overlong forms, surrogates and values past the Unicode range are malformed.
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (value < kMin[extra] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
    cp = value;
    pos = at;
    return true;
}

// The next code point; a broken sequence raises (strict) or gives U+FFFD for
// its first byte (lenient).
char32_t NextCodePoint(std::string_view text, size_t& pos, bool strict) {
    char32_t cp;
    if (TryDecodeUtf8(text, pos, cp)) return cp;
    if (strict) BadUtf8(pos);
    ++pos;
    return kReplacement;
}

// A combining mark cannot stand alone in windows-1250: its letter has to be
// composed first (the same marks the UTF-16 conversion drops).
bool IsCombiningMark(char32_t cp) {
    return cp >= 0x0300 && u_charType(static_cast<UChar32>(cp)) == U_NON_SPACING_MARK;
}

void AppendUtf16(std::u16string& out, char32_t cp) {
    if (cp <= 0xFFFF) {
        out += static_cast<char16_t>(cp);
    } else {
        cp -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (cp >> 10));
        out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    }
}

// Text with combining marks: composed through UTF-16 (the ICU half).
std::string ComposedToCp1250(std::string_view utf8, bool strict) {
    std::u16string wide;
    wide.reserve(utf8.size());
    for (size_t pos = 0; pos < utf8.size();) AppendUtf16(wide, NextCodePoint(utf8, pos, strict));
    return WideStringToString(wide, kCodePageCp1250);
}

std::string ToCp1250(std::string_view utf8, bool strict) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t pos = 0; pos < utf8.size();) {
        // Every value the server reads passes here: a run of ASCII is the
        // same bytes in both and goes over whole.
        size_t ascii = pos;
        while (ascii < utf8.size() && static_cast<unsigned char>(utf8[ascii]) < 0x80) ++ascii;
        out.append(utf8, pos, ascii - pos);
        if ((pos = ascii) == utf8.size()) break;
        const char32_t cp = NextCodePoint(utf8, pos, strict);
        char byte;
        if (CodePointToCp1250(cp, byte)) {
            out += byte;
        } else if (IsCombiningMark(cp)) {
            return ComposedToCp1250(utf8, strict);
        } else {
            out += '?';
        }
    }
    return out;
}

}  // namespace

char32_t DecodeUtf8(std::string_view text, size_t& pos) {
    char32_t cp;
    if (!TryDecodeUtf8(text, pos, cp)) BadUtf8(pos);
    return cp;
}

char32_t DecodeUtf8Lenient(std::string_view text, size_t& pos) { return NextCodePoint(text, pos, false); }

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool IsValidUtf8(std::string_view text) {
    char32_t cp;
    for (size_t pos = 0; pos < text.size();)
        if (!TryDecodeUtf8(text, pos, cp)) return false;
    return true;
}

bool CodePointToCp1250(char32_t cp, char& byte) {
    if (cp < 0x80) {
        byte = static_cast<char>(cp);
        return true;
    }
    // Every upper-half character of the code page lies below U+2200: one flat
    // table answers without hashing (writers call this per character).
    static const auto table = [] {
        std::array<unsigned char, 0x2200> t{};
        for (size_t i = 0; i < kCp1250High.size(); ++i)
            if (kCp1250High[i] != 0xFFFD) t[kCp1250High[i]] = static_cast<unsigned char>(0x80 + i);
        return t;
    }();
    if (cp >= table.size() || table[cp] == 0) return false;
    byte = static_cast<char>(table[cp]);
    return true;
}

std::string Utf8ToCp1250(std::string_view utf8) { return ToCp1250(utf8, true); }

std::string Utf8ToCp1250Lenient(std::string_view utf8) { return ToCp1250(utf8, false); }

std::string Cp1250ToUtf8(std::string_view cp1250) {
    // Sized exactly first: lines and documents may be large, and the result
    // should not hold twice their size.
    size_t size = 0;
    for (char ch : cp1250) {
        const auto b = static_cast<unsigned char>(ch);
        size += b < 0x80 ? 1 : kCp1250High[b - 0x80] < 0x800 ? 2 : 3;
    }
    std::string out;
    out.reserve(size);
    for (char ch : cp1250) {
        const auto b = static_cast<unsigned char>(ch);
        AppendUtf8(out, b < 0x80 ? char32_t(b) : char32_t(kCp1250High[b - 0x80]));
    }
    return out;
}

}  // namespace kx
