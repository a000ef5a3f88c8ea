#pragma once
// TfrmConns: the window that hosts the connections frame as a child window
// of the main window, with its menu and status bar, and keeps the frame's
// switches, console height and tree style in the user's desktop.
#include "client/ui/connections/connections_frame.h"
#include "client/ui/framework/qvc_form.h"

#include <QColor>

class QMenu;
class QMenuBar;
class QStatusBar;

namespace kx {

class TfrmConns : public TQVC_Form {
    Q_OBJECT

public:
    explicit TfrmConns(QWidget* parent = nullptr, TConnectionsFrameOptions options = TConnectionsFrameOptions());
    ~TfrmConns() override;

    TfrmConnections& Frame() const { return *frame_; }
    QStatusBar* StatusBar() const { return statusBar_; }
    QMenu* MainMenu() const { return miMain_; }

    int GetOpenSecurityLevel() const override { return 0; }
    int GetEditSecurityLevel() const override { return 0; }
    bool CanUseConnection(const TConnectionRec*, const TKartexOpenDatabase*) const override { return true; }
    void GetDesktopProperties(StringList& paths, bool& isVisible) override;
    void DesktopPropertyLoaded(const std::string& path) override;
    void AfterLanguageChange() override;
    void AfterOptionsChange() override;
    // The client's tree options, set by the main window before it calls
    // AfterOptionsChange.
    QColor TreeColor;
    bool UseHotTrack = false;
    // Checks the style menu item of that style.
    void DoSetTreeStyle(int style);
    // The program ends: the frame closes every connection.
    void CloseForGood();

protected:
    void closeEvent(QCloseEvent* event) override;
    // The connections it holds outlive its close: the main window frees it.
    TCloseAction DefaultCloseAction() const override { return caHide; }

private:
    void BuildMenu();

    TfrmConnections* frame_ = nullptr;
    QMenuBar* menuBar_ = nullptr;
    QMenu* miMain_ = nullptr;
    QMenu* miTreeStyle_ = nullptr;
    QStatusBar* statusBar_ = nullptr;
    bool closingForGood_ = false;
};

}  // namespace kx
