#pragma once
// The status window of the server in program mode (TKxServer4): the client
// count, the figures of the connection pool on demand, the version and the
// options, and the tray icon whose menu shows, hides and closes it. Closing
// the window stops the daemon; the window knows the daemon only through
// its hooks, so the host decides what stopping means.
#include <QWidget>

#include <array>
#include <functional>
#include <string>

#include "common/text/param_list.h"
#include "server/ui/server_window_link.h"

class QAction;
class QLabel;
class QMenu;
class QScrollArea;
class QSystemTrayIcon;
class QTabWidget;
class QTimer;
class QToolButton;

namespace kx {

class TKxServer4 : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTopHeight = 28;
    static constexpr int kTopDetailsHeight = 114;
    static constexpr int kRefreshMs = 5;
    static constexpr int kStartTrayMs = 500;

    // The texts come from language, else from the program's language.
    explicit TKxServer4(QWidget* parent = nullptr, TLanguageManager* language = nullptr);
    ~TKxServer4() override;

    // Hooks of the host. ReadPoolFigures feeds the details; StopServer
    // stops the daemon when the window closes (what it throws is dropped).
    std::function<TPoolFigures()> ReadPoolFigures;
    std::function<void()> StopServer;

    // A client connected (+1) or disconnected (-1).
    void ChangeClientCount(int delta);
    int ClientCount() const { return clientCount_; }
    void SetVersionTexts(const std::string& server, const std::string& drivers);
    // The options list ("Section.Key=value" lines, passwords masked by the server).
    void SetOptions(const StringList& options);
    // The daemon listens: the window goes to the tray shortly after.
    void StartTray();
    // Shows (true) or hides (false) the window; the tray icon stays.
    void ShowFromTray(bool show);
    // What a click on the tray icon and "Show/Hide" do.
    void ToggleVisible();
    // The maxima seen since the window was made.
    const TPoolFigures& MaxFigures() const { return max_; }

    QSystemTrayIcon* TrayIcon() const { return ELTrayIcon1; }
    QMenu* TrayMenu() const { return PopupMenu1; }

    QWidget* pTop;
    QLabel* lblClientCount;
    QLabel* lbClientCount;
    QToolButton* btnDetails;
    QWidget* pDetails;
    QLabel *lbConnecting, *lbConnectingMax;
    QLabel *lbConnected, *lbConnectedMax;
    QLabel *lbRequest, *lbRequestMax;
    QLabel *lbRunning, *lbRunningMax;
    QLabel *lbResult, *lbResultMax;
    QTabWidget* pgInfo;
    QWidget* tsVersion;
    QLabel* lbSrvVersion;
    QLabel* lbDriverVersion;
    QWidget* tsOptions;
    QScrollArea* sbOptions;
    QLabel* lbOptions;
    QTimer* TimerRefresh;
    QTimer* TimerStartTray;
    QSystemTrayIcon* ELTrayIcon1;
    QMenu* PopupMenu1;
    QAction* miShowHide;
    QAction* miClose;

signals:
    // The window has closed and the daemon is stopped.
    void Closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct TFigureRow {
        QLabel* Current;
        QLabel* Max;
        int TPoolFigures::*Field;
    };

    void BuildTop();
    void BuildDetails();
    void BuildInfo();
    void BuildTray();
    void ShowDetails(bool down);
    void RefreshFigures();
    void Shutdown();

    int clientCount_ = 0;
    TPoolFigures max_;
    std::array<TFigureRow, 5> rows_{};
    bool shutDown_ = false;
};

}  // namespace kx
