#pragma once
// Close to tray: with the option CloseToTray the main window's close hides
// it into the notification area (or, where the desktop has none, minimises
// it); the tray menu brings it back or closes it for good. A shutdown, the
// end of the desktop session and SIGTERM/SIGINT end the program all the same.
#include <QObject>

#include <functional>

class QAction;
class QMenu;
class QSystemTrayIcon;

namespace kx {

class TfrmMain;

class TMainTray : public QObject {
public:
    explicit TMainTray(TfrmMain& main);
    ~TMainTray() override;

    // Hidden into the tray, or a real close was asked for.
    bool InTray() const { return inTray_; }
    // The window waits in the tray (or minimised in its place).
    bool TrayIconShown() const { return shown_; }

    // Whether the main window may close now; otherwise it goes to the tray.
    bool FormCloseQuery();
    void miRestoreApplicationClick();
    void miCloseApplicationClick();
    // Before a system close: the close that follows is not turned into a hide.
    void BeforeSysClose();
    // A later start asked to restore the window.
    void WMRestoreFromTray();

    QAction* acCloseToTrayOption = nullptr;
    QMenu* pumSysTray = nullptr;
    QAction* SeparatorSysTray1 = nullptr;
    // Fill and clear the tray menu's shortcut groups (above the separator).
    std::function<void(QMenu* menu, QAction* before)> BuildShortCutsMenu;
    std::function<void(QMenu* menu)> ClearShortCutsMenu;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void GoToTray();
    void SetShown(bool shown);

    TfrmMain& main_;
    QSystemTrayIcon* icon_ = nullptr;
    bool inTray_ = false;
    bool shown_ = false;
};

}  // namespace kx
