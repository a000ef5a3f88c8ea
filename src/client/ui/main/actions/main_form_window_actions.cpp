// The main window's actions that open a window of the current session or
// hand a command request to the request execution.
#include <QAction>

#include "client/core/connections/connection_rec.h"
#include "client/core/net/oms_request.h"
#include "client/core/session/open_databases.h"
#include "client/ui/connections/errors_list_form.h"
#include "client/ui/framework/desktop_manager.h"
#include "client/ui/main/main_form.h"
#include "client/ui/main/actions/main_form_tools.h"
#include "client/ui/main/actions/view_menu_entries.h"
#include "client/ui/framework/requester_link.h"
#include "client/ui/pickers/object_popup.h"
#include "client/ui/plugins/plugin_manager_window.h"
#include "common/records/object_records.h"
#include "common/language/language_manager.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/ui/model/lang_texts.h"

namespace kx {
namespace window_actions_detail {

// The lambda drops the checked flag that triggered carries. run must hold a callable, since an
// empty std::function throws when it is called; an action that does nothing therefore passes an
// empty lambda. The returned pointer lets the caller adjust or connect the action further.
QAction* WindowAction(TfrmMain& main, const char* name, const TLangKey& caption,
                      std::function<void()> run) {
    auto* action = new QAction(&main);
    action->setObjectName(name);
    BindLangText(action, caption);
    main.addAction(action);
    QObject::connect(action, &QAction::triggered, &main, [run = std::move(run)] { run(); });
    return action;
}

// A window of the class on the current session; nothing without one.
std::function<void()> SessionWindow(TfrmMain& main, const char* className, int onlyGeneration = 0) {
    // The session is looked up when the action runs, not when it is installed, so one action
    // serves whichever session is active then. className is kept as a bare pointer and has to
    // outlive the action, as a string literal does.
    return [&main, className, onlyGeneration] {
        TKartexOpenDatabase* session = main.ActiveSession();
        // 0 accepts any database generation. With 4, as for acSelections, a trigger on a
        // generation 3 session does nothing.
        if (!session || (onlyGeneration != 0 && DbGenerationOf(session->Connection) != onlyGeneration)) return;
        main.ShowConnectionWindow(className, session->Connection, false);
    };
}

std::function<void()> RequestAction(TfrmMain& main, const char* command) {
    return [&main, command] {
        // A new request is made for each trigger, so no state is shared between two runs of the
        // same action.
        auto request = std::make_unique<TOMS_Request>(command);
        main.ExecuteRequest(request);
    };
}

}  // namespace window_actions_detail

namespace wad = window_actions_detail;

// The window's own acExport and acLibrary must exist before this runs, because both are connected
// to here.
void InstallMainWindowActions(TfrmMain& main) {
    wad::WindowAction(main, "acJoinClasses", LangKey("AC_JOINCLASSES", "Spojení tříd"),
                      wad::SessionWindow(main, "TfrmJoinClasses"));
    wad::WindowAction(main, "acLocks", LangKey("AC_LOCKS", "Zámky"), wad::SessionWindow(main, "TfrmLocks4"));
    // Two actions with the same caption and window, because main_rights.cpp gives them different
    // visibility: on generation 4, acSchedTasks shows from level 1 up and acSchedTasks2 only on
    // levels 1 and 2.
    for (const char* name : {"acSchedTasks", "acSchedTasks2"})
        wad::WindowAction(main, name, LangKey("AC_SCHEDTASKS", "Plánované úlohy"),
                          wad::SessionWindow(main, "TfrmSchedTasks"));
    wad::WindowAction(main, "acSelections", LangKey("AC_SELECTIONS", "Výběry"),
                      wad::SessionWindow(main, "TfrmSelections4", 4));
    QAction* filters = wad::WindowAction(main, "acFilters", LangKey("AC_FILTERS", "Filtry"),
                                         wad::RequestAction(main, "showFilter"));
    wad::WindowAction(main, "acTimeSheet", LangKey("AC_TIMESHEET", "Časový plán"),
                      wad::RequestAction(main, "showTimeSheet"));
    wad::WindowAction(main, "acEditShortCuts", LangKey("AC_EDITSHORTCUTS", "Úprava zástupců"),
                      wad::RequestAction(main, "EditShortcuts"));
    wad::WindowAction(main, "acErrorFrm", LangKey("AC_ERRORFRM", "Konzole zpráv"), [&main] {
        // An existing console is reused: showNormal brings it back from a minimised state and
        // raise puts it above its siblings. Only without one is it loaded through the desktop
        // manager.
        if (TfrmErrorsList* list = main.ErrorsList()) {
            list->showNormal();
            list->raise();
        } else if (main.DesktopManager()) {
            main.DesktopManager()->Load("TfrmErrorsList");
        }
    });
    // Export goes through the filters' print.
    QObject::connect(main.acExport, &QAction::triggered, &main, [&main, filters] {
        // trigger() has no effect on a disabled action, so without this test the box would
        // announce an export that never follows.
        if (!filters->isEnabled()) return;
        main.MessageBox(LangConst("STR_EXPORT_INFO", "Export je realizován výběrem dat (objektů) - tisk - export."),
                        LangConst("MT_INFORMATION", "Informace"), MB_ICONINFORMATION, {});
        filters->trigger();
    });
    wad::WindowAction(main, "acPlugInMng", LangKey("AC_PLUGINMNG", "Správa doplňků"), [&main] {
        main.ShowHelp("PlugInMng.htm");
        ShowPlugInManager(&main);
    });
    // The object picker of the current connection; the chosen object is shown.
    QAction* goTo = wad::WindowAction(main, "acGoTo", LangKey("AC_GOTO", "Přejít na objekt..."), [&main] {
        TConnectionRec* connection = main.GetActiveConnection();
        TObjectData chosen;
        // Without a connection the picker is not opened, and without a choice nothing is shown.
        if (connection && SelectObjectKeyAt(connection, QPoint(0, 0), chosen, {}, {}, {}))
            main.ShowObject(connection, chosen.Key, false);
    });
    QObject::connect(main.acLibrary, &QAction::enabledChanged, goTo, &QAction::setEnabled);
    // enabledChanged reports only changes, so the present state of acLibrary has to be copied once
    // by hand.
    goTo->setEnabled(main.acLibrary->isEnabled());
    wad::WindowAction(main, "acHomePage", LangKey("AC_HOMEPAGE", "Domů"), [&main] {
        // The hook is tested at each trigger, so it may be set after the actions are installed.
        if (TConnectionRec* connection = main.GetActiveConnection(); connection && main.Hooks.ShowHomePage)
            main.Hooks.ShowHomePage(*connection, false);
    });
    // Kept hidden: it only follows the setting.
    QAction* takeOver = wad::WindowAction(main, "acTakeOverSetting", TLangKey{}, [] {});
    takeOver->setVisible(false);
    // Called last, when the actions created above are all on the window.
    AddWindowActionsToViewMenu(main);
}

}  // namespace kx
