#include "client/ui/shortcuts/shortcut_creation.h"

#include "client/core/caches/shortcut_list.h"
#include "client/core/connections/connection_rec.h"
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
    return port.empty() || port == kDefaultPort ? host : host + ":" + port;
}

bool IsLocalHost(const std::string& server) {
    return SameTextAscii(server.substr(0, server.find(':')), "localhost");
}

std::string LoginHint(const TConnectionRec& database) {
    std::string hint = "Server: " + database.Server.str();
    if (!database.Description.str().empty()) hint += " (" + database.Description.str() + ")";
    hint += "\r\nPort: " + database.Port.str() + "\r\n";
    if (!database.DbDescription.str().empty()) hint += "(" + database.DbDescription.str() + ")\r\n";
    hint += database.DatabaseName.str() + "\r\n" + database.UserName.str() + "\r\n" + database.Role.str();
    return TrimWhiteSpace(hint);
}

TKX_ShortCut* FindShortCut(const TKX_ShortCutGroup& group, const std::string& caption, const std::string& command) {
    for (int i = 0; i < group.GetCount(); ++i) {
        TKX_ShortCut* shortCut = group.GetItem(i);
        if (SameTextAscii(shortCut->Caption, caption) && shortCut->Command.GetName() == command) return shortCut;
    }
    return nullptr;
}

}  // namespace

TShortCutDraft LoginShortCutDraft(const TConnectionRec& database) {
    TShortCutDraft draft;
    draft.CommandId = "system.loginDatabase";
    draft.Caption = database.Alias.str();
    draft.Hint = LoginHint(database);
    const std::string server = ServerParam(database);
    draft.Params = {{"server", server}, {"dbalias", database.Alias.str()}, {"loginprompt", "0"}};
    draft.Aliases = {{"server", IsLocalHost(server) ? LangConst("STR_LOCALHOSTALIAS", "localhost") : server},
                     {"dbalias", database.Alias.str()},
                     {"loginprompt", LangConst("STR_NO", "Ne")}};
    return draft;
}

TKX_ShortCutGroup& FindOrCreateShortCutGroup(TKX_ShortCutList& list, const std::string& caption) {
    if (const int i = list.IndexOfGroup(caption); i >= 0) return *list.GetGroup(i);
    TKX_ShortCutGroup* group = list.AddGroup(false);
    group->SetCaption(caption);
    return *group;
}

TKX_ShortCut& PlaceShortCut(TKX_ShortCutGroup& group, const TShortCutDraft& draft) {
    TKX_ShortCut* shortCut = FindShortCut(group, draft.Caption, draft.CommandId);
    if (!shortCut) shortCut = group.AddShortCut(false);
    shortCut->BeginUpdate();
    shortCut->SetCaption(draft.Caption);
    shortCut->Command.SetName(draft.CommandId);
    shortCut->Command.Params.clear();
    shortCut->Command.Results.clear();
    for (const auto& [name, value] : draft.Params) shortCut->Command.SetParam(name, value);
    for (const auto& [name, alias] : draft.Aliases) shortCut->Command.SetResult(name, alias);
    shortCut->SetHint(draft.Hint);
    shortCut->SetVisible(true);
    shortCut->EndUpdate();
    group.List->Modified = true;
    return *shortCut;
}

}  // namespace kx
