// The main window's window bar (one tab per open window, kept by the window
// list) and the open-windows switcher.
#include <QApplication>
#include <QDragMoveEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "client/core/options/kartex_conf.h"
#include "client/ui/main/main_form.h"
#include "client/ui/framework/owned_window.h"
#include "client/ui/framework/window_list.h"
#include "client/ui/framework/windows_form.h"
#include "common/ui/tabs/pw_tab_control.h"
#include "common/ui/tabs/pw_tab_styles.h"

namespace kx {

void TfrmMain::CreateWindowTabs(QVBoxLayout& layout) {
    // The panel holds the bevel, the tabs and the progress indicator; the
    // desktop's settings place it and give it its height.
    pMDITab = new QWidget(this);
    pMDITab->setObjectName("pMDITab");
    auto* column = new QVBoxLayout(pMDITab);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    bvlMDI = new QFrame(pMDITab);
    bvlMDI->setObjectName("bvlMDI");
    bvlMDI->setFrameShape(QFrame::HLine);
    bvlMDI->setFrameShadow(QFrame::Sunken);
    column->addWidget(bvlMDI);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    column->addLayout(row, 1);
    ptMDITabs = new TPwTabControl(pMDITab);
    ptMDITabs->setObjectName("ptMDITabs");
    TStyle_pwKarty().ApplyStyle(ptMDITabs);
    ptMDITabs->SetTabOrientation(TPwTabOrientation::toTop);
    ptMDITabs->SetTabWidth(KartexConf().MDITabWidth);
    ptMDITabs->SetShowCard(false);
    row->addWidget(ptMDITabs, 1);
    lbProgress = new QLabel(pMDITab);
    lbProgress->setObjectName("anProgressView");
    lbProgress->setVisible(false);
    row->addWidget(lbProgress);
    pMDITab->setFixedHeight(26);
    layout.addWidget(pMDITab);
    mainLayout_ = &layout;
    WindowListInstance().AttachTabControl(ptMDITabs);
    // The active window's tab follows the activation.
    connect(qApp, &QGuiApplication::focusWindowChanged, ptMDITabs, [this] { ActiveFormChange(); });
    ptMDITabs->OnDblClick = [this](QObject*) { ptMDITabsDblClick(); };
    ptMDITabs->setAcceptDrops(true);
    ptMDITabs->installEventFilter(this);
}

void TfrmMain::ActiveFormChange() {
    NoteActiveChild();
    TQVC_Form* active = ActiveChildForm();
    WindowListInstance().SetActiveWindow(active);
    if (auto* naviActive = findChild<QToolButton*>("bNaviActive"))
        naviActive->setText(active ? active->windowTitle() : QString());
    // A window of another database makes that one the active session.
    FollowActiveSession(false);
}

void TfrmMain::ptMDITabsDblClick() {
    TQVC_Form* active = ActiveChildForm();
    if (InterfaceStyle != 0 || ptMDITabs->TabIndex() < 0 || !active) return;
    if (!IsShownMaximized(*active)) active->showMaximized();
    else if (!RestoreFromArea(*active)) active->showNormal();
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched != ptMDITabs) return TQVC_Form::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::DragEnter:
            // Taken so that the moves over the tabs arrive; nothing is dropped.
            static_cast<QDragEnterEvent*>(event)->acceptProposedAction();
            return true;
        case QEvent::DragMove: {
            auto* move = static_cast<QDragMoveEvent*>(event);
            ptMDITabsDragOver(move->position().toPoint());
            move->ignore();
            return true;
        }
        case QEvent::Drop: event->ignore(); return true;
        default: return TQVC_Form::eventFilter(watched, event);
    }
}

bool TfrmMain::ptMDITabsDragOver(QPoint position) {
    const int tab = ptMDITabs->TabAtPos(position.x(), position.y());
    if (tab < 0) return false;
    TQVC_Form* form = WindowListInstance().FormOfTab(*ptMDITabs, tab);
    if (form && form != ActiveChildForm()) BringFormToTop(form);
    // The tabs take no drop.
    return false;
}

void TfrmMain::DestroyWindowTabs() {
    if (!ptMDITabs) return;
    WindowListInstance().DetachTabControl(ptMDITabs);
    delete ptMDITabs;
    ptMDITabs = nullptr;
}

void TfrmMain::UpdateWindowList(QObject*, int, int) {
    if (ptMDITabs && ptMDITabs->isVisibleTo(this) && pMDITab->isVisibleTo(this)) WindowListInstance().Update(false);
}

void TfrmMain::WindowListChanged(TQVC_Form* form, TWindowListChange change) {
    if (Destroying()) return;
    TWindowList& list = WindowListInstance();
    switch (change) {
        case TWindowListChange::Add: list.Add(form); break;
        case TWindowListChange::Remove: list.Remove(form); break;
        case TWindowListChange::Refresh: list.UpdateIcon(form); break;
    }
}

TfrmWindows* TfrmMain::ShowWindowSwitcher(QPoint topLeft) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    auto* switcher = new TfrmWindows(this, topLeft.x(), topLeft.y(), area.right() + 1 - topLeft.x(),
                                     area.bottom() + 1 - topLeft.y());
    const TQVC_Form* active = ActiveChildForm();
    const int tileHeight = active && active->width() > 0 ? 300 * active->height() / active->width() : 300;
    switcher->BeginFill(300, tileHeight);
    TWindowList& list = WindowListInstance();
    for (int i = 0; i < list.GetCount(); ++i)
        if (TQVC_Form* form = list.GetItem(i).Form; form && form->isVisible()) switcher->AddWindow(form);
    switcher->EndFill();
    switcher->OnSelectWindow = [this](TQVC_Form* window, bool& closeSwitcher) {
        if (!window) return;
        BringFormToTop(window);
        closeSwitcher = true;
    };
    switcher->OnCloseWindow = [](TQVC_Form* window, bool& closed) {
        closed = window && !window->IsBusy() && window->close();
    };
    switcher->OnCloseAllWindows = [this](QObject*) { CloseAllWindows(false); };
    switcher->show();
    return switcher;
}

}  // namespace kx
