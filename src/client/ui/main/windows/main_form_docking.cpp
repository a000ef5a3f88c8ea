// The main window's client area and the search window docked at its right
// edge (window_docking.h). Child windows are top-level here; the area leaves
// out the main window's menu bar, which a child window would otherwise hide.
#include <QGuiApplication>
#include <QLayout>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QVBoxLayout>

#include "client/ui/framework/owned_window.h"
#include "client/ui/main/main_form.h"
#include "client/ui/main/windows/window_docking.h"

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
    jvoCrossRoad_->addWidget(new QWidget(jvoCrossRoad_));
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
