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
    int CommandIndex = -1;  // in the system command table
    std::string Caption, Hint;
    std::vector<std::pair<std::string, std::string>> Params;   // name, value
    std::vector<std::pair<std::string, std::string>> Aliases;  // name, display text
    // The record's icon files; empty: the command's default images.
    std::string SmallIcon, LargeIcon;
    // A found icon without its large image: the session is asked for it.
    int PendingImageIndex = -1;
    std::string PendingIconKey;

    // Every parameter of the system command, with empty values.
    explicit TShortCutDraft(const std::string& command = {});
    void Set(const std::string& name, const std::string& value, const std::string& alias);
};

// Where a record's shortcut runs: the server and database alias of the
// window's connection (the local server shown by its local name).
struct TShortCutTarget {
    std::string Server, DbAlias;
};

// The connection as shortcuts name it: the host (with a port that is not the
// default one) and the database alias.
TShortCutTarget ShortCutTargetOf(const TConnectionRec& database);
// The server and database parameters of the connection, the local server
// shown by its local name.
void SetShortCutTarget(TShortCutDraft& draft, const TShortCutTarget& target);
// Logs the connection's database in without a prompt.
TShortCutDraft TargetLoginShortCutDraft(const TShortCutTarget& target);
// The login shortcut of a database entry of the connections tree.
TShortCutDraft LoginShortCutDraft(const TConnectionRec& database);
// A class tree's row: the root row logs the database in; with Shift the
// class is edited, otherwise a new object of it is made.
struct TClassRow {
    bool Root = false;
    std::string Name, Key;  // key as "db,id"
    std::string SmallIcon, LargeIcon;
};
TShortCutDraft ClassShortCutDraft(const TShortCutTarget& target, const TClassRow& row, bool shift);
// The group of that caption, appended when there is none.
TKX_ShortCutGroup& FindOrCreateShortCutGroup(TKX_ShortCutList& list, const std::string& caption);
// The shortcut of the same caption (any case) and command in the group is
// filled anew and shown (its icons replaced only by found ones); otherwise a
// new one is appended with the found icons or the command's default images.
TKX_ShortCut& PlaceShortCut(TKX_ShortCutGroup& group, const TShortCutDraft& draft);

}  // namespace kx
