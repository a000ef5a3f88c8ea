/*
 * Finds the import directives in a script's text by plain substring search and gathers them into
 * one record. Each list is cut out up to its closing brace, split at commas and stripped of
 * blanks, and items left empty are dropped. UsesUnit later answers from the names stored that way.
 */
#include "common/script/script_directives.h"

#include "common/text/text_case.h"

namespace kx {
namespace {

// The text between the directive's name and the next "}"; false when the
// text has no such directive.
bool DirectiveList(std::string_view text, std::string_view name, std::string& list) {
    // The callers' names carry the opening "{$", so a search for "{$REFER" does not stop inside
    // "{$DFMREFER".
    const size_t at = text.find(name);
    if (at == std::string_view::npos) return false;
    const size_t from = at + name.size();
    // A list whose brace is never closed runs to the end of the text.
    const size_t end = text.find('}', from);
    list = std::string(text.substr(from, end == std::string_view::npos ? std::string_view::npos : end - from));
    return true;
}

std::string WithoutBlanks(std::string_view s) {
    std::string out;
    for (char c : s) {
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') out += c;
    }
    return out;
}

// Keeps empty pieces: "a,,b" gives "a", "" and "b", and an empty text gives one empty piece, so
// the callers filter.
std::vector<std::string> SplitCommas(const std::string& s) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t comma = s.find(',', start);
        out.push_back(s.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}

std::string Trimmed(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

}  // namespace

bool TScriptDirectives::UsesUnit(std::string_view unit) const {
    if (!hasUses) return true;
    // The stored names were lower-cased when they were read, so only the name asked for is folded
    // here.
    const std::string key = AsciiLowerCase(unit);
    for (const std::string& u : uses) {
        if (u == key) return true;
    }
    return false;
}

TScriptDirectives ReadScriptDirectives(std::string_view text) {
    TScriptDirectives d;
    std::string list;
    if (DirectiveList(text, "{$USES", list)) {
        d.hasUses = true;
        for (const std::string& u : SplitCommas(AsciiLowerCase(WithoutBlanks(list)))) {
            if (!u.empty()) d.uses.push_back(u);
        }
    }
    if (DirectiveList(text, "{$REFER", list)) {
        d.hasRefer = true;
        for (const std::string& r : SplitCommas(list)) {
            const std::string item = Trimmed(r);
            if (!item.empty()) d.refer.push_back(item);
        }
    }
    if (DirectiveList(text, "{$DFMREFER", list)) {
        for (const std::string& pair : SplitCommas(WithoutBlanks(list))) {
            // An item without a colon is skipped, and the first colon splits: "a:b:c" becomes name
            // "a" and type "b:c".
            const size_t colon = pair.find(':');
            if (colon == std::string::npos) continue;
            d.dfmRefer.emplace_back(pair.substr(0, colon), pair.substr(colon + 1));
        }
    }
    d.recompile = text.find("{$RECOMPILE}") != std::string_view::npos;
    d.autoExec = text.find("{$AUTOEXEC}") != std::string_view::npos;
    return d;
}

}  // namespace kx
