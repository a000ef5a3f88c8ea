/*
 * Opens help topics in an embedded browser and keeps the caption, address line and buttons in step
 * with the page. A request passes through ShowTopic, which stores the topic and starts a timer;
 * TimerShowTimer then waits for a ready browser, navigates and notes the language used, and
 * PageLoaded finishes the caption. AfterLanguageChange uses that noted language to decide whether
 * the page must be opened again. InstallHelpWindow connects all this to the main window through a
 * class factory and a topic hook, which share one tracked window.
 */
#include "client/ui/help/help_window.h"

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWebEngineHistory>

#include "client/ui/browser/chm_scheme.h"
#include "client/ui/browser/kx_web_browser.h"
#include "client/ui/lang_text.h"
#include "client/ui/main/main_form.h"
#include "common/files/version_info.h"
#include "common/language/language_manager.h"
#include "common/ui/controls/colour_drawing.h"
#include "common/ui/model/translate_form.h"
#include "common/ui/named_action.h"

namespace kx {

namespace {

// Milliseconds, used both as the delay before a topic opens and as the pause between checks of a
// busy browser.
constexpr int kHelpShowInterval = 200;
// Ready states of the browser that let a page be opened; a fresh browser
// that holds nothing yet (0) is ready too.
bool HelpBrowserReady(int state) { return state == 0 || state == 3 || state == 4; }

// The QPointer turns null by itself when the window is destroyed, so HelpWindowInstance doesn't
// return a dangling pointer after a close.
QPointer<TfrmHelpWin>& HelpWindowRef() {
    static QPointer<TfrmHelpWin> window;
    return window;
}

QAction* HelpAction(QWidget* owner, const char* name, const QString& text) {
    return AddNamedAction(owner, name, text);
}

}  // namespace

TfrmHelpWin* HelpWindowInstance() { return HelpWindowRef().data(); }

TfrmHelpWin::TfrmHelpWin(QWidget* owner) : TQVC_Form(owner) {
    setObjectName("frmHelpWin");
    setWindowFlag(Qt::Window);
    HelpWindowRef() = this;
    acBackward = HelpAction(this, "acBackward", LangText("HELPWIN_BACK", "Zpět"));
    acForward = HelpAction(this, "acForward", LangText("HELPWIN_FORWARD", "Vpřed"));
    acHome = HelpAction(this, "acHome", LangText("HELPWIN_HOME", "Úvodní stránka"));
    acPrint = HelpAction(this, "acPrint", LangText("HELPWIN_PRINT", "Tisk"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* menu = new QMenuBar(this);
    miMain = menu->addMenu(QString());
    miMain->setObjectName("miMain");
    auto* tools = new QToolBar(this);
    for (QAction* a : {acBackward, acForward, acHome, acPrint}) {
        miMain->addAction(a);
        tools->addAction(a);
    }
    layout->setMenuBar(menu);
    layout->addWidget(tools);
    WebBrowser = new TKxWebBrowser(this);
    WebBrowser->setObjectName("WebBrowser");
    layout->addWidget(WebBrowser, 1);
    StatusBar = new QStatusBar(this);
    stText = new QLabel(StatusBar);
    stAddress = new QLabel(StatusBar);
    stThird = new QLabel(StatusBar);
    // Hovered links and addresses come from the page, so plain text keeps markup in them from
    // being rendered in the status bar.
    for (QLabel* l : {stText, stAddress, stThird}) l->setTextFormat(Qt::PlainText);
    StatusBar->addWidget(stText, 1);
    StatusBar->addWidget(stAddress, 2);
    StatusBar->addWidget(stThird);
    layout->addWidget(StatusBar);

    TimerShow.setInterval(kHelpShowInterval);
    // Each start fires once, so TimerShowTimer has to start the timer again when it wants another
    // try.
    TimerShow.setSingleShot(true);
    connect(&TimerShow, &QTimer::timeout, this, [this] { TimerShowTimer(); });
    connect(acBackward, &QAction::triggered, WebBrowser, &QWebEngineView::back);
    connect(acForward, &QAction::triggered, WebBrowser, &QWebEngineView::forward);
    connect(acHome, &QAction::triggered, this, [this] { acHomeExecute(); });
    connect(acPrint, &QAction::triggered, this, [this] { acPrintExecute(); });
    connect(WebBrowser, &QWebEngineView::loadFinished, this, [this](bool ok) { PageLoaded(ok); });
    // The address also changes when the user follows a link or goes back, not just through
    // ShowTopic, so the buttons are refreshed here too.
    connect(WebBrowser, &QWebEngineView::urlChanged, this, [this](const QUrl& url) {
        ShowAddress(url.toString());
        UpdateActions();
    });
    connect(WebBrowser->page(), &QWebEnginePage::linkHovered, stText, &QLabel::setText);
    UpdateActions();
    // Sets the first captions. No page is reopened at this point, because shownLang_ is still
    // empty.
    AfterLanguageChange();
}

TfrmHelpWin::~TfrmHelpWin() { TimerShow.stop(); }

std::string TfrmHelpWin::GetWindowHint() const { return LangConst("TFRMHELPWIN_HINT", "Nápověda"); }

void TfrmHelpWin::AfterLanguageChange() {
    TQVC_Form::AfterLanguageChange();
    TranslateForm(this, nullptr, "TfrmHelpWin");
    miMain->setTitle(QString::fromStdString(GetWindowHint()));
    const std::string lang = LanguageManager().GetLangID();
    const std::string shown = "/" + shownLang_ + "/";
    const QString page = WebBrowser->url().toString();
    // The page is reopened only if its address lies in the folder of the language last navigated
    // in, for example "/CS/" when shownLang_ is "CS".
    if (!shownLang_.empty() && !page.isEmpty() && page.contains(QString::fromStdString(shown), Qt::CaseInsensitive)) {
        // The same page in the folder of the new language.
        const QString topic = QString::fromStdString(topic_).replace(QString::fromStdString(shown),
                                                                     QString::fromStdString("/" + lang + "/"),
                                                                     Qt::CaseInsensitive);
        // A topic without a language folder passes through the replacement unchanged. It is still
        // requested again, so TopicUrl builds its address anew.
        ShowTopic(topic.toStdString());
    }
}

void TfrmHelpWin::ShowTopic(const std::string& topic) {
    // Restarting the timer lets the last of several quick requests win: two topics 50 ms apart
    // lead to one navigation, 200 ms after the second.
    TimerShow.stop();
    topic_ = LanguageManager().GetLangID() == "EN" ? std::string(kStartPage) : topic;
    TimerShow.start();
}

std::string TfrmHelpWin::TopicUrl() const {
    // HelpFile is set after construction and may be unset, in which case an empty file name is
    // passed on.
    return ProgramHelpUrl(HelpFile ? HelpFile() : std::string(), topic_);
}

void TfrmHelpWin::TimerShowTimer() {
    TimerShow.stop();
    if (Destroying()) return;
    // A browser that is still loading is left alone and asked again after the interval, for as
    // long as it takes. The topic is read after this wait, so a newer one is picked up.
    if (!HelpBrowserReady(WebBrowser->ReadyState())) {
        TimerShow.start();
        return;
    }
    const std::string url = TopicUrl();
    ShowAddress(QString::fromStdString(url));
    WebBrowser->NavigateTo(url);
    // Recorded when navigation starts, not when the page has loaded, so it names the language of
    // the latest request.
    shownLang_ = LanguageManager().GetLangID();
}

void TfrmHelpWin::PageLoaded(bool ok) {
    UpdateActions();
    // A failed load clears the address but leaves the caption of the previous page.
    if (!ok) {
        stAddress->clear();
        return;
    }
    QString title = WebBrowser->title();
    const QString product = QString::fromStdString(ProgramVersionInfo().GetProductName());
    // Help pages can carry a placeholder in their titles. Its first occurrence, in either letter
    // case, gives way to the product name.
    const qsizetype at = title.indexOf(TfrmMain::kProductNamePlaceholder, 0, Qt::CaseInsensitive);
    if (at >= 0) title.replace(at, qsizetype(std::string_view(TfrmMain::kProductNamePlaceholder).size()), product);
    const QString hint = QString::fromStdString(GetWindowHint()).trimmed();
    // The hint "Nápověda" and the title "Tisk" give "Nápověda - Tisk"; a blank hint leaves the
    // title alone.
    SetCaption((hint.isEmpty() ? title : hint + " - " + title).toStdString());
    ShowAddress(WebBrowser->url().toString());
}

void TfrmHelpWin::ShowAddress(const QString& url) {
    std::string shortened;
    const QFontMetrics metrics(stAddress->font());
    // The floor of 16 keeps the width usable while the label is narrow: 400 pixels leave 384, but
    // 20 give 16 rather than 4. An empty result falls back to the full address.
    MinimizeTextToWidth(url.toStdString(), &metrics, std::max(16, stAddress->width() - 16), kPathEllipsis, shortened);
    stAddress->setText(QString::fromStdString(shortened.empty() ? url.toStdString() : shortened));
}

void TfrmHelpWin::UpdateActions() {
    acBackward->setEnabled(WebBrowser->history()->canGoBack());
    acForward->setEnabled(WebBrowser->history()->canGoForward());
    acPrint->setEnabled(!WebBrowser->url().isEmpty());
}

void TfrmHelpWin::acPrintExecute() {
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted) WebBrowser->print(&printer);
}

void InstallHelpWindow(TfrmMain& main) {
    // Both callbacks can outlive the main window, so they hold a guarded pointer and test it
    // before use.
    QPointer<TfrmMain> host(&main);
    main.FormClasses.Register("TfrmHelpWin", [host](QWidget* owner, const std::string&) -> QWidget* {
        // Creating the class a second time hands back the open window, which keeps this factory to
        // a single instance.
        if (TfrmHelpWin* open = HelpWindowInstance()) return open;
        auto* window = new TfrmHelpWin(owner);
        // Closing deletes the window, so the next request builds a new one instead of showing a
        // hidden one.
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->HelpFile = [host] { return host ? host->HelpFileName() : std::string(); };
        return window;
    });
    main.Hooks.HelpWindowTopic = [host](const std::string& topic, bool open) {
        TfrmHelpWin* window = HelpWindowInstance();
        // With open false an existing window merely changes its topic; none is created, shown or
        // raised.
        if (!window && open && host) {
            const TFormClass* cls = host->FormClasses.Find("TfrmHelpWin");
            window = cls && cls->Create ? qobject_cast<TfrmHelpWin*>(cls->Create(host, {})) : nullptr;
        }
        if (!window) return;
        window->ShowTopic(topic);
        if (open) {
            window->show();
            window->raise();
        }
    };
}

}  // namespace kx
