#pragma once
// The kinds of local script files: extension, language name and comment mark
// of each, the text of a new script and the file name a script name gives.
#include <cstdint>
#include <string>
#include <string_view>

namespace kx {

// 0 SimpleScript (no extension), 1 PascalScript (.pas), 2 JavaScript (.js),
// 3 VBScript (.vbs).
using TScriptKind = uint8_t;

// The lower-cased extension of the file name: ".pas" 1, ".js" 2, ".vbs" 3, else 0.
TScriptKind ScriptKindFromExtension(std::string_view fileName);
// "pascalscript" 1, "javascript" 2, "vbscript" 3 in any ASCII case, else 0.
TScriptKind ScriptKindFromLanguage(std::string_view language);
// The language name of the kind; "SimpleScript" for any unknown kind.
std::string ScriptLanguageName(TScriptKind kind);
// The extension of the kind with its point; empty for kind 0 and unknown kinds.
std::string ScriptKindExtension(TScriptKind kind);

// A text stored as "<language>:<source>": when the colon lies at position 2
// to 13 and the text before it names VBScript, PascalScript or JavaScript,
// sets kind, cuts the prefix with its colon off the text and returns true;
// otherwise changes nothing and returns false.
bool SplitLanguagePrefix(std::string& text, TScriptKind& kind);

// The text of a new script of that kind: its comment header and a main
// routine, CR LF line ends.
std::string NewScriptText(TScriptKind kind, std::string_view langId, std::string_view name,
                          std::string_view cathegory);

// The name without \ / : * ? " < > | ; , and with every other character that
// is not an ASCII letter or digit replaced by "_" (one per character).
std::string SafeScriptFileName(std::string_view name);

}  // namespace kx
