#pragma once
// Rows of a tree view in the pager styler's look: the row a drag is over is
// filled with the hot tab gradient and framed in the hot selected border
// colour, selected rows with the selected tab gradient; the texts keep the
// colours of their items.
#include <QPersistentModelIndex>
#include <QStyledItemDelegate>

namespace kx {

class TStyledRowsDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The row under a drag; an invalid index for none.
    void SetDropTarget(const QModelIndex& index);
    bool IsDropTarget(const QModelIndex& index) const;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QPersistentModelIndex dropTarget_;
};

}  // namespace kx
