#include "common/templates/homepage/hp_commands.h"

#include <algorithm>
#include <array>

#include "common/text/text_case.h"

namespace kx {

namespace {

constexpr std::array<TGenHomeExCommand, kHomeExCommandCount> kHomeExCommands{{
    {"showObject", "db,id", false},
    {"requestObjectForm", "db,id,cdb,cid", false},
    {"showUserForm", "location,user,editable", true},
    {"editTheme", "tdb,tid", false},
    {"showIcon", "idb,iid", false},
    {"editProperty", "pdb,pid", false},
    {"editRelation", "rdb,rid", false},
    {"editClass", "cdb,cid", false},
    {"showRecycleBin", "", false},
    {"showSecurityManager", "", false},
    {"securityTheme", "tdb,tid", false},
    {"securityObject", "db,id", false},
    {"showReport", "location,user,info,wparams,opennew", true},
    {"inlineReport", "location,user,info", true},
    {"inlineReportAsMHT", "location,user,info", true},
    {"inlineObjectsSheet", "location,user", true},
    {"showTimeSheet", "location,user", true},
    {"OMSCommand_Execute", "", true},
    {"ClientRequest", "", true},
    {"loadDesktop", "desktopName", false},
    {"desktop", "desktopName", false},
    {"action", "actionName", false},
    {"click", "buttonOrMenuItemName", false},
    {"shortcut", "name|command", false},
}};

std::vector<THEParam> EmptyParams(std::string_view names) {
    std::vector<THEParam> params;
    std::string rest(names);
    while (!rest.empty()) params.push_back({CutToken(rest, ","), {}});
    return params;
}

}  // namespace

const TGenHomeExCommand& HomeExCommand(int index) { return kHomeExCommands.at(static_cast<size_t>(index)); }

int FindHomeExCommand(std::string_view command) {
    for (int i = 0; i < kHomeExCommandCount; ++i)
        if (SameTextAscii(kHomeExCommands[static_cast<size_t>(i)].Command, command)) return i;
    return -1;
}

std::string CutToken(std::string& text, std::string_view delimiter) {
    const size_t at = text.find(delimiter);
    if (at == std::string::npos) {
        std::string head = std::move(text);
        text.clear();
        return head;
    }
    std::string head = text.substr(0, at);
    text.erase(0, at + delimiter.size());
    return head;
}

void ParseAction(std::string_view text, THEAction& action, const TSystemCommandParams& systemParams) {
    if (text.empty()) return;
    const size_t colon = text.find(':');
    std::string rest = colon == std::string_view::npos ? std::string() : std::string(text.substr(colon + 1));
    action = {};
    action.Command = CutToken(rest, " ");
    const int number = FindHomeExCommand(action.Command);
    std::string names;
    if (number == kHomeExOMSCommand || number == kHomeExClientRequest) {
        std::string sub = CutToken(rest, " ");
        action.Kind = CutToken(sub, ".");
        action.Name = sub;
        if (action.Kind == "system" && systemParams) systemParams(action.Name, names);
    } else if (number >= 0) {
        names = HomeExCommand(number).Parameters;
    }
    if (names.empty()) return;
    std::vector<THEParam> params = EmptyParams(names);
    for (size_t position = 0;; ++position) {
        const std::string piece = CutToken(rest, ",");
        if (piece.empty()) break;
        const size_t eq = piece.find('=');
        if (eq == std::string::npos) {
            if (position < params.size()) params[position].Value = piece;
            continue;
        }
        const std::string name = piece.substr(0, eq);
        auto it = std::find_if(params.begin(), params.end(), [&](const THEParam& p) { return p.Name == name; });
        if (it == params.end()) params.push_back({name, piece.substr(eq + 1)});
        else it->Value = piece.substr(eq + 1);
    }
    action.Params = std::move(params);
}

std::string BuildAction(const THEAction& action) {
    const int number = FindHomeExCommand(action.Command);
    const bool named = number >= 0 && HomeExCommand(number).Named;
    std::string p;
    for (const THEParam& param : action.Params) {
        if (param.Value.empty()) continue;
        if (!p.empty()) p += ",";
        if (named) p += param.Name + "=";
        p += param.Value;
    }
    if (!p.empty()) p = " " + p;
    if (!action.Kind.empty() && !action.Name.empty()) p = " " + action.Kind + "." + action.Name + p;
    return "app:" + action.Command + p;
}

}  // namespace kx
