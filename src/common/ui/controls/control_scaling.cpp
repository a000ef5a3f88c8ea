/*
 * Scales a widget tree by m/d, rounding each value through MulDiv. ScaleControl resizes the
 * control itself, and ScaleChildren then walks down the child widgets, scaling their positions as
 * well. The current sizes are the starting point, so a second call multiplies the first.
 */
#include "common/ui/controls/control_scaling.h"

#include <QFont>
#include <QWidget>

#include <cstdlib>

namespace kx {

// The product is formed in 64 bits, and half the divisor is added to its absolute value before
// dividing: 5 * 3 / 2 is (15 + 1) / 2 = 8, and -5 gives -8.
int MulDiv(int value, int m, int d) {
    if (d == 0) return value;
    const long long product = static_cast<long long>(value) * m;
    const long long half = std::llabs(d) / 2;
    const long long rounded = (product < 0) == (d < 0) ? (std::llabs(product) + half) / std::llabs(d)
                                                       : -((std::llabs(product) + half) / std::llabs(d));
    return static_cast<int>(rounded);
}

void ScaleFontSize(QFont& font, int m, int d) {
    if (font.pointSize() > 0) {
        font.setPointSize(MulDiv(font.pointSize(), m, d));
    } else if (font.pixelSize() > 0) {
        font.setPixelSize(MulDiv(font.pixelSize(), m, d));
    }
}

namespace {

void ScaleOwnFont(QWidget& control, int m, int d) {
    // An inherited font follows the parent's; scaling it here too would apply the ratio twice.
    if (!control.testAttribute(Qt::WA_SetFont)) return;
    QFont font = control.font();
    ScaleFontSize(font, m, d);
    control.setFont(font);
}

void ScaleChildren(QWidget& control, int m, int d) {
    for (QWidget* child : control.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // A dialog parented to the control is a window of its own and keeps its geometry.
        if (child->isWindow()) continue;
        const QRect g = child->geometry();
        child->setGeometry(MulDiv(g.x(), m, d), MulDiv(g.y(), m, d), MulDiv(g.width(), m, d),
                           MulDiv(g.height(), m, d));
        ScaleOwnFont(*child, m, d);
        ScaleChildren(*child, m, d);
    }
}

}  // namespace

void ScaleControl(QWidget& control, int m, int d) {
    if (m == d || d == 0) return;
    control.resize(MulDiv(control.width(), m, d), MulDiv(control.height(), m, d));
    ScaleOwnFont(control, m, d);
    ScaleChildren(control, m, d);
}

}  // namespace kx
