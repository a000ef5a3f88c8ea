#pragma once
// The directives a script chooses its imports with, written anywhere in
// its text: {$USES list}, {$REFER list}, {$DFMREFER name:type,...},
// {$RECOMPILE}, {$AUTOEXEC}. Each is read at its first occurrence; its list
// ends at the next "}". Directive names are matched in upper case as written.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kx {

struct TScriptDirectives {
    bool hasUses = false;
    std::vector<std::string> uses;    // lower-cased, blanks and line breaks removed
    bool hasRefer = false;
    std::vector<std::string> refer;   // trimmed, as written
    std::vector<std::pair<std::string, std::string>> dfmRefer;  // name, type (case kept)
    bool recompile = false;
    bool autoExec = false;

    // Without {$USES a script gets every unit; with it, only those listed.
    bool UsesUnit(std::string_view unit) const;
};

TScriptDirectives ReadScriptDirectives(std::string_view text);

}  // namespace kx
