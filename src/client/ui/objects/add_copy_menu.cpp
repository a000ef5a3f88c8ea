/*
 * Keeps objects as templates for new ones and turns the kept list into menu items. The items carry
 * list positions, not keys, so the menu has to be filled again after the list changes order or
 * loses an entry.
 */
#include "client/ui/objects/add_copy_menu.h"

#include <QAction>
#include <QMenu>

namespace kx {
namespace {

constexpr size_t kAddCopyCaptionLength = 128;

}  // namespace

void SetAddCopySource(TUserObjectTemplates& list, const std::string& database, const TRPL_KEY& key,
                      const std::string& caption) {
    int index = IndexOfUserObjectTemplate(list, database, key);
    // An object already kept only gets the new title, so keeping it twice adds no second entry.
    if (index < 0) {
        list.push_back({database.substr(0, kAddCopyCaptionLength), key, {}});
        index = static_cast<int>(list.size()) - 1;
    }
    list[static_cast<size_t>(index)].Title = caption.substr(0, kAddCopyCaptionLength);
}

void FillAddCopyItems(QMenu& menu, QAction* stop, const TUserObjectTemplates& list, const std::string& database,
                      const std::function<void(int)>& click) {
    // actions() returns a copy, so removing items inside the loop is fine. deleteLater lets an
    // item outlive its own triggered signal.
    for (QAction* item : menu.actions()) {
        if (item == stop) break;
        menu.removeAction(item);
        item->deleteLater();
    }
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].Database != database) continue;
        const QString caption = QString::fromStdString(list[i].Title);
        auto* item = new QAction(caption, &menu);
        item->setData(static_cast<int>(i));
        const int index = static_cast<int>(i);
        QObject::connect(item, &QAction::triggered, &menu, [click, index] { click(index); });
        // Sorted by caption: before the first item that is not less.
        QAction* before = stop;
        for (QAction* other : menu.actions()) {
            if (other == stop) break;
            // Of two equal captions, the source later in the list ends up first.
            if (QString::localeAwareCompare(other->text().toLower(), caption.toLower()) >= 0) {
                before = other;
                break;
            }
        }
        menu.insertAction(before, item);
    }
}

}  // namespace kx
