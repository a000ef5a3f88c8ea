/*
 * Turns a wanted size and position into a rectangle moved towards the work area. Each way of
 * placing ends in KeepInside, which moves a rectangle but never resizes it.
 */
#include "client/ui/framework/popup_bounds.h"

namespace kx {

namespace {
QRect KeepInside(QRect r, const QRect& workArea) {
    // Added up by hand, as QRect::bottom() and right() lie one pixel short of top + height and
    // left + width.
    const int bottom = workArea.top() + workArea.height();
    const int right = workArea.left() + workArea.width();
    if (r.top() + r.height() > bottom) r.moveTop(bottom - r.height());
    if (r.left() + r.width() > right) r.moveLeft(right - r.width());
    if (r.left() < 0) r.moveLeft(0);
    return r;
}
}  // namespace

QRect PlacePopup(QSize size, QPoint at, const QRect& workArea) {
    // x = -300 with a width of 200 gives left = 300 - 200 = 100, which puts the right edge at 300.
    const int left = at.x() >= 0 ? at.x() : -at.x() - size.width();
    return KeepInside(QRect(QPoint(left, at.y()), size), workArea);
}

QRect CentrePopup(QSize size, const QRect& workArea) {
    const QPoint topLeft(workArea.left() + (workArea.width() - size.width()) / 2,
                         workArea.top() + (workArea.height() - size.height()) / 2);
    return KeepInside(QRect(topLeft, size), workArea);
}

QRect PlacePopupRect(const QRect& rect, QSize ownSize, const QRect& workArea) {
    const bool noSize = rect.width() <= 0 && rect.height() <= 0;
    if (noSize && rect.left() == 0 && rect.top() == 0) return CentrePopup(ownSize, workArea);
    if (noSize) return KeepInside(QRect(rect.topLeft(), ownSize), workArea);
    return KeepInside(rect, workArea);
}

}  // namespace kx
