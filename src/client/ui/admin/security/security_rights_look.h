#pragma once
// The look of the rights frame's grid: rows and header in the pager
// styler's colours. The row under the mouse and the row under a drag take
// the hot tab gradient, selected rows the selected one, and the focused
// cell of a selected row a frame; the header sections are glow buttons
// (normal, hot or pressed) with the rights' letters under the caption.
#include <QHeaderView>

#include "common/records/security_items.h"
#include "common/ui/controls/styled_rows_delegate.h"

namespace kx {

class TRightsFrameDelegate : public TStyledRowsDelegate {
public:
    // Columns from firstColumn on are rights cells.
    TRightsFrameDelegate(QObject* parent, int firstColumn);

protected:
    void PaintCell(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int firstColumn_;
};

// The letters' distances from the first letter, in pixels.
inline constexpr int kRightsLetterOffsets[] = {0, 17, 39, 54};

class TRightsHeaderView : public QHeaderView {
public:
    // Sections from firstColumn on show the letters of the kind's rights.
    TRightsHeaderView(QWidget* parent, int firstColumn);
    void SetKind(TSecurityTableType kind);
    int HotSection() const { return hot_; }
    int PressedSection() const { return pressed_; }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    QSize sectionSizeFromContents(int logicalIndex) const override;
    bool viewportEvent(QEvent* event) override;

private:
    int firstColumn_;
    TSecurityTableType kind_ = TSecurityTableType::Class;
    int hot_ = -1, pressed_ = -1;
};

}  // namespace kx
