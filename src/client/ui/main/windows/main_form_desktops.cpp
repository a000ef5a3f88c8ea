// The main window's saved-desktops menu and its popup copy, the shortcut
// items of the windows that integrate them, the step after a
// desktop's login and the one-shot guard of the window's Z-order.
#include <QAction>
#include <QEvent>
#include <QLineEdit>
#include <QTabWidget>
#include <QMenu>
#include <QToolBar>
#include <QtGlobal>

#include <functional>

#include "client/core/connections/connection_rec.h"
#include "client/ui/connections/connections_frame.h"
#include "client/ui/framework/desktop_manager.h"
#include "client/ui/main/actions/action_panels.h"
#include "client/ui/main/main_form.h"
#include "common/language/language_manager.h"
#include "common/ui/event_watch.h"
#include "common/ui/model/lang_texts.h"

namespace kx {
namespace {

// Keeps the desktop menus, shortcut items and start-up steps of the main window in step with its
// child windows and connections. Shortcut items are stripped from a window and then rebuilt by
// that window itself, through a method looked up by name. The popup menu holds no commands of its
// own: it is refilled from miDesktop at each opening and passes clicks on. A timer waits until
// logins, queued commands and the theme filter are idle, then activates the desktop manager and
// may open the home page.
bool DesktopsIntegratesShortcuts(const TQVC_Form* form) {
    const std::string name = form->ClassName();
    return name == "TfrmBookmarks" || name == "TfrmView_Tree";
}

void RemoveShortcutItems(QWidget& window) {
    for (QMenu* menu : window.findChildren<QMenu*>())
        for (QAction* action : menu->actions())
            if (action->property(TfrmMain::kShortcutItemProperty).toBool()) {
                // actions() returns a copy of the menu's list, so removing and deleting here does
                // not disturb the loop.
                menu->removeAction(action);
                delete action;
            }
    // A tree view's shortcut tool bar keeps only its fixed buttons.
    for (QToolBar* bar : window.findChildren<QToolBar*>(TfrmMain::kShortcutToolBarName)) {
        bar->hide();
        const QList<QAction*> actions = bar->actions();
        // With fixedButtons at 2 and five actions, indexes 2 to 4 go. A bar without the property
        // reads 0 and loses all its actions; a negative value counts as 0.
        const int fixed = bar->property("fixedButtons").toInt();
        for (int i = std::max(fixed, 0); i < actions.size(); ++i) {
            bar->removeAction(actions[i]);
            // An action owned by another object is only taken off the bar, since its owner still
            // holds it.
            if (actions[i]->parent() == bar) delete actions[i];
        }
    }
}

bool DesktopsIsHomePage(const TQVC_Form* form) { return form->ClassName() == "TfrmHomePage"; }

}  // namespace

void TfrmMain::CreateDesktopMenus() {
    miDesktop = miView_->addMenu(QString());
    BindLangText(miDesktop, LangKey("MI_DESKTOPS", "Plochy"), "title");
    miDesktop->setObjectName("miDesktop");
    desktopManager_->SetAssociatedMenu(miDesktop);
    pumDesktops = new QMenu(this);
    pumDesktops->setObjectName("pumDesktops");
    connect(pumDesktops, &QMenu::aboutToShow, this, [this] { pumDesktopsPopup(); });
}

void TfrmMain::pumDesktopsPopup() {
    // Clearing also deletes the items of the last opening, which the popup owns, and their
    // connections with them.
    pumDesktops->clear();
    for (QAction* source : miDesktop->actions()) {
        if (source->isSeparator()) {
            pumDesktops->addSeparator();
            continue;
        }
        QAction* item = pumDesktops->addAction(source->text());
        // The desktop menu may be rebuilt while the popup's copies still exist, so each copy holds
        // its source weakly and does nothing once that is gone.
        QPointer<QAction> guarded(source);
        connect(item, &QAction::triggered, this, [guarded] {
            if (guarded) guarded->trigger();
        });
    }
}

// Null means every child window that integrates shortcuts; a given window is stripped without a
// check of its class.
void TfrmMain::RemoveShortcutIntegration(QWidget* window) {
    if (Closing()) return;
    try {
        if (window) {
            RemoveShortcutItems(*window);
            return;
        }
        for (TQVC_Form* form : ChildForms())
            if (DesktopsIntegratesShortcuts(form)) RemoveShortcutItems(*form);
    } catch (const std::exception&) {
        // A window that is going away keeps what it had.
    }
}

void TfrmMain::RefreshWindowShortCutMenus(QWidget* window) {
    if (Destroying() || Closing()) return;
    std::vector<QWidget*> windows;
    if (window) {
        if (auto* form = qobject_cast<TQVC_Form*>(window); form && DesktopsIntegratesShortcuts(form)) windows.push_back(form);
    } else {
        for (TQVC_Form* form : ChildForms())
            if (DesktopsIntegratesShortcuts(form)) windows.push_back(form);
    }
    for (QWidget* target : windows) {
        try {
            RemoveShortcutIntegration(target);
            // The lookup goes through Qt's meta-object, so the window's method must be a slot or
            // invokable under exactly this name and without parameters. A window that lacks it
            // ends up with its shortcut items removed.
            if (target->metaObject()->indexOfMethod("RebuildShortCutMenus()") >= 0)
                QMetaObject::invokeMethod(target, "RebuildShortCutMenus");
        } catch (const std::exception&) {
            // A window that cannot rebuild keeps what it had.
        }
    }
}

bool TfrmMain::DskAfterLoadMustWait() const {
    const int image = StatusImage(1);
    if (image >= 6 && image <= 8) return true;
    if (TfrmConnections* frame = Connections()) {
        if (frame->Manager().LoginBusy || frame->AnyBusy(true)) return true;
        for (QTreeWidgetItem* node : frame->AllNodes())
            if (const TConnectionRec* rec = frame->RecordOf(node); rec && frame->HasQueuedCommands(*rec)) return true;
    }
    return TimerThemesFilter.isActive() || TimerThemesFilter.Running || TimerThemesFilter.Database;
}

void TfrmMain::DskAfterLoadConnection(TConnectionRec* connection) {
    if (connection && connection->LoginState == lsLoggedIn) AssignConnectionToWindows(connection, true);
}

void TfrmMain::TimerDskAfterLoadTimer() {
    if (Stopping()) {
        TimerDskAfterLoad.stop();
        return;
    }
    // The timer is left running here, so a later tick can repeat the test.
    if (DskAfterLoadMustWait()) return;
    TimerDskAfterLoad.stop();
    if (!desktopManager_->Active()) {
        desktopManager_->SetActive(true);
        qInfo("TimerDskAfterLoadTimer DMngr.Active");
    }
    TfrmConnections* frame = Connections();
    TConnectionRec* current = frame ? frame->CurrentConnection : nullptr;
    DskAfterLoadConnection(current);
    // One open home page is enough, so the hook below is not called for a second.
    for (TQVC_Form* form : ChildForms())
        if (DesktopsIsHomePage(form)) return;
    if (current && Hooks.ShowHomePage) {
        qInfo("TimerDskAfterLoadTimer acHomePage.Execute");
        Hooks.ShowHomePage(*current, false);
    }
}

void TfrmMain::InstallNaviResizeHandlers() {
    WatchEvents(&actionPanels_->Pages(), QEvent::Resize, this, [this](QEvent&) { pgNaviPagesResize(); });
    WatchEvents(PanelNavi, QEvent::Resize, this, [this](QEvent&) { PanelNaviResize(); });
}

void TfrmMain::pgNaviPagesResize() {
    for (QWidget* button : actionPanels_->Pages().findChildren<QWidget*>()) {
        if (!button->objectName().startsWith("btn_oms_") || !button->parentWidget()) continue;
        // With a parent 200 pixels wide inside its margins the limit is 181: a button starting at
        // 180 shows, one at 181 is hidden. Only the left edge counts, and hiding does not change
        // x().
        const int limit = button->parentWidget()->contentsRect().width() - 19;
        button->setVisible(button->x() < limit);
    }
}

void TfrmMain::PanelNaviResize() {
    if (const QWidget* find = PanelNavi->findChild<QWidget*>("bNaviFind")) edFullText->setFixedHeight(find->height());
}

bool TfrmMain::event(QEvent* event) {
    // Qt cannot refuse a Z-order change; the guarded move is undone at once.
    if (event->type() == QEvent::ZOrderChange && KeepZOrderOnce) {
        // raise() sends another ZOrderChange to this window before it returns, so the flag must be
        // cleared first or the handler would call itself again.
        KeepZOrderOnce = false;
        raise();
    }
    return TQVC_Form::event(event);
}

}  // namespace kx
