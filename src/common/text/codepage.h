#pragma once
// Conversions between UTF-8 (the in-memory form of every text) and the
// windows-1250 code page that files and the wire use. Called at boundaries only.
#include <string>
#include <string_view>

namespace kx {

// Strict: raises EConvertError on a broken UTF-8 sequence. Characters that
// windows-1250 cannot hold become '?', as the Windows conversion does.
std::string Utf8ToCp1250(std::string_view utf8);
// Every byte has a meaning in windows-1250 except five unassigned ones,
// which map to U+FFFD.
std::string Cp1250ToUtf8(std::string_view cp1250);

// The windows-1250 byte of one code point; false when the code page has none.
bool CodePointToCp1250(char32_t cp, char& byte);

// True when text is well-formed UTF-8.
bool IsValidUtf8(std::string_view text);

// Decodes one code point starting at text[pos]; advances pos. Raises
// EConvertError on a malformed or truncated sequence.
char32_t DecodeUtf8(std::string_view text, size_t& pos);
void AppendUtf8(std::string& out, char32_t cp);

}  // namespace kx
