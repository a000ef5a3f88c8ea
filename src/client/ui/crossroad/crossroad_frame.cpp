/*
 * Builds a widget with three tabbed web pages, each under its own text-only tool bar, and keeps
 * the history buttons and the zoom in step with the browsers. The constructor does all the wiring,
 * and its order matters: actions come first because the tool bars take them, then the pages, then
 * the list of browsers that zooming walks. MakePage hands back the browser and the tool bar
 * through reference parameters, so the calls after it fill the bar just made. One percent value,
 * zoom_, serves all browsers and is applied again after each load.
 */
#include "client/ui/crossroad/crossroad_frame.h"

#include <QAction>
#include <QComboBox>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebEngineHistory>

#include "client/ui/browser/kx_web_browser.h"
#include "client/ui/connections/client_data_module.h"
#include "client/ui/crossroad/crossroad_page.h"
#include "client/ui/lang_text.h"
#include "common/ui/model/lang_texts.h"

namespace kx {

TfrmCrossRoad4::TfrmCrossRoad4(QWidget* parent) : QWidget(parent) {
    setObjectName("frmCrossRoad4");
    // Back, forward and home exist once per page although their captions repeat, because each
    // browser has its own history and so its own enabled state.
    acInfoHome = MakeAction("acInfoHome", LangKey("TFRMCROSSROAD4_HOME", "Domů"));
    acInfoBack = MakeAction("acInfoBack", LangKey("TFRMCROSSROAD4_BACK", "Zpět"));
    acInfoForward = MakeAction("acInfoForward", LangKey("TFRMCROSSROAD4_FORWARD", "Vpřed"));
    acInfoSetAsDefault = MakeAction("acInfoSetAsDefault", LangKey("TFRMCROSSROAD4_SETDEFAULT", "Nastavit jako výchozí"));
    acZoomIn = MakeAction("acZoomIn", LangKey("TFRMCROSSROAD4_ZOOMIN", "Zvětšit"));
    acZoomOut = MakeAction("acZoomOut", LangKey("TFRMCROSSROAD4_ZOOMOUT", "Zmenšit"));
    acHelpBack = MakeAction("acHelpBack", LangKey("TFRMCROSSROAD4_BACK", "Zpět"));
    acHelpForward = MakeAction("acHelpForward", LangKey("TFRMCROSSROAD4_FORWARD", "Vpřed"));
    acHelpHome = MakeAction("acHelpHome", LangKey("TFRMCROSSROAD4_HOME", "Domů"));
    acCRBack = MakeAction("acCRBack", LangKey("TFRMCROSSROAD4_BACK", "Zpět"));
    acCRForward = MakeAction("acCRForward", LangKey("TFRMCROSSROAD4_FORWARD", "Vpřed"));
    acCRHome = MakeAction("acCRHome", LangKey("TFRMCROSSROAD4_HOME", "Domů"));
    // Nothing is loaded yet, so there is no history to move in. The handler in BindHistory enables
    // back and forward once the browser can go there.
    for (QAction* a : {acInfoHome, acInfoBack, acInfoForward, acHelpBack, acHelpForward, acHelpHome, acCRBack,
                       acCRForward, acCRHome})
        a->setEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pgMainCrossroad = new QTabWidget(this);
    pgMainCrossroad->setObjectName("pgMainCrossroad");
    pgMainCrossroad->setUsesScrollButtons(false);
    layout->addWidget(pgMainCrossroad);
    // Each MakePage call points this at a new tool bar, so everything meant for one page must be
    // added before the next call.
    QToolBar* tools = nullptr;

    tsInfoPage = MakePage("tsInfoPage", "Info", wbInfoPage, tools);
    // The two zoom actions are the same objects on all three bars, so a single connection for
    // each, made at the end of the constructor, covers every page.
    for (QAction* a : {acInfoHome, acInfoBack, acInfoForward, acInfoSetAsDefault, acZoomIn, acZoomOut})
        tools->addAction(a);
    cbInfoPages = new QComboBox(tools);
    cbInfoPages->setObjectName("cbInfoPages");
    cbInfoPages->setAccessibleName(LangText("TFRMCROSSROAD4_PAGES", "Informační stránky"));
    tools->addWidget(cbInfoPages);
    BindHistory(wbInfoPage, acInfoBack, acInfoForward);

    tsHelp = MakePage("tsHelp", "Help", wbHelp, tools);
    btnTopicRTM = MakeToggle(tools, "btnTopicRTM", "RTM");
    tools->addAction(acHelpBack);
    tools->addAction(acHelpForward);
    btnTopicSOL = MakeToggle(tools, "btnTopicSOL", "Řešení");
    btnAutomaticNavigate = MakeToggle(tools, "btnAutomaticNavigate", "Auto");
    for (QAction* a : {acHelpHome, acZoomIn, acZoomOut}) tools->addAction(a);
    // RTM and the solution are one choice of two.
    btnTopicRTM->setAutoExclusive(true);
    // Qt groups auto-exclusive buttons by their parent, here the help tool bar.
    // btnAutomaticNavigate shares that parent but is not auto-exclusive, so it toggles
    // independently of the pair.
    btnTopicSOL->setAutoExclusive(true);
    btnTopicRTM->setChecked(true);
    btnAutomaticNavigate->setChecked(true);
    BindHistory(wbHelp, acHelpBack, acHelpForward);

    tsCrossRoad = MakePage("tsCrossRoad", "Rozcestník", wbCrossRoad, tools);
    for (QAction* a : {acCRBack, acCRForward, acCRHome, acZoomIn, acZoomOut}) tools->addAction(a);
    BindHistory(wbCrossRoad, acCRBack, acCRForward);
    // Browser(kind) indexes this array, so the position is the kind: 0 info, 1 help, 2 crossroad.
    // Before this line the entries are null, which ApplyZoom tolerates.
    browsers_ = {wbInfoPage, wbHelp, wbCrossRoad};

    auto* corner = new QWidget(pgMainCrossroad);
    auto* cornerLayout = new QHBoxLayout(corner);
    cornerLayout->setContentsMargins(0, 0, 3, 0);
    btnSwitch = new QToolButton(corner);
    btnSwitch->setObjectName("btnSwitch");
    btnSwitch->setAutoRaise(true);
    btnSwitch->setAccessibleName(LangText("TFRMCROSSROAD4_SWITCH", "Přepnout zobrazení"));
    btnClose = new QToolButton(corner);
    btnClose->setObjectName("btnClose");
    btnClose->setAutoRaise(true);
    btnClose->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    btnClose->setAccessibleName(LangText("TFRMCROSSROAD4_CLOSE", "Zavřít"));
    cornerLayout->addWidget(btnSwitch);
    cornerLayout->addWidget(btnClose);
    pgMainCrossroad->setCornerWidget(corner, Qt::TopRightCorner);

    // The lambdas read zoom_ when triggered, so repeated clicks add up: 100, 125, 150.
    connect(acZoomIn, &QAction::triggered, this, [this] { SetZoom(zoom_ + kCrossRoadZoomStep); });
    connect(acZoomOut, &QAction::triggered, this, [this] { SetZoom(zoom_ - kCrossRoadZoomStep); });
}

QAction* TfrmCrossRoad4::MakeAction(const char* name, const TLangKey& caption) {
    auto* action = new QAction(this);
    action->setObjectName(name);
    BindLangText(action, caption);
    return action;
}

// The page belongs to the tab widget, and the bar and browser belong to the page, so Qt frees them
// together with the frame.
QWidget* TfrmCrossRoad4::MakePage(const char* name, const char* caption, TKxWebBrowser*& browser, QToolBar*& tools) {
    auto* page = new QWidget(pgMainCrossroad);
    page->setObjectName(name);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    tools = new QToolBar(page);
    tools->setObjectName(QString(name) + "Tools");
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout->addWidget(tools);
    browser = new TKxWebBrowser(page);
    // Skips the first two characters of the name and puts "wb" in their place: "tsHelp" gives
    // "wbHelp". The name must therefore have a two-letter prefix.
    browser->setObjectName(QString("wb") + (name + 2));
    // Inline reports show no waiting page here while they have no caption.
    browser->setProperty("tag", kCrossRoadBrowserTag);
    layout->addWidget(browser, 1);
    pgMainCrossroad->addTab(page, QString::fromUtf8(caption));
    // A load can bring back the browser's own zoom, so the shared one is set again afterwards. The
    // capture copies the pointer itself, so it stays valid after the reference parameter is gone.
    connect(browser, &QWebEngineView::loadFinished, this, [this, browser] { ApplyZoom(browser); });
    return page;
}

QToolButton* TfrmCrossRoad4::MakeToggle(QToolBar* tools, const char* name, const char* caption) {
    auto* button = new QToolButton(tools);
    button->setObjectName(name);
    button->setText(QString::fromUtf8(caption));
    button->setAccessibleName(button->text());
    button->setCheckable(true);
    tools->addWidget(button);
    return button;
}

// The back and forward actions follow the browser's history.
void TfrmCrossRoad4::BindHistory(TKxWebBrowser* browser, QAction* back, QAction* forward) {
    connect(back, &QAction::triggered, browser, &QWebEngineView::back);
    connect(forward, &QAction::triggered, browser, &QWebEngineView::forward);
    // Reads the history afresh on each signal instead of tracking moves, so links, back, forward
    // and loads from code are all covered.
    const auto follow = [browser, back, forward] {
        back->setEnabled(browser->history()->canGoBack());
        forward->setEnabled(browser->history()->canGoForward());
    };
    connect(browser, &QWebEngineView::urlChanged, this, follow);
    connect(browser, &QWebEngineView::loadFinished, this, follow);
}

void TfrmCrossRoad4::SetSwitchImage(int imageIndex) {
    // The number is kept as a property as well, because the icon alone does not tell which image
    // it came from.
    btnSwitch->setProperty("imageIndex", imageIndex);
    btnSwitch->setIcon(frmDM().ilActions.Image(imageIndex));
}

void TfrmCrossRoad4::SetZoom(int value) {
    if (value == zoom_) return;
    // Zooming out from 25 asks for 0, which is not stored, so zoom_ stays 25 and the browsers get
    // the old value once more.
    if (value > 0) zoom_ = value;
    for (TKxWebBrowser* browser : browsers_) ApplyZoom(browser);
}

void TfrmCrossRoad4::ApplyZoom(TKxWebBrowser* browser) const {
    // Percent to factor: 125 becomes 1.25. The divisor is a floating-point number because integer
    // division would turn 75 into 0.
    if (browser) browser->setZoomFactor(zoom_ / 100.0);
}

}  // namespace kx
