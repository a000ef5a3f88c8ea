/*
 * Converts between stored bytes and UTF-8, with the encoding travelling beside the text from
 * decoding to encoding. Encoding first tests whether the code page can hold the whole text, so a
 * file is never written half in one form.
 */
#include "common/files/stored_text.h"

#include "common/text/code_pages.h"

namespace kx {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// Every character has a windows-1250 byte; a broken sequence has none.
bool FitsCp1250(std::string_view utf8) {
    if (!IsValidUtf8(utf8)) return false;
    for (size_t pos = 0; pos < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[pos]);
        if (c < 0x80) {
            ++pos;
            continue;
        }
        char byte = 0;
        if (!CodePointToCp1250(DecodeUtf8(utf8, pos), byte)) return false;
    }
    return true;
}

}  // namespace

TStoredText DecodeStoredText(std::string_view bytes) {
    if (bytes.substr(0, kUtf8Bom.size()) == kUtf8Bom)
        return {std::string(bytes.substr(kUtf8Bom.size())), TStoredTextEncoding::Utf8Bom};
    return {Cp1250ToUtf8(bytes), TStoredTextEncoding::Cp1250};
}

std::string EncodeStoredText(std::string_view utf8, TStoredTextEncoding& encoding) {
    if (encoding == TStoredTextEncoding::Cp1250 && FitsCp1250(utf8)) return Utf8ToCp1250(utf8);
    // Reached also for text that came in with a mark, even if it would fit windows-1250. The
    // caller's variable changes too, so its next save stays UTF-8.
    encoding = TStoredTextEncoding::Utf8Bom;
    std::string bytes(kUtf8Bom);
    bytes.append(utf8);
    return bytes;
}

}  // namespace kx
