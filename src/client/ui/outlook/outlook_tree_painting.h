#pragma once
// The look of the wizard's settings and ranges trees: group rows as a
// vertical gradient with a line below, other rows with grid lines under
// them and before every value column, and the focused cell filled. A cell
// whose following cells count as empty (the tree's OnGetCellIsEmpty) is
// painted across them, and a cell may show a state image before its own.
#include <QStyledItemDelegate>

#include <functional>
#include <utility>

#include "common/ui/virtual_tree/virtual_tree.h"

namespace kx {

class TOutlookTreeDelegate : public QStyledItemDelegate {
public:
    // isGroup tells the rows painted as groups (none when unset).
    TOutlookTreeDelegate(TVirtualStringTree* tree, std::function<bool(PVirtualNode)> isGroup);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The state image of a cell; null for none.
    std::function<QIcon(PVirtualNode, int column)> StateImage;

    // Where the content of the cell at cellRect is painted: the whole span
    // of cells it belongs to (a cell and the empty cells after it).
    QRect ContentRect(const QModelIndex& index, const QRect& cellRect) const;
    // Where the cell's state image goes; empty without one.
    QRect StateImageRect(const QModelIndex& index, const QRect& cellRect) const;

private:
    bool CellIsEmpty(PVirtualNode node, int column) const;
    // The first and the last column of the span the cell belongs to.
    std::pair<int, int> Span(const QModelIndex& index) const;
    TVirtualStringTree* tree_;
    std::function<bool(PVirtualNode)> isGroup_;
};

// The colours the rows are painted in.
QColor OutlookTreeGridColour();
QColor OutlookTreeLineColour();
// The row's first cell takes the whole row (a caption without values).
void SpanFirstColumn(TVirtualStringTree* tree, PVirtualNode node);

}  // namespace kx
