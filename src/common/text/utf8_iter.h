#pragma once
// Lenient walking over UTF-8 text for helpers that must not fail on a broken
// byte (search marks, identifiers, shortening): a malformed byte is one
// character of its own that matches nothing else.
#include <cstddef>
#include <string_view>

namespace kx {

struct Utf8Char {
    char32_t cp;  // the code point; for a malformed byte 0x110000 + the byte
    size_t len;   // bytes taken, at least 1 and never past the text
    bool valid;
};

inline constexpr char32_t kMalformedUtf8Base = 0x110000;

// The character at text[pos]; pos must be inside the text.
Utf8Char NextUtf8Char(std::string_view text, size_t pos);

// Number of characters (malformed bytes count one each).
size_t Utf8Length(std::string_view text);
// Byte length of the first count characters (all of text when shorter).
size_t Utf8PrefixBytes(std::string_view text, size_t count);

}  // namespace kx
