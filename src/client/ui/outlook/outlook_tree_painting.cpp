#include "client/ui/outlook/outlook_tree_painting.h"

#include <QPainter>

#include <algorithm>
#include <vector>

#include "common/text/colour_utils.h"
#include "common/ui/controls/colour_drawing.h"

namespace kx {

namespace {

constexpr int kOutlookStateImageSize = 16;
constexpr int kOutlookStateImageGap = 2;

}  // namespace

QColor OutlookTreeGridColour() { return ToQColor(clBtnFace); }
QColor OutlookTreeLineColour() { return ToQColor(SystemColor(16)); }  // the button shadow

void SpanFirstColumn(TVirtualStringTree* tree, PVirtualNode node) {
    std::vector<PVirtualNode> path;
    for (PVirtualNode n = node->Parent; n && n != tree->RootNode(); n = n->Parent) path.insert(path.begin(), n);
    QModelIndex parent;
    for (PVirtualNode n : path) parent = tree->model()->index(int(n->Index), 0, parent);
    tree->setFirstColumnSpanned(int(node->Index), parent, true);
}

TOutlookTreeDelegate::TOutlookTreeDelegate(TVirtualStringTree* tree, std::function<bool(PVirtualNode)> isGroup)
    : QStyledItemDelegate(tree), tree_(tree), isGroup_(std::move(isGroup)) {}

bool TOutlookTreeDelegate::CellIsEmpty(PVirtualNode node, int column) const {
    bool empty = false;
    if (node && tree_->OnGetCellIsEmpty) tree_->OnGetCellIsEmpty(tree_, node, column, empty);
    return empty;
}

std::pair<int, int> TOutlookTreeDelegate::Span(const QModelIndex& index) const {
    auto* node = static_cast<PVirtualNode>(index.internalPointer());
    const int column = index.column();
    if (!node || tree_->isFirstColumnSpanned(index.row(), index.parent())) return {column, column};
    // An empty cell lies under the span of the nearest cell before it that
    // is not empty (the row's first cell always paints).
    int first = column;
    while (first > 0 && CellIsEmpty(node, first)) --first;
    int last = column;
    const int columns = tree_->model()->columnCount(index.parent());
    while (last + 1 < columns && CellIsEmpty(node, last + 1)) ++last;
    return {first, last};
}

QRect TOutlookTreeDelegate::ContentRect(const QModelIndex& index, const QRect& cellRect) const {
    const auto [first, last] = Span(index);
    QRect r = cellRect;
    if (first != index.column()) r.setLeft(tree_->visualRect(index.sibling(index.row(), first)).left());
    if (last != index.column()) r.setRight(tree_->visualRect(index.sibling(index.row(), last)).right());
    return r;
}

QRect TOutlookTreeDelegate::StateImageRect(const QModelIndex& index, const QRect& cellRect) const {
    auto* node = static_cast<PVirtualNode>(index.internalPointer());
    if (!node || !StateImage || StateImage(node, index.column()).isNull()) return {};
    const int top = cellRect.top() + (cellRect.height() - kOutlookStateImageSize) / 2;
    return QRect(cellRect.left() + kOutlookStateImageGap, top, kOutlookStateImageSize, kOutlookStateImageSize);
}

QSize TOutlookTreeDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    auto* node = static_cast<PVirtualNode>(index.internalPointer());
    if (node && StateImage && !StateImage(node, index.column()).isNull()) {
        size.rwidth() += kOutlookStateImageSize + 2 * kOutlookStateImageGap;
        size.setHeight(std::max(size.height(), kOutlookStateImageSize + 2));
    }
    return size;
}

void TOutlookTreeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    auto* node = static_cast<PVirtualNode>(index.internalPointer());
    const bool focusedRow =
        index.row() == tree_->currentIndex().row() && index.parent() == tree_->currentIndex().parent();
    const QRect r = option.rect;
    // Every cell of a span paints its own part of the span's content, so the
    // order in which the view paints them does not matter.
    const auto [first, last] = Span(index);
    const QModelIndex owner = index.sibling(index.row(), first);
    const QRect content = ContentRect(index, r);
    const bool group = node && isGroup_ && isGroup_(node);
    const int focusedColumn = tree_->FocusedColumn();
    painter->save();
    painter->setClipRect(r);
    if (group) {
        const TColor highlight = FromQColor(ToQColor(clHighlight));
        const TColor top = focusedRow ? LightenColor(highlight, 10) : FromQColor(ToQColor(tree_->Color));
        const TColor bottom = focusedRow ? DarkenColor(highlight, 10) : FromQColor(OutlookTreeGridColour());
        GradientFillRect(painter, r, r.height(), top, bottom, 0);
    } else if (focusedRow && focusedColumn >= first && focusedColumn <= last) {
        painter->fillRect(QRect(content.left(), content.top(), content.width(), content.height() - 1),
                          ToQColor(clHighlight));
    }
    QStyleOptionViewItem plain = option;
    plain.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    plain.rect = content;
    if (const QRect state = StateImageRect(owner, content); !state.isEmpty()) {
        StateImage(node, first).paint(painter, state);
        plain.rect.setLeft(state.right() + 1 + kOutlookStateImageGap);
    }
    QStyledItemDelegate::paint(painter, plain, owner);
    painter->restore();
    // The lines go over what the cell drew; inside a span no line divides it.
    painter->save();
    painter->setPen(group ? OutlookTreeLineColour() : OutlookTreeGridColour());
    painter->drawLine(r.bottomLeft(), r.bottomRight());
    if (!group && index.column() >= 1 && index.column() == first) painter->drawLine(r.topLeft(), r.bottomLeft());
    painter->restore();
}

}  // namespace kx
