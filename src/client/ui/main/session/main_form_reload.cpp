/*
 * Brings the windows of one connection up to date. For a generation 3 session the definitions are
 * loaded again and waited for first, so that the windows refresh from the new ones; then the
 * connection's child windows refresh one by one, and the database home action is triggered last.
 */
#include <QAction>

#include "client/core/connections/connection_rec.h"
#include "client/core/session/open_databases.h"
#include "client/ui/main/main_form.h"
#include "client/ui/main/plughost/plugin_host_requests.h"
#include "common/language/language_manager.h"

namespace kx {
namespace main_reload_detail {

// A window refreshes through its own refresh action when it has one that is
// enabled, else it reloads its contents.
void RefreshWindow(TQVC_Form& form) {
    if (form.IsBusy()) return;
    // Only a direct child counts, not an acRefresh deeper inside the window. A disabled one leaves
    // the window as it is, without a reload.
    if (auto* refresh = form.findChild<QAction*>("acRefresh", Qt::FindDirectChildrenOnly)) {
        if (refresh->isEnabled()) refresh->trigger();
        return;
    }
    form.RefreshData();
}

}  // namespace main_reload_detail

void TfrmMain::ReloadConnection(TConnectionRec* connection) {
    if (!connection || Stopping()) return;
    // A 3.x session reads its definitions anew first.
    if (TKartexOpenDatabase* session = SessionOf(connection); session && session->Generation() == 3) {
        session->LoadExtendedInfo();
        session->LoadSolutionList();
        constexpr uint16_t loading = slExtendedInfo | slSolutionList;
        // Waits in steps of 50 ms, at most 200 of them, about 10 seconds, and then refreshes even
        // if loading has not ended. The connection may vanish during a step, so it is looked up by
        // its address before the session is read again.
        for (int round = 0; round < 200 && (session->LoadFlags & loading); ++round)
            if (!WaitFor([] { return false; }, 50) &&
                (Stopping() || !ConnectionAtAddress(*this, reinterpret_cast<uintptr_t>(connection))))
                return;
    }
    for (TQVC_Form* form : ChildForms()) {
        if (form->GetConnection() != connection) continue;
        // A window that fails is reported under its class name and the rest still refresh.
        try {
            main_reload_detail::RefreshWindow(*form);
        } catch (const std::exception& e) {
            ReportException(form->ClassName(), e);
        }
    }
    if (acCRDBHome && acCRDBHome->isEnabled()) {
        // The flag is up just while the action is triggered, so its handlers can tell this refresh
        // from a user's click.
        RefreshingDatabaseHome = true;
        acCRDBHome->trigger();
        RefreshingDatabaseHome = false;
    }
}

}  // namespace kx
