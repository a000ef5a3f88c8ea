/*
 * Converts between UTF-8 and windows-1250 with a table of the upper 128 bytes; the lower half is
 * ASCII in both. DecodeUtf8 is the strict reader under Utf8ToCp1250 and IsValidUtf8, and
 * AppendUtf8 the writer under Cp1250ToUtf8. The way back from a character to its byte goes through
 * two tables derived from the first, a hash map for Utf8ToCp1250 and a flat array for
 * CodePointToCp1250, each built on first use and constant afterwards. Characters are converted one
 * at a time, each without regard to its neighbours.
 */
#include "common/text/codepage.h"

#include <array>
#include <unordered_map>

#include "common/logging/errors.h"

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

// Unassigned bytes are left out, so U+FFFD has no byte and comes out of Utf8ToCp1250 as "?".
const std::unordered_map<char32_t, char>& ReverseTable() {
    static const auto table = [] {
        std::unordered_map<char32_t, char> m;
        for (size_t i = 0; i < kCp1250High.size(); ++i)
            if (kCp1250High[i] != 0xFFFD) m.emplace(kCp1250High[i], static_cast<char>(0x80 + i));
        return m;
    }();
    return table;
}

[[noreturn]] void BadUtf8(size_t pos) {
    throw EConvertError("Invalid UTF-8 sequence at byte " + std::to_string(pos));
}

}  // namespace

char32_t DecodeUtf8(std::string_view text, size_t& pos) {
    // Errors name the first byte of the sequence, while pos moves on during the read; after an
    // exception pos may stand inside the sequence.
    const size_t start = pos;
    if (pos >= text.size()) BadUtf8(start);
    const auto lead = static_cast<unsigned char>(text[pos++]);
    if (lead < 0x80) return lead;
    int extra;
    char32_t cp;
    if ((lead & 0xE0) == 0xC0) { extra = 1; cp = lead & 0x1F; }
    else if ((lead & 0xF0) == 0xE0) { extra = 2; cp = lead & 0x0F; }
    else if ((lead & 0xF8) == 0xF0) { extra = 3; cp = lead & 0x07; }
    else BadUtf8(start);
    if (text.size() - pos < static_cast<size_t>(extra)) BadUtf8(start);
    for (int i = 0; i < extra; ++i) {
        const auto c = static_cast<unsigned char>(text[pos++]);
        if ((c & 0xC0) != 0x80) BadUtf8(start);
        // Each trailing byte brings six bits: for "ě", C4 9B, 4 becomes (4 << 6) | 0x1B, which is
        // 0x11B.
        cp = (cp << 6) | (c & 0x3F);
    }
    // Overlong forms, surrogates and values past the Unicode range are malformed.
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    // C0 80 would give 0, below the 0x80 that a two-byte form must reach, so it is refused.
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) BadUtf8(start);
    return cp;
}

// The caller must pass a real code point: a surrogate would be written as three bytes that
// DecodeUtf8 refuses.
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
    try {
        // DecodeUtf8 moves pos itself, and its exception is the negative answer.
        for (size_t pos = 0; pos < text.size();) DecodeUtf8(text, pos);
        return true;
    } catch (const EConvertError&) {
        return false;
    }
}

bool CodePointToCp1250(char32_t cp, char& byte) {
    if (cp < 0x80) {
        byte = static_cast<char>(cp);
        return true;
    }
    // Every upper-half character of the code page lies below U+2200: one flat
    // table answers without hashing (writers call this per character).
    static const auto table = [] {
        // The highest character held is U+2122, so 0x2200 entries suffice. 0 can mean "no byte"
        // because stored values start at 0x80.
        std::array<unsigned char, 0x2200> t{};
        for (size_t i = 0; i < kCp1250High.size(); ++i)
            if (kCp1250High[i] != 0xFFFD) t[kCp1250High[i]] = static_cast<unsigned char>(0x80 + i);
        return t;
    }();
    // The size test has to come first, as cp may lie far past the table.
    if (cp >= table.size() || table[cp] == 0) return false;
    byte = static_cast<char>(table[cp]);
    return true;
}

std::string Utf8ToCp1250(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    const auto& reverse = ReverseTable();
    for (size_t pos = 0; pos < utf8.size();) {
        const char32_t cp = DecodeUtf8(utf8, pos);
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else {
            auto it = reverse.find(cp);
            out += it != reverse.end() ? it->second : '?';
        }
    }
    return out;
}

std::string Cp1250ToUtf8(std::string_view cp1250) {
    std::string out;
    // Characters below U+0800 take at most two bytes; those above, such as "€", take three, so the
    // string may still grow.
    out.reserve(cp1250.size() * 2);
    for (char ch : cp1250) {
        const auto b = static_cast<unsigned char>(ch);
        AppendUtf8(out, b < 0x80 ? char32_t(b) : char32_t(kCp1250High[b - 0x80]));
    }
    return out;
}

}  // namespace kx
