/*
 * Prepares bytes for sending: one function replaces accented letters by plain ones, the other
 * moves the top bits of a block behind it. The four letter tables run in parallel, so one index
 * means the same letter in each. Conversion has to come before packing, because the lookup needs
 * the full 8-bit codes.
 */
#include "terminal/handcom32/char_conversion.h"

#include <cstring>

namespace kx::handcom {

namespace {

// á č ď é ě í ň ó ř š ť ú ů ý ž Á Č Ď É Ě Í Ň Ó Ř Š Ť Ú Ů Ý Ž §
const unsigned char kPlainLetters[31] = {'a', 'c', 'd', 'e', 'e', 'i', 'n', 'o', 'r', 's', 't', 'u', 'u', 'y', 'z', 'A',
                                         'C', 'D', 'E', 'E', 'I', 'N', 'O', 'R', 'S', 'T', 'U', 'U', 'Y', 'Z', 0x15};
const unsigned char kCp1250Letters[31] = {0xe1, 0xe8, 0xef, 0xe9, 0xec, 0xed, 0xf2, 0xf3, 0xf8, 0x9a, 0x9d,
                                          0xfa, 0xf9, 0xfd, 0x9e, 0xc1, 0xc8, 0xcf, 0xc9, 0xcc, 0xcd, 0xd2,
                                          0xd3, 0xd8, 0x8a, 0x8d, 0xda, 0xd9, 0xdd, 0x8e, 0xa7};
const unsigned char kCp852Letters[31] = {0xa0, 0x9f, 0xd4, 0x82, 0xd8, 0xa1, 0xe5, 0xa2, 0xfd, 0xe7, 0x9c,
                                         0xa3, 0x85, 0xec, 0xa7, 0xb5, 0xac, 0xd2, 0x90, 0xb7, 0xd6, 0xd5,
                                         0xe0, 0xfc, 0xe6, 0x9b, 0xe9, 0xde, 0xed, 0xa6, 0xf5};
const unsigned char kKamenickyLetters[31] = {0xa0, 0x87, 0x83, 0x82, 0x88, 0xa1, 0xa4, 0xa2, 0xa9, 0xa8, 0x9f,
                                             0xa3, 0x96, 0x98, 0x91, 0x8f, 0x80, 0x85, 0x90, 0x89, 0x8b, 0xa5,
                                             0x95, 0x9e, 0x9b, 0x86, 0x97, 0xa6, 0x9d, 0x92, 0xad};

const unsigned char* SourceLetters(char conversion) {
    switch (conversion) {
    case 'W': return kCp1250Letters;
    case 'L': return kCp852Letters;
    case 'K': return kKamenickyLetters;
    default: return nullptr;
    }
}

}  // namespace

std::string ConvertForTerminal(std::string_view bytes, char conversion) {
    std::string out(bytes);
    const unsigned char* from = SourceLetters(conversion);
    // 'N' and unknown codes have no table, and the bytes go back unchanged.
    if (!from) return out;
    for (char& c : out) {
        // With 'W' the byte 0xe8 is found at index 1 and becomes 'c'. The 31 must stay equal to
        // the length of the tables.
        const void* hit = std::memchr(from, static_cast<unsigned char>(c), 31);
        if (hit) c = char(kPlainLetters[static_cast<const unsigned char*>(hit) - from]);
    }
    return out;
}

std::string Pack7Bit(std::string_view bytes) {
    std::string low;
    std::string groups;
    low.reserve(bytes.size());
    for (size_t start = 0; start < bytes.size(); start += 7) {
        unsigned char top = 0;
        for (size_t i = start; i < bytes.size() && i < start + 7; ++i) {
            auto b = static_cast<unsigned char>(bytes[i]);
            // The bytes e1 41 ff (hex) give 61 41 7f and the group byte 50: 40 for the first byte
            // plus 10 for the third. A short last group still gets its own group byte.
            if (b & 0x80) top |= static_cast<unsigned char>(0x40 >> (i - start));
            low.push_back(char(b & 0x7f));
        }
        groups.push_back(char(top));
    }
    return low + groups;
}

}  // namespace kx::handcom
