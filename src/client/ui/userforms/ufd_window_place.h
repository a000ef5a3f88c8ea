#pragma once
// Placing a user form window that has no stored place, and keeping the
// desktop from repainting while a form definition is read into it.
#include <QMargins>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <initializer_list>
#include <vector>

namespace kx {

struct TWindowPlace {
    QSize Client;  // the window's own area
    QRect Frame;   // the window with its frame and caption, in screen coordinates
};

// The window holds the controls with the room left of and above them on
// the other side as well, and stands centred in the area (never left of or
// above it).
TWindowPlace CentredWindowPlace(const QRect& controls, const QRect& area, const QMargins& frame);
// The window's frame and caption round its own area; the style's sizes
// while the window system has given it no frame yet.
QMargins WindowFrameMargins(const QWidget& window);

// Updates of the windows are off while the lock lives; those it turned off
// are turned on again.
class TDesktopUpdateLock {
public:
    explicit TDesktopUpdateLock(std::initializer_list<QWidget*> windows);
    ~TDesktopUpdateLock();
    TDesktopUpdateLock(const TDesktopUpdateLock&) = delete;
    TDesktopUpdateLock& operator=(const TDesktopUpdateLock&) = delete;

private:
    std::vector<QPointer<QWidget>> locked_;
};

}  // namespace kx
