/*
 * Builds drafts of shortcuts from connections and class rows, and writes a draft into a group's
 * shortcut. A draft starts with the parameter names of its system command and empty values, which
 * Set then fills by name. Values go to the command, while aliases hold the text shown for them, so
 * both lists carry the same names. PlaceShortCut copies the finished draft into a matching
 * shortcut or a new one.
 */
#include "client/ui/shortcuts/shortcut_creation.h"

#include "client/core/caches/shortcut_list.h"
#include "client/core/connections/connection_rec.h"
#include "client/core/net/system_commands.h"
#include "client/ui/shortcuts/shortcut_default_icons.h"
#include "client/ui/shortcuts/shortcut_lookup.h"
#include "common/language/language_manager.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"

namespace kx {

namespace {

constexpr const char* kDefaultPort = "4050";

// The server as the command executor finds it again: the host, and the port
// when it is not the default one.
std::string ServerParam(const TConnectionRec& database) {
    const std::string port = TrimWhiteSpace(database.Port.str());
    const std::string host = TrimWhiteSpace(database.Server.str());
    // The port is compared as text after trimming: host db1 with port 4050 or none gives db1, with
    // port 4100 it gives db1:4100.
    return port.empty() || port == kDefaultPort ? host : host + ":" + port;
}

bool IsLocalHost(const std::string& server) {
    // Only the part before the first colon counts, in any case of letters, so Localhost:4100 is
    // local too. Without a colon the whole text is compared.
    return SameTextAscii(server.substr(0, server.find(':')), "localhost");
}

std::string LoginHint(const TConnectionRec& database) {
    std::string hint = "Server: " + database.Server.str();
    if (!database.Description.str().empty()) hint += " (" + database.Description.str() + ")";
    hint += "\r\nPort: " + database.Port.str() + "\r\n";
    if (!database.DbDescription.str().empty()) hint += "(" + database.DbDescription.str() + ")\r\n";
    hint += database.DatabaseName.str() + "\r\n" + database.UserName.str() + "\r\n" + database.Role.str();
    // Trimming removes the line breaks left at the end when the user name and role are empty.
    return TrimWhiteSpace(hint);
}

}  // namespace

TShortCutDraft::TShortCutDraft(const std::string& command) {
    if (command.empty()) return;
    CommandId = "system." + command;
    CommandIndex = FindSystemCommand(command);
    // An unknown command keeps its CommandId but has index -1 and no prepared parameters; Set can
    // still append some.
    if (CommandIndex < 0) return;
    for (const std::string& name : SplitStr(SystemCommand(CommandIndex).ParamNames, ",", false)) {
        Params.emplace_back(name, "");
        Aliases.emplace_back(name, "");
    }
}

void TShortCutDraft::Set(const std::string& name, const std::string& value, const std::string& alias) {
    const auto put = [&name](auto& list, const std::string& text) {
        for (auto& [key, held] : list)
            if (key == name) return void(held = text);
        list.emplace_back(name, text);
    };
    put(Params, value);
    put(Aliases, alias);
}

void SetShortCutTarget(TShortCutDraft& draft, const TShortCutTarget& target) {
    // Only the display text changes for the local server: localhost:4100 stays the value with its
    // port, while the local name is shown without it.
    draft.Set("server", target.Server,
              IsLocalHost(target.Server) ? LangConst("STR_LOCALHOSTALIAS", "localhost") : target.Server);
    draft.Set("dbalias", target.DbAlias, target.DbAlias);
}

TShortCutDraft TargetLoginShortCutDraft(const TShortCutTarget& target) {
    TShortCutDraft draft("loginDatabase");
    draft.Caption = target.DbAlias;
    SetShortCutTarget(draft, target);
    // The value is the same in every language; only its display text is translated.
    draft.Set("loginprompt", "0", LangConst("STR_NO", "Ne"));
    return draft;
}

TShortCutTarget ShortCutTargetOf(const TConnectionRec& database) {
    return {ServerParam(database), database.Alias.str()};
}

TShortCutDraft LoginShortCutDraft(const TConnectionRec& database) {
    TShortCutDraft draft = TargetLoginShortCutDraft(ShortCutTargetOf(database));
    draft.Hint = LoginHint(database);
    return draft;
}

TShortCutDraft ClassShortCutDraft(const TShortCutTarget& target, const TClassRow& row, bool shift) {
    // For the root row Shift, the row's name and its icons play no part.
    if (row.Root) return TargetLoginShortCutDraft(target);
    TShortCutDraft draft(shift ? "editClass" : "newObject");
    // For a row named Invoice, Shift gives the caption Invoice; without it the translated word for
    // new comes first, as in Nový Invoice.
    draft.Caption = shift ? row.Name : LangConst("CMM_STR_NEW", "Nový") + " " + row.Name;
    SetShortCutTarget(draft, target);
    draft.Set("ckey", row.Key, row.Name);
    if (!shift) draft.Set("asFirst", "0", LangConst("STR_NO", "Ne"));
    draft.SmallIcon = row.SmallIcon;
    draft.LargeIcon = row.LargeIcon;
    return draft;
}

TKX_ShortCutGroup& FindOrCreateShortCutGroup(TKX_ShortCutList& list, const std::string& caption) {
    if (const int i = list.IndexOfGroup(caption); i >= 0) return *list.GetGroup(i);
    TKX_ShortCutGroup* group = list.AddGroup(false);
    group->SetCaption(caption);
    return *group;
}

TKX_ShortCut& PlaceShortCut(TKX_ShortCutGroup& group, const TShortCutDraft& draft) {
    // Caption and command must both match, so the same caption with another command gets a
    // shortcut of its own.
    TKX_ShortCut* shortCut = FindShortCut(*group.List, &group, draft.Caption, draft.CommandId);
    // Both images are needed; a draft with just one counts as having none, so the sizes cannot
    // come from different sources.
    const bool found = !draft.SmallIcon.empty() && !draft.LargeIcon.empty();
    const bool made = !shortCut;
    if (made) shortCut = group.AddShortCut(false);
    shortCut->BeginUpdate();
    if (found || made) {
        const auto [small, large] = found ? std::pair{draft.SmallIcon, draft.LargeIcon}
                                          : DefaultShortCutIcons(draft.CommandIndex);
        shortCut->SetIcon(small, true);
        shortCut->SetIcon(large, false);
    }
    shortCut->SetCaption(draft.Caption);
    shortCut->Command.SetName(draft.CommandId);
    // Old entries are dropped first, so a parameter missing from the new draft does not linger
    // from an earlier filling.
    shortCut->Command.Params.clear();
    shortCut->Command.Results.clear();
    for (const auto& [name, value] : draft.Params) shortCut->Command.SetParam(name, value);
    // The display texts are stored as the command's results, under the names of their parameters.
    for (const auto& [name, alias] : draft.Aliases) shortCut->Command.SetResult(name, alias);
    shortCut->SetHint(draft.Hint);
    shortCut->SetVisible(true);
    shortCut->EndUpdate();
    // Set on an update as well as on an addition.
    group.List->Modified = true;
    return *shortCut;
}

}  // namespace kx
