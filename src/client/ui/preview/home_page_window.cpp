/*
 * Shows the program's home page and inline reports in a browser, with a second page for progress
 * and errors. RequestHomePage either asks the server or runs the local template; replies arrive in
 * ProcessCommand and ProcessStream. Navigation is mostly queued: a method stores the target, sets
 * navigateTag_ and starts TimerNavigate, and NavigateTimerTick carries it out once the browser is
 * idle. PageState tells a home page from an inline report and decides what Refresh repeats. Two
 * busy signs exist side by side: IsBusy asks the browser, while busy_ also covers the wait for a
 * server reply.
 */
#include "client/ui/preview/home_page_window.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEngineHttpRequest>

#include <filesystem>

#include "client/core/connections/connection_data.h"
#include "client/core/connections/connection_rec.h"
#include "client/core/net/oms_request.h"
#include "client/core/options/kartex_conf.h"
#include "client/core/session/refresh_event.h"
#include "client/ui/browser/app_link_page.h"
#include "client/ui/browser/kx_web_browser.h"
#include "client/ui/preview/server_text.h"
#include "common/files/atomic_file.h"
#include "common/files/file_utils.h"
#include "common/files/folders.h"
#include "common/files/version_info.h"
#include "common/language/language_manager.h"
#include "common/logging/logger.h"
#include "common/templates/reports/report_streams.h"
#include "common/text/date_format.h"
#include "common/text/format_settings.h"
#include "common/text/quoted_pair.h"
#include "common/text/str_utils.h"
#include "common/ui/dialogs/message_dialog.h"

namespace kx {

// The window's page: in-program links go to the window, never to the engine.
class THomePagePage : public TAppLinkPage {
public:
    explicit THomePagePage(TfrmHomePage& window) : TAppLinkPage(&window), window_(window) {}

protected:
    // Returning false keeps the link away from the engine; the window then runs it from its timer.
    // Other addresses go on to TAppLinkPage.
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
        // A relative link such as "tsp?a=1" arrives already resolved against the page's address,
        // so it is recognised by its file name and cut back to "tsp?a=1". The query stays encoded.
        const bool tsp = url.fileName() == QLatin1String("tsp") && url.hasQuery();
        const std::string text =
            tsp ? "tsp?" + url.query(QUrl::FullyEncoded).toStdString() : url.toEncoded().toStdString();
        // Only the first four characters are lowered for the comparison; the link itself is passed
        // on with its letter case unchanged.
        std::string head = text.substr(0, 4);
        for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (head == "app:" || head == "tsp?") {
            window_.InterceptLink(text);
            return false;
        }
        if (isMainFrame) {
            window_.edBrowserURL->setText(url.toString());
            // Going back from a report to the home page involves no request, so the state is
            // restored here when the address contains the home page's file name. Without it
            // Refresh would repeat the report.
            if (window_.PageState != kHomePageShown && !window_.HomePageName.empty() &&
                text.find(window_.HomePageName) != std::string::npos)
                window_.SetPageState(kHomePageShown);
        }
        return TAppLinkPage::acceptNavigationRequest(url, type, isMainFrame);
    }

private:
    TfrmHomePage& window_;
};

namespace {

// Values of navigateTag_, telling NavigateTimerTick what is waiting: nothing, the address in
// NavigateURL, the reply in pendingStream_ or the link in PendingNavigation. There is one tag, so
// a newer navigation replaces the one waiting.
constexpr int kHomeNavigateNone = -1;
constexpr int kHomeNavigateUrl = 0;
constexpr int kHomeNavigateStream = 1;
constexpr int kHomeNavigateLink = 2;

// Without a space find returns npos, and substr then gives the whole text.
std::string FirstWord(const std::string& text) { return text.substr(0, text.find(' ')); }

// Compares without regard to letter case, byte by byte. Equal lengths are checked first, so the
// loop can index both texts; the cast is needed because tolower is undefined for negative char
// values.
bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

// The order matters: CreateActions connects to the widgets of CreateParts, and AfterLanguageChange
// and SetToolBarShown use the actions. The home page is not requested here but in SetConnection.
TfrmHomePage::TfrmHomePage(QWidget* parent) : TQVC_Form(parent) {
    setObjectName("frmHomePage");
    KeyPreview = true;
    CreateParts();
    CreateActions();
    // The timer repeats every 5 ms until a tick finds the browser idle and stops it.
    TimerNavigate.setInterval(5);
    connect(&TimerNavigate, &QTimer::timeout, this, [this] { NavigateTimerTick(); });
    AfterLanguageChange();
    SetToolBarShown(KartexConf().ShowHomePageToolBar);
    resize(800, 600);
}

// Calls the base class's SetConnection directly, because this class's own version is the one that
// asks for a home page.
TfrmHomePage::~TfrmHomePage() {
    BeginDestroy();
    Closing = true;
    TimerNavigate.stop();
    if (Connection) TQVC_Form::SetConnection(nullptr);
}

void TfrmHomePage::CreateParts() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ToolBar = new QToolBar(this);
    ToolBar->setObjectName("ToolBar");
    layout->addWidget(ToolBar);
    pages_ = new QStackedWidget(this);
    layout->addWidget(pages_, 1);
    pWebBrowser = new QWidget(pages_);
    pWebBrowser->setObjectName("pWebBrowser");
    auto* browserLayout = new QVBoxLayout(pWebBrowser);
    browserLayout->setContentsMargins(0, 0, 0, 0);
    WebBrowser = new TKxWebBrowser(pWebBrowser);
    WebBrowser->setObjectName("WebBrowser");
    // The page must be replaced before CreateActions connects to page(), otherwise the back and
    // forward actions would follow a page no longer in use.
    WebBrowser->setPage(new THomePagePage(*this));
    browserLayout->addWidget(WebBrowser);
    pWbProgress = new QWidget(pages_);
    pWbProgress->setObjectName("pWbProgress");
    auto* messageLayout = new QVBoxLayout(pWbProgress);
    pProgress = new QWidget(pWbProgress);
    pProgress->setObjectName("pProgress");
    ProgressBar = new QProgressBar(pProgress);
    ProgressBar->setObjectName("ProgressBar");
    // An empty range makes Qt show a moving bar without a percentage, as the length of the work is
    // not known.
    ProgressBar->setRange(0, 0);
    (new QVBoxLayout(pProgress))->addWidget(ProgressBar);
    pErrTop = new QWidget(pWbProgress);
    pErrTop->setObjectName("pErrTop");
    new QHBoxLayout(pErrTop);
    wbProgress = new QPlainTextEdit(pWbProgress);
    wbProgress->setObjectName("wbProgress");
    wbProgress->setReadOnly(true);
    messageLayout->addWidget(pProgress);
    messageLayout->addWidget(pErrTop);
    messageLayout->addWidget(wbProgress, 1);
    pages_->addWidget(pWebBrowser);
    pages_->addWidget(pWbProgress);
    // Created here but placed on the tool bar by CreateActions. The page's navigation handler
    // writes the address into it, so it is read-only.
    edBrowserURL = new QLineEdit(this);
    edBrowserURL->setObjectName("edBrowserURL");
    edBrowserURL->setReadOnly(true);
    edBrowserURL->setFrame(false);
    connect(WebBrowser, &QWebEngineView::loadStarted, this, [this] { SetBusy(true); });
    connect(WebBrowser, &QWebEngineView::loadFinished, this, [this] {
        SetActiveControl(nullptr);
        // The window's zoom is applied again after each load, so that a newly loaded page is shown
        // with it too.
        ApplyZoom();
        SetBusy(false);
        UpdateActions();
    });
    connect(WebBrowser, &QWebEngineView::titleChanged, this, [this](const QString& title) {
        if (title.isEmpty()) return;
        // A page without a title of its own can report its address instead. For about: and data:
        // addresses the caption falls back to the window's translated name.
        const std::string text = title.startsWith("about:") || title.startsWith("data:")
                                     ? LangComponentProperty("TfrmHomePage", "self", "Hint", "Domovská stránka")
                                     : title.toStdString();
        if (text != GetCaption()) SetCaption(text);
    });
    connect(WebBrowser, &QWebEngineView::urlChanged, this, [this] { UpdateActions(); });
}

// True only while the browser itself is loading. The wait for a server reply is not included;
// busy_ covers that.
bool TfrmHomePage::IsBusy() const { return WebBrowser->ReadyState() == 1; }

void TfrmHomePage::ApplySecurityLevel(int level) {
    TQVC_Form::ApplySecurityLevel(level);
    for (QAction* action : {acSaveAs, acSaveAsHTML, acSendAsAttach, miShowToolBar}) action->setVisible(level != 0);
}

void TfrmHomePage::GetDesktopProperties(StringList& paths, bool& isVisible) {
    TQVC_Form::GetDesktopProperties(paths, isVisible);
    paths.push_back("Zoom");
}

// Sets status to 2 when the window cannot refresh now and to 1 when the event has been dealt with.
// Event kinds that do not concern the home page, and a switched-off RefreshHomePage option, also
// give 1.
void TfrmHomePage::DoRefreshEvent(const TRefreshEvent& event, int, int& status) {
    // acStop is enabled exactly while busy_ is set, so this also catches a page requested from the
    // server but not yet loading.
    if (IsBusy() || acStop->isEnabled() || !acRefresh->isEnabled()) {
        status = 2;
        return;
    }
    status = 1;
    const int kind = event.Key.Kind;
    if (kind == 4 || kind == 6 || kind == 9 || kind == 10 || kind == 11) return;
    if (KartexConf().RefreshHomePage) acRefresh->trigger();
}

bool TfrmHomePage::AcceptsCommand(std::string_view name) const {
    // The commas on both sides make it a whole-name match: "system.inline" is not accepted,
    // although it is the beginning of a listed name.
    return std::string_view(",system.inlineReport,").find("," + std::string(name) + ",") != std::string_view::npos;
}

// Turns the command's parameters into the same kind of link a page would contain, with the
// template's location first and the others after it. Does nothing without a command.
void TfrmHomePage::ApplyCommand() {
    if (!CommandRequest) return;
    const TOMS_Request& request = *CommandRequest;
    std::string link = "app:inlineReport location=" + TrimWhiteSpace(request.GetParam("tmplLocation"));
    for (int i = 0; i < request.GetParamCount(); ++i) {
        const std::string name = request.GetParamName(i);
        if (name == "tmplLocation") continue;
        link += "," + QuotedPair(name + "=" + request.GetParamValue(i));
    }
    // The link is kept because ProcessPendingStream looks at its beginning to recognise an inline
    // report, and copies it to SavedNavigation for Refresh.
    PendingNavigation = link;
    navigateTag_ = kHomeNavigateLink;
    NavigateAppLink(PendingNavigation, WebBrowser);
}

void TfrmHomePage::SetConnection(TConnectionRec* connection) {
    // Setting the same connection again would only reload the page. Null is let through even when
    // there was no connection before, as that is how the local home page gets shown.
    if (connection && connection == Connection) return;
    TQVC_Form::SetConnection(connection);
    // A navigation still waiting belongs to the previous connection and is dropped before the new
    // home page is requested.
    TimerNavigate.stop();
    navigateTag_ = kHomeNavigateNone;
    if (!Closing) RequestHomePage();
}

// Closing is set first so that work done during the close does not ask for a new home page.
// Pending navigation is cancelled before the connection is released through the base class.
void TfrmHomePage::DoClose(TCloseAction& action) {
    Closing = true;
    TimerNavigate.stop();
    navigateTag_ = kHomeNavigateNone;
    SetBusy(false);
    if (Connection) TQVC_Form::SetConnection(nullptr);
    if (IsBusy()) WebBrowser->Stop();
    action = caFree;
    TQVC_Form::DoClose(action);
}

// ------------------------------------------------------------------ pages

void TfrmHomePage::SetPageState(int state) {
    // The previous state is overwritten even when the state does not change. Two reports in a row
    // therefore leave both fields at kInlineReportShown, which NavigateTimerTick uses to choose
    // between reloading and navigating.
    PrevPageState = PageState;
    PageState = state;
    UpdateActions();
}

void TfrmHomePage::SetBusy(bool busy) {
    // Load signals and replies may report the same state repeatedly; only a real change updates
    // acStop and the window list.
    if (busy == busy_) return;
    busy_ = busy;
    acStop->setEnabled(busy);
    UpdateWindowList(this, 0, 0);
}

// Kind 1 shows text as progress and kind 2 as an error, both at once and without touching the
// browser. Otherwise text is a file or address that is queued for the timer; an empty one only
// brings the browser page to the front and cancels what was waiting.
void TfrmHomePage::ShowPage(int kind, const std::string& text, bool force) {
    if ((kind == 1 || kind == 2) && !force) {
        pages_->setCurrentWidget(pWbProgress);
        wbProgress->setPlainText(QString::fromStdString(text));
        pErrTop->setVisible(kind == 2);
        pProgress->setVisible(kind == 1);
        return;
    }
    pages_->setCurrentWidget(pWebBrowser);
    wbProgress->clear();
    TimerNavigate.stop();
    NavigateURL = text;
    // The timer does nothing while the browser is loading, so the old load is stopped to let the
    // new address start soon.
    if (IsBusy()) WebBrowser->Stop();
    if (!text.empty()) {
        navigateTag_ = kHomeNavigateUrl;
        TimerNavigate.start();
    } else {
        navigateTag_ = kHomeNavigateNone;
    }
}

void TfrmHomePage::ShowError(const std::string& text) {
    ShowPage(2, LangConst("STR_ERROR", "Chyba") + " \n" + ServerTextWithLineBreaks(text), false);
}

// Builds the comma-separated name=value pairs for the template, used for both the server's and the
// local home page. The result starts without a comma, so callers put their own in front of it.
std::string TfrmHomePage::BuildHomePageParams() const {
    const TVersionInfo& version = ProgramVersionInfo();
    std::string text = QuotedPair("desktop=" + ToPlainAlphaNum(DesktopName)) + "," +
                       QuotedPair(std::string("firstload=") + (FirstLoad ? "1" : "0")) + "," +
                       QuotedPair("productname=" + version.GetProductName()) + "," +
                       QuotedPair("build=" + version.GetFileVersion()) + "," +
                       QuotedPair("productversion=" + version.GetProductVersion()) + "," +
                       QuotedPair("versiondate=" + FormatDateTime(RegionalSettings()->shortDateFormat,
                                                                  version.GetFileDate(), *RegionalSettings()));
    if (NoServer) text += "," + QuotedPair("noserver=1");
    if (NoDatabase) text += "," + QuotedPair("nodatabase=1");
    // The server name is passed only while the socket is connected and the database alias only
    // after login, so the template can tell the two stages apart.
    if (Connection && IsConnected(Connection->Socket.get()))
        text += "," + QuotedPair("connserver=" + ToPlainAlphaNum(Connection->Server.str()));
    if (Connection && Connection->LoginState == lsLoggedIn)
        text += "," + QuotedPair("conndbalias=" + ToPlainAlphaNum(Connection->Alias.str()));
    // Only actions that are not offered are listed, with an empty value: a refused acSearch adds
    // menu_acSearch=. Without the MenuOffers callback nothing is added.
    if (MenuOffers)
        for (const std::string& action : HomePageMenuActions())
            if (!MenuOffers(action)) text += "," + QuotedPair("menu_" + action + "=");
    std::string resources = ClientFolders().InstallTemplatesFolder;
    while (!resources.empty() && (resources.back() == '/' || resources.back() == '\\')) resources.pop_back();
    for (char& c : resources)
        if (c == '\\') c = '/';
    return text + "," + QuotedPair("resources=file://" + resources);
}

// With a connection this only shows the progress page and sends the command. The page comes later
// as a stream named homePage, or ProcessCommand receives a homePage event with "none" or an error
// text.
void TfrmHomePage::RequestHomePage() {
    SetPageState(kHomePageShown);
    if (!Connection) {
        ShowLocalHomePage();
        return;
    }
    const std::string params = BuildHomePageParams();
    SetBusy(true);
    ShowPage(1,
             LangFormat("PG_CREATINGREPORT", {LangComponentProperty("TfrmMain", "acHomePage", "Caption", "Domů")},
                        "Vytvářím %s ..."),
             false);
    std::string sol;
    AddSolIdParam(0, sol);
    SendCommand("getHomePage", "main=1,langid=" + LanguageManager().GetLangID() + "," + params + sol);
}

// Runs the template at once, without waiting for a reply. ShownFile is cleared before the result
// is checked, so that after a failure Refresh does not compare against an earlier page.
void TfrmHomePage::ShowLocalHomePage() {
    SetBusy(true);
    TimerNavigate.stop();
    navigateTag_ = kHomeNavigateNone;
    std::string error;
    const std::string page = RunLocalHomePage(LocalHomePageTemplate(HomePageTemplate), BuildHomePageParams(), error);
    ShownFile.clear();
    SetPageState(kHomePageShown);
    SetBusy(false);
    if (page.empty()) {
        // The user reads what failed in his language; the file and the
        // engine's own words go to the log.
        LogMsg("Local home page: " + error);
        ShowError(LangConst("HP_LOCAL_FAILED", "Výchozí domovskou stránku se nepodařilo zobrazit."));
        return;
    }
    ShownFile = page;
    ShowPage(0, page, false);
}

// ------------------------------------------------------------------ replies

void TfrmHomePage::ProcessCommand(TPrcResponse& response) {
    if (!Connection) return;
    // The reply replaces a navigation still waiting: a tick that comes after this finds no tag and
    // does nothing.
    navigateTag_ = kHomeNavigateNone;
    if (SameText(response.Event, "homePage")) {
        SetBusy(false);
        HomePageName.clear();
        // "none" means that the server has no home page, so the local one is used; other contents
        // are an error text. Clearing the name first keeps acEditHomePage disabled for the local
        // page.
        if (response.Params == "none") ShowLocalHomePage();
        else
            ShowError(response.Params);
    } else if (SameText(response.Event, "commandFail") || SameText(response.Event, "commandWarning")) {
        SetBusy(false);
        ShowError(response.Params);
    }
}

void TfrmHomePage::ProcessStream(TPrcResponse& response) {
    if (!Connection) return;
    // Keeps a copy, because the reply is processed in a later timer tick, after this call has
    // returned. A newer stream replaces one not processed yet.
    pendingStream_ = response.CreateCopy();
    NavigateURL.clear();
    if (IsBusy()) WebBrowser->Stop();
    navigateTag_ = kHomeNavigateStream;
    TimerNavigate.start();
}

void TfrmHomePage::NavigateTimerTick() {
    if (Destroying()) {
        TimerNavigate.stop();
        return;
    }
    // The timer is left running, so the same navigation is tried again at the next tick.
    if (IsBusy()) return;
    TimerNavigate.stop();
    // The tag is taken and reset before acting, because the steps below may queue another one: a
    // stream ends in ShowPage, which sets the tag to kHomeNavigateUrl and restarts the timer.
    // Resetting afterwards would lose that address.
    const int tag = navigateTag_;
    navigateTag_ = kHomeNavigateNone;
    if (tag == kHomeNavigateUrl) {
        // ShowPage is given plain file paths as well as addresses; fromUserInput makes a file
        // address of an absolute path.
        const QUrl target = QUrl::fromUserInput(QString::fromStdString(NavigateURL));
        // A report replaced by another at the same address is reloaded, so that its new content is
        // read.
        if (PrevPageState == kInlineReportShown && PageState == kInlineReportShown && WebBrowser->url() == target)
            WebBrowser->reload();
        else
            WebBrowser->Navigate(QWebEngineHttpRequest(target));
    } else if (tag == kHomeNavigateStream) {
        NavigateURL.clear();
        ProcessPendingStream();
    } else if (tag == kHomeNavigateLink) {
        NavigateAppLink(PendingNavigation, WebBrowser);
    }
}

// Unpacks the stream into the reports folder and shows its main file. Only a home page changes
// PageState and the remembered names; for a report the caller has already set the state.
void TfrmHomePage::ShowContainer(const std::string& stream, bool homePage) {
    const std::string folder = ClientFolders().ReportsFolder;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (!std::filesystem::is_directory(folder, ec)) {
        SetBusy(false);
        return;
    }
    std::string mainFile;
    ExtractReportStreams(stream, folder, mainFile);
    const bool exists = !mainFile.empty() && std::filesystem::is_regular_file(mainFile, ec);
    if (homePage) {
        if (!exists) return;
        SetPageState(kHomePageShown);
        ShownFile = mainFile;
        ShowPage(0, mainFile, false);
        // The name is kept without folder and extension, so "/reports/main.htm" gives "main". The
        // page's navigation handler searches addresses for it, and loadFinished later updates
        // acEditHomePage with it.
        HomePageName = std::filesystem::path(mainFile).stem().string();
        return;
    }
    if (exists) ShowPage(0, mainFile, false);
    else
        ShowPage(2, "Template not found.", false);
}

void TfrmHomePage::ProcessPendingStream() {
    if (!pendingStream_) return;
    // The reply is moved out and the member emptied first, so a stream is handled only once.
    const TPrcResponse reply = std::move(*pendingStream_);
    pendingStream_.reset();
    if (!reply.StreamName.empty()) {
        const std::string word = FirstWord(reply.StreamName);
        if (word == "homePage") {
            ShowContainer(reply.Stream, true);
        } else if (word == "inlineReportAsMHT" || word == "inlineObjectsSheet") {
            // Remembers the link that produced this report, since PendingNavigation is overwritten
            // by the next link; Refresh runs the saved one again.
            SavedNavigation = PendingNavigation;
            SetPageState(kInlineReportShown);
            // The report is one .mht file, written under a unique name so that an earlier report
            // is not overwritten.
            const std::string file = GetUniqueFileName(ClientFolders().ReportsFolder,
                                                       reply.IsMfStream ? "mfStream" : "stream", ".mht");
            std::error_code ec;
            if (!file.empty()) WriteFileAtomic(file, reply.Stream);
            if (!file.empty() && std::filesystem::is_regular_file(file, ec)) ShowPage(0, file, false);
            else
                ShowPage(2, "Template not found.", false);
        } else {
            // Other stream names carry an error: "Fail no access" shows "Fail" in the heading and
            // "no access" below it. The length check keeps substr within the text when there is
            // only one word.
            const std::string rest = reply.StreamName.size() > word.size() ? reply.StreamName.substr(word.size() + 1) : "";
            ShowPage(2, LangConst("STR_ERROR", "Chyba") + " " + word + ": \n" + ServerTextWithLineBreaks(rest), false);
        }
        return;
    }
    // A stream without a name is recognised by the link that asked for it; "app:inlineReport" is
    // exactly 16 characters long.
    if (SameText(PendingNavigation.substr(0, 16), "app:inlineReport")) {
        SavedNavigation = PendingNavigation;
        SetPageState(kInlineReportShown);
    }
    if (reply.IsMfStream) ShowContainer(reply.Stream, false);
}

// Called while the engine is still deciding about the navigation, so the link is only stored and
// runs from the timer after that call has returned.
void TfrmHomePage::InterceptLink(const std::string& url) {
    PendingNavigation = url;
    navigateTag_ = kHomeNavigateLink;
    TimerNavigate.start();
}

void TfrmHomePage::Refresh() {
    // While the browser is loading, the request only stops the load and tells the user; a further
    // request is needed to refresh.
    if (IsBusy() && WebBrowser->ReadyState() == 1) {
        WebBrowser->Stop();
        MsgBox(LangConst("MT_WAITFOR", "Váš požadavek se zpracovává, vyčkejte prosím."),
               LangConst("MT_INFORMATION", "Informace"), MB_ICONINFORMATION);
        return;
    }
    // Here the browser is idle but a reply is still awaited, so the same page is not requested
    // twice.
    if (busy_) return;
    const std::string url = WebBrowser->url().toString().toStdString();
    const bool localFile = url.find("file://") != std::string::npos;
    const std::string shown = std::filesystem::path(ShownFile).filename().string();
    if (PageState == kHomePageShown ||
        (localFile && !shown.empty() && SameText(url.substr(url.rfind('/') + 1), shown))) {
        RequestHomePage();
    } else if (PageState == kInlineReportShown) {
        // An inline report is produced again by repeating its link, which the timer runs once the
        // browser is idle.
        NavigateURL.clear();
        PendingNavigation = SavedNavigation;
        navigateTag_ = kHomeNavigateLink;
        TimerNavigate.start();
    } else if (localFile) {
        RequestHomePage();
    } else {
        WebBrowser->reload();
    }
}

}  // namespace kx
