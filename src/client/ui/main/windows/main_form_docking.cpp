// The main window's client area and the search window docked at its right
// edge (window_docking.h). Child windows are top-level here; the area leaves
// out the main window's menu bar, which a child window would otherwise hide.
#include <QGuiApplication>
#include <QLayout>
#include <QMoveEvent>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>

#include "client/ui/framework/owned_window.h"
#include "client/ui/main/main_form.h"
#include "client/ui/main/windows/window_docking.h"
#include "common/ui/event_watch.h"

namespace kx {

namespace main_form_docking {

QRect WorkArea() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

}  // namespace main_form_docking

QRect TfrmMain::RealClientArea() const {
    if (QLayout* own = layout()) own->activate();
    // The free room of the work area lies below the menu, the tool bars and
    // the window tabs, above the status bar and left of the crossroad panel.
    if (jvoCrossRoad_) {
        const int right = pCrossRoad_ && !pCrossRoad_->isHidden() ? pCrossRoad_->x() - jvoCrossRoad_->handleWidth()
                                                                  : jvoCrossRoad_->width();
        // Panels left of the free room (the shortcut column) take their part.
        const QWidget* room = jvoCrossRoad_->widget(jvoCrossRoad_->indexOf(pCrossRoad_) - 1);
        const int left = room && !room->isHidden() ? room->x() : 0;
        return QRect(jvoCrossRoad_->mapToGlobal(QPoint(left, 0)),
                     QSize(std::max(0, right - left), std::max(0, jvoCrossRoad_->height())));
    }
    const int top = menuBar_ && !menuBar_->isHidden() ? menuBar_->geometry().bottom() + 1 : 0;
    const int bottom = statusBar_ && !statusBar_->isHidden() ? statusBar_->geometry().top() : height();
    return QRect(mapToGlobal(QPoint(0, top)), QSize(width(), std::max(0, bottom - top)));
}

// The work area between the menu bar and the status bar: free room at the
// left (child windows are placed over it), the crossroad panel at the right,
// hidden until the crossroad shows in it.
void TfrmMain::CreateCrossRoadPanel(QVBoxLayout& layout) {
    jvoCrossRoad_ = new QSplitter(Qt::Horizontal, this);
    jvoCrossRoad_->setObjectName("jvoCrossRoad");
    jvoCrossRoad_->setChildrenCollapsible(false);
    auto* room = new QWidget(jvoCrossRoad_);
    WatchEvents(room, QEvent::Move, this, [this](QEvent& event) {
        const auto& move = static_cast<QMoveEvent&>(event);
        FollowRoomEdge(move.oldPos().x(), move.pos().x());
    });
    jvoCrossRoad_->addWidget(room);
    pCrossRoad_ = new QWidget(jvoCrossRoad_);
    pCrossRoad_->setObjectName("pCrossRoad");
    auto* panelLayout = new QVBoxLayout(pCrossRoad_);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    jvoCrossRoad_->addWidget(pCrossRoad_);
    jvoCrossRoad_->setStretchFactor(0, 1);
    jvoCrossRoad_->setStretchFactor(1, 0);
    pCrossRoad_->hide();
    layout.addWidget(jvoCrossRoad_, 1);
}

// The free room's left edge moves when the shortcut column widens or narrows
// after the windows were placed (a database's shortcuts load at its login): a
// window that stands at the old edge moves along, so it never covers the
// column; a window the user put elsewhere stays where he put it.
void TfrmMain::FollowRoomEdge(int oldX, int newX) {
    if (!jvoCrossRoad_ || oldX == newX) return;
    const int oldEdge = jvoCrossRoad_->mapToGlobal(QPoint(oldX, 0)).x();
    const int shift = newX - oldX;
    const int right = RealClientArea().right();
    for (QWidget* window : NeighbourWindows(nullptr)) {
        const QRect frame = window->frameGeometry();
        if (window->windowState() != Qt::WindowNoState || std::abs(frame.left() - oldEdge) > 1) continue;
        window->move(window->pos() + QPoint(shift, 0));
        const int overflow = frame.right() + shift - right;
        if (overflow > 0) window->resize(std::max(window->minimumWidth(), window->width() - overflow), window->height());
    }
}

std::vector<QWidget*> TfrmMain::NeighbourWindows(const QWidget* except) const {
    std::vector<QWidget*> windows;
    for (TQVC_Form* form : ChildForms())
        if (form != except && form->isVisible() && !form->isMinimized()) windows.push_back(form);
    return windows;
}

void TfrmMain::DockSearchWindow(QWidget* search) {
    const QRect area = RealClientArea();
    if (DockedRight(search->geometry(), IsShownMaximized(*search), area))
        MakeRoomBeside(search->geometry(), area, NeighbourWindows(search));
}

void TfrmMain::AfterFormClose(QWidget* closed) {
    if (!closed) return;
    const QRect area = RealClientArea();
    if (DockedRight(closed->geometry(), IsShownMaximized(*closed), area))
        TakeRoomBack(closed->geometry(), area, NeighbourWindows(closed));
}

void TfrmMain::LoadDefaultDesktop() {
    setGeometry(main_form_docking::WorkArea());
    ApplyDesktopShortcuts();
}

}  // namespace kx
