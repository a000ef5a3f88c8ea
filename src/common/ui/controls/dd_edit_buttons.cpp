/*
 * Draws the small buttons of the drop-down edit and passes their clicks on. The outer panel keeps
 * a fixed width and stretches the speed button over itself, while the speed button paints its
 * frame, glyph and text. A click goes from the speed button through the panel's Clicked to
 * OnClick, and afterwards the focus moves to the focus control. Neither widget takes the focus
 * itself.
 */
#include "common/ui/controls/dd_edit_buttons.h"

#include <QPainter>
#include <QPainterPath>

#include "common/ui/controls/colour_drawing.h"
#include "common/ui/controls/system_colours.h"

namespace kx {
namespace {

// The glyph drawn in a 12 x 12 box at origin.
void DrawGlyph(QPainter& p, TEditGlyph glyph, QPoint origin, const QColor& colour) {
    p.save();
    p.translate(origin);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(colour, 1));
    p.setBrush(colour);
    switch (glyph) {
    case TEditGlyph::DropDown: {
        // The top edge spans x 2 to 9 and the bottom one 5 to 6; the brush set above fills the
        // shape.
        const QPoint arrow[] = {QPoint(2, 4), QPoint(9, 4), QPoint(6, 8), QPoint(5, 8)};
        p.drawPolygon(arrow, 4);
        break;
    }
    case TEditGlyph::NewItem:
        p.drawLine(6, 2, 6, 10);
        p.drawLine(2, 6, 10, 6);
        break;
    case TEditGlyph::AutoItem:
        p.drawLine(2, 6, 5, 9);
        p.drawLine(5, 9, 10, 3);
        break;
    case TEditGlyph::Clear:
        p.drawLine(3, 3, 9, 9);
        p.drawLine(9, 3, 3, 9);
        break;
    case TEditGlyph::None: break;
    }
    p.restore();
}

}  // namespace

TKxSpeedButton::TKxSpeedButton(QWidget* parent) : QToolButton(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAutoRaise(false);
}

void TKxSpeedButton::SetEtched(bool value) {
    if (etched_ == value) return;
    etched_ = value;
    update();
}

void TKxSpeedButton::SetFocused(bool value) {
    if (focused_ == value) return;
    focused_ = value;
    update();
}

void TKxSpeedButton::enterEvent(QEnterEvent* e) {
    QToolButton::enterEvent(e);
    update();
}

void TKxSpeedButton::leaveEvent(QEvent* e) {
    QToolButton::leaveEvent(e);
    update();
}

// Unless Flat is set, QToolButton draws the button first; otherwise the frame is drawn by hand.
// Glyph and text go on top in both cases, moved by one pixel while the button is pressed.
void TKxSpeedButton::paintEvent(QPaintEvent* e) {
    const bool pressed = isDown();
    const QPoint shift = pressed ? QPoint(1, 1) : QPoint(0, 0);
    if (!Flat) {
        QToolButton::paintEvent(e);
    } else {
        QPainter p(this);
        p.fillRect(rect(), ToQColor(clBtnFace));
        const QColor light = ToQColor(clBtnHighlight), dark = ToQColor(clBtnShadow);
        const QRect r = rect();
        if (pressed) {
            p.setPen(dark);
            // drawRect paints one pixel beyond the given width and height, so without the cut the
            // right and bottom lines would fall outside.
            p.drawRect(r.adjusted(0, 0, -1, -1));
        } else {
            // raised: light top-left, dark bottom-right; etched: a groove
            p.setPen(etched_ ? dark : light);
            p.drawLine(r.topLeft(), r.topRight());
            p.drawLine(r.topLeft(), r.bottomLeft());
            p.setPen(etched_ ? light : dark);
            p.drawLine(r.bottomLeft(), r.bottomRight());
            p.drawLine(r.topRight(), r.bottomRight());
        }
    }
    // Only one painter may be active on a widget, so the one of the flat branch has to end with
    // its block before this one starts.
    QPainter p(this);
    const QColor ink = isEnabled() ? palette().color(QPalette::ButtonText) : ToQColor(clBtnShadow);
    if (Glyph != TEditGlyph::None) {
        // Integer division centres the box: a 17 pixel wide button puts it at x 2, or 3 while
        // pressed.
        DrawGlyph(p, Glyph, QPoint((width() - 12) / 2, (height() - 12) / 2) + shift, ink);
    }
    if (!text().isEmpty()) {
        p.setPen(ink);
        p.drawText(rect().adjusted(3, 1, -3, -1).translated(shift), Qt::AlignCenter, text());
    }
}

TKxEditButton::TKxEditButton(QWidget* parent) : QWidget(parent), button_(new TKxSpeedButton(this)) {
    setFocusPolicy(Qt::NoFocus);
    resize(buttonWidth_, 25);
    connect(button_, &QToolButton::clicked, this, [this] { Clicked(); });
}

void TKxEditButton::SetButtonWidth(int width) {
    // Stored before resizing, because resizeEvent enforces the stored width and would undo the new
    // one.
    buttonWidth_ = width;
    resize(buttonWidth_, height());
}

void TKxEditButton::SetButtonVisible(bool visible) {
    button_->setVisible(visible);
    setVisible(visible);
}

void TKxEditButton::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    if (width() != buttonWidth_) {
        // A layout that gives another width is overruled: 20 given to a panel of 17 goes back to
        // 17. The inner button is then placed by the resize event this call causes.
        resize(buttonWidth_, height());
        return;
    }
    button_->setGeometry(0, 0, buttonWidth_, height());
}

void TKxEditButton::Clicked() {
    // The handler may destroy this panel, for instance together with its edit; the guarded pointer
    // then turns null and no member is touched any more.
    QPointer<TKxEditButton> self(this);
    if (OnClick) OnClick(this);
    if (!self) return;
    QWidget* target = focusControl_.data();
    // The control gets the focus only if it can take it and does not have it yet. Coming back with
    // OtherFocusReason, a drop-down edit with AutoSelect selects its whole text.
    if (target && target->focusPolicy() & Qt::TabFocus && target->isEnabled() && target->isVisible() &&
        !target->hasFocus()) {
        target->setFocus(Qt::OtherFocusReason);
    } else if ((focusPolicy() & Qt::TabFocus) && !hasFocus() && isEnabled()) {
        setFocus(Qt::OtherFocusReason);
    }
}

}  // namespace kx
