// The visibility rules of the main window's components.
#include "client/ui/main/actions/main_rights.h"

#include <QString>

namespace kx {
namespace {

using TRightsVisibility = std::vector<std::pair<std::string, bool>>;

void SetRights(TRightsVisibility& out, std::initializer_list<const char*> names, bool visible) {
    for (const char* name : names) out.emplace_back(name, visible);
}

// Older databases: administrators see everything, others what the window
// rights do not hide.
TRightsVisibility OlderRightsRules(const TMainRightsContext& c) {
    // An administrator is never asked about entries, and an unset EntryHidden hides nothing. If
    // entry 18 is hidden, level 2 gets acSecurity false and level 3 gets it true.
    TRightsVisibility out;
    const bool admin = c.Level == 3;
    const auto shown = [&](int entry) { return admin || !(c.EntryHidden && c.EntryHidden(entry)); };
    SetRights(out, {"mi_RTM_Style"}, true);
    // These two depend on the level alone; no window-rights entry can grant them.
    SetRights(out, {"acFormDesigner", "acLibrary"}, admin);
    struct TRule {
        const char* Action;
        int Entry;
        const char* Button;
    };
    // Entry is the number passed to EntryHidden. Where a toolbar button is named, it gets the same
    // verdict as its action, so the two cannot disagree.
    static constexpr TRule kRules[] = {
        {"acSecurity", 18, nullptr},  {"acThemes", 9, nullptr},        {"acClasses", 10, nullptr},
        {"acRelations", 11, nullptr}, {"acProperties", 12, nullptr},   {"acIcons", 13, nullptr},
        {"acObjects", 1, "tbObjects"}, {"acFilters", 6, "tbFilters"},  {"acTimeSheet", 7, "tbTimeSheet"},
        {"acReports", 16, "tbReports"}, {"acSelections", 14, nullptr}, {"acRecycleBin", 15, nullptr},
        {"acSchedTasks", 17, nullptr}, {"acSrvConsole", 21, nullptr},  {"acImport", 19, nullptr},
    };
    for (const TRule& r : kRules) {
        out.emplace_back(r.Action, shown(r.Entry));
        if (r.Button) out.emplace_back(r.Button, shown(r.Entry));
    }
    // The option applies to administrators too: with OutlookOption off, the action is hidden even
    // on level 3.
    out.emplace_back("acOutlookSync", shown(20) && c.OutlookOption);
    return out;
}

// Decides by level, not by window-rights entries: EntryHidden is not consulted here. The levels
// build on each other, so level 0 gets just the general actions, level 1 adds the data and class
// tools, level 2 the design pages and level 3 the administration.
TRightsVisibility Generation4RightsRules(const TMainRightsContext& c) {
    TRightsVisibility out;
    SetRights(out,
        {"acAbout", "acExit", "acHelpContents", "acOptions", "acConnections", "acWindowCloseAll", "acReports",
         "acTimeSheet", "acSearch", "acBookmarks", "acPlugInMng", "acCrossRoad", "acFilters", "acSelections",
         "acRecycleBin", "acGoTo", "acReminders", "acOutlookSync", "acSpy", "acHomePage", "acDeskDBLogin",
         "acErrorFrm", "acCRDBHome", "acLogin", "acLogOut", "acProductWWW", "acCompanyWWW", "acHelpInline",
         "acBtnOrder"},
        true);
    // Hidden for every level, administrators included.
    SetRights(out,
        {"acSaveDesktop", "acWindowCascade", "acWindowTileHorizontal", "acWindowTileVertical", "acWindowArrange",
         "acWindowMinimizeAll", "acDelDesktop", "acThemes", "acWindowSaveDsk"},
        false);
    SetRights(out,
        {"acSrvConsole", "acIcons", "acProperties", "acRelations", "acClasses", "acObjects", "bnMenuData",
         "acFormDesigner", "acClassesN", "acLoadTemplates", "acLibrary", "acImport", "acExport", "acScriptEditor",
         "acSchedTasks", "acLangsDebug"},
        c.Level > 0);
    SetRights(out, {"tbDesign", "tsDesign"}, c.Level > 1);
    SetRights(out, {"tsAdmin", "acSecurity", "acServerManager", "acTakeOverSetting"}, c.Level == 3);
    // The settings panel's copy of the scheduled tasks: users without the
    // administration page (levels 1 and 2) reach the tasks through it; the
    // panel lists it for level 1, and a panel item whose action is hidden
    // would do nothing.
    SetRights(out, {"acSchedTasks2"}, c.Level == 1 || c.Level == 2);
    // The same condition as in SettingsPanelActions, which lists this action for level 1 only;
    // change both together.
    SetRights(out, {"acClassesN2"}, c.Level == 1);
    SetRights(out, {"acCreateShellLink"}, c.PanelInterface);
    // The style choice is offered only while the database imposes none: ImposedInterface 1 makes
    // the style 0, and the entry is hidden.
    SetRights(out, {"mi_RTM_Style"}, ImposedInterfaceStyle(c) < 0);
    return out;
}

}  // namespace

std::vector<std::pair<std::string, bool>> MainRightsVisibility(const TMainRightsContext& context) {
    // The two sets do not name the same components; acGoTo, for one, appears only in the
    // generation 4 rules. A name absent from the result has no verdict here.
    return context.Generation == 4 ? Generation4RightsRules(context) : OlderRightsRules(context);
}

int ImposedInterfaceStyle(const TMainRightsContext& context) {
    if (context.Generation != 4) return -1;
    return context.ImposedInterface == 1 ? 0 : context.ImposedInterface == 2 ? 1 : -1;
}

std::vector<std::pair<std::string, bool>> SettingsPanelActions(const TMainRightsContext& context) {
    // The flag here means "shown as a check item", not visibility, although the type is that of
    // MainRightsVisibility.
    std::vector<std::pair<std::string, bool>> out = {
        {"acCrossRoad", true}, {"acShowMDITabs", true}, {"acCloseToTrayOption", true},
        {"acOptions", false},  {"acEditHomePage", false}};
    // Added in two separate steps to keep the panel's order: level 1 gets eight items with
    // acPlugInMng between the two extra ones, other levels get six.
    if (context.Level == 1) out.emplace_back("acSchedTasks2", false);
    out.emplace_back("acPlugInMng", false);
    if (context.Level == 1) out.emplace_back("acClassesN2", false);
    return out;
}

int ButtonsCompare(int order1, int order2, const std::string& caption1, const std::string& caption2) {
    const auto byCaption = [&] {
        return QString::compare(QString::fromStdString(caption1), QString::fromStdString(caption2),
                                Qt::CaseInsensitive);
    };
    // QString::compare may return any positive or negative number; this reduces it to -1, 0 or 1.
    const auto sign = [](int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; };
    constexpr int kAction = -1;
    if (order1 == kAction && order2 == kAction) return sign(byCaption());
    // An action goes after any entry, so orders -1 and 3 give 1. Two positive orders are compared
    // by caption and their size does not matter: 5 "Alfa" comes before 2 "Beta".
    if (order1 == kAction && order2 >= 0) return 1;
    if (order2 == kAction && order1 >= 0) return -1;
    if (order1 > 0 && order2 > 0) return sign(byCaption());
    if (order1 == 0 && order2 > 0) return 1;
    if (order1 > 0 && order2 == 0) return -1;
    return 0;
}

}  // namespace kx
