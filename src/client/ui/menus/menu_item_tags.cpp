/*
 * Ties tags to menu actions as direct QObject children, which is how ItemTag finds them again and
 * why they die with the item. All deletion goes through DeleteMenuItem, which empties submenus
 * from the inside out.
 */
#include "client/ui/menus/menu_item_tags.h"

#include <QAction>
#include <QMenu>

namespace kx {

namespace {
constexpr const char* kColumnBreakProperty = "kxColumnBreak";
}

TMenuItemTag* ItemTag(const QAction* item) {
    return item ? item->findChild<TMenuItemTag*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void SetItemTag(QAction* item, TMenuItemTag* tag) {
    // The old tag must go first, as ItemTag expects a single one.
    delete ItemTag(item);
    if (tag) tag->setParent(item);
}

void DeleteMenuItem(QAction* item) {
    QMenu* submenu = item->menu();
    if (submenu && submenu->menuAction() == item) {
        ClearMenuWithTags(*submenu);
        delete submenu;  // takes its own item along
        return;
    }
    delete item;
}

void ClearMenuWithTags(QMenu& menu) {
    for (QAction* item : menu.actions()) DeleteMenuItem(item);
}

void ClearTaggedMenuItems(QMenu& menu) {
    for (QAction* item : menu.actions())
        if (ItemTag(item)) DeleteMenuItem(item);
}

void SetMenuColumns(QMenu& menu, int n) {
    const QList<QAction*> items = menu.actions();
    // With n = 3 the items 0, 3 and 6 are marked. An n of 0 or less clears all marks and never
    // reaches the division.
    for (int i = 0; i < items.size(); ++i) items[i]->setProperty(kColumnBreakProperty, n > 0 && i % n == 0);
}

bool StartsMenuColumn(const QAction* item) { return item->property(kColumnBreakProperty).toBool(); }

}  // namespace kx
