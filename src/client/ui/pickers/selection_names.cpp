/*
 * Splits, rebuilds and checks selection names as plain text, without touching the tree or any
 * stored state. Splitting cuts at the backslashes, a move swaps the folder prefix, and a check
 * yields a language key that a second call turns into the message to show.
 */
#include "client/ui/pickers/selection_names.h"

#include "common/language/language_manager.h"
#include "common/text/text_case.h"

namespace kx {

std::string SelectionCaptionOf(std::string_view name) {
    const size_t slash = name.rfind('\\');
    return std::string(slash == std::string_view::npos ? name : name.substr(slash + 1));
}

// For "A\B\s" the last backslash is at 3, so the loop adds "A" and "B" and ends with from at 4; a
// name without a backslash has no folders.
std::vector<std::string> SelectionFolderParts(std::string_view name) {
    std::vector<std::string> parts;
    const size_t last = name.rfind('\\');
    if (last == std::string_view::npos) return parts;
    size_t from = 0;
    while (from <= last) {
        const size_t to = name.find('\\', from);
        parts.emplace_back(name.substr(from, to - from));
        from = to + 1;
    }
    return parts;
}

std::string MovedSelectionName(std::string_view targetFolder, std::string_view formerFolder, std::string_view name) {
    std::string_view below = name;
    // The backslash test stops folder "A" from matching "AB\s". Moving "A\B\s" from "A" to "C"
    // gives "C\B\s".
    if (!formerFolder.empty() && name.size() > formerFolder.size() && name[formerFolder.size()] == '\\' &&
        SameTextUser(name.substr(0, formerFolder.size()), formerFolder))
        below = name.substr(formerFolder.size() + 1);
    return targetFolder.empty() ? std::string(below) : std::string(targetFolder) + "\\" + std::string(below);
}

std::string SelectionNameErrorKey(std::string_view name, const std::vector<std::string>& others) {
    if (name.empty()) return "STR_EMPTYSELECTIONNAME";
    if (name.front() == '_') return "STR_INVALIDSELECTIONNAME";
    for (const std::string& other : others)
        if (SameTextUser(other, name)) return "STR_DUPLICATESELECTIONNAME";
    return {};
}

std::string SelectionNameErrorText(const std::string& key) {
    if (key == "STR_EMPTYSELECTIONNAME") return LangConst("STR_EMPTYSELECTIONNAME", "Výběr musí mít název.");
    if (key == "STR_INVALIDSELECTIONNAME")
        return LangConst("STR_INVALIDSELECTIONNAME", "Název výběru nesmí začínat znakem \"_\".");
    if (key == "STR_DUPLICATESELECTIONNAME")
        return LangConst("STR_DUPLICATESELECTIONNAME", "Výběr s tímto názvem již existuje.");
    return {};
}

}  // namespace kx
