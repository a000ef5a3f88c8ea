#pragma once
// The texts the designer's property inspector shows in the user's language:
// a file Langs/UFDesign_<language id>.cfg of name=value lines. A name gives
// the text shown for that property; a name after "." the text shown for
// that value ("." TRUE and FALSE for the truth values). Names compare in
// upper case; blank names and names beginning with ";" are skipped.
#include <map>
#include <string>
#include <string_view>

namespace kx {

struct TInspectorTexts {
    std::map<std::string, std::string> Properties;  // upper-case name -> text
    std::map<std::string, std::string> Values;      // upper-case value -> text

    // Empty when the file gives none: the inspector shows the name itself.
    std::string PropertyText(std::string_view name) const;
    std::string ValueText(std::string_view value) const;
};

TInspectorTexts ParseInspectorTexts(std::string_view text);
// An unreadable file gives no texts.
TInspectorTexts LoadInspectorTexts(const std::string& fileName);
// The file of a language in the installation's language folder.
std::string InspectorTextsFileName(const std::string& langId);

}  // namespace kx
