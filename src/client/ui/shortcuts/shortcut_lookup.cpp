/*
 * Searches the list's groups for a shortcut by caption and optional command, and joins the group
 * captions into one text. Both walk the groups in list order, so the first match wins.
 */
#include "client/ui/shortcuts/shortcut_lookup.h"

#include "client/core/caches/shortcut_list.h"
#include "common/text/text_case.h"

namespace kx {

namespace {

// Expects upperCaption already in upper case, so that FindShortCut converts it once for all
// groups. The command is compared with its case.
TKX_ShortCut* FindInGroup(const TKX_ShortCutGroup& group, const std::string& upperCaption, const std::string& commandId) {
    for (const auto& shortCut : group.ShortCuts)
        if (UpperCaseUser(shortCut->Caption) == upperCaption &&
            (commandId.empty() || shortCut->Command.GetName() == commandId))
            return shortCut.get();
    return nullptr;
}

}  // namespace

TKX_ShortCut* FindShortCut(const TKX_ShortCutList& list, const TKX_ShortCutGroup* group, const std::string& caption,
                           const std::string& commandId) {
    const std::string upper = UpperCaseUser(caption);
    if (group) return FindInGroup(*group, upper, commandId);
    for (const auto& each : list.Groups)
        if (TKX_ShortCut* found = FindInGroup(*each, upper, commandId)) return found;
    return nullptr;
}

std::string GetShortcutGroups(const TKX_ShortCutList& list) {
    std::string text;
    for (const auto& group : list.Groups) {
        // Each group adds at least its two quotes, so even after an empty caption the text is
        // non-empty and the comma is set.
        if (!text.empty()) text += ",";
        text += "\"" + group->Caption + "\"";
    }
    return text;
}

}  // namespace kx
