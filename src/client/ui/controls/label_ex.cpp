/*
 * Swaps the label's look as the mouse enters and puts it back as it leaves. The tool tip colour
 * belongs to the whole program, so it is borrowed on entry and returned on exit.
 */
#include "client/ui/controls/label_ex.h"

#include <QToolTip>

namespace kx {

namespace {

QColor ToolTipColour() {
    return QToolTip::palette().color(QPalette::ToolTipBase);
}

void SetToolTipColour(const QColor& colour) {
    QPalette palette = QToolTip::palette();
    palette.setColor(QPalette::ToolTipBase, colour);
    QToolTip::setPalette(palette);
}

}  // namespace

TLabelEx::TLabelEx(QWidget* parent)
    : QLabel(parent), HotTrackFont(font()), HotTrackCursor(cursor()), HintColor(ToolTipColour()) {}

void TLabelEx::enterEvent(QEnterEvent* event) {
    QLabel::enterEvent(event);
    // A repeated enter would save HintColor itself as the colour to restore.
    if (inside_) return;
    savedHintColor_ = ToolTipColour();
    SetToolTipColour(HintColor);
    if (HotTrack) {
        savedFont_ = font();
        setFont(HotTrackFont);
        QWidget::setCursor(HotTrackCursor);
    }
    // Set before the handler runs, so that it sees MouseInside() as true.
    inside_ = true;
    if (OnMouseEnter) OnMouseEnter(*this);
}

void TLabelEx::leaveEvent(QEvent* event) {
    QLabel::leaveEvent(event);
    if (!inside_) return;
    SetToolTipColour(savedHintColor_);
    if (HotTrack) {
        setFont(savedFont_);
        unsetCursor();
    }
    inside_ = false;
    if (OnMouseLeave) OnMouseLeave(*this);
}

}  // namespace kx
