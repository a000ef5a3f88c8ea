/*
 * Carries schema rows from one list to another by drag and drop. startDrag gives the rows made by
 * the window's MakeDrag to a QDrag; the target tree asks its window's Accepts through Takes at the
 * enter, at each move and again at the drop, and then hands the rows to Dropped. Rows are
 * recognised by their C++ type, so a target reads the typed members and not the MIME bytes.
 */
#include "client/ui/admin/schema/schema_list_drag.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QTreeWidget>

#include "client/ui/records_mime_data.h"

namespace kx {

TSchemaRowsMime::TSchemaRowsMime(int tag, const QObject* sourceList, std::string sourceClass)
    : Tag(tag), SourceList(sourceList), SourceClass(std::move(sourceClass)) {
    setData(kSchemaRowsMime, QByteArray::number(tag));
}

const TSchemaRowsMime* SchemaRowsOf(const QMimeData* data) { return qobject_cast<const TSchemaRowsMime*>(data); }

// Schema rows are tried before the records of other lists; of several dragged icons the first one
// counts.
TRPL_KEY DroppedIconKey(const QMimeData* data) {
    if (const TSchemaRowsMime* rows = SchemaRowsOf(data); rows && rows->Tag == kListTagIcons && !rows->Keys.empty())
        return rows->Keys.front();
    if (const auto* records = qobject_cast<const TRecordsMimeData*>(data);
        records && records->SourceTag == kListTagIcons && !records->Icons.empty())
        return records->Icons.front().Key;
    return {};
}

bool AcceptsSchemaRows(const TSchemaRowsMime* rows, int targetTag, const QObject* targetList,
                       const std::string& targetClass) {
    if (!rows || rows->SourceList == targetList) return false;
    return rows->Tag == targetTag || rows->SourceClass == targetClass;
}

TSchemaRowsTree::TSchemaRowsTree(QWidget* parent) : QTreeWidget(parent) {
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::CopyAction);
}

// False while Accepts is unset, so a tree without that handler takes no drops.
bool TSchemaRowsTree::Takes(const QMimeData* data) const {
    const TSchemaRowsMime* rows = SchemaRowsOf(data);
    return rows && Accepts && Accepts(*rows);
}

void TSchemaRowsTree::startDrag(Qt::DropActions) {
    TSchemaRowsMime* rows = MakeDrag ? MakeDrag() : nullptr;
    if (!rows) return;
    auto* drag = new QDrag(this);
    // The drag takes ownership of the rows and Qt deletes the drag after exec, so neither is freed
    // here.
    drag->setMimeData(rows);
    drag->exec(Qt::CopyAction);
}

void TSchemaRowsTree::dragEnterEvent(QDragEnterEvent* e) {
    if (Takes(e->mimeData())) e->acceptProposedAction(); else e->ignore();
}

void TSchemaRowsTree::dragMoveEvent(QDragMoveEvent* e) {
    if (Takes(e->mimeData())) e->acceptProposedAction(); else e->ignore();
}

void TSchemaRowsTree::dropEvent(QDropEvent* e) {
    if (!Takes(e->mimeData())) return e->ignore();
    // Reports a copy whatever action was proposed.
    e->setDropAction(Qt::CopyAction);
    e->accept();
    Dropped(*SchemaRowsOf(e->mimeData()));
}

}  // namespace kx
