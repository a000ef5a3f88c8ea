#pragma once
// Rows of a tree view in the pager styler's look: the row a drag is over is
// filled with the hot tab gradient (framed in the hot selected border colour
// unless turned off), selected rows with the selected tab gradient; the
// texts keep the colours of their items. Optionally the row under the mouse
// takes the hot gradient as well, and the focused cell of a selected row a
// frame in the selected border colour (the hot one on the hot row).
#include <QPersistentModelIndex>
#include <QStyledItemDelegate>

class QAbstractItemView;

namespace kx {

class TStyledRowsDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The row under a drag; an invalid index for none.
    void SetDropTarget(const QModelIndex& index);
    bool IsDropTarget(const QModelIndex& index) const;
    // Follows a drag over the view's viewport: the row under it becomes the
    // drop target, leaving or dropping clears it.
    static void TrackDropTarget(QAbstractItemView* view, QEvent* event);
    void SetDropTargetFrame(bool on) { dropTargetFrame_ = on; }
    void SetHotRows(bool on) { hotRows_ = on; }
    void SetFocusFrame(bool on) { focusFrame_ = on; }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    // The cell's content over the row's background; the option carries no
    // selection and no focus, but still the mouse-over state.
    virtual void PaintCell(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;

private:
    void FrameRow(QPainter* painter, const QStyleOptionViewItem& option, int column) const;
    void FrameFocusedCell(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                          bool hot) const;
    QPersistentModelIndex dropTarget_;
    bool dropTargetFrame_ = true, hotRows_ = false, focusFrame_ = false;
};

}  // namespace kx
