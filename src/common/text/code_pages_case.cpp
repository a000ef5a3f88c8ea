
/*
 * Compares and converts windows-1250 texts byte by byte. Lower case comes from one 256-entry
 * table, built on first use by passing each byte through Unicode and back, and shared by
 * Cp1250LowerCase and CompareTextCp1250.
 */
#include <algorithm>
#include <array>

#include "common/text/code_pages.h"
#include "common/text/text_case.h"

namespace kx {
namespace {

// Each byte's lower case by the Unicode simple case folding of its
// character, where the code page holds the folded character.
const std::array<unsigned char, 256>& LowerTable() {
    static const auto table = [] {
        std::array<unsigned char, 256> t{};
        for (size_t b = 0; b < t.size(); ++b) {
            t[b] = static_cast<unsigned char>(b);
            const std::string utf8 = Cp1250ToUtf8(std::string(1, static_cast<char>(b)));
            size_t pos = 0;
            char lower;
            // "Č" goes 0xC8, U+010C, U+010D, 0xE8. An unassigned byte reads as U+FFFD, finds no
            // way back and keeps itself.
            if (CodePointToCp1250(FoldCaseSimple(DecodeUtf8(utf8, pos)), lower))
                t[b] = static_cast<unsigned char>(lower);
        }
        return t;
    }();
    return table;
}

}  // namespace

bool TryUtf8ToCp1250(std::string_view utf8, std::string& out) {
    out.clear();
    out.reserve(utf8.size());
    for (size_t pos = 0; pos < utf8.size();) {
        char byte;
        // Nothing is composed here, so "e" followed by U+030C fails although "ě" has a byte.
        if (!CodePointToCp1250(DecodeUtf8(utf8, pos), byte)) return false;
        out += byte;
    }
    return true;
}

char Cp1250LowerCase(char byte) {
    return static_cast<char>(LowerTable()[static_cast<unsigned char>(byte)]);
}

int CompareTextCp1250(std::string_view a, std::string_view b) {
    const auto& lower = LowerTable();
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const unsigned char x = lower[static_cast<unsigned char>(a[i])];
        const unsigned char y = lower[static_cast<unsigned char>(b[i])];
        // The order is by byte value, not alphabetical: "č" (0xE8) comes after "z" (0x7A).
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

}  // namespace kx
