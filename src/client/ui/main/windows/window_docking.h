#pragma once
// A window docked at the right edge of the work area: the windows beside it
// make room when it opens and take the room back when it closes. Plain
// geometry over the windows handed in; the main window docks its search
// window with it.
#include <QRect>

#include <vector>

class QWidget;

namespace kx {

// Not maximised, and its right, top and bottom edges on the area's (within
// a few pixels).
bool DockedRight(const QRect& place, bool maximised, const QRect& area);
// The windows that reach the area's right edge and start well left of the
// docked window end one pixel left of it.
void MakeRoomBeside(const QRect& docked, const QRect& area, const std::vector<QWidget*>& windows);
// The windows that end at the closed window's left edge reach the area's
// right edge again.
void TakeRoomBack(const QRect& closed, const QRect& area, const std::vector<QWidget*>& windows);

}  // namespace kx
