// The main window's window bar (one tab per open window, kept by the window
// list) and the open-windows switcher.
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QToolButton>
#include <QWindow>

#include "client/ui/main/main_form.h"
#include "client/ui/main/windows/window_tabs.h"
#include "client/ui/framework/owned_window.h"
#include "client/ui/framework/window_list.h"
#include "client/ui/framework/windows_form.h"
#include "common/ui/tabs/pw_tab_control.h"

namespace kx {

// The handlers wired up here can run at any time, also once DestroyWindowTabs has emptied
// windowTabs_, so those that use the bar test it for null first.
void TfrmMain::CreateWindowTabs(QVBoxLayout& layout) {
    mainLayout_ = &layout;
    windowTabs_ = std::make_unique<TWindowTabs>(*this, layout, WindowListInstance());
    // The tab control is also the context object of the focus connection below, so that connection
    // ends by itself when the tabs are deleted.
    TPwTabControl& tabs = windowTabs_->Tabs();
    // The active window's tab follows the activation.
    connect(qApp, &QGuiApplication::focusWindowChanged, &tabs, [this] { ActiveFormChange(); });
    windowTabs_->OnDoubleClick = [this] { ptMDITabsDblClick(); };
    windowTabs_->OnDragOver = [this](QPoint position) { ptMDITabsDragOver(position); };
}

void TfrmMain::ActiveFormChange() {
    NoteActiveChild();
    TQVC_Form* active = ActiveChildForm();
    WindowListInstance().SetActiveWindow(active);
    // The button is looked up by its object name on every change. Without such a button the step
    // is skipped, and with no active child window its text is emptied.
    if (auto* naviActive = findChild<QToolButton*>("bNaviActive"))
        naviActive->setText(active ? active->windowTitle() : QString());
    // A window of another database makes that one the active session.
    FollowActiveSession(false);
}

void TfrmMain::ptMDITabsDblClick() {
    TQVC_Form* active = ActiveChildForm();
    // The click acts on the active child window, not on a tab handed in, and does nothing unless
    // InterfaceStyle is 0 and some tab is selected.
    if (InterfaceStyle != 0 || !windowTabs_ || windowTabs_->Tabs().TabIndex() < 0 || !active) return;
    // A toggle: a window not yet maximised is maximised. For a maximised one RestoreFromArea gets
    // the first try, and showNormal runs only when that returns false.
    if (!IsShownMaximized(*active)) active->showMaximized();
    else if (!RestoreFromArea(*active)) active->showNormal();
}

bool TfrmMain::ptMDITabsDragOver(QPoint position) {
    TQVC_Form* form = windowTabs_ ? windowTabs_->WindowAt(position) : nullptr;
    // Drag moves arrive again and again over the same tab, so a window that is already active is
    // not raised another time.
    if (form && form != ActiveChildForm()) BringFormToTop(form);
    // The tabs take no drop.
    return false;
}

void TfrmMain::DestroyWindowTabs() { windowTabs_.reset(); }

void TfrmMain::UpdateWindowList(QObject*, int, int) {
    // isVisibleTo(this) leaves the main window's own visibility out, so the list is still updated
    // while the main window itself is hidden.
    if (windowTabs_ && windowTabs_->Shown() && windowTabs_->Tabs().isVisibleTo(this)) WindowListInstance().Update(false);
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
    // QRect::right() is the last pixel inside, hence the + 1: on a screen 1920 wide starting at 0,
    // right() is 1919, and a switcher at x = 200 gets 1720 pixels.
    auto* switcher = new TfrmWindows(this, topLeft.x(), topLeft.y(), area.right() + 1 - topLeft.x(),
                                     area.bottom() + 1 - topLeft.y());
    const TQVC_Form* active = ActiveChildForm();
    // Tiles are 300 wide and keep the proportions of the active window: 1200 x 800 gives 300 * 800
    // / 1200 = 200. Without an active window, or with one of width 0, which would divide by zero,
    // the tile is square.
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
        // close() returns false when the window refuses, so closed tells the switcher whether the
        // window really went. A busy window is not even asked.
        closed = window && !window->IsBusy() && window->close();
    };
    switcher->OnCloseAllWindows = [this](QObject*) { CloseAllWindows(false); };
    switcher->show();
    return switcher;
}

}  // namespace kx
