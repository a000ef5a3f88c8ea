#pragma once
// Conversions between 8-bit texts of any code page and 16-bit (UTF-16)
// texts, by Windows code-page number (1250, 852, 65001 ...), through ICU.
// The in-memory form of text is UTF-8 (code page 65001); these serve the
// boundaries that meet other code pages.
#include <cstddef>
#include <string>
#include <string_view>

namespace kx {

inline constexpr unsigned kCodePageAnsi = 0;    // the ANSI code page of the target systems
inline constexpr unsigned kCodePageOem = 1;     // the OEM code page of the target systems
inline constexpr unsigned kCodePageCp1250 = 1250;
inline constexpr unsigned kCodePageCp852 = 852;
inline constexpr unsigned kCodePageUtf8 = 65001;

// 8-bit text of codePage to UTF-16 (precomposed). Unassigned bytes of a
// windows code page become the C1 control of that value, as on Windows;
// malformed multi-byte input becomes U+FFFD. Unknown code page: "".
std::u16string StringToWideString(std::string_view text, unsigned codePage);
// UTF-16 to codePage: composed where possible, combining marks that do not
// compose dropped, characters the code page lacks become "?". Unicode targets
// (UTF-8, UTF-16) convert every character unchanged. Unknown code page: "".
std::string WideStringToString(std::u16string_view text, unsigned codePage);
inline std::string WideToCodePage(std::u16string_view text, unsigned codePage) {
    return WideStringToString(text, codePage);
}
// As WideStringToString; length receives the byte length of the result.
std::string WideToCodePageLen(std::u16string_view text, unsigned codePage, size_t& length);
std::string ConvertCodePage(std::string_view text, unsigned fromCodePage, unsigned toCodePage);

// UTF-8 to UTF-16 as the reference table conversion does: a stray
// continuation byte is taken as the character of that value, 5- and 6-byte
// forms and values past U+10FFFF give U+FFFD. A sequence whose trailing
// bytes are missing or are not continuation bytes raises EConvertError
// (never reads past the text or swallows the next character).
std::u16string UTF8ToWide(std::string_view text);

// The target systems' OEM (852) and ANSI (1250) code pages, byte texts.
std::string OemToAnsi(std::string_view text);
std::string AnsiToOem(std::string_view text);

// Position of the first sub in text; npos when absent, sub is empty or
// longer than text.
size_t WStrPos(std::u16string_view text, std::u16string_view sub);

}  // namespace kx
