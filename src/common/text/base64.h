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

}  // namespace kx
