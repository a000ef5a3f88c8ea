/*
 * Registers factories for two window classes under their names and sets the hook that opens the
 * home page. The hook asks the main window for the class by name, so the registered string and the
 * requested one must match. Each factory creates a window for the given owner and routes its
 * callbacks to the main window, which they hold by reference and which must therefore outlive
 * them.
 */
#include "main_preview_windows.h"

#include "client/core/options/kartex_conf.h"
#include "client/ui/bookmarks/bookmarks_window.h"
#include "client/ui/framework/desktop_manager.h"
#include "client/ui/main/main_form.h"
#include "client/ui/preview/home_page_window.h"
#include "client/ui/reminders/object_reminder.h"

namespace kx {

void InstallPreviewWindows(TfrmMain& main) {
    main.FormClasses.Register("TfrmHomePage", [&main](QWidget* owner, const std::string&) {
        auto* window = new TfrmHomePage(owner);
        // The page names only the entries of the user's own menu.
        window->MenuOffers = [&main, window](const std::string& action) {
            return main.MenuOffers(window->GetConnection(), action);
        };
        // Without a desktop manager the window keeps its own default desktop name and template.
        if (TDesktopManager* desktops = main.DesktopManager()) {
            window->DesktopName = desktops->DesktopName();
            window->HomePageTemplate = desktops->HomePageTemplate();
        }
        return window;
    });
    main.FormClasses.Register("TfrmBookmarks", [&main](QWidget* owner, const std::string&) {
        auto* window = new TfrmBookmarks(owner);
        window->OnShowObject = [&main](TConnectionRec* connection, const TObjectData& record) {
            main.ShowObject(connection, record.Key, false);
        };
        window->OnReminder = [&main](TConnectionRec* connection, const TObjectData& record, QDate date,
                                     const std::string& text) { NewObjectReminder(connection, record, date, text, &main); };
        window->OnShowReport = [&main](const std::string& file, TConnectionRec* connection) {
            main.ShowDataReport(file, connection);
        };
        return window;
    });
    // One home page window per connection: an open one comes to the front.
    main.Hooks.ShowHomePage = [&main](TConnectionRec& connection, bool) -> QWidget* {
        // The window can be null, so it is tested before it is maximized; the caller gets the null
        // as well.
        TQVC_Form* window = main.ShowConnectionWindow("TfrmHomePage", &connection, false);
        if (window && KartexConf().HomePageMax) window->showMaximized();
        return window;
    };
}

}  // namespace kx
