// The home page window's actions, zoom, tool bar and language texts.
#include <QAction>
#include <QCursor>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QWebEngineHistory>

#include "client/core/net/oms_request.h"
#include "client/core/options/kartex_conf.h"
#include "client/ui/browser/kx_web_browser.h"
#include "client/ui/preview/home_page_window.h"
#include "client/ui/preview/web_page_actions.h"
#include "common/language/language_manager.h"

namespace kx {
namespace {

// Looks a text up under TfrmReportsUI instead of under this window's own name, so the common page
// actions take their captions and hints from that form's language entries; def is the Czech
// fallback.
std::string ReportsText(const char* component, const char* property, const char* def) {
    return LangComponentProperty("TfrmReportsUI", component, property, def);
}

void SetTexts(QAction* action, const std::string& caption, const std::string& hint) {
    action->setText(QString::fromStdString(caption));
    action->setToolTip(QString::fromStdString(hint));
}

}  // namespace

// Needs CreateParts to have run: the handlers connect to WebBrowser and its page, and the tool bar
// and error page filled here are created there. Captions are left empty, because
// AfterLanguageChange sets them afterwards and again at a language switch.
void TfrmHomePage::CreateActions() {
    // Takes the member pointer by reference and fills it in, so one call both creates the action
    // and stores it. The action is also added to the window itself, which keeps its shortcut
    // working there even when it sits in no menu or tool bar.
    auto make = [this](QAction*& action, const char* name, QKeySequence key = {}) {
        action = new QAction(this);
        action->setObjectName(name);
        if (!key.isEmpty()) action->setShortcut(key);
        addAction(action);
    };
    make(acBack, "acBack");
    make(acForward, "acForward");
    make(acStop, "acStop");
    make(acHome, "acHome");
    make(acRefresh, "acRefresh", QKeySequence("Ctrl+R"));
    make(acPrint, "acPrint");
    make(acPreview, "acPreview", QKeySequence("Ctrl+P"));
    make(acPageSetup, "acPageSetup");
    make(acSaveAs, "acSaveAs");
    make(acSaveAsHTML, "acSaveAsHTML", QKeySequence("Ctrl+S"));
    make(acSendMail, "acSendMail");
    make(acSendAsAttach, "acSendAsAttach");
    make(acFind, "acFind", QKeySequence("Ctrl+F"));
    make(acViewSource, "acViewSource");
    make(acCopy, "acCopy", QKeySequence("Ctrl+C"));
    make(acPaste, "acPaste", QKeySequence("Ctrl+V"));
    make(acEditHomePage, "acEditHomePage");
    make(acOpenNewWindow, "acOpenNewWindow");
    make(tbZoomPageInc, "tbZoomPageInc");
    make(tbZoomPageDec, "tbZoomPageDec");
    // Nothing has been loaded yet, so there is no history and nothing to stop. Back and forward
    // are switched later by the loadFinished handler below, acStop by SetBusy.
    acBack->setEnabled(false);
    acForward->setEnabled(false);
    acStop->setEnabled(false);
    // Builds the options when an action is triggered, not here: at this point acSaveAsHTML has no
    // text yet, and later the text follows the current language. The lambda holds only this, so
    // the handlers can copy it.
    const auto options = [this] { return HomePageOptions(acSaveAsHTML->text().toStdString()); };
    connect(acBack, &QAction::triggered, WebBrowser, &QWebEngineView::back);
    connect(acForward, &QAction::triggered, WebBrowser, &QWebEngineView::forward);
    connect(acStop, &QAction::triggered, WebBrowser, &QWebEngineView::stop);
    connect(acHome, &QAction::triggered, this, [this] { RequestHomePage(); });
    connect(acRefresh, &QAction::triggered, this, [this] { Refresh(); });
    connect(acPrint, &QAction::triggered, this, [this] { WebPagePrint(WebBrowser); });
    connect(acPreview, &QAction::triggered, this, [this] { WebPagePrintPreview(WebBrowser); });
    connect(acPageSetup, &QAction::triggered, this, [this] { WebPagePageSetup(WebBrowser); });
    connect(acSaveAs, &QAction::triggered, this, [this] { WebPageSaveAs(WebBrowser); });
    connect(acSaveAsHTML, &QAction::triggered, this, [this, options] { WebPageSaveAsHTML(WebBrowser, options()); });
    connect(acSendMail, &QAction::triggered, this, [this, options] { WebPageSend(WebBrowser, options()); });
    connect(acSendAsAttach, &QAction::triggered, this,
            [this, options] { WebPageSendAsAttachment(WebBrowser, options()); });
    connect(acFind, &QAction::triggered, this, [this] { WebPageFind(WebBrowser); });
    connect(acViewSource, &QAction::triggered, this, [this] { WebPageViewSource(WebBrowser); });
    connect(acCopy, &QAction::triggered, this, [this] { WebPageCopy(WebBrowser); });
    connect(acPaste, &QAction::triggered, this, [this] { WebPagePaste(WebBrowser); });
    connect(acEditHomePage, &QAction::triggered, this, [this] {
        auto request = std::make_unique<TOMS_Request>("action.acEditHomePage");
        ExecuteRequest(request);
    });
    // Hands the address shown now to a showReport request as its URL parameter. UpdateActions
    // enables this action only while an inline report is shown.
    connect(acOpenNewWindow, &QAction::triggered, this, [this] {
        auto request = std::make_unique<TOMS_Request>("showReport");
        request->Params = {"opennew=1", "show=simple", "URL=" + WebBrowser->url().toString().toStdString()};
        ExecuteRequest(request);
    });
    // The steps are percentage points added to zoom_, not factors; SetZoom limits the result.
    connect(tbZoomPageInc, &QAction::triggered, this, [this] { ZoomBy(25); });
    connect(tbZoomPageDec, &QAction::triggered, this, [this] { ZoomBy(-20); });
    // Connects to the page object, not to the view, so CreateParts must already have given the
    // browser its final page. History is read once a load has ended, because that is when going
    // back or forward may have become possible or impossible.
    connect(WebBrowser->page(), &QWebEnginePage::loadFinished, this, [this] {
        acBack->setEnabled(WebBrowser->history()->canGoBack());
        acForward->setEnabled(WebBrowser->history()->canGoForward());
    });
    ToolBar->addAction(acBack);
    ToolBar->addAction(acForward);
    ToolBar->addAction(acStop);
    ToolBar->addAction(acRefresh);
    ToolBar->addAction(acHome);
    ToolBar->addSeparator();
    ToolBar->addAction(acFind);
    ToolBar->addAction(tbZoomPageInc);
    ToolBar->addAction(tbZoomPageDec);
    ToolBar->addSeparator();
    pumPrint = new QMenu(this);
    pumPrint->setObjectName("pumPrint");
    pumPrint->addAction(acPrint);
    pumPrint->addAction(acPreview);
    pumPrint->addSeparator();
    pumPrint->addAction(acSaveAs);
    pumPrint->addAction(acSendAsAttach);
    // The action has to be on the tool bar before widgetForAction can return its button. With
    // MenuButtonPopup a click on the button itself prints, and only the arrow beside it opens
    // pumPrint.
    ToolBar->addAction(acPrint);
    if (auto* button = qobject_cast<QToolButton*>(ToolBar->widgetForAction(acPrint))) {
        button->setMenu(pumPrint);
        button->setPopupMode(QToolButton::MenuButtonPopup);
    }
    ToolBar->addWidget(edBrowserURL);
    miShowToolBar = new QAction(this);
    miShowToolBar->setObjectName("miShowToolBar");
    miShowToolBar->setCheckable(true);
    // Uses triggered, which Qt emits for a user's choice but not for setChecked. SetToolBarShown
    // can therefore set the check mark without coming back here and writing the option again.
    connect(miShowToolBar, &QAction::triggered, this, [this](bool shown) {
        KartexConf().ShowHomePageToolBar = shown;
        SetToolBarShown(shown);
    });
    pumContext = new QMenu(this);
    pumContext->setObjectName("pumContext");
    for (QAction* action : {acFind, acRefresh, acHome, acBack, acForward, acStop, acOpenNewWindow})
        pumContext->addAction(action);
    pumContext->addSeparator();
    for (QAction* action : {acCopy, acPaste, acPageSetup, acPrint}) pumContext->addAction(action);
    pumContext->addSeparator();
    pumContext->addAction(miShowToolBar);
    pumContext->addAction(acEditHomePage);
    // Gives the error page its own buttons for refresh and home. Each copies its caption from the
    // action whenever that changes, so AfterLanguageChange fills them in without knowing about
    // them. Only the text is copied, not the enabled state; a click on a button whose action is
    // disabled does nothing, because trigger ignores disabled actions.
    for (QAction* button : {acRefresh, acHome}) {
        auto* glow = new QPushButton(pErrTop);
        connect(glow, &QPushButton::clicked, button, &QAction::trigger);
        connect(button, &QAction::changed, glow, [glow, button] { glow->setText(button->text()); });
        pErrTop->layout()->addWidget(glow);
    }
    UpdateActions();
}

// Brings the actions in line with the document, the connection and PageState, so it has to run
// after a change to one of these; SetPageState, urlChanged and loadFinished call it. Back, forward
// and stop are not handled here.
void TfrmHomePage::UpdateActions() {
    const bool document = WebPageHasDocument(WebBrowser);
    for (QAction* action : {acRefresh, acPrint, acPageSetup, acSaveAs, acSaveAsHTML, acSendMail, acSendAsAttach, acFind,
                            acCopy, acPaste})
        action->setEnabled(document);
    acPreview->setEnabled(document);
    // HomePageName is set only when a home page has arrived from the server, so the local home
    // page, shown after the name was cleared, cannot be edited through this action.
    acEditHomePage->setEnabled(Connection && PageState == kHomePageShown && !HomePageName.empty());
    acOpenNewWindow->setEnabled(PageState == kInlineReportShown);
}

// Asks isHidden and not isVisible: a child widget counts as not visible while its window has not
// been shown, which would report a switched-on tool bar as off.
bool TfrmHomePage::ToolBarShown() const { return !ToolBar->isHidden(); }

// Keeps the menu's check mark and the tool bar in step. It does not save the option; the
// miShowToolBar handler does that when the user makes the choice.
void TfrmHomePage::SetToolBarShown(bool shown) {
    miShowToolBar->setChecked(shown);
    ToolBar->setVisible(shown);
}

// The zoom is in percent and is kept between kMinHomeZoom and kMaxHomeZoom. Zero means no value
// and leaves zoom_ as it is, but the current zoom is applied to the browser even then.
void TfrmHomePage::SetZoom(int zoom) {
    if (zoom != 0 && zoom != zoom_) zoom_ = std::clamp(zoom, kMinHomeZoom, kMaxHomeZoom);
    ApplyZoom();
}

void TfrmHomePage::ZoomBy(int step) { SetZoom(zoom_ + step); }

// The browser expects a factor, so 125 percent becomes 1.25. Dividing by 100.0 keeps the fraction
// that an integer division would drop.
void TfrmHomePage::ApplyZoom() { WebBrowser->setZoomFactor(zoom_ / 100.0); }

// Runs once at the end of construction and again at a language change, so it may only set texts.
// It needs the actions from CreateActions to exist.
void TfrmHomePage::AfterLanguageChange() {
    TQVC_Form::AfterLanguageChange();
    const std::string title = LangComponentProperty("TfrmHomePage", "self", "Hint", "Domovská stránka");
    SetCaption(title);
    SetTexts(acHome, title, title);
    struct TText {
        QAction* Action;
        const char* Component;
        const char* Caption;
    };
    // The component name is the key of the language entry and may differ from the action's own
    // name: acBack is looked up as acBackward and acSaveAsHTML as acSaveHTML. The Czech caption
    // serves as the default for both the caption and the hint.
    for (const TText& t : {TText{tbZoomPageInc, "tbZoomPageInc", "Zvětšit"}, TText{tbZoomPageDec, "tbZoomPageDec", "Zmenšit"},
                           TText{acBack, "acBackward", "Zpět"}, TText{acForward, "acForward", "Vpřed"},
                           TText{acStop, "acStop", "Zastavit"}, TText{acRefresh, "acRefresh", "Obnovit"},
                           TText{acPageSetup, "acPageSetup", "Vzhled stránky"}, TText{acPreview, "acPreview", "Náhled tisku"},
                           TText{acPrint, "acPrint", "Tisk"}, TText{acSaveAsHTML, "acSaveHTML", "Uložit jako HTML ..."},
                           TText{acSaveAs, "acSaveAs", "Uložit jako ..."}, TText{acSendMail, "acSendMail", "Odeslat ..."},
                           TText{acSendAsAttach, "acSendAsAttach", "Odeslat jako přílohu ..."}})
        SetTexts(t.Action, ReportsText(t.Component, "Caption", t.Caption), ReportsText(t.Component, "Hint", t.Caption));
    // The entry may carry an addition in brackets, which does not belong on this button. Text from
    // the first bracket on is cut, so "Find(text)" becomes "Find", while the default without a
    // bracket stays whole.
    std::string find = ReportsText("acFind", "Caption", "Najít");
    if (const size_t bracket = find.find('('); bracket != std::string::npos) find = find.substr(0, bracket);
    SetTexts(acFind, find, find);
    acCopy->setText(QString::fromStdString(LangComponentProperty("TfrmDocFrame", "acCopy", "Caption", "Kopírovat")));
    acPaste->setText(QString::fromStdString(LangComponentProperty("TfrmDocFrame", "acPaste", "Caption", "Vložit")));
    miShowToolBar->setText(QString::fromStdString(
        LangComponentProperty("TfrmHomePage", "miShowToolBar", "Caption", "Zobrazit panel nástrojů")));
    acEditHomePage->setText(QString::fromStdString(
        LangComponentProperty("TfrmHomePage", "acEditHomePage", "Caption", "Upravit domovskou stránku")));
    acOpenNewWindow->setText(QString::fromStdString(
        LangComponentProperty("TfrmHomePage", "acOpenNewWindow", "Caption", "Otevřít v novém okně")));
    acViewSource->setText(QString::fromStdString(
        LangComponentProperty("TfrmHomePage", "acViewSource", "Caption", "Zobrazit zdroj")));
}

// Opens the context menu for the right button of this window's own browser and ignores events of
// other views. The menu is placed at the mouse pointer's screen position, so no coordinates have
// to be converted.
void TfrmHomePage::BrowserMouseEvent(QEvent::Type type, Qt::MouseButton button, QWebEngineView* browser) {
    if (browser == WebBrowser && button == Qt::RightButton &&
        (type == QEvent::MouseButtonRelease || type == QEvent::ContextMenu))
        pumContext->popup(QCursor::pos());
}

}  // namespace kx
