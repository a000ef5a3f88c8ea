// The search window docked at the right edge of the main window's client
// area: the windows beside it make room when it opens and take the room back
// when it closes. Child windows are top-level here; the area leaves out the
// main window's menu bar, which a child window would otherwise hide.
#include <QGuiApplication>
#include <QLayout>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QVBoxLayout>

#include "client/ui/main/main_form.h"
#include "client/ui/framework/owned_window.h"

namespace kx {

namespace {
// How near an edge counts as lying on it, and how far left of the search
// window a window must start to be shrunk.
constexpr int kEdgeSlack = 8;
constexpr int kMinimumRest = 48;

QRect WorkArea() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

bool Near(int a, int b) { return std::abs(a - b) <= kEdgeSlack; }

// Not maximised, and its right, top and bottom edges on the area's.
bool DockedRight(const QRect& place, bool maximised, const QRect& area) {
    return !maximised && Near(place.right(), area.right()) && Near(place.top(), area.top()) &&
           Near(place.bottom(), area.bottom());
}
}  // namespace

QRect TfrmMain::RealClientArea() const {
    if (QLayout* own = layout()) own->activate();
    // The free room of the work area lies below the menu, the tool bars and
    // the window tabs, above the status bar and left of the crossroad panel.
    if (jvoCrossRoad_) {
        const int right = pCrossRoad_ && !pCrossRoad_->isHidden() ? pCrossRoad_->x() - jvoCrossRoad_->handleWidth()
                                                                  : jvoCrossRoad_->width();
        return QRect(jvoCrossRoad_->mapToGlobal(QPoint(0, 0)),
                     QSize(std::max(0, right), std::max(0, jvoCrossRoad_->height())));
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
    const QRect place = search->geometry();
    if (!DockedRight(place, IsShownMaximized(*search), area)) return;
    for (QWidget* window : NeighbourWindows(search)) {
        QRect other = window->geometry();
        if (!Near(other.right(), area.right()) || other.left() >= place.left() - kMinimumRest) continue;
        other.setRight(place.left() - 2);  // ends 1 pixel left of the search window
        window->setGeometry(other);
    }
}

void TfrmMain::AfterFormClose(QWidget* closed) {
    if (!closed) return;
    const QRect area = RealClientArea();
    const QRect place = closed->geometry();
    if (!DockedRight(place, IsShownMaximized(*closed), area)) return;
    for (QWidget* window : NeighbourWindows(closed)) {
        QRect other = window->geometry();
        if (other.right() < place.left() - kEdgeSlack || other.right() > place.left() + kEdgeSlack) continue;
        other.setRight(area.right());
        window->setGeometry(other);
    }
}

void TfrmMain::LoadDefaultDesktop() { setGeometry(WorkArea()); }

}  // namespace kx
