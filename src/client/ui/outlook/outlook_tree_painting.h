#pragma once
// The look of the wizard's settings and ranges trees: group rows as a
// vertical gradient with a line below, other rows with grid lines under
// them and before every value column, and the focused cell filled.
#include <QStyledItemDelegate>

#include <functional>

#include "common/ui/virtual_tree/virtual_tree.h"

namespace kx {

class TOutlookTreeDelegate : public QStyledItemDelegate {
public:
    // isGroup tells the rows painted as groups (none when unset).
    TOutlookTreeDelegate(TVirtualStringTree* tree, std::function<bool(PVirtualNode)> isGroup);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    TVirtualStringTree* tree_;
    std::function<bool(PVirtualNode)> isGroup_;
};

// The colours the rows are painted in.
QColor OutlookTreeGridColour();
QColor OutlookTreeLineColour();
// The row's first cell takes the whole row (a caption without values).
void SpanFirstColumn(TVirtualStringTree* tree, PVirtualNode node);

}  // namespace kx
