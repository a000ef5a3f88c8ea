#pragma once
// Finding shortcuts and naming the groups of the user's list.
#include <string>

namespace kx {

class TKX_ShortCut;
class TKX_ShortCutGroup;
class TKX_ShortCutList;

// The first shortcut whose caption equals caption without regard to case
// and, when commandId is not empty, whose command is exactly commandId; in
// the group, or group by group when group is null. Null when none.
TKX_ShortCut* FindShortCut(const TKX_ShortCutList& list, const TKX_ShortCutGroup* group, const std::string& caption,
                           const std::string& commandId);
// The captions of all groups in list order, each in double quotes, joined
// by commas; empty without groups.
std::string GetShortcutGroups(const TKX_ShortCutList& list);

}  // namespace kx
