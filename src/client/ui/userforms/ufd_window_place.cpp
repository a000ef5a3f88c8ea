/*
 * Computes where a form window goes and how thick its frame is, and holds back repainting for a
 * set of widgets. CentredWindowPlace is plain arithmetic on rectangles and takes margins of the
 * kind WindowFrameMargins returns. TDesktopUpdateLock works by scope.
 */
#include "client/ui/userforms/ufd_window_place.h"

#include <QStyle>

#include <algorithm>

namespace kx {

TWindowPlace CentredWindowPlace(const QRect& controls, const QRect& area, const QMargins& frame) {
    TWindowPlace place;
    // Controls starting at 10 with a width of 300 give a client width of 320; a negative start
    // counts as 0.
    place.Client = QSize(controls.width() + 2 * std::max(0, controls.left()),
                         controls.height() + 2 * std::max(0, controls.top()));
    const QSize outer(place.Client.width() + frame.left() + frame.right(),
                      place.Client.height() + frame.top() + frame.bottom());
    // In an area from 0 to 1000, an outer width of 400 starts at 300; one of 1200 would start at
    // -100 and is held at 0.
    const int left = std::max(area.left(), area.left() + (area.width() - outer.width()) / 2);
    const int top = std::max(area.top(), area.top() + (area.height() - outer.height()) / 2);
    place.Frame = QRect(QPoint(left, top), outer);
    return place;
}

QMargins WindowFrameMargins(const QWidget& window) {
    const QRect frame = window.frameGeometry(), inner = window.geometry();
    // QRect's right() and bottom() are one short of the true edge, but in both rectangles, so the
    // differences come out exact.
    if (frame != inner)
        return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                frame.bottom() - inner.bottom()};
    const QStyle* style = window.style();
    const int side = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, &window);
    return {side, side + style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window), side, side};
}

TDesktopUpdateLock::TDesktopUpdateLock(std::initializer_list<QWidget*> windows) {
    // A window whose updates were already off is not recorded, so an inner lock does not turn on
    // again what an outer one still holds off.
    for (QWidget* window : windows)
        if (window && window->updatesEnabled() &&
            std::find(locked_.begin(), locked_.end(), window) == locked_.end()) {
            window->setUpdatesEnabled(false);
            locked_.emplace_back(window);
        }
}

TDesktopUpdateLock::~TDesktopUpdateLock() {
    // The QPointer has become null if the window was destroyed during the lock.
    for (const QPointer<QWidget>& window : locked_)
        if (window) window->setUpdatesEnabled(true);
}

}  // namespace kx
