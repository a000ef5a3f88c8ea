#include "server/platform/objects/stream_crc.h"

#include <cstdio>
#include <vector>

#include "common/streams/crc32.h"
#include "common/text/code_pages.h"

namespace kx {

namespace {

std::string CrcText(uint32_t crc) {
    char text[9];
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X", crc & 0xFF, (crc >> 8) & 0xFF,
                  (crc >> 16) & 0xFF, (crc >> 24) & 0xFF);
    return text;
}

// Stored documents are bytes of windows-1250, compared by its case rules.
bool SameBytesIgnoringCase(std::string_view a, std::string_view b) { return CompareTextCp1250(a, b) == 0; }

// The bytes a text has in a stored document: its windows-1250 form when it
// has one, else its bytes as they are.
std::string DocumentBytes(std::string_view text) {
    std::string out;
    if (IsValidUtf8(text) && TryUtf8ToCp1250(text, out)) return out;
    return std::string(text);
}

}  // namespace

void StreamCRC32Hex(std::istream& stream, std::string& text) {
    text = "FFFFFFFF";
    stream.clear();
    stream.seekg(0);
    if (!stream) throw std::ios_base::failure("Stream read error");
    uint32_t crc = 0;
    char buffer[4096];
    while (stream) {
        stream.read(buffer, sizeof buffer);
        const std::streamsize n = stream.gcount();
        if (n > 0) crc = Crc32(std::string_view(buffer, static_cast<size_t>(n)), crc);
    }
    if (stream.bad()) throw std::ios_base::failure("Stream read error");
    stream.clear();
    stream.seekg(0, std::ios::end);
    text = CrcText(crc);
}

std::string DataCRC32Hex(std::string_view bytes) {
    return CrcText(Crc32(bytes));
}

int64_t StreamFindText(std::istream& stream, std::string_view utf8Text, int64_t startPos, bool ignoreCase) {
    const std::string text = DocumentBytes(utf8Text);
    try {
        stream.clear();
        stream.seekg(0, std::ios::end);
        const int64_t size = stream.tellg();
        if (size < 0) return -1;
        if (startPos < 0 || startPos >= size) startPos = 0;
        std::vector<char> window(text.size());
        for (int64_t p = startPos; p < size || (text.empty() && p == startPos); ++p) {
            stream.clear();
            stream.seekg(p);
            stream.read(window.data(), static_cast<std::streamsize>(window.size()));
            if (static_cast<size_t>(stream.gcount()) < window.size()) return -1;
            std::string_view found(window.data(), window.size());
            const bool equal = ignoreCase ? SameBytesIgnoringCase(found, text) : found == text;
            if (equal) {
                stream.clear();
                stream.seekg(p);
                return p;
            }
        }
    } catch (...) {
    }
    return -1;
}

}  // namespace kx
