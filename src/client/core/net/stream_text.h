#pragma once
// Texts in binary streams: length-prefixed texts (an unsigned 16-bit
// little-endian length, then the bytes) and searching a text in a stream.
#include <cstdint>
#include <filesystem>
#include <istream>
#include <string>
#include <string_view>

namespace kx {

// False when the length or the bytes cannot be read (text then empty).
bool ReadWordString(std::istream& stream, std::string& text);
// Such a text at the start of a file; false when the file cannot be read.
bool ReadWordStringFromFile(const std::filesystem::path& file, std::string& text);
// The position of the first occurrence of text at or after start (a start
// outside the stream means 0), ASCII letters compared case-insensitively when
// asked; -1 when absent or unreadable. The stream is left at the found position.
int64_t FindTextInStream(std::istream& stream, std::string_view text, int64_t start, bool ignoreCase);

}  // namespace kx
