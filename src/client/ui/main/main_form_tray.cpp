/*
 * Lets the main window go to the notification area instead of closing. An event filter on the
 * application catches the close, and FormCloseQuery either allows it or calls GoToTray. Two flags
 * steer this: shown_ says that the window can be brought back from the tray, and inTray_ says that
 * the next close is a real one. The tray menu restores the window or closes it for good.
 */
#include "client/ui/main/main_form_tray.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMenu>
#include <QSystemTrayIcon>

#include "client/core/options/kartex_conf.h"
#include "client/ui/main/main_form.h"
#include "common/language/language_manager.h"
#include "common/ui/model/component_model.h"

namespace kx {

TMainTray::TMainTray(TfrmMain& main) : QObject(&main), main_(main) {
    acCloseToTrayOption = new QAction(
        ToQString(LangProperty("TfrmMain.acCloseToTrayOption.Caption", "Zavírat do oznamovací oblasti")), &main);
    acCloseToTrayOption->setObjectName("acCloseToTrayOption");
    acCloseToTrayOption->setCheckable(true);
    acCloseToTrayOption->setChecked(KartexConf().CloseToTray);
    main.addAction(acCloseToTrayOption);
    // The configuration is the master: it is flipped and the check mark then set from it.
    // setChecked does not emit triggered, so the handler does not call itself. The options are
    // saved at once rather than at closing.
    connect(acCloseToTrayOption, &QAction::triggered, this, [this] {
        KartexConf().CloseToTray = !KartexConf().CloseToTray;
        acCloseToTrayOption->setChecked(KartexConf().CloseToTray);
        main_.WriteSetup();
    });

    pumSysTray = new QMenu(&main);
    pumSysTray->setObjectName("pumSysTray");
    SeparatorSysTray1 = pumSysTray->addSeparator();
    QAction* restore =
        pumSysTray->addAction(ToQString(LangProperty("TfrmMain.miRestoreApplication.Caption", "Obnovit")));
    restore->setObjectName("miRestoreApplication");
    connect(restore, &QAction::triggered, this, [this] { miRestoreApplicationClick(); });
    QAction* close = pumSysTray->addAction(ToQString(LangProperty("TfrmMain.miCloseApplication.Caption", "Ukončit")));
    close->setObjectName("miCloseApplication");
    connect(close, &QAction::triggered, this, [this] { miCloseApplicationClick(); });

    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        icon_ = new QSystemTrayIcon(main.windowIcon(), this);
        icon_->setContextMenu(pumSysTray);
        connect(icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
                miRestoreApplicationClick();
        });
    }
    // One filter on the application sees both the main window's close and
    // the application's quit (the end of the desktop session asks to save,
    // then quits the application).
    qApp->installEventFilter(this);
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this] { BeforeSysClose(); });
}

TMainTray::~TMainTray() {
    qApp->removeEventFilter(this);
}

bool TMainTray::eventFilter(QObject* watched, QEvent* event) {
    // The quit is only noted, not stopped: it marks the closes that follow as real, so they do not
    // end in the tray.
    if (event->type() == QEvent::Quit && watched == qApp) BeforeSysClose();
    if (event->type() == QEvent::Close && watched == &main_ && !FormCloseQuery()) {
        event->ignore();
        // Returning true keeps the event from the main window, so its own close handling does not
        // run when the window goes to the tray.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

bool TMainTray::FormCloseQuery() {
    if (!KartexConf().CloseToTray || inTray_) {
        if (ClearShortCutsMenu) ClearShortCutsMenu(pumSysTray);
        // Only a waiting connection reload is cancelled before the close; a TimerWait running for
        // another step goes on.
        if (main_.TimerWait.isActive() && main_.TimerWaitTag == TfrmMain::kReloadConnectionStep) main_.TimerWait.stop();
        inTray_ = false;
        return true;
    }
    GoToTray();
    return false;
}

void TMainTray::GoToTray() {
    // Clearing before building keeps the shortcuts from piling up in the menu each time the window
    // goes to the tray.
    if (ClearShortCutsMenu) ClearShortCutsMenu(pumSysTray);
    if (BuildShortCutsMenu) BuildShortCutsMenu(pumSysTray, SeparatorSysTray1);
    SetShown(true);
    // Without a tray icon a hidden window would leave the user nothing to click, so it is only
    // minimised.
    if (icon_) main_.hide();
    else main_.showMinimized();
    inTray_ = true;
}

void TMainTray::miRestoreApplicationClick() {
    if (!shown_) return;
    main_.showNormal();
    main_.raise();
    main_.activateWindow();
    SetShown(false);
    inTray_ = false;
}

void TMainTray::miCloseApplicationClick() {
    // Set before close(), because FormCloseQuery would otherwise send the window to the tray again
    // when CloseToTray is on.
    inTray_ = true;
    main_.close();
}

void TMainTray::BeforeSysClose() { inTray_ = true; }

void TMainTray::WMRestoreFromTray() {
    if (shown_) miRestoreApplicationClick();
}

// Keeps the flag, the icon and the option in step; the icon is visible only while the window is
// away.
void TMainTray::SetShown(bool shown) {
    shown_ = shown;
    if (icon_) icon_->setVisible(shown);
    // The option changes only while the window is not in the tray.
    acCloseToTrayOption->setEnabled(!shown);
}

}  // namespace kx
