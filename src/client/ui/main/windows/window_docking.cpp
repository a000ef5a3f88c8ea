#include "client/ui/main/windows/window_docking.h"

#include <QWidget>

#include <cstdlib>

namespace kx {

namespace window_docking {

// How near an edge counts as lying on it, and how far left of the docked
// window a window must start to be shrunk.
constexpr int kEdgeSlack = 8;
constexpr int kMinimumRest = 48;

bool Near(int a, int b) { return std::abs(a - b) <= kEdgeSlack; }

}  // namespace window_docking

using namespace window_docking;

bool DockedRight(const QRect& place, bool maximised, const QRect& area) {
    return !maximised && Near(place.right(), area.right()) && Near(place.top(), area.top()) &&
           Near(place.bottom(), area.bottom());
}

void MakeRoomBeside(const QRect& docked, const QRect& area, const std::vector<QWidget*>& windows) {
    for (QWidget* window : windows) {
        QRect other = window->geometry();
        if (!Near(other.right(), area.right()) || other.left() >= docked.left() - kMinimumRest) continue;
        other.setRight(docked.left() - 2);  // ends 1 pixel left of the docked window
        window->setGeometry(other);
    }
}

void TakeRoomBack(const QRect& closed, const QRect& area, const std::vector<QWidget*>& windows) {
    for (QWidget* window : windows) {
        QRect other = window->geometry();
        if (other.right() < closed.left() - kEdgeSlack || other.right() > closed.left() + kEdgeSlack) continue;
        other.setRight(area.right());
        window->setGeometry(other);
    }
}

}  // namespace kx
