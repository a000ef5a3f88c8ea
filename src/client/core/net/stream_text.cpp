/*
 * Reads texts out of binary streams: a length-prefixed one from the current position or from the
 * start of a file, and a search that loads the rest of the stream into memory and turns the match
 * offset into a stream position.
 */
#include "client/core/net/stream_text.h"

#include <fstream>

#include "common/text/text_case.h"

namespace kx {

bool ReadWordString(std::istream& stream, std::string& text) {
    text.clear();
    unsigned char length[2];
    if (!stream.read(reinterpret_cast<char*>(length), 2)) return false;
    // Low byte first: 05 01 gives 5 + 256 = 261 bytes to read. A length of 0 gives an empty text
    // and true.
    std::string bytes(length[0] | (length[1] << 8), '\0');
    if (!stream.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return false;
    text = std::move(bytes);
    return true;
}

bool ReadWordStringFromFile(const std::filesystem::path& file, std::string& text) {
    std::ifstream in(file, std::ios::binary);
    return in && ReadWordString(in, text);
}

int64_t FindTextInStream(std::istream& stream, std::string_view text, int64_t start, bool ignoreCase) {
    stream.clear();
    if (!stream.seekg(0, std::ios::end)) return -1;
    const int64_t size = stream.tellg();
    if (start < 0 || start >= size) start = 0;
    stream.seekg(start);
    std::string rest(static_cast<size_t>(size - start), '\0');
    if (!stream.read(rest.data(), static_cast<std::streamsize>(rest.size()))) {
        // The failed read leaves error bits set; they are cleared so that the caller can go on
        // using the stream.
        stream.clear();
        return -1;
    }
    // ASCII folding keeps every byte in place, so positions stay those of the stream.
    const size_t at = ignoreCase ? AsciiLowerCase(rest).find(AsciiLowerCase(text)) : rest.find(text);
    if (at == std::string::npos) return -1;
    // The match offset counts from start: start 10 and offset 5 give position 15.
    const int64_t found = start + static_cast<int64_t>(at);
    stream.clear();
    stream.seekg(found);
    return found;
}

}  // namespace kx
