/*
 * Fills a menu with one entry per query template of a session and takes those entries out again
 * before the next fill. Each entry and the separator carry a marker property, by which Clear tells
 * them from the menu's other actions. Rebuild clears first, so that the old names are free when
 * new ones are sought, then creates the entries, sorts them by caption and inserts them. A click
 * goes to OnShow, with the template's index in the entry's data.
 */
#include "client/ui/main/actions/views_menu.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "client/core/session/open_databases.h"
#include "client/ui/picture_icons.h"
#include "common/templates/template_kinds.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"

namespace kx {

namespace views_menu {

// Marks the separator and the entries put into the menu: only they are
// removed again (the menu holds other entries above the given one).
constexpr const char* kViewItemProperty = "universalView";

// "mi", the caption without blanks as an identifier, the first free number.
std::string ViewMenuItemName(const std::string& caption, const std::function<bool(const std::string&)>& taken) {
    // With "My View" and no name taken the result is "miMyView1", then "miMyView2" once that one
    // exists, provided MakeValidIdent leaves the letters as they are.
    std::string plain;
    for (char c : caption)
        if (c != ' ') plain += c;
    const std::string base = "mi" + MakeValidIdent(plain);
    for (int number = 1;; ++number) {
        const std::string name = base + std::to_string(number);
        if (!taken(name)) return name;
    }
}

}  // namespace views_menu

using namespace views_menu;

TViewsMenu::TViewsMenu(QMenu& menu, QWidget& owner) : QObject(&menu), menu_(menu), owner_(owner) {}

void TViewsMenu::Clear() {
    for (QAction* item : menu_.actions()) {
        if (!item->property(kViewItemProperty).toBool()) continue;
        menu_.removeAction(item);
        item->setObjectName(QString());  // its name is free again at once
        item->deleteLater();
    }
}

void TViewsMenu::Rebuild(TKartexOpenDatabase* session, QAction* before, const QIcon& noIcon) {
    // Stored before the checks below, so Session() names the new session even when the entry
    // before is not in the menu and the old entries stay.
    session_ = session;
    if (!before || !menu_.actions().contains(before)) return;
    Clear();
    if (!session) return;
    std::vector<QAction*> views;
    // Component names are unique without regard to case.
    std::set<std::string> names;
    for (const QObject* child : owner_.findChildren<QObject*>())
        if (!child->objectName().isEmpty()) names.insert(AsciiLowerCase(child->objectName().toStdString()));
    const auto taken = [&](const std::string& name) { return names.count(AsciiLowerCase(name)) > 0; };
    // Runs backwards: of two views named "Sales" at 2 and 5, the one at 5 gets the name ending in
    // 1 and, as the sort is stable, stays above the other.
    for (int index = static_cast<int>(session->TemplateItems.size()) - 1; index >= 0; --index) {
        const TTemplateItem& view = session->TemplateItems[static_cast<size_t>(index)];
        if (view.Header.Kind != tkQuery) continue;
        auto* item = new QAction(QString::fromStdString(view.Header.Name), &menu_);
        const std::string name = ViewMenuItemName(view.Header.Name, taken);
        names.insert(AsciiLowerCase(name));
        item->setObjectName(QString::fromStdString(name));
        item->setProperty(kViewItemProperty, true);
        item->setToolTip(QString::fromStdString(view.Header.Description));
        item->setProperty("imageIndex", view.ImageIndex >= 0 ? view.ImageIndex : kViewNoIconImage);
        item->setIcon(view.ImageIndex >= 0 ? PictureIcon(session->GetSmallImages(), view.ImageIndex) : noIcon);
        // The position in TemplateItems, not in the menu, so it holds only until that list
        // changes.
        item->setData(index);
        connect(item, &QAction::triggered, this, [this, item] {
            if (OnShow) OnShow(item);
        });
        views.push_back(item);
    }
    std::stable_sort(views.begin(), views.end(), [](const QAction* a, const QAction* b) {
        return CompareTextUser(a->text().toStdString(), b->text().toStdString()) < 0;
    });
    QAction* separator = menu_.insertSeparator(before);
    separator->setProperty(kViewItemProperty, true);
    for (QAction* item : views) menu_.insertAction(before, item);
}

}  // namespace kx
