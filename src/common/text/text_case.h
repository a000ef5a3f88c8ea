#pragma once
// Case rules. Identifiers, command names, INI keys and parameter names follow
// ASCII rules (so "INFO" and "info" match whatever the locale); texts that
// users write follow the Unicode rules (ICU), so "ŽLUŤOUČKÝ" matches
// "žluťoučký".
#include <string>
#include <string_view>

namespace kx {

std::string AsciiLowerCase(std::string_view text);
std::string AsciiUpperCase(std::string_view text);
bool SameTextAscii(std::string_view a, std::string_view b);
// <0, 0, >0 as strcmp, after ASCII lower-casing.
int CompareTextAscii(std::string_view a, std::string_view b);

// Unicode full case mapping of UTF-8 text (ICU, root locale). Malformed
// UTF-8 raises EConvertError.
std::string UpperCaseUser(std::string_view text);
std::string LowerCaseUser(std::string_view text);
// Equal under Unicode case folding ("Straße" matches "STRASSE").
bool SameTextUser(std::string_view a, std::string_view b);
// Order under Unicode case folding, by code point.
int CompareTextUser(std::string_view a, std::string_view b);

// The simple (one code point to one) case folding of one code point, for
// searches that must keep positions in the original text.
char32_t FoldCaseSimple(char32_t cp);

}  // namespace kx
