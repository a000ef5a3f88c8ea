/*
 * Connects the shortcut list of the open sessions with its file on disk and with the bar that
 * displays it. Installation sets the list's language, builds the bar so that it already listens,
 * loads the file and then rebuilds the menu. Later work arrives through hooks set on the main
 * window: merging update files, saving, and turning a tree entry into a shortcut. The hooks hold
 * references to the window, the list and the bar, so those must live as long as the hooks can be
 * called.
 */
#include "client/ui/shortcuts/main_shortcut_files.h"

#include <QCoreApplication>
#include <QTreeWidget>

#include "client/core/caches/shortcut_list.h"
#include "client/core/session/open_databases.h"
#include "client/ui/main/main_form.h"
#include "client/ui/connections/conns_window.h"
#include "client/ui/shortcuts/main_shortcut_bar.h"
#include "client/ui/shortcuts/shortcut_bar.h"
#include "client/ui/shortcuts/shortcut_creation.h"
#include "client/ui/shortcuts/shortcut_list_files.h"
#include "client/ui/shortcuts/shortcuts_window.h"
#include "common/files/folders.h"
#include "common/language/language_manager.h"
#include "common/ui/dialogs/message_dialog.h"
#include "client/ui/framework/desktop_manager.h"

namespace kx {

namespace {

// The path is worked out anew at each call, so loading, merging and saving follow the language and
// desktop folder of that moment. Without a desktop manager the client's general desktops folder is
// used.
std::string LanguageShortCutsFile(const TfrmMain& main) {
    const std::string folder = main.DesktopManager() ? main.DesktopManager()->Directory() : ClientFolders().DesktopsFolder;
    return ShortCutsFileName(folder, LanguageManager().GetLangID());
}

// The returned function refers to the window and must not be kept longer than it.
TShortCutWarning StartWarning(TfrmMain& main) {
    return [&main](const std::string& text, const std::string& detail) { main.AddStartMessage(mtWarning, text, detail); };
}

// A standard exception ends here as a message, so a failed write does not stop the caller.
void SaveOrReport(TfrmMain& main, TKX_ShortCutList& list) {
    try {
        SaveShortCuts(list, LanguageShortCutsFile(main));
    } catch (const std::exception& e) {
        if (main.ExceptionBox) main.ExceptionBox(LangConst("MT_COMMONERROR", "Chyba"), e.what());
    }
}

// The group is the window's: its hint, else its caption.
std::string WindowGroupCaption(const QWidget& control) {
    const QWidget* window = control.window();
    return window->toolTip().isEmpty() ? window->windowTitle().toStdString() : window->toolTip().toStdString();
}

void CreateShortCutFromControl(TfrmMain& main, TKX_ShortCutList& list, QTreeWidget& control) {
    try {
        TfrmConnections* frame = main.Connections();
        const TConnectionRec* database = frame ? frame->RecordOf(control.currentItem()) : nullptr;
        // Tree rows without a database record, or with an empty alias, make no shortcut.
        if (!database || database->Alias.str().empty()) return;
        TKX_ShortCutGroup& group = FindOrCreateShortCutGroup(list, WindowGroupCaption(control));
        // PlaceShortCut returns a shortcut whether it updated or added one, so the count tells
        // them apart: 3 staying 3 is an update, 3 becoming 4 is a new entry that must join the
        // visible ones.
        const int before = group.GetCount();
        TKX_ShortCut& made = PlaceShortCut(group, LoginShortCutDraft(*database));
        main.CurrentShortCut = &made;
        if (group.GetCount() > before) main.AddVisibleShortcut(group.Caption, made.Caption, true);
    } catch (const std::exception& e) {
        if (main.ExceptionBox) main.ExceptionBox(LangConst("MT_COMMONERROR", "Chyba"), e.what());
    }
}

std::string LoadingText() { return LangConst("PG_LOADINGSHORTCUTS", "Načítání zástupců..."); }

// The update files merge while the bar counts what they add as visible;
// visibility that changed goes to the list, otherwise the menu is rebuilt.
void ImportUpdates(TfrmMain& main, TKX_ShortCutList& list, TShortCutBar& bar, const std::string& folder) {
    if (!HasShortCutUpdates(folder)) return;
    main.UpdateStatusBar(2, LoadingText());
    QCoreApplication::processEvents();
    // The events just processed may have begun closing the window, so its state is checked again
    // before the list is touched.
    if (main.Destroying() || main.Closing() || QCoreApplication::closingDown()) return;
    // These are copies, because the bar changes its own texts while the merge runs.
    const std::string groups = bar.GroupsShow, items = bar.ItemsShow;
    bar.Importing = true;
    try {
        ImportShortCutUpdates(list, folder, LanguageShortCutsFile(main), StartWarning(main));
    } catch (const std::exception&) {
        // A failed merge leaves the files merged before it deleted and the rest for later.
    }
    // Reached after a failed merge too, since the handler above swallows the exception; otherwise
    // later additions would still count as imported.
    bar.Importing = false;
    if (bar.GroupsShow != groups || bar.ItemsShow != items) {
        main.ApplyShortcutFilter(bar.GroupsShow, bar.ItemsShow);
        main.SaveShortcutSettings(nullptr);
    } else
        bar.RebuildShortCutMenu();
    main.UpdateStatusBar(2, {});
}

}  // namespace

void InstallShortCutFiles(TfrmMain& main) {
    TKartexOpenDatabaseList* sessions = OpenDatabases();
    // Without the session list nothing is installed and the hooks stay as they were.
    if (!sessions) return;
    TKX_ShortCutList& list = sessions->ShortCuts;
    list.LangId = LanguageManager().GetLangID();
    // The bar subscribes to the list in its constructor, so it has to exist before the load for
    // the load's notices to reach it.
    TShortCutBar& bar = InstallShortCutBar(main, list);
    RegisterShortcutsWindow(main);
    main.UpdateStatusBar(2, LoadingText());
    LoadShortCuts(list, LanguageShortCutsFile(main), StartWarning(main));
    bar.RebuildShortCutMenu();
    main.UpdateStatusBar(2, {});
    main.Hooks.ImportShortCutUpdates = [&main, &list, &bar](const std::string& folder) {
        ImportUpdates(main, list, bar, folder);
    };
    main.Hooks.SaveShortCuts = [&main, &list] { SaveOrReport(main, list); };
    main.Hooks.CreateShortCutFromControl = [&main, &list](QTreeWidget& control) {
        CreateShortCutFromControl(main, list, control);
    };
}

}  // namespace kx
