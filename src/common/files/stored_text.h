#pragma once
// Plain-text documents are bytes as stored: a UTF-8 byte-order mark means
// UTF-8, anything else is windows-1250. An editor works on UTF-8 and writes
// the text back in the form it came in; a windows-1250 text that now holds
// characters the code page lacks is written as UTF-8 with its mark instead,
// so nothing typed is lost.
#include <string>
#include <string_view>

namespace kx {

enum class TStoredTextEncoding { Cp1250, Utf8Bom };

struct TStoredText {
    std::string Utf8;
    TStoredTextEncoding Encoding = TStoredTextEncoding::Cp1250;
};

TStoredText DecodeStoredText(std::string_view bytes);
// The bytes of utf8 in encoding; encoding becomes Utf8Bom when windows-1250
// cannot hold the text.
std::string EncodeStoredText(std::string_view utf8, TStoredTextEncoding& encoding);

}  // namespace kx
