// Dragging classes in the classes manager's tree: the selected classes of
// one class tree are dropped onto, above or below a node of this one.
#include <QApplication>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMouseEvent>

#include "client/ui/admin/classes/classes_manager.h"
#include "client/ui/admin/classes/classes_manager_internal.h"
#include "client/ui/admin/schema/schema_list_drag.h"

namespace kx {

namespace classes_manager_drag {

// The class tree a drag comes from; null for any other drag.
TVirtualStringTree* SourceTree(const QMimeData* data) {
    const TSchemaRowsMime* rows = SchemaRowsOf(data);
    if (!rows) return nullptr;
    // Yields null when the source list is of another widget type, so such a drag is treated like
    // one that brings no class tree at all.
    return qobject_cast<TVirtualStringTree*>(const_cast<QObject*>(rows->SourceList));
}

}  // namespace classes_manager_drag

// Dragged onto the shortcut bar, the focused class becomes a shortcut.
std::optional<TShortCutRecord> TfrmKxcClasses::ShortCutRecordOf(const QWidget& control) const {
    if (&control != vstTree) return std::nullopt;
    const TClassNode* node = NodeData(vstTree->FocusedNode());
    if (!node) return std::nullopt;
    TShortCutRecord row;
    row.Name = node->Data.Name;
    // An empty class key leaves row.Key at its default instead of storing the text form of an
    // empty key.
    if (!IsEmptyKey(node->Data.Key)) row.Key = KeyToStr(node->Data.Key);
    row.IconKey = node->Data.IconKey;
    return row;
}

void TfrmKxcClasses::InstallDragDrop() {
    vstTree->viewport()->setAcceptDrops(true);
    // Mouse and drop events of an item view arrive at its viewport, so both the drop flag and the
    // filter belong there and not on the tree itself.
    vstTree->viewport()->installEventFilter(this);
}

TfrmKxcClasses::TDropMode TfrmKxcClasses::DropModeAt(PVirtualNode node, QPoint viewportPoint) const {
    if (!node) return dmNowhere;
    const QRect cell = vstTree->CellRect(node, 0);
    // The top and bottom quarter of a row mean above and below. For a cell with top 100 and height
    // 20 the band is 5 and bottom() is 119, so y 100 to 104 is above, 105 to 113 on the node and
    // from 114 below. The minimum of 1 keeps both edges reachable in very low rows.
    const int band = std::max(1, cell.height() / 4);
    if (viewportPoint.y() < cell.top() + band) return dmAbove;
    if (viewportPoint.y() >= cell.bottom() - band) return dmBelow;
    return dmOnNode;
}

bool TfrmKxcClasses::eventFilter(QObject* watched, QEvent* event) {
    // Returning true swallows the event, so the tree's own handling sees just what HandleTreeEvent
    // declined.
    if (!vstTree || watched != vstTree->viewport() || !HandleTreeEvent(event))
        return TQVC_Form::eventFilter(watched, event);
    return true;
}

bool TfrmKxcClasses::HandleTreeEvent(QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            // The press is only remembered here and still reaches the tree, which needs it for
            // focus and selection.
            dragStart_ = static_cast<QMouseEvent*>(event)->position().toPoint();
            break;
        case QEvent::MouseMove: {
            auto* e = static_cast<QMouseEvent*>(event);
            // A move turns into a drag once the left button is held, the pointer has left the
            // platform's start distance and some class is selected. Until then the tree gets the
            // move as usual.
            if (!(e->buttons() & Qt::LeftButton) ||
                (e->position().toPoint() - dragStart_).manhattanLength() < QApplication::startDragDistance() ||
                SelectedClasses().empty())
                break;
            auto* drag = new QDrag(vstTree);
            drag->setMimeData(new TSchemaRowsMime(classes_manager::kClassTreeTag, vstTree, ClassName()));
            drag->exec(Qt::MoveAction);
            return true;
        }
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* e = static_cast<QDragMoveEvent*>(event);
            const QPoint at = e->position().toPoint();
            PVirtualNode target = vstTree->NodeAt(at);
            // Uses the same source, target and mode as the drop below, so the cursor feedback
            // refers to the place where a release would land.
            if (CanDragOver(classes_manager_drag::SourceTree(e->mimeData()), target, DropModeAt(target, at)))
                e->acceptProposedAction();
            else
                e->ignore();
            return true;
        }
        case QEvent::Drop: {
            auto* e = static_cast<QDropEvent*>(event);
            const QPoint at = e->position().toPoint();
            PVirtualNode target = vstTree->NodeAt(at);
            if (DropClasses(classes_manager_drag::SourceTree(e->mimeData()), target, DropModeAt(target, at)))
                e->acceptProposedAction();
            else
                e->ignore();
            return true;
        }
        default: break;
    }
    return false;
}

}  // namespace kx
