// The Zobrazit menu's group of window actions: made elsewhere (the tools,
// the window actions, the database actions), placed here so that a user of
// the menu interface, who has no panels, reaches them as well.
#include "client/ui/main/actions/view_menu_entries.h"

#include <QAction>
#include <QMenu>

#include "client/ui/main/main_form.h"
#include "common/ui/model/lang_texts.h"

namespace kx {

const std::vector<std::string>& ViewMenuWindowActions() {
    static const std::vector<std::string> names = {
        "acFilters",    "acTimeSheet", "acSelections",    "acLocks",       "acGoTo",     "acHomePage",
        "acCRDBHome",   "acErrorFrm",  "acSchedTasks",    "acImport",      "acExport",   "acOutlookSync",
        "acLoadTemplates", "acPlugInMng", "acLangsDebug", "acCreateShellLink", "acSpy",  "acServerManager"};
    return names;
}

namespace {

// Actions made without a caption of their own (the panels gave them theirs).
void GiveCaptions(TfrmMain& main) {
    BindLangText(main.acLoadTemplates, LangKey("AC_LOADTEMPLATES", "Nahrát šablony"));
    // Its hint is its caption, in the language chosen now and after a switch.
    for (const char* property : {"text", "toolTip"})
        BindLangText(main.acCRDBHome, LangKey("AC_CRDBHOME", "Domovská stránka databáze"), property);
}

}  // namespace

void AddWindowActionsToViewMenu(TfrmMain& main) {
    QMenu* view = main.ViewMenu();
    if (!view) return;
    GiveCaptions(main);
    // Below the module windows, above the reminders popup.
    QAction* before = main.findChild<QAction*>("acRemindersPopup");
    if (before && !view->actions().contains(before)) before = nullptr;
    QList<QAction*> group;
    for (const std::string& name : ViewMenuWindowActions())
        if (QAction* action = main.findChild<QAction*>(QString::fromStdString(name));
            action && !view->actions().contains(action))
            group.push_back(action);
    view->insertActions(before, group);
    view->insertSeparator(before);
}

}  // namespace kx
