#include "common/ui/controls/thin_speed_button.h"

#include <QPainter>

#include "common/ui/controls/colour_drawing.h"
#include "common/ui/controls/system_colours.h"

namespace kx {

TThinSpeedButton::TThinSpeedButton(QWidget* parent) : QToolButton(parent) {
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    setAutoRaise(true);
}

void TThinSpeedButton::paintEvent(QPaintEvent* e) {
    QToolButton::paintEvent(e);
    if (!Flat) return;
    QPainter p(this);
    const bool down = isDown() || isChecked();
    if (underMouse()) {
        p.setPen(ToQColor(clBtnFace));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    // A thin edge: one pixel in from the left unless down, from the top
    // always, one out to the right and bottom while down.
    QRect r = rect().adjusted(down ? 0 : 1, 1, down ? 1 : 0, down ? 1 : 0);
    const QColor light = ToQColor(clBtnHighlight), dark = ToQColor(clBtnShadow);
    p.setPen(down ? dark : light);
    p.drawLine(r.left(), r.top(), r.right() - 1, r.top());
    p.drawLine(r.left(), r.top(), r.left(), r.bottom() - 1);
    p.setPen(down ? light : dark);
    p.drawLine(r.left(), r.bottom() - 1, r.right() - 1, r.bottom() - 1);
    p.drawLine(r.right() - 1, r.top(), r.right() - 1, r.bottom() - 1);
}

}  // namespace kx
