#include "common/ui/controls/styled_rows_delegate.h"

#include <QHeaderView>
#include <QPainter>
#include <QTreeView>

#include "common/ui/controls/colour_drawing.h"
#include "common/ui/controls/pager_styler.h"

namespace kx {
namespace {

// Whether the column is the first or the last one shown.
void StyledRowEnds(const QStyleOptionViewItem& option, int column, bool& first, bool& last) {
    first = last = true;
    const auto* view = qobject_cast<const QTreeView*>(option.widget);
    if (!view) return;
    const QHeaderView* header = view->header();
    const int at = header->visualIndex(column);
    for (int v = 0; v < header->count(); ++v) {
        if (header->isSectionHidden(header->logicalIndex(v))) continue;
        if (v < at) first = false;
        if (v > at) last = false;
    }
}

}  // namespace

void TStyledRowsDelegate::SetDropTarget(const QModelIndex& index) {
    dropTarget_ = index.isValid() ? QPersistentModelIndex(index.siblingAtColumn(0)) : QPersistentModelIndex();
}

bool TStyledRowsDelegate::IsDropTarget(const QModelIndex& index) const {
    return dropTarget_.isValid() && index.isValid() && index.siblingAtColumn(0) == dropTarget_;
}

void TStyledRowsDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const bool target = IsDropTarget(index), selected = option.state & QStyle::State_Selected;
    if (!target && !selected) return QStyledItemDelegate::paint(painter, option, index);
    const TPagerStyler& styler = OfficePagerStyler();
    FillStylerGradient(painter, option.rect, target ? styler.TabHot : styler.TabSelected);
    QStyleOptionViewItem plain(option);
    plain.state &= ~QStyle::State_Selected;
    QStyledItemDelegate::paint(painter, plain, index);
    if (!target) return;
    // One frame round the whole row, drawn cell by cell.
    bool first = true, last = true;
    StyledRowEnds(option, index.column(), first, last);
    const QRect r = option.rect;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(ToQColor(styler.BorderSelectedHot));
    painter->drawLine(r.topLeft(), r.topRight());
    painter->drawLine(r.bottomLeft(), r.bottomRight());
    if (first) painter->drawLine(r.topLeft(), r.bottomLeft());
    if (last) painter->drawLine(r.topRight(), r.bottomRight());
    painter->restore();
}

}  // namespace kx
