/*
 * A thin bar that resizes the widget in Control as it is dragged. A left press records the pointer
 * and the starting size, each move derives a new size from those two, and release ends the drag
 * and calls OnMoved.
 */
#include "common/ui/controls/splitter_ex.h"

#include <QMouseEvent>
#include <QPainter>

#include "common/ui/controls/colour_drawing.h"
#include "common/ui/controls/system_colours.h"

namespace kx {
namespace {

// A one-pixel frame around the rectangle of edges l, t (inclusive) and r, b
// (exclusive), as the class library frames rectangles.
void FrameEdges(QPainter& p, int l, int t, int r, int b, const QColor& colour) {
    if (r <= l || b <= t) return;
    p.fillRect(l, t, r - l, 1, colour);
    p.fillRect(l, b - 1, r - l, 1, colour);
    p.fillRect(l, t, 1, b - t, colour);
    p.fillRect(r - 1, t, 1, b - t, colour);
}

}  // namespace

TSplitterEx::TSplitterEx(QWidget* parent) : QWidget(parent) {
    resize(3, 100);
    setCursor(Qt::SplitHCursor);
}

void TSplitterEx::paintEvent(QPaintEvent*) {
    QPainter p(this);
    int l = 0, t = 0, r = width(), b = height();
    p.fillRect(rect(), ToQColor(Color));
    if (Beveled) {
        if (Vertical()) {
            // Pushes the frame's short ends outside the widget so that only its long sides show.
            // At 3 by 100 the highlight frame spans x 1 to 2 and y -2 to 103, leaving a highlight
            // line at x = 1 and a shadow line at x = 0.
            l += 1, r -= 1, t -= 2, b += 2;
            b += 1;
        } else {
            l -= 2, r += 2, t += 1, b -= 1;
            r += 1;
        }
        FrameEdges(p, l, t, r, b, ToQColor(clBtnHighlight));
        FrameEdges(p, l - 1, t - 1, r - 1, b - 1, ToQColor(clBtnShadow));
    }
    if (OnPaint) OnPaint(this, p);
}

void TSplitterEx::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !Control) return QWidget::mousePressEvent(e);
    // Global coordinates stay comparable even when resizing Control moves the splitter itself.
    const QPoint g = e->globalPosition().toPoint();
    dragStart_ = Vertical() ? g.x() : g.y();
    startSize_ = Vertical() ? Control->width() : Control->height();
}

void TSplitterEx::mouseMoveEvent(QMouseEvent* e) {
    if (dragStart_ < 0 || !Control) return QWidget::mouseMoveEvent(e);
    const QPoint g = e->globalPosition().toPoint();
    int delta = (Vertical() ? g.x() : g.y()) - dragStart_;
    // A right or bottom aligned control grows towards smaller coordinates: from 200, dragging 20
    // pixels left gives 220.
    if (Align == alRight || Align == alBottom) delta = -delta;
    int size = std::max(MinSize, startSize_ + delta);
    bool accept = true;
    if (OnCanResize) OnCanResize(this, size, accept);
    // A refused size leaves Control unchanged, and the next move is again measured from the press.
    if (!accept) return;
    if (Vertical()) {
        Control->resize(size, Control->height());
    } else {
        Control->resize(Control->width(), size);
    }
}

void TSplitterEx::mouseReleaseEvent(QMouseEvent* e) {
    if (dragStart_ < 0) return QWidget::mouseReleaseEvent(e);
    dragStart_ = -1;
    if (OnMoved) OnMoved(this);
}

}  // namespace kx
