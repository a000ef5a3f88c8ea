/*
 * Lays out, paints and drags the cells of a table whose contents belong to its owner, which
 * answers through callbacks. Painting goes through an item delegate that asks for the button by
 * column and row, so the table needs no items of its own. A left press records a cell, a move
 * within that cell starts the drag, and a static pointer tells the receiving grid where the drag
 * began. Drop hands source and target cell to the owner, which changes the data.
 */
#include "client/ui/homepage/hp_grid.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QStyledItemDelegate>

#include "client/ui/homepage/hp_pictures.h"
#include "common/templates/homepage/hp_buttons.h"

namespace kx {

namespace {

constexpr const char* kHPDragFormat = "application/x-kx-homepage-cell";

// The grid a running drag started in (drags never leave the process).
QPointer<THPGrid>& DragSource() {
    // QPointer turns null if the grid is destroyed while the drag's event loop runs, so the drop
    // handlers see no source instead of a dangling pointer.
    static QPointer<THPGrid> source;
    return source;
}

class THPCellDelegate : public QStyledItemDelegate {
public:
    explicit THPCellDelegate(THPGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // ButtonAt takes the column first, the reverse of Qt's row and column order. A null button
        // leaves the cell unpainted, selection colour included.
        THEButton* button = grid_->ButtonAt ? grid_->ButtonAt(index.column(), index.row()) : nullptr;
        if (!button) return;
        painter->fillRect(option.rect, option.state & QStyle::State_Selected ? option.palette.highlight().color().lighter(160)
                                                                              : option.palette.base().color());
        PaintHomeButton(*painter, option.rect, *button);
    }

private:
    THPGrid* grid_;
};

}  // namespace

THPGridSize HPGridGeometry(int width, int count, bool limitToCount) {
    THPGridSize size;
    // With width 500 and 10 items, 500 / 144 gives 3 columns and 10 / 3 rounded up gives 4 rows.
    // Two items with limitToCount give 2 columns and 1 row; a count of 0 still gives one row.
    size.Columns = std::max(1, width / kHPCellWidth);
    if (limitToCount) size.Columns = std::min(size.Columns, std::max(1, count));
    size.Rows = std::max(1, count / size.Columns + (count % size.Columns ? 1 : 0));
    return size;
}

THPGrid::THPGrid(QWidget* parent) : QTableWidget(parent) {
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setDefaultSectionSize(kHPCellWidth);
    verticalHeader()->setDefaultSectionSize(kHPCellHeight);
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setMinimumSectionSize(1);
    setShowGrid(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setAcceptDrops(true);
    setItemDelegate(new THPCellDelegate(this));
    setRowCount(1);
    setColumnCount(1);
}

void THPGrid::Arrange(int count, bool limitToCount) {
    const THPGridSize size = HPGridGeometry(width(), count, limitToCount);
    setColumnCount(size.Columns);
    setRowCount(size.Rows);
    viewport()->update();
}

void THPGrid::resizeEvent(QResizeEvent* e) {
    QTableWidget::resizeEvent(e);
    // The column count depends on the width, not the height, so a change of height alone asks for
    // no new layout.
    if (Resized && e->size().width() != e->oldSize().width()) Resized();
}

void THPGrid::mousePressEvent(QMouseEvent* e) {
    const QModelIndex at = indexAt(e->position().toPoint());
    // Any press other than a left press on a cell stores -1, which mouseMoveEvent reads as nothing
    // to drag.
    pressColumn_ = e->button() == Qt::LeftButton && at.isValid() ? at.column() : -1;
    pressRow_ = e->button() == Qt::LeftButton && at.isValid() ? at.row() : -1;
    QTableWidget::mousePressEvent(e);
}

void THPGrid::mouseMoveEvent(QMouseEvent* e) {
    const QModelIndex at = indexAt(e->position().toPoint());
    if (!(e->buttons() & Qt::LeftButton) || pressColumn_ < 0 || !at.isValid() || at.column() != pressColumn_ ||
        at.row() != pressRow_ || !HasItemAt || !HasItemAt(pressColumn_, pressRow_))
        return;
    setCurrentCell(pressRow_, pressColumn_);
    // Forgotten before exec, which runs its own event loop, so that later moves of the same press
    // cannot start a second drag.
    pressColumn_ = pressRow_ = -1;
    auto* drag = new QDrag(this);
    auto* mime = new QMimeData;
    // The payload is empty: the format alone marks the drag as a cell, and the source travels
    // through DragSource.
    mime->setData(kHPDragFormat, QByteArray());
    drag->setMimeData(mime);
    DragSource() = this;
    drag->exec(Qt::MoveAction | Qt::CopyAction);
    DragSource() = nullptr;
}

void THPGrid::dragEnterEvent(QDragEnterEvent* e) {
    if (e->mimeData()->hasFormat(kHPDragFormat) && DragSource() && CanDrop && CanDrop(DragSource())) e->acceptProposedAction();
    else e->ignore();
}

void THPGrid::dragMoveEvent(QDragMoveEvent* e) {
    if (e->mimeData()->hasFormat(kHPDragFormat) && DragSource() && CanDrop && CanDrop(DragSource())) e->acceptProposedAction();
    else e->ignore();
}

void THPGrid::dropEvent(QDropEvent* e) {
    THPGrid* source = DragSource();
    if (!source || !Drop) return;
    const QModelIndex at = indexAt(e->position().toPoint());
    e->acceptProposedAction();
    Drop(source, at.isValid() ? at.column() : -1, at.isValid() ? at.row() : -1);
}

void PaintHomeButton(QPainter& painter, const QRect& cell, THEButton& button) {
    // In a 144 x 96 cell the margin leaves 132 x 84: a 32 x 32 icon, a caption band 94 wide beside
    // it and 48 pixels of height for the description.
    const QRect r = cell.adjusted(6, 6, -6, -6);
    const QPixmap picture = HomeButtonPicture(button);
    if (!picture.isNull()) painter.drawPixmap(QRect(r.left(), r.top(), 32, 32), picture);
    painter.save();
    QFont bold = painter.font();
    bold.setBold(true);
    painter.setFont(bold);
    const QString caption = QString::fromStdString(button.Caption);
    const QRect band(r.left() + 38, r.top(), r.width() - 38, 32);
    const QRect needed = painter.boundingRect(band, Qt::TextWordWrap, caption);
    // Centres the wrapped caption on the icon's height: text 16 high moves down by 8, while text
    // higher than 32 moves up.
    painter.drawText(band.translated(0, (band.height() - needed.height()) / 2), Qt::TextWordWrap, caption);
    painter.restore();
    painter.drawText(QRect(r.left(), r.top() + 36, r.width(), r.height() - 36), Qt::TextWordWrap,
                     QString::fromStdString(button.Description));
}

}  // namespace kx
