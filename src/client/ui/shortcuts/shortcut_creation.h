#pragma once
// Shortcuts made from records focused in the client's windows: what the
// shortcut runs (command, parameters and their display texts), its caption
// and hint, placed into a group so that the same caption and command is
// updated, not added twice.
#include <string>
#include <utility>
#include <vector>

namespace kx {

struct TConnectionRec;
class TKX_ShortCut;
class TKX_ShortCutGroup;
class TKX_ShortCutList;

struct TShortCutDraft {
    std::string CommandId;  // "system." + command name
    std::string Caption, Hint;
    std::vector<std::pair<std::string, std::string>> Params;   // name, value
    std::vector<std::pair<std::string, std::string>> Aliases;  // name, display text
};

// The login shortcut of a database entry of the connections tree.
TShortCutDraft LoginShortCutDraft(const TConnectionRec& database);
// The group of that caption, appended when there is none.
TKX_ShortCutGroup& FindOrCreateShortCutGroup(TKX_ShortCutList& list, const std::string& caption);
// The shortcut of the same caption (any case) and command in the group is
// filled anew and shown; otherwise a new one is appended.
TKX_ShortCut& PlaceShortCut(TKX_ShortCutGroup& group, const TShortCutDraft& draft);

}  // namespace kx
