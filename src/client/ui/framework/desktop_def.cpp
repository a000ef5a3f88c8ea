/*
 * Decides by class name which windows have their tool bar and list menu settings kept, and puts a
 * tool bar in its place. Both Has tests rely on ChildClassName, which accepts only a TQVC_Form
 * whose parent is the main window, and then rule out listed classes. SetToolBarPosition does not
 * consult them; it works on whatever bar it is given and keeps the bevel of the bar's window in
 * step.
 */
#include "client/ui/framework/desktop_def.h"

#include <QFrame>
#include <QMenu>
#include <QToolBar>

#include <string>

#include "client/ui/framework/main_form_host.h"
#include "client/ui/framework/qvc_form.h"

namespace kx {
namespace desktop_def_detail {

// Compares whole names with regard to case, so "TfrmUFDForm" does not cover "TfrmUFDFormD" and
// both have to be listed.
bool IsClassIn(const std::string& name, std::initializer_list<const char*> classes) {
    for (const char* c : classes)
        if (name == c) return true;
    return false;
}

const TQVC_Form* MainWindow() {
    IMainFormHost* host = MainFormHost();
    return host ? host->MainForm() : nullptr;
}

// A child window of the main window: its class name, else none.
bool ChildClassName(QWidget* window, std::string& name) {
    auto* form = qobject_cast<TQVC_Form*>(window);
    const TQVC_Form* main = MainWindow();
    // The main window itself is refused too, and name is left untouched on failure.
    if (!form || !main || form == main || form->parent() != main) return false;
    name = form->ClassName();
    return true;
}

}  // namespace desktop_def_detail

namespace ddd = desktop_def_detail;

QToolBar* FindDesktopToolBar(QWidget* window) {
    return window ? window->findChild<QToolBar*>("ToolBar") : nullptr;
}

QMenu* FindDesktopListMenu(QWidget* window) { return window ? window->findChild<QMenu*>("pumList") : nullptr; }

bool HasDesktopToolBar(QWidget* window) {
    if (!FindDesktopToolBar(window)) return false;
    // Accepted before the class test, because ChildClassName refuses the main window.
    if (window == ddd::MainWindow()) return true;
    std::string name;
    if (!ddd::ChildClassName(window, name)) return false;
    // This part matches anywhere in the name, so it rules out a whole family of classes at once.
    return name.find("TfrmView_") == std::string::npos &&
           !ddd::IsClassIn(name, {"TfrmUFDForm", "TfrmUFDFormD", "TfrmConns", "TfrmClass", "TfrmProperty",
                                  "TfrmRelation", "TfrmTheme", "TfrmTimeSheet", "TfrmSrvConsole", "TfrmLibrary",
                                  "TfrmErrorList", "TfrmHomePage", "TfrmDocForm", "TfrmSecurityMng"});
}

// Judges by class only and does not look for the menu, so FindDesktopListMenu can still return
// null after a true result.
bool HasDesktopListMenu(QWidget* window) {
    std::string name;
    if (!ddd::ChildClassName(window, name)) return false;
    return !ddd::IsClassIn(name, {"TfrmClass", "TfrmConns", "TfrmProperty", "TfrmRelation", "TfrmTheme",
                                  "TfrmSrvConsole", "TfrmUFDesign", "TfrmUFDesign4", "TfrmUFDForm", "TfrmUFDFormD",
                                  "TfrmTimeSheet", "TfrmLibrary", "TfrmErrorList", "TfrmHelpWin", "TfrmReportsUI",
                                  "TfrmScriptEdMDI", "TfrmSchedTasks", "TfrmHomePage", "TfrmDocForm",
                                  "TfrmSecurityMng4", "TfrmSecurityMng"});
}

bool SetToolBarPosition(QToolBar* bar, int position, bool force) {
    if (!bar) return false;
    // isVisible is false for a bar whose window is not shown yet. Asking relative to the parent
    // gives the bar's own state, so a window can be set up before it appears.
    const bool shown = bar->parentWidget() ? bar->isVisibleTo(bar->parentWidget()) : bar->isVisible();
    bool changed = false;
    if (position == tbpLeft || position == tbpTop) {
        const Qt::Orientation wanted = position == tbpLeft ? Qt::Vertical : Qt::Horizontal;
        // A hidden bar counts as changed even when its orientation already fits, since it has to
        // be shown.
        if (!shown || bar->orientation() != wanted) {
            bar->setOrientation(wanted);
            bar->setVisible(true);
            changed = true;
        }
    } else if (position == tbpHidden) {
        if (shown) {
            bar->setVisible(false);
            changed = true;
        }
    } else {
        changed = true;
    }
    if (changed || force) bar->updateGeometry();
    if (changed)
        if (QWidget* owner = bar->window())
            if (auto* bevel = owner->findChild<QFrame*>("bvlToolBar")) {
                bevel->setVisible(position != tbpHidden);
                bevel->setFrameShape(bar->orientation() == Qt::Horizontal ? QFrame::HLine : QFrame::VLine);
            }
    return changed;
}

}  // namespace kx
