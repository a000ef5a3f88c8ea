/*
 * Paints tree rows with grid lines, a gradient for group rows and a highlight for the focused
 * cell, in place of the style's own selection. The delegate fills the background first, lets the
 * base class draw the content, then adds the lines. SpanFirstColumn is separate and makes a node's
 * first column take the whole row.
 */
#include "client/ui/outlook/outlook_tree_painting.h"

#include <QPainter>

#include <vector>

#include "common/text/colour_utils.h"
#include "common/ui/controls/colour_drawing.h"

namespace kx {

QColor OutlookTreeGridColour() { return ToQColor(clBtnFace); }
QColor OutlookTreeLineColour() { return ToQColor(SystemColor(16)); }  // the button shadow

// Collects the ancestors from the top down, then turns them into model indexes step by step. For a
// node at index 3 below nodes 2 and 0, the parent becomes row 2, then row 0 inside it, and row 3
// there is spanned. A top-level node keeps the invalid parent index.
void SpanFirstColumn(TVirtualStringTree* tree, PVirtualNode node) {
    std::vector<PVirtualNode> path;
    for (PVirtualNode n = node->Parent; n && n != tree->RootNode(); n = n->Parent) path.insert(path.begin(), n);
    QModelIndex parent;
    for (PVirtualNode n : path) parent = tree->model()->index(int(n->Index), 0, parent);
    tree->setFirstColumnSpanned(int(node->Index), parent, true);
}

TOutlookTreeDelegate::TOutlookTreeDelegate(TVirtualStringTree* tree, std::function<bool(PVirtualNode)> isGroup)
    : QStyledItemDelegate(tree), tree_(tree), isGroup_(std::move(isGroup)) {}

void TOutlookTreeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    auto* node = static_cast<PVirtualNode>(index.internalPointer());
    const bool focused = index.row() == tree_->currentIndex().row() && index.parent() == tree_->currentIndex().parent();
    QStyleOptionViewItem plain = option;
    // Without these flags the base class does not paint its own selection or focus frame over the
    // background drawn here.
    plain.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    const QRect r = option.rect;
    const bool group = node && isGroup_ && isGroup_(node);
    painter->save();
    if (group) {
        const TColor highlight = FromQColor(ToQColor(clHighlight));
        const TColor top = focused ? LightenColor(highlight, 10) : FromQColor(ToQColor(tree_->Color));
        const TColor bottom = focused ? DarkenColor(highlight, 10) : FromQColor(OutlookTreeGridColour());
        GradientFillRect(painter, r, r.height(), top, bottom, 0);
    } else if (focused && index.column() == tree_->FocusedColumn()) {
        // The fill stops one pixel short to leave room for the bottom line: a 20 pixel row is
        // filled for 19.
        painter->fillRect(QRect(r.left(), r.top(), r.width(), r.height() - 1), ToQColor(clHighlight));
    }
    painter->restore();
    QStyledItemDelegate::paint(painter, plain, index);
    // The lines go over what the cell drew.
    painter->save();
    painter->setPen(group ? OutlookTreeLineColour() : OutlookTreeGridColour());
    painter->drawLine(r.bottomLeft(), r.bottomRight());
    if (!group && index.column() >= 1) painter->drawLine(r.topLeft(), r.bottomLeft());
    painter->restore();
}

}  // namespace kx
