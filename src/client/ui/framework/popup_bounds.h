#pragma once
// Placement of popup and drop-down windows: the size comes from the desktop
// file, the position from the caller, and the result stays on the screen.
#include <QPoint>
#include <QRect>
#include <QSize>

namespace kx {

// size placed with its left edge at at.x(), or its right edge at -at.x()
// for a negative x, and its top at at.y(); then moved up, left and right
// (in that order) into workArea.
QRect PlacePopup(QSize size, QPoint at, const QRect& workArea);
// size centred in workArea.
QRect CentrePopup(QSize size, const QRect& workArea);
// The caller's rectangle: only a top-left point (no size) keeps the own size
// there, an all-zero rectangle centres it, any other is taken as it is; then
// kept inside workArea as above.
QRect PlacePopupRect(const QRect& rect, QSize ownSize, const QRect& workArea);

}  // namespace kx
