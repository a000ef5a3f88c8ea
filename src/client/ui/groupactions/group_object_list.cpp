/*
 * Creates and fills the one-column lists that show the set of objects. NewGroupObjectList returns
 * a list without a parent, for the caller to place, and FillGroupObjectList can be called again,
 * as it clears the old rows first.
 */
#include "client/ui/groupactions/group_object_list.h"

#include <QHeaderView>
#include <QTreeWidget>

#include "client/core/session/open_databases.h"
#include "client/ui/picture_icons.h"
#include "common/records/object_records.h"

namespace kx {

QTreeWidget* NewGroupObjectList(const char* name) {
    auto* list = new QTreeWidget;
    list->setObjectName(name);
    list->setAccessibleName(name);
    list->setHeaderHidden(true);
    list->setRootIsDecorated(false);
    list->setColumnCount(1);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    return list;
}

void FillGroupObjectList(QTreeWidget* list, const TGroupObjects& objects, TKartexOpenDatabase* session) {
    list->clear();
    for (const TObjectData* object : objects) {
        // A null entry gets no row, so a row's index need not equal the object's index in the set.
        if (!object) continue;
        auto* item = new QTreeWidgetItem(list, {QString::fromStdString(object->Name)});
        QIcon icon;
        // Without a session the icon stays null and the row shows the name alone.
        if (session) icon = PictureIcon(session->GetSmallImages(), object->ImageIndex);
        if (object->StateFlag == 1) {
            // Deleted objects are drawn ghosted.
            if (!icon.isNull()) icon = QIcon(icon.pixmap(16, 16, QIcon::Disabled));
            item->setForeground(0, list->palette().brush(QPalette::Disabled, QPalette::Text));
            // The mark under UserRole tells deleted rows apart; other rows carry no data there.
            item->setData(0, Qt::UserRole, 1);
        }
        item->setIcon(0, icon);
    }
}

}  // namespace kx
