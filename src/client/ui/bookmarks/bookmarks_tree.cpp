/*
 * Connects the bookmark list's drag and drop and its stored sort order to callbacks that the owner
 * of the list sets. Drag enter, move and drop ask the same check, so a drop is taken under the
 * same rule that the cursor showed. The tree only keeps the sort state; the sorting is left to
 * OnSortChanged.
 */
#include "client/ui/bookmarks/bookmarks_tree.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>

#include "client/ui/records_mime_data.h"

#include "common/ui/model/component_model.h"

namespace kx {

// The header object is a child of the tree and is deleted with it, so no pointer is kept.
TBookmarksTree::TBookmarksTree(QWidget* parent) : TSearchTextVTree(parent) { new TBookmarksHeaderPath(this); }

const TRecordsMimeData* TBookmarksTree::Taken(const QMimeData* data) const {
    // The cast gives null for data that is not the client's own record type, such as a drag from
    // another program.
    const auto* records = qobject_cast<const TRecordsMimeData*>(data);
    return records && Accepts && Accepts(*records) ? records : nullptr;
}

void TBookmarksTree::startDrag(Qt::DropActions) {
    TRecordsMimeData* records = MakeDrag ? MakeDrag() : nullptr;
    if (!records) return;
    auto* drag = new QDrag(this);
    // The drag takes ownership of the records.
    drag->setMimeData(records);
    drag->exec(Qt::CopyAction);
}

void TBookmarksTree::dragEnterEvent(QDragEnterEvent* e) {
    if (Taken(e->mimeData())) e->acceptProposedAction(); else e->ignore();
}

void TBookmarksTree::dragMoveEvent(QDragMoveEvent* e) {
    if (Taken(e->mimeData())) e->acceptProposedAction(); else e->ignore();
}

void TBookmarksTree::dropEvent(QDropEvent* e) {
    const TRecordsMimeData* records = Taken(e->mimeData());
    if (!records) return e->ignore();
    e->setDropAction(Qt::CopyAction);
    e->accept();
    if (Dropped) Dropped(*records);
}

TBookmarksHeaderPath::TBookmarksHeaderPath(TBookmarksTree* tree) : QObject(tree), tree_(tree) {
    setObjectName("Header");
}

QObject* TBookmarksHeaderPath::Columns() const { return ObjectProperty(tree_, "Columns"); }

void TBookmarksHeaderPath::SetSortColumn(int column) {
    // A stored column the list does not have leaves the order as it is.
    if (column < 0 || column >= tree_->ColumnCount()) return;
    tree_->SortColumn = column;
    Changed();
}

void TBookmarksHeaderPath::SetSortDirection(int direction) {
    // Any value other than 1 means ascending.
    tree_->SortDescending = direction == 1;
    Changed();
}

void TBookmarksHeaderPath::Changed() {
    if (tree_->OnSortChanged) tree_->OnSortChanged();
}

}  // namespace kx
