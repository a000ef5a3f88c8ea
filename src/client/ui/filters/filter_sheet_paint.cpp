/*
 * Turns pixel distances at the given height into the stops of a vertical gradient.
 */
#include "client/ui/filters/filter_sheet_paint.h"

#include <QLinearGradient>

#include <algorithm>
#include <cmath>

namespace kx {

QBrush GroupHeaderBrush(bool focused, const QColor& sheet, int height) {
    const qreal h = height > 1 ? qreal(height) : qreal(kGroupHeaderHeight);
    const QColor line(204, 204, 204);
    const QColor start = focused ? line : QColor(238, 238, 238);
    QLinearGradient gradient(0, 0, 0, 1);
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    // At 22 pixels the grey starts at 6/22, about 0.27; the cap of 0.5 keeps the stops in order on
    // very low rows.
    const qreal top = std::min(6.0 / h, 0.5), bottom = 1.0 - 1.0 / h;
    gradient.setColorAt(0, sheet);
    gradient.setColorAt(top, sheet);
    // The next representable position makes a hard edge; a second stop at the same position would
    // replace the first.
    gradient.setColorAt(std::nextafter(top, 1.0), start);
    gradient.setColorAt(bottom, sheet);
    gradient.setColorAt(std::nextafter(bottom, 1.0), line);
    gradient.setColorAt(1, line);
    return QBrush(gradient);
}

}  // namespace kx
