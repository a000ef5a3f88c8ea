#pragma once
// TfrmHomePage: the user's home page of one open database in the browser.
// The server builds it as a container that is unpacked into the reports
// folder; without a connection, or when the user has none, a local home
// page template runs. In-program links go to the main window's link
// handler; the inline reports and objects sheets they ask for come back
// here and replace the home page until it is asked for again.
#include <QTimer>

#include <optional>
#include <functional>
#include <string>
#include <vector>

#include "client/core/net/prc_response.h"
#include "client/ui/browser/browser_hooks.h"
#include "client/ui/framework/qvc_form.h"

class QAction;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QStackedWidget;
class QToolBar;
class QWidget;

namespace kx {

class TKxWebBrowser;

inline constexpr int kHomePageShown = 16;
inline constexpr int kInlineReportShown = 17;
inline constexpr int kMinHomeZoom = 25;
inline constexpr int kMaxHomeZoom = 500;

class TfrmHomePage : public TQVC_Form, public IBrowserHost {
    Q_OBJECT
    Q_PROPERTY(int Zoom READ GetZoom WRITE SetZoom)
public:
    explicit TfrmHomePage(QWidget* parent = nullptr);
    ~TfrmHomePage() override;
    std::string ClassName() const override { return "TfrmHomePage"; }

    // --- window base ---
    int GetOpenSecurityLevel() const override { return 0; }
    int GetEditSecurityLevel() const override { return 0; }
    void ApplySecurityLevel(int level) override;
    bool CanUseConnection(const TConnectionRec*, const TKartexOpenDatabase*) const override { return true; }
    bool HandlesOwnRefresh() const override { return true; }
    int GetRequesterFlag() const override { return 1; }
    bool IsBusy() const override;
    void GetDesktopProperties(StringList& paths, bool& isVisible) override;
    void DoRefreshEvent(const TRefreshEvent& event, int eventId, int& status) override;
    bool AcceptsCommand(std::string_view name) const override;
    bool CanReuseForCommand(const TOMS_Request&) const override { return true; }
    void ApplyCommand() override;
    void SetConnection(TConnectionRec* connection) override;
    void AfterLanguageChange() override;
    void ProcessCommand(TPrcResponse& response) override;
    void ProcessStream(TPrcResponse& response) override;

    void BrowserMouseEvent(QEvent::Type type, Qt::MouseButton button, QWebEngineView* browser) override;
    void BrowserKeyEvent(int, Qt::KeyboardModifiers, bool, bool, QWebEngineView*) override {}

    // Kind 1 progress, 2 error (both in the message panel unless forced);
    // anything else navigates the browser to text.
    void ShowPage(int kind, const std::string& text, bool force);
    void RequestHomePage();
    void ShowLocalHomePage();
    void Refresh();
    // The pairs from desktop to resources.
    std::string BuildHomePageParams() const;

    int GetZoom() const { return zoom_; }
    // 0 re-applies the stored zoom; other values are kept within 25..500 %.
    void SetZoom(int zoom);
    void ZoomBy(int step);
    bool ToolBarShown() const;
    void SetToolBarShown(bool shown);

    int PageState = 0, PrevPageState = 0;
    std::string ShownFile, NavigateURL, HomePageName;
    std::string SavedNavigation, PendingNavigation;
    // Set by the main window before it gives the window its connection.
    bool NoServer = true, NoDatabase = true;
    // The desktop manager's values that the home page parameters carry.
    std::string DesktopName;
    bool FirstLoad = true;
    // The desktop's own home page template (used with the tab interface).
    std::string HomePageTemplate;
    // Whether the user's main menu offers an action; unset, the page names every entry.
    std::function<bool(const std::string& action)> MenuOffers;
    bool Closing = false;

    TKxWebBrowser* WebBrowser;
    QStackedWidget* pages_;
    QWidget* pWebBrowser;
    QWidget* pWbProgress;
    QPlainTextEdit* wbProgress;
    QWidget* pErrTop;
    QWidget* pProgress;
    QProgressBar* ProgressBar;
    QToolBar* ToolBar;
    QLineEdit* edBrowserURL;
    QMenu* pumContext;
    QMenu* pumPrint;
    QAction* miShowToolBar;
    QTimer TimerNavigate;
    QAction *acBack, *acForward, *acStop, *acHome, *acRefresh, *acPrint, *acPreview, *acPageSetup, *acSaveAs,
        *acSaveAsHTML, *acSendMail, *acSendAsAttach, *acFind, *acViewSource, *acCopy, *acPaste, *acEditHomePage,
        *acOpenNewWindow, *tbZoomPageInc, *tbZoomPageDec;

protected:
    void DoClose(TCloseAction& action) override;

private:
    void CreateParts();
    void CreateActions();
    void UpdateActions();
    void SetBusy(bool busy);
    void SetPageState(int state);
    void ShowError(const std::string& text);
    void NavigateTimerTick();
    void ProcessPendingStream();
    void ShowContainer(const std::string& stream, bool homePage);
    void InterceptLink(const std::string& url);
    void ApplyZoom();
    friend class THomePagePage;

    int zoom_ = 100;
    int navigateTag_ = -1;
    bool busy_ = false;
    std::optional<TPrcResponse> pendingStream_;
};

// "Brandel" "Home_" language ".rpt" in the templates folder, or the desktop
// manager's template when that is given and exists.
std::string LocalHomePageTemplate(const std::string& desktopTemplate);
// The actions whose menu entries the local home page names: its parameter
// "menu_" + action keeps the template's text where the menu offers the action
// and is emptied where it does not.
const std::vector<std::string>& HomePageMenuActions();
// Runs the local template into the reports folder; the page file, or empty
// with error.
std::string RunLocalHomePage(const std::string& templateFile, const std::string& params, std::string& error);

}  // namespace kx
