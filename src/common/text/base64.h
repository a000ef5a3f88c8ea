#pragma once
// Base64 of binary values (the MIME alphabet with "=" padding), as DATASET
// documents and parameter texts carry them.
#include <string>
#include <string_view>

namespace kx {

// One line, no line breaks; empty for empty input.
std::string EncodeBase64(std::string_view bytes);
// MIME lines: CR LF after every 76 output characters (57 input bytes).
std::string EncodeBase64Lines(std::string_view bytes);
// Appends the encoding of bytes to out (saves a copy in writers).
void AppendBase64(std::string& out, std::string_view bytes);

// Decodes MIME Base64. Whitespace (line breaks of wrapped text) is skipped;
// missing final padding is accepted. Any other character outside the alphabet,
// or data after the padding, raises EConvertError.
std::string DecodeBase64(std::string_view text);
// The same without raising: false (and out unchanged) on malformed text.
bool TryDecodeBase64(std::string_view text, std::string& out);

// A text in a binary column of a DATASET document (a note, a description):
// the format declares windows-1250, so the Base64 carries the text's
// windows-1250 bytes, not its UTF-8 ones.
// Base64 of the windows-1250 bytes of utf8, one line; a character the code
// page lacks becomes '?' (for texts read from a windows-1250 column, which
// has none).
std::string EncodeCp1250Base64(std::string_view utf8);
// The same for a text a user wrote: false, with the first character the
// code page lacks in missing (UTF-8), when there is one; base64 unchanged.
bool TryEncodeCp1250Base64(std::string_view utf8, std::string& base64, std::string& missing);
// The UTF-8 text of Base64 of windows-1250 bytes; false (out unchanged) on
// malformed Base64.
bool TryDecodeCp1250Base64(std::string_view base64, std::string& utf8);

}  // namespace kx
