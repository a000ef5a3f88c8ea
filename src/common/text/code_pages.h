#pragma once
// How text crosses a boundary. In memory every text is UTF-8; files and the
// wire that the system defines as windows-1250 are converted where they are
// read or written, and only there. windows-1250 has one answer everywhere:
// its own table (code_pages_cp1250.cpp), whichever function is asked.
// Other code pages (852, ISO-8859-x, ...) go through ICU.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kx {

inline constexpr unsigned kCodePageAnsi = 0;    // the ANSI code page of the target systems
inline constexpr unsigned kCodePageOem = 1;     // the OEM code page of the target systems
inline constexpr unsigned kCodePageCp1250 = 1250;
inline constexpr unsigned kCodePageCp852 = 852;
inline constexpr unsigned kCodePageUtf8 = 65001;

// ---- UTF-8 and windows-1250 ----------------------------------------------------

// UTF-8 to windows-1250, one byte per character. A character the code page
// lacks becomes '?', as the Windows conversion does; a letter followed by
// combining marks is composed first ("e" + U+030C is "ě") and marks that
// compose with nothing are dropped. Strict: a broken UTF-8 sequence raises
// EConvertError.
std::string Utf8ToCp1250(std::string_view utf8);
// The same, but never raises: each byte of a broken sequence becomes '?'.
// For writers that must not fail on a text from inside the program.
std::string Utf8ToCp1250Lenient(std::string_view utf8);
// Every byte has a meaning in windows-1250 except five unassigned ones
// (0x81, 0x83, 0x88, 0x90, 0x98), which map to U+FFFD. Never raises.
std::string Cp1250ToUtf8(std::string_view cp1250);

// The windows-1250 byte of one code point; false when the code page has none.
bool CodePointToCp1250(char32_t cp, char& byte);

// True when text is well-formed UTF-8.
bool IsValidUtf8(std::string_view text);

// Decodes one code point starting at text[pos]; advances pos. Raises
// EConvertError on a malformed or truncated sequence.
char32_t DecodeUtf8(std::string_view text, size_t& pos);
// As DecodeUtf8, but a malformed sequence gives U+FFFD and skips one byte.
char32_t DecodeUtf8Lenient(std::string_view text, size_t& pos);
void AppendUtf8(std::string& out, char32_t cp);

// ---- any code page, by Windows code-page number (1250, 852, 65001 ...) ----------

// 8-bit text of codePage to UTF-16 (precomposed). windows-1250 as
// Cp1250ToUtf8; unassigned bytes of other windows code pages become the C1
// control of that value, as on Windows; malformed multi-byte input becomes
// U+FFFD. Unknown code page: "".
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
// Between two code pages through UTF-16. From UTF-8 to windows-1250 it is
// Utf8ToCp1250Lenient, from windows-1250 to UTF-8 Cp1250ToUtf8.
std::string ConvertCodePage(std::string_view text, unsigned fromCodePage, unsigned toCodePage);

// UTF-8 text, composed, in the character set of that name ("windows-1250"
// by its own table, else any name ICU knows: "iso-8859-2", "utf-8", ...),
// every character the set lacks as a decimal character reference "&#NNN;",
// for HTML and XML text. Nothing for an unknown name; malformed UTF-8
// raises EConvertError.
std::optional<std::string> Utf8ToCharsetWithCharRefs(std::string_view utf8, std::string_view charset);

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

// windows-1250 texts that must stay what they are: an exact conversion (no
// '?' standing in for characters the code page lacks) and the code page's
// case rules, for names and keys stored in windows-1250 bytes.

// The windows-1250 bytes of UTF-8 text into out; false (out undefined) when
// a character has no byte in the code page. Raises EConvertError on
// malformed UTF-8.
bool TryUtf8ToCp1250(std::string_view utf8, std::string& out);

// The lower-case form of a windows-1250 byte ("Č" to "č", "Ł" to "ł");
// bytes without one stay.
char Cp1250LowerCase(char byte);

// <0, 0, >0 as strcmp, on windows-1250 texts after Cp1250LowerCase.
int CompareTextCp1250(std::string_view a, std::string_view b);

}  // namespace kx
