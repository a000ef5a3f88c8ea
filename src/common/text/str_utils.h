#pragma once
// Small text helpers shared by every deliverable: list splitting, command-line
// tokens, identifiers without diacritics, and text utilities. Texts are UTF-8;
// "character" means a code point unless a function says byte.
#include <cstddef>
#include <string>
#include <string_view>

#include "common/text/param_list.h"

namespace kx {

// Pieces of text between occurrences of delimiter (any length). Empty pieces
// between two delimiters are kept only with keepEmpty; the piece after the
// last delimiter is added when it is not empty. list is cleared first.
void SplitStr(std::string_view text, std::string_view delimiter, StringList& list, bool keepEmpty);
StringList SplitStr(std::string_view text, std::string_view delimiter, bool keepEmpty);
// The lines of a text: CR, LF and CR LF each end a line; a line end at the
// very end adds no empty line ("a\rb\r\nc\n" gives "a", "b", "c").
StringList TextLines(std::string_view text);
// "a:1;b:2" gives the lines "a=1" and "b=2" (only the first ":" of an item).
bool ParamStrToList(std::string_view text, StringList& list);
// Items separated by ";" or by blanks and control characters; an item that
// begins with a double quote runs to its closing quote (doubled quote = one)
// and may hold blanks and ";". Two ";" in a row give an empty item.
void SplitQuotedList(StringList& list, std::string_view text);
// When text begins with quote: the quoted part with doubled quotes made
// single (what follows the closing quote is dropped); else text unchanged.
std::string DequoteStr(std::string_view text, char quote = '"');
// The reverse: text between two quotes, each quote inside doubled.
std::string QuoteStr(std::string_view text, char quote = '"');

// Command-line tokens: blanks separate, double quotes group. Index 0 is the
// first token (the program); the count excludes it. Beyond the last: "".
int CmdLineParamCount(std::string_view text);
std::string CmdLineParamStr(std::string_view text, int index);
inline constexpr size_t kMaxCmdLineToken = 4096;  // characters kept per token

// Czech and Slovak letters with diacritics become their plain letters.
void RemoveDiacritics(std::string& text);
// Digits and ASCII letters stay, letters with diacritics become plain, every
// other character is dropped (element ids of generated HTML).
std::string ToPlainAlphaNum(std::string_view text);
// Every character other than 0-9, A-Z, a-z and "_" becomes "_"; a leading
// digit gets "_" in front.
std::string MakeValidIdent(std::string_view text);
// RemoveDiacritics, then MakeValidIdent: "Číslo účtu" -> "Cislo_uctu".
std::string MakeIdentifier(std::string_view text);

// ASCII digits only, whatever the locale.
inline bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
// The value of a hexadecimal digit (either case); -1 for any other character.
int HexDigitValue(char c);

// Occurrences of one byte.
int StrCharCount(std::string_view text, char c);
inline int CountOfChar(std::string_view text, char c) { return StrCharCount(text, c); }
// Non-overlapping occurrences of sub, counted from the left (0 for empty sub).
int CountOfStr(std::string_view text, std::string_view sub);
// Removes every character of text that occurs in chars (UTF-8 characters).
void DeleteCharsInSet(std::string& text, std::string_view chars);
// The first len characters of a longer text; else padChar in front up to len.
std::string PadLeftStr(std::string_view text, size_t len, char padChar);
inline std::string IfThenStr(bool condition, std::string_view trueText, std::string_view falseText) {
    return std::string(condition ? trueText : falseText);
}
// Every occurrence of what replaced by with, left to right; the inserted text
// is not searched again. An empty what leaves text as it is.
std::string ReplaceAll(std::string_view text, std::string_view what, std::string_view with);
// CR LF and TAB become blanks; a text longer than maxLen is cut to
// maxLen - 5 characters, back to its last blank, comma, period or semicolon,
// and gets " ..." appended.
// CR LF pairs and tabs as single blanks, everything else as it stands.
std::string FlattenLineBreaks(std::string_view text);
std::string ShortenText(std::string_view text, size_t maxLen);
// "%%" -> "%", "%XY" -> that byte, "+" -> blank. A "%" without two hex
// digits after it raises EConvertError.
std::string UrlDecode(std::string_view text);

// Flags of MarkText.
inline constexpr int kMarkAll = 1;         // every occurrence, not just the first
inline constexpr int kMarkIgnoreCase = 2;  // Unicode case-insensitive search
// Encloses occurrences of search in "<tag>" and "</tag>", keeping the letters
// of text: MarkText("Apple pie and apple", "apple", "b", 3)
// == "<b>Apple</b> pie and <b>apple</b>".
std::string MarkText(std::string_view text, std::string_view search, std::string_view tag, int flags);
// Appends "/" unless the text already ends with a slash or a backslash; the
// empty text stays empty (no sub-folder is not the root).
std::string IncludeTrailingSlash(std::string_view text);

}  // namespace kx

namespace kx {

// Blanks, tabs and line breaks removed from both ends, or from the end only;
// TrimWhiteSpaceView gives the part of text that TrimWhiteSpace copies.
std::string TrimWhiteSpace(std::string_view text);
std::string TrimRightWhiteSpace(std::string_view text);
std::string_view TrimWhiteSpaceView(std::string_view text);
// The part of text without the characters of chars at either end.
std::string_view TrimCharsView(std::string_view text, std::string_view chars);
// The part of text without blanks and control characters (bytes up to 32) at
// either end.
std::string_view TrimControlsView(std::string_view text);
// The part of text without what std::isspace counts as white space at either end.
std::string_view TrimIsSpaceView(std::string_view text);

}  // namespace kx
