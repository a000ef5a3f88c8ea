// The Show menu's entries of the active session's universal views (its query
// templates), above the objects entry, in caption order; they follow the
// active session and open their view window through the desktop manager.
#include <QAction>
#include <QMenu>

#include <algorithm>
#include <functional>
#include <set>
#include <vector>

#include "client/core/session/open_databases.h"
#include "client/ui/connections/client_data_module.h"
#include "client/ui/framework/desktop_manager.h"
#include "client/ui/main/main_form.h"
#include "client/ui/picture_icons.h"
#include "common/templates/template_kinds.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"

namespace kx {

namespace {

constexpr int kViewNoIconImage = 56;
// Marks the separator and the entries this file puts into the menu: only
// they are removed again (the menu holds other entries above the objects one).
constexpr const char* kViewItemProperty = "universalView";

// "mi", the caption without blanks as an identifier, the first free number.
std::string ViewMenuItemName(const std::string& caption, const std::function<bool(const std::string&)>& taken) {
    std::string plain;
    for (char c : caption)
        if (c != ' ') plain += c;
    const std::string base = "mi" + MakeValidIdent(plain);
    for (int number = 1;; ++number) {
        const std::string name = base + std::to_string(number);
        if (!taken(name)) return name;
    }
}

}  // namespace

void TfrmMain::RemoveViewsMenuItems() {
    if (!miView_) return;
    for (QAction* item : miView_->actions()) {
        if (!item->property(kViewItemProperty).toBool()) continue;
        miView_->removeAction(item);
        item->setObjectName(QString());  // its name is free again at once
        // A rebuild may come from the entry's own click.
        item->deleteLater();
    }
}

void TfrmMain::RebuildViewsMenu(TKartexOpenDatabase* session) {
    viewsSession_ = session;
    QAction* objects = findChild<QAction*>("acObjects");
    if (!objects || !miView_ || !miView_->actions().contains(objects)) return;
    RemoveViewsMenuItems();
    if (!session) return;
    try {
        std::vector<QAction*> views;
        // Component names are unique without regard to case.
        std::set<std::string> names;
        for (const QObject* child : findChildren<QObject*>())
            if (!child->objectName().isEmpty()) names.insert(AsciiLowerCase(child->objectName().toStdString()));
        const auto taken = [&](const std::string& name) { return names.count(AsciiLowerCase(name)) > 0; };
        for (int index = static_cast<int>(session->TemplateItems.size()) - 1; index >= 0; --index) {
            const TTemplateItem& view = session->TemplateItems[static_cast<size_t>(index)];
            if (view.Header.Kind != tkQuery) continue;
            auto* item = new QAction(QString::fromStdString(view.Header.Name), miView_);
            const std::string name = ViewMenuItemName(view.Header.Name, taken);
            names.insert(AsciiLowerCase(name));
            item->setObjectName(QString::fromStdString(name));
            item->setProperty(kViewItemProperty, true);
            item->setToolTip(QString::fromStdString(view.Header.Description));
            item->setProperty("imageIndex", view.ImageIndex >= 0 ? view.ImageIndex : kViewNoIconImage);
            item->setIcon(view.ImageIndex >= 0 ? PictureIcon(session->GetSmallImages(), view.ImageIndex)
                          : dm_                 ? dm_->ilActions.Image(kViewNoIconImage)
                                                : QIcon());
            item->setData(index);
            connect(item, &QAction::triggered, this, [this, item] { UniversalViewShow(item); });
            views.push_back(item);
        }
        std::stable_sort(views.begin(), views.end(), [](const QAction* a, const QAction* b) {
            return CompareTextUser(a->text().toStdString(), b->text().toStdString()) < 0;
        });
        QAction* separator = miView_->insertSeparator(objects);
        separator->setProperty(kViewItemProperty, true);
        for (QAction* item : views) miView_->insertAction(objects, item);
    } catch (const std::exception& e) {
        ReportException("RebuildViewsMenu", e);
    }
}

// The views menu and the action panels show the active session's entries.
void TfrmMain::FollowActiveSession(bool viewsChanged) {
    if (!created_ || Stopping() || !openDatabases_) return;
    TKartexOpenDatabase* session = ActiveSession();
    if (viewsChanged || session != viewsSession_) RebuildViewsMenu(session);
    if (viewsChanged || session != panelsSession_) FillActionPanels(session);
}

void TfrmMain::UniversalViewShow(QAction* item) {
    // The session the entries were made for, while it is still open.
    TKartexOpenDatabase* session = openDatabases_ ? openDatabases_->FindSession(viewsSession_) : nullptr;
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
