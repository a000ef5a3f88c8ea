/*
 * Replaces the accessible object of the application with one that lists the shown popup menus
 * after Qt's own children. The menu list is built anew on each call and nothing is cached, so an
 * index holds only while the set of windows and shown menus stays the same. childCount, child and
 * indexOfChild must keep to the same numbering.
 */
#include "common/ui/accessible_popups.h"

#include <QAccessibleObject>
#include <QApplication>
#include <QMenu>

#include <mutex>

namespace kx {
namespace {

// The shown popup menus that are top-level windows of their own.
QList<QMenu*> ShownPopupMenus() {
    QList<QMenu*> menus;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* menu = qobject_cast<QMenu*>(w); menu && menu->isVisible()) menus.append(menu);
    return menus;
}

class TAccessibleApplication : public QAccessibleApplication {
public:
    int childCount() const override { return QAccessibleApplication::childCount() + int(ShownPopupMenus().size()); }

    QAccessibleInterface* child(int index) const override {
        const int windows = QAccessibleApplication::childCount();
        if (index < windows) return QAccessibleApplication::child(index);
        const QList<QMenu*> menus = ShownPopupMenus();
        // With 2 windows and 3 menus, index 3 becomes 1, the second menu; index 5 is past the end
        // and gives null.
        index -= windows;
        return index < menus.size() ? QAccessible::queryAccessibleInterface(menus.at(index)) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        const int own = QAccessibleApplication::indexOfChild(child);
        if (own >= 0 || !child) return own;
        // An interface whose object is gone or is no menu casts to null, which is not in the list,
        // so the answer is -1.
        const qsizetype menu = ShownPopupMenus().indexOf(qobject_cast<QMenu*>(child->object()));
        return menu < 0 ? -1 : QAccessibleApplication::childCount() + int(menu);
    }
};

// Qt asks for every object through here, so all but the application itself must get null. The
// QApplication check matters because the menu list comes from its top-level widgets.
QAccessibleInterface* ApplicationFactory(const QString&, QObject* object) {
    if (object && object == QCoreApplication::instance() && qobject_cast<QApplication*>(object))
        return new TAccessibleApplication;
    return nullptr;
}

}  // namespace

void InstallAccessiblePopups() {
    static std::once_flag once;
    std::call_once(once, [] { QAccessible::installFactory(ApplicationFactory); });
}

}  // namespace kx
