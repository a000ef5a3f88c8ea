// The shortcut popup: one submenu per shortcut group with visible shortcuts.
#include <QAction>
#include <QMenu>

#include "client/core/caches/shortcut_list.h"
#include "client/ui/menus/menu_item_tags.h"
#include "client/ui/menus/solutions_menu.h"

namespace kx {
namespace {

QAction* TaggedItem(QAction* item, TKX_ShortCutBase* node) {
    item->setText(QString::fromStdString(node->GetCaption()));
    SetItemTag(item, new TKX_ShortCut_ID(node));
    return item;
}

}  // namespace

void BuildShortCutsMenu(TKX_ShortCutList& list, QMenu& menu, const TMenuClickHandler& onClick) {
    // Only tagged items go, so the menu can be rebuilt at will while its fixed entries stay.
    ClearTaggedMenuItems(menu);
    // The groups are walked backwards and each submenu goes in at the front: of A and B, B is
    // inserted first and A then before it. The groups so end up in list order, ahead of the
    // untagged entries.
    for (int g = list.GetGroupCount() - 1; g >= 0; --g) {
        TKX_ShortCutGroup* group = list.GetGroup(g);
        QMenu* submenu = nullptr;
        for (int i = 0; i < group->GetCount(); ++i) {
            TKX_ShortCut* shortCut = group->GetItem(i);
            if (!shortCut->GetVisible()) continue;
            // Created at the first visible shortcut, so a group without one leaves no empty
            // submenu.
            if (!submenu) {
                submenu = new QMenu(&menu);
                const QList<QAction*> items = menu.actions();
                menu.insertMenu(items.isEmpty() ? nullptr : items.first(), submenu);
                TaggedItem(submenu->menuAction(), group);
                submenu->setTitle(submenu->menuAction()->text());
            }
            QAction* item = TaggedItem(new QAction(submenu), shortCut);
            submenu->addAction(item);
            // The handler keeps its own copy of onClick and ends with the item.
            if (onClick) QObject::connect(item, &QAction::triggered, item, [onClick, item] { onClick(item); });
        }
    }
}

}  // namespace kx
