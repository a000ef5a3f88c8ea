/*
 * Gives the cells of a tree row one shared gradient and, where asked, a frame pieced together cell
 * by cell. TrackDropTarget turns the view's drag events into dropTarget_ and repaints; paint then
 * asks IsDropTarget about the cell at hand. A drop target or hot row outranks a selected one.
 * Background comes first, content second and frames last, so nothing covers a frame.
 */
#include "common/ui/controls/styled_rows_delegate.h"

#include <QDropEvent>
#include <QHeaderView>
#include <QPainter>
#include <QTreeView>

#include "common/ui/controls/colour_drawing.h"
#include "common/ui/controls/pager_styler.h"

namespace kx {
namespace {

// Whether the column is the first or the last one shown.
void StyledRowEnds(const QStyleOptionViewItem& option, int column, bool& first, bool& last) {
    // A widget that is no tree view leaves both true, so a cell there is framed on all four sides.
    first = last = true;
    const auto* view = qobject_cast<const QTreeView*>(option.widget);
    if (!view) return;
    const QHeaderView* header = view->header();
    const int at = header->visualIndex(column);
    // Runs in visual order, since columns can be moved, and skips hidden ones: with visual columns
    // 0 to 3 and 0 hidden, column 1 is first and 3 is last.
    for (int v = 0; v < header->count(); ++v) {
        if (header->isSectionHidden(header->logicalIndex(v))) continue;
        if (v < at) first = false;
        if (v > at) last = false;
    }
}

}  // namespace

void TStyledRowsDelegate::SetDropTarget(const QModelIndex& index) {
    // Column 0 stands for the row, whichever cell the mouse is over. The persistent index follows
    // the row when others are inserted or removed, and turns invalid when the row itself goes.
    dropTarget_ = index.isValid() ? QPersistentModelIndex(index.siblingAtColumn(0)) : QPersistentModelIndex();
}

bool TStyledRowsDelegate::IsDropTarget(const QModelIndex& index) const {
    return dropTarget_.isValid() && index.isValid() && index.siblingAtColumn(0) == dropTarget_;
}

void TStyledRowsDelegate::TrackDropTarget(QAbstractItemView* view, QEvent* event) {
    auto* delegate = dynamic_cast<TStyledRowsDelegate*>(view->itemDelegate());
    if (!delegate) return;
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
        delegate->SetDropTarget(view->indexAt(static_cast<QDropEvent*>(event)->position().toPoint()));
        break;
    case QEvent::DragLeave:
    case QEvent::Drop: delegate->SetDropTarget({}); break;
    default: return;
    }
    // The whole viewport, because the row just left must lose its gradient as the new one gains
    // it.
    view->viewport()->update();
}

void TStyledRowsDelegate::PaintCell(QPainter* painter, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    QStyledItemDelegate::paint(painter, option, index);
}

void TStyledRowsDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const bool target = IsDropTarget(index), selected = option.state & QStyle::State_Selected;
    const bool hot = hotRows_ && (option.state & QStyle::State_MouseOver);
    if (!target && !hot && !selected) return PaintCell(painter, option, index);
    const TPagerStyler& styler = OfficePagerStyler();
    FillStylerGradient(painter, option.rect, target || hot ? styler.TabHot : styler.TabSelected);
    QStyleOptionViewItem plain(option);
    // Left on, the selected state would have the style paint its highlight over the gradient. Only
    // the copy changes; the frames below get the original option.
    plain.state &= ~QStyle::State_Selected;
    // The own frame takes the place of the style's focus rectangle.
    if (focusFrame_) plain.state &= ~QStyle::State_HasFocus;
    PaintCell(painter, plain, index);
    if (target && dropTargetFrame_) FrameRow(painter, option, index.column());
    if (selected && focusFrame_) FrameFocusedCell(painter, option, index, hot);
}

void TStyledRowsDelegate::FrameRow(QPainter* painter, const QStyleOptionViewItem& option, int column) const {
    // One frame round the whole row, drawn cell by cell.
    bool first = true, last = true;
    StyledRowEnds(option, column, first, last);
    const QRect r = option.rect;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(ToQColor(OfficePagerStyler().BorderSelectedHot));
    painter->drawLine(r.topLeft(), r.topRight());
    painter->drawLine(r.bottomLeft(), r.bottomRight());
    if (first) painter->drawLine(r.topLeft(), r.bottomLeft());
    if (last) painter->drawLine(r.topRight(), r.bottomRight());
    painter->restore();
}

void TStyledRowsDelegate::FrameFocusedCell(QPainter* painter, const QStyleOptionViewItem& option,
                                           const QModelIndex& index, bool hot) const {
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    if (!view || view->currentIndex() != index) return;
    const TPagerStyler& styler = OfficePagerStyler();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(ToQColor(hot ? styler.BorderSelectedHot : styler.BorderSelected));
    painter->setBrush(Qt::NoBrush);
    // A one-pixel pen makes drawRect reach one pixel past the width and height, hence the
    // shrinking.
    painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
    painter->restore();
}

}  // namespace kx
