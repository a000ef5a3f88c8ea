#pragma once
// windows-1250 texts that must stay what they are: an exact conversion (no
// '?' standing in for characters the code page lacks) and the code page's
// case rules, for names and keys stored in windows-1250 bytes.
#include <string>
#include <string_view>

namespace kx {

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
