// The main window's part in the Show menu's entries of the active session's
// universal views (kept by TViewsMenu): they follow the active session and
// open their view window through the desktop manager.
#include <QAction>
#include <QMenu>

#include "client/core/session/open_databases.h"
#include "client/ui/connections/client_data_module.h"
#include "client/ui/framework/desktop_manager.h"
#include "client/ui/main/actions/action_panels.h"
#include "client/ui/main/actions/views_menu.h"
#include "client/ui/main/main_form.h"
#include "client/ui/picture_icons.h"
#include "common/templates/template_kinds.h"

namespace kx {

void TfrmMain::RebuildViewsMenu(TKartexOpenDatabase* session) {
    if (!viewsMenu_) return;
    try {
        viewsMenu_->Rebuild(session, findChild<QAction*>("acObjects"),
                            dm_ ? dm_->ilActions.Image(kViewNoIconImage) : QIcon());
    } catch (const std::exception& e) {
        ReportException("RebuildViewsMenu", e);
    }
}

TKartexOpenDatabase* TfrmMain::ViewsMenuSession() const { return viewsMenu_ ? viewsMenu_->Session() : nullptr; }

// The views menu and the action panels show the active session's entries.
void TfrmMain::FollowActiveSession(bool viewsChanged) {
    if (!created_ || Stopping() || !openDatabases_) return;
    TKartexOpenDatabase* session = ActiveSession();
    if (viewsChanged || session != ViewsMenuSession()) RebuildViewsMenu(session);
    if (viewsChanged || session != actionPanels_->Session()) FillActionPanels(session);
}

void TfrmMain::UniversalViewShow(QAction* item) {
    // The session the entries were made for, while it is still open.
    TKartexOpenDatabase* session = openDatabases_ ? openDatabases_->FindSession(ViewsMenuSession()) : nullptr;
    if (!item || !session) return;
    const int index = item->data().toInt();
    if (index < 0 || index >= static_cast<int>(session->TemplateItems.size())) return;
    UniversalViewShow(*session, session->TemplateItems[static_cast<size_t>(index)]);
}

QWidget* TfrmMain::UniversalViewShow(TKartexOpenDatabase& session, const TTemplateItem& view) {
    if (!desktopManager_) return nullptr;
    QWidget* form = desktopManager_->Load(UniversalViewFormName(view));
    if (form && view.ImageIndex >= 0) form->setWindowIcon(PictureIcon(session.GetSmallImages(), view.ImageIndex));
    return form;
}

}  // namespace kx
