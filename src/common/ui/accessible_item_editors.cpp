#include "common/ui/accessible_item_editors.h"

#include <QAbstractItemView>
#include <QApplication>

#include <mutex>

#include "common/ui/accessible_forward.h"

namespace kx {
namespace {

// The view whose cells widget stands over (its parent is the view's viewport), or null.
QAbstractItemView* ViewOver(const QWidget* widget) {
    QWidget* parent = widget->isWindow() ? nullptr : widget->parentWidget();
    auto* view = parent ? qobject_cast<QAbstractItemView*>(parent->parentWidget()) : nullptr;
    return view && view->viewport() == parent ? view : nullptr;
}

// The editors and other widgets that show over the view's cells.
QList<QWidget*> ShownOverCells(const QAbstractItemView& view) {
    QList<QWidget*> shown;
    for (QWidget* w : view.viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!w->isWindow() && w->isVisible()) shown.append(w);
    return shown;
}

class TAccessibleOverCell;
QAccessibleInterface* OverCellInterface(QWidget* widget);

// A tree, table or list: its cells and headers as Qt gives them, then the widgets over them.
class TAccessibleItemView : public TAccessibleForward {
public:
    using TAccessibleForward::TAccessibleForward;

    int childCount() const override { return Inner()->childCount() + int(OverCells().size()); }

    QAccessibleInterface* child(int index) const override {
        const int cells = Inner()->childCount();
        if (index < cells) return Inner()->child(index);
        const QList<QWidget*> over = OverCells();
        index -= cells;
        return index < over.size() ? OverCellInterface(over.at(index)) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        auto* widget = child ? qobject_cast<QWidget*>(child->object()) : nullptr;
        if (!widget || ViewOver(widget) != object()) return Inner()->indexOfChild(child);
        const qsizetype over = OverCells().indexOf(widget);
        return over < 0 ? -1 : Inner()->childCount() + int(over);
    }

    QAccessibleInterface* childAt(int x, int y) const override {
        for (QWidget* w : OverCells())
            if (QRect(w->mapToGlobal(QPoint(0, 0)), w->size()).contains(x, y)) return OverCellInterface(w);
        return Inner()->childAt(x, y);
    }

    QAccessibleInterface* focusChild() const override {
        for (QWidget* w : OverCells())
            if (w->hasFocus() || w->isAncestorOf(QApplication::focusWidget())) return OverCellInterface(w);
        return Inner()->focusChild();
    }

private:
    // Only where Qt lists the cells: a view shown as a plain pane lists its viewport and so these.
    QList<QWidget*> OverCells() const {
        auto* view = qobject_cast<QAbstractItemView*>(object());
        return view && Inner()->tableInterface() ? ShownOverCells(*view) : QList<QWidget*>();
    }
};

// A widget over a cell: a child of the view, named by its column when it has no name.
class TAccessibleOverCell : public TAccessibleForward {
public:
    using TAccessibleForward::TAccessibleForward;

    QAccessibleInterface* parent() const override {
        auto* widget = qobject_cast<QWidget*>(object());
        QAbstractItemView* view = widget ? ViewOver(widget) : nullptr;
        return view ? QAccessible::queryAccessibleInterface(view) : Inner()->parent();
    }

    QString text(QAccessible::Text t) const override {
        const QString own = Inner()->text(t);
        return t == QAccessible::Name && own.isEmpty() ? ColumnCaption() : own;
    }

private:
    QString ColumnCaption() const {
        auto* widget = qobject_cast<QWidget*>(object());
        QAbstractItemView* view = widget ? ViewOver(widget) : nullptr;
        if (!view || !view->model()) return {};
        const QModelIndex cell = view->indexAt(widget->geometry().center());
        return cell.isValid() ? view->model()->headerData(cell.column(), Qt::Horizontal).toString() : QString();
    }
};

// The interface of a widget over a cell. One made before the widget came
// over the cell (while it had no parent yet) answers as a window of its own:
// it is let go and made anew.
QAccessibleInterface* OverCellInterface(QWidget* widget) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    if (!iface || dynamic_cast<TAccessibleOverCell*>(iface)) return iface;
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
    return QAccessible::queryAccessibleInterface(widget);
}

QAccessibleInterface* ItemEditorsFactory(const QString&, QObject* object) {
    if (!object || !object->isWidgetType()) return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    const bool view = qobject_cast<QAbstractItemView*>(object) != nullptr;
    if (!view && !ViewOver(widget)) return nullptr;
    QAccessibleInterface* inner = QtAccessibleInterface(object);
    if (!inner) return nullptr;
    if (view) return new TAccessibleItemView(inner);
    return new TAccessibleOverCell(inner);
}

}  // namespace

void InstallAccessibleItemEditors() {
    static std::once_flag once;
    std::call_once(once, [] { QAccessible::installFactory(ItemEditorsFactory); });
}

}  // namespace kx
