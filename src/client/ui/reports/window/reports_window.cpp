/*
 * Builds the reports window and keeps its commands in line with its state. On the left are tabs
 * with report templates and documents, on the right the browser page and a panel for progress and
 * errors. Actions are created first, then placed by the layout, and later triggered from toolbar,
 * menus and trees alike. What is enabled depends on the report engine, the browser and the tab in
 * front; UpdateActions works all of it out anew, so code that changes one of these calls it
 * afterwards. Closing and automatic refresh are refused while work is going on.
 */
#include "client/ui/reports/window/reports_window.h"

#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSysInfo>
#include <QWebEngineHistory>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "client/core/connections/connection_rec.h"
#include "client/core/options/kartex_conf.h"
#include "client/ui/browser/kx_web_browser.h"
#include "client/ui/connections/client_data_module.h"
#include "client/ui/connections/empty_text_tree.h"
#include "client/ui/documents/open_with_menu.h"
#include "client/ui/main/main_form.h"
#include "client/ui/reports/window/reports_support.h"
#include "client/ui/templates/template_tree_frame.h"
#include "common/files/folders.h"
#include "common/language/language_manager.h"
#include "common/templates/reports/report_engine.h"
#include "common/ui/model/component_model.h"
#include "common/ui/named_action.h"

namespace kx {

namespace {

// Actions get their captions in TranslateTexts, which runs again on a language change.
QAction* ReportsAction(QWidget* owner, const char* name, QKeySequence key = {}) {
    return AddNamedAction(owner, name, {}, key);
}

// In percentage points; the two zoom buttons carry it with opposite signs in their "tag" property.
constexpr int kZoomStep = 20;

}  // namespace

// The order of steps matters. The layout puts the actions on the toolbar, the template tree needs
// pTemplates from the layout, and TranslateTexts also sets captions inside the template tree.
// UpdateActions comes last because it reads nearly all of these.
TfrmReportsUI::TfrmReportsUI(QWidget* owner)
    : TQVC_Form(owner), TimerNavigate(new QTimer(this)) {
    setObjectName("frmReportsUI");
    CreateActions();
    CreateLayout();
    TTemplTreeSettings settings;
    settings.Kinds = TemplateKindBit(tkReport);
    settings.ShowKindIcons = true;
    // Without a main window or its data module the tree is built without these images.
    if (TfrmMain* main = frmMain(); main && main->DataModule()) settings.Images = &main->DataModule()->ilTemplates16;
    TemplateTree = new TfrmTemplTree(this, settings, pTemplates);
    // Other windows know a report dragged from here by this tag.
    TemplateTree->vstTemplates->setProperty("Tag", 114);
    // This window shows reports and doesn't edit them, so the editing commands of the shared tree
    // frame are hidden.
    for (QAction* action : {TemplateTree->acAddTemplate, TemplateTree->acEditTemplate, TemplateTree->acDuplicate})
        action->setVisible(false);
    TemplateTree->OnExecute = [this](TfrmTemplTree&, const TTemplateStorage& storage) {
        ShowTemplate(storage, {}, {});
    };
    // Moving the focus opens a report only in single-click mode; otherwise the report has to be
    // executed.
    TemplateTree->OnFocusTemplate = [this](TfrmTemplTree&, const TTemplateStorage& storage) {
        if (acSynchro->isChecked()) ShowTemplate(storage, {}, {});
    };
    TemplateTree->vstTemplates->addAction(acSynchro);
    TemplateTree->vstTemplates->addAction(acTransformXML);
    // Each is inserted directly before acRefresh, so they end up at the front of the toolbar in
    // the order of this list.
    for (QAction* action : {TemplateTree->acExecute, TemplateTree->acLoadFromFile, TemplateTree->acSaveToFile,
                            TemplateTree->acDelTemplate})
        tbMain->insertAction(acRefresh, action);
    // Single shot: one start gives one call of NavigateLater, made from the event loop and not
    // from within the code that asked for it.
    TimerNavigate->setSingleShot(true);
    TimerNavigate->setInterval(5);
    connect(TimerNavigate, &QTimer::timeout, this, [this] { NavigateLater(); });
    // The offline state belongs to the whole program, so a new window takes over the current one.
    acOffline->setChecked(IsGlobalOffline());
    WirePageCommands();
    TranslateTexts();
    ShowReportStatus(rsmBrowser, {});
    UpdateActions();
}

TfrmReportsUI::~TfrmReportsUI() {
    // The timer and the engine are stopped while the window's members still exist, so neither can
    // call into a window that is partly destroyed.
    TimerNavigate->stop();
    if (Engine) Engine->Cancel();
    Engine.reset();
}

void TfrmReportsUI::CreateActions() {
    acRefresh = ReportsAction(this, "acRefresh", QKeySequence(Qt::Key_F5));
    acStop = ReportsAction(this, "acStop", QKeySequence(Qt::Key_Escape));
    acTemplates = ReportsAction(this, "acTemplates");
    acTemplates->setCheckable(true);
    // Set before the toggled signals are connected further down. The handlers use the tabs and
    // trees, which don't exist until CreateLayout and the constructor have made them.
    acTemplates->setChecked(true);
    acTransformXML = ReportsAction(this, "acTransformXML");
    acTransformXML->setCheckable(true);
    acTransformXML->setChecked(true);
    acSynchro = ReportsAction(this, "acSynchro");
    acSynchro->setCheckable(true);
    acSynchro->setChecked(KartexConf().useHotTrack);
    acOffline = ReportsAction(this, "acOffline");
    acOffline->setCheckable(true);
    acBackward = ReportsAction(this, "acBackward", QKeySequence(Qt::ALT | Qt::Key_Left));
    acForward = ReportsAction(this, "acForward", QKeySequence(Qt::ALT | Qt::Key_Right));
    acPrint = ReportsAction(this, "acPrint", QKeySequence(Qt::CTRL | Qt::Key_P));
    acPreview = ReportsAction(this, "acPreview");
    acPageSetup = ReportsAction(this, "acPageSetup");
    acSaveHTML = ReportsAction(this, "acSaveHTML");
    acExport = ReportsAction(this, "acExport");
    acSendMail = ReportsAction(this, "acSendMail");
    acSendAsAttach = ReportsAction(this, "acSendAsAttach");
    acFind = ReportsAction(this, "acFind", QKeySequence(Qt::CTRL | Qt::Key_F));
    acOpenDoc = ReportsAction(this, "acOpenDoc", QKeySequence(Qt::CTRL | Qt::Key_O));
    acGoTo = ReportsAction(this, "acGoTo");
    acGoTo->setVisible(false);
    acRefreshReports = ReportsAction(this, "acRefreshReports");
    acSrcFldr = ReportsAction(this, "acSrcFldr");
    acOpenWith = ReportsAction(this, "acOpenWith");
    acSaveAs = ReportsAction(this, "acSaveAs");
    acProperties = ReportsAction(this, "acProperties");
    acOptions = ReportsAction(this, "acOptions");
    connect(acRefresh, &QAction::triggered, this, [this] { Refresh(); });
    connect(acStop, &QAction::triggered, this, [this] {
        WebBrowser->Stop();
        // ReportCanceled is called only when the engine was doing something; on an idle engine the
        // command just stops the page.
        if (Engine && Engine->State != rsIdle) {
            Engine->Cancel();
            ReportCanceled(*Engine);
        }
        LoadingDocuments = false;
    });
    connect(acTemplates, &QAction::toggled, this, [this](bool on) { ShowLeftSide(on); });
    connect(acOffline, &QAction::toggled, this, [](bool on) { SetGlobalOffline(on); });
    // Mouse tracking makes the trees receive mouse moves without a pressed button. Switching the
    // mode on also opens at once what is focused in the tab in front, so page and selection agree
    // from the start.
    connect(acSynchro, &QAction::toggled, this, [this](bool on) {
        TemplateTree->vstTemplates->setMouseTracking(on);
        vtDocuments->setMouseTracking(on);
        if (!on) return;
        if (pcContents->currentWidget() == tsDocuments)
            OpenFocusedDocument();
        else if (const TTemplateItem* item = TemplateTree->GetFocusedItem())
            ShowTemplate(item->Storage, {}, {});
    });
    connect(acBackward, &QAction::triggered, this, [this] { WebBrowser->back(); });
    connect(acForward, &QAction::triggered, this, [this] { WebBrowser->forward(); });
    connect(acPrint, &QAction::triggered, this, [this] { PrintDocument(false); });
    connect(acPreview, &QAction::triggered, this, [this] { PrintDocument(true); });
    connect(acPageSetup, &QAction::triggered, this, [this] { PageSetup(); });
    connect(acSaveHTML, &QAction::triggered, this, [this] { SaveHtml(); });
    connect(acExport, &QAction::triggered, this, [this] { ExportXml(); });
    connect(acSendMail, &QAction::triggered, this, [this] { SendMail(0); });
    connect(acSendAsAttach, &QAction::triggered, this, [this] { SendMail(1); });
    connect(acFind, &QAction::triggered, this, [this] { FindInPage(); });
    connect(acGoTo, &QAction::triggered, this, [this] { OpenReportsDocument(edAddress->text().trimmed().toStdString()); });
    connect(acOpenDoc, &QAction::triggered, this, [this] {
        const QString file = QFileDialog::getOpenFileName(this, acOpenDoc->text(), ToQString(FolderOfReports()));
        // A cancelled dialog returns an empty name and changes nothing.
        if (!file.isEmpty()) OpenReportsDocument(file.toStdString());
    });
    connect(acSrcFldr, &QAction::triggered, this, [this] {
        // With a connection the source line holds "server\alias" and not a folder, so the folder
        // of the shown local file is preferred as the starting point.
        const QString start = Connection && WebBrowser->url().isLocalFile()
                                  ? QFileInfo(WebBrowser->url().toLocalFile()).path()
                                  : edSource->text();
        const QString folder = QFileDialog::getExistingDirectory(this, acSrcFldr->text(), start);
        // The null connection makes the folder the source in place of a database.
        if (!folder.isEmpty()) RefreshSource(folder.toStdString(), nullptr);
    });
    connect(acRefreshReports, &QAction::triggered, this,
            [this] { RefreshSource(edSource->text().toStdString(), Connection); });
}

// Needs the actions to exist. Sets up widgets and their signals but loads no data: documents are
// read when their tab comes to the front, and the menus are filled when they open.
void TfrmReportsUI::CreateLayout() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    tbMain = new QToolBar(this);
    tbMain->setObjectName("tbMain");
    layout->addWidget(tbMain);
    for (QAction* action : {acRefresh, acStop, acTemplates, acBackward, acForward, acPrint, acSaveHTML, acSaveAs,
                            acExport, acSendMail, acFind, acProperties, acOptions, acOffline})
        tbMain->addAction(action);
    tbZoomPageDec = new QToolButton(tbMain);
    tbZoomPageDec->setObjectName("tbZoomPageDec");
    tbZoomPageDec->setProperty("tag", -kZoomStep);
    tbZoomPageDec->setText("-");
    tbZoomPageInc = new QToolButton(tbMain);
    tbZoomPageInc->setObjectName("tbZoomPageInc");
    tbZoomPageInc->setProperty("tag", kZoomStep);
    tbZoomPageInc->setText("+");
    for (QToolButton* button : {tbZoomPageDec, tbZoomPageInc}) {
        tbMain->addWidget(button);
        // The step is read from the button at each click, so one handler serves both directions.
        connect(button, &QToolButton::clicked, this, [this, button] { ChangeZoom(button->property("tag").toInt()); });
    }
    miPPTemplate = new QMenu(this);
    miPPTemplate->setObjectName("miPPTemplate");
    // Filled each time it opens, so styles added to the folder meanwhile are found and the check
    // mark is current.
    connect(miPPTemplate, &QMenu::aboutToShow, this, [this] { FillPrintStyles(); });
    tbMain->addAction(miPPTemplate->menuAction());
    pumOpenWith = new QMenu(this);
    pumOpenWith->setObjectName("pumOpenWith");
    acOpenWith->setMenu(pumOpenWith);
    tbMain->addAction(acOpenWith);
    // A click on the button itself, not on its menu, runs the first program, which is the default
    // one.
    connect(acOpenWith, &QAction::triggered, this, [this] {
        if (!pumOpenWith->actions().isEmpty()) RunOpenWith(pumOpenWith->actions().first());
    });
    miFavorites = new QMenu(this);
    miFavorites->setObjectName("miFavorites");
    connect(miFavorites, &QMenu::aboutToShow, this, [this] { FillFavorites(miFavorites, FavoritesRoot()); });
    tbMain->addAction(miFavorites->menuAction());

    pAddressBar = new QWidget(this);
    auto* address = new QHBoxLayout(pAddressBar);
    address->setContentsMargins(2, 0, 2, 0);
    edSource = new QLineEdit(pAddressBar);
    edSource->setObjectName("edSource");
    edSource->setReadOnly(true);
    edAddress = new QLineEdit(pAddressBar);
    edAddress->setObjectName("edAddress");
    address->addWidget(edSource, 1);
    address->addWidget(edAddress, 2);
    connect(edAddress, &QLineEdit::returnPressed, acGoTo, &QAction::trigger);
    // The source is part of the window title; the empty argument keeps the document title and only
    // renews the rest.
    connect(edSource, &QLineEdit::textChanged, this, [this](const QString& text) {
        edSource->setToolTip(text);
        UpdateCaption({});
    });
    layout->addWidget(pAddressBar);
    // Hidden until ApplySecurityLevel finds a level of at least 3 together with a connection.
    pAddressBar->setVisible(false);

    auto* split = new QSplitter(this);
    layout->addWidget(split, 1);
    pcContents = new QTabWidget(split);
    pcContents->setObjectName("pcContents");
    tsTemplates = new QWidget(pcContents);
    tsDocuments = new QWidget(pcContents);
    pcContents->addTab(tsTemplates, {});
    pcContents->addTab(tsDocuments, {});
    pTemplates = new QWidget(tsTemplates);
    auto* templates = new QVBoxLayout(tsTemplates);
    templates->setContentsMargins(0, 0, 0, 0);
    templates->addWidget(pTemplates);
    vtDocuments = new TEmptyTextVTree(tsDocuments);
    vtDocuments->setObjectName("vtDocuments");
    vtDocuments->setHeaderHidden(true);
    auto* documents = new QVBoxLayout(tsDocuments);
    documents->setContentsMargins(0, 0, 0, 0);
    documents->addWidget(vtDocuments);
    connect(vtDocuments, &QAbstractItemView::activated, this, [this] { OpenFocusedDocument(); });
    connect(pcContents, &QTabWidget::currentChanged, this, [this] {
        // Loaded anew each time the tab is chosen, so the list follows changes in the folder.
        if (pcContents->currentWidget() == tsDocuments) LoadDocuments();
        UpdateActions();
    });

    auto* right = new QWidget(split);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    pWebBrowser = new QWidget(right);
    auto* browserLayout = new QVBoxLayout(pWebBrowser);
    browserLayout->setContentsMargins(0, 0, 0, 0);
    WebBrowser = new TKxWebBrowser(pWebBrowser);
    WebBrowser->setObjectName("WebBrowser");
    browserLayout->addWidget(WebBrowser);
    pWbProgress = new QWidget(right);
    pWbProgress->setObjectName("pWbProgress");
    auto* progressLayout = new QVBoxLayout(pWbProgress);
    pErrTop = new QWidget(pWbProgress);
    pErrTop->setObjectName("pErrTop");
    auto* errLayout = new QHBoxLayout(pErrTop);
    btnErrRefresh = new QPushButton(pErrTop);
    errLayout->addStretch(1);
    errLayout->addWidget(btnErrRefresh);
    // Goes through the action, so the button on the error panel does nothing while refreshing is
    // disabled.
    connect(btnErrRefresh, &QPushButton::clicked, acRefresh, &QAction::trigger);
    pProgress = new QProgressBar(pWbProgress);
    pProgress->setObjectName("pProgress");
    pProgress->setRange(0, 0);  // endless while the amount of work is unknown
    wbProgress = new QPlainTextEdit(pWbProgress);
    wbProgress->setObjectName("wbProgress");
    wbProgress->setReadOnly(true);
    progressLayout->addWidget(pErrTop);
    progressLayout->addWidget(pProgress);
    progressLayout->addWidget(wbProgress, 1);
    rightLayout->addWidget(pWebBrowser, 1);
    rightLayout->addWidget(pWbProgress, 1);
    // Only the right side has a stretch factor, so it takes the extra width when the window grows.
    split->setStretchFactor(1, 3);

    // Runs after failed loads too, as the signal's result is not looked at. ChangeZoom(0) applies
    // the current zoom to the new page without changing it. Pages such as "about:blank" must not
    // replace the caption of the last document.
    connect(WebBrowser, &QWebEngineView::loadFinished, this, [this] {
        ChangeZoom(0);
        RebuildOpenWith();
        const QString title = WebBrowser->title();
        if (!WebBrowser->url().scheme().startsWith("about") && !title.isEmpty()) UpdateCaption(title.toStdString());
        // Local files are shown as plain paths, everything else as a URL.
        edAddress->setText(WebBrowser->url().isLocalFile() ? WebBrowser->url().toLocalFile()
                                                            : WebBrowser->url().toString());
        UpdateActions();
    });
    // Comes separately from loadFinished, since a page can change its title at other times as
    // well.
    connect(WebBrowser, &QWebEngineView::titleChanged, this, [this](const QString& title) {
        if (!WebBrowser->url().scheme().startsWith("about")) UpdateCaption(title.toStdString());
    });
}

void TfrmReportsUI::TranslateTexts() {
    const auto set = [](QAction* action, const std::string& text) { action->setText(ToQString(text)); };
    set(acRefresh, LangConst("RUI_REFRESH", "Obnovit"));
    set(acStop, LangConst("RUI_STOP", "Zastavit"));
    set(acTemplates, LangConst("RUI_TEMPLATES", "Šablony"));
    set(acTransformXML, LangConst("RUI_TRANSFORMXML", "Převádět XML do HTML"));
    set(acSynchro, LangConst("RUI_SYNCHRO", "Otevírat jedním kliknutím"));
    set(acOffline, LangConst("RUI_OFFLINE", "Pracovat offline"));
    set(acBackward, LangConst("RUI_BACKWARD", "Zpět"));
    set(acForward, LangConst("RUI_FORWARD", "Vpřed"));
    set(acPrint, LangConst("RUI_PRINT", "Tisk ..."));
    set(acPreview, LangConst("RUI_PREVIEW", "Náhled tisku"));
    set(acPageSetup, LangConst("RUI_PAGESETUP", "Vzhled stránky ..."));
    set(acSaveHTML, LangConst("RUI_SAVEHTML", "Uložit jako ..."));
    set(acExport, LangConst("RUI_EXPORT", "Exportovat ..."));
    set(acSendMail, LangConst("RUI_SENDMAIL", "Odeslat e-mailem"));
    set(acSendAsAttach, LangConst("RUI_SENDASATTACH", "Odeslat jako přílohu"));
    set(acFind, LangConst("RUI_FIND", "Najít ..."));
    acFind->setToolTip(acFind->text());
    set(acOpenDoc, LangConst("RUI_OPENDOC", "Otevřít dokument ..."));
    set(acGoTo, LangConst("RUI_GOTO", "Přejít"));
    set(acRefreshReports, LangConst("RUI_REFRESHREPORTS", "Obnovit seznam dokumentů"));
    set(acSrcFldr, LangConst("RUI_SRCFLDR", "Složka dokumentů ..."));
    set(acOpenWith, LangConst("RUI_OPENWITH", "Otevřít v programu"));
    set(acSaveAs, LangConst("RUI_SAVEAS", "Uložit stránku jako ..."));
    set(acProperties, LangConst("RUI_PROPERTIES", "Vlastnosti"));
    set(acOptions, LangConst("RUI_OPTIONS", "Možnosti prohlížeče"));
    miPPTemplate->setTitle(ToQString(LangConst("RUI_PRINTSTYLES", "Styly tisku")));
    miFavorites->setTitle(ToQString(LangConst("RUI_FAVORITES", "Oblíbené")));
    // Takes its caption from acRefresh, so it must come after that action was translated.
    btnErrRefresh->setText(acRefresh->text());
    pcContents->setTabText(0, ToQString(LangConst("RUI_TEMPLATES", "Šablony")));
    pcContents->setTabText(1, ToQString(LangConst("RUI_DOCUMENTS", "Dokumenty")));
    vtDocuments->LanguageChanged();
    if (TemplateTree) {
        // The shared tree frame has a general caption for this command; here executing a template
        // means showing a report.
        TemplateTree->acExecute->setText(
            ToQString(LangProperty(LanguageManager(), "TfrmReportsUI.acShowTemplate.Caption", "Zobrazit sestavu")));
        TemplateTree->acExecute->setToolTip(
            ToQString(LangProperty(LanguageManager(), "TfrmReportsUI.acShowTemplate.Hint", "Zobrazit sestavu")));
    }
}

void TfrmReportsUI::AfterLanguageChange() {
    TQVC_Form::AfterLanguageChange();
    // The frame goes first, so any caption it sets for acExecute is then replaced by this window's
    // own in TranslateTexts.
    if (TemplateTree) TemplateTree->LanguageChanged();
    TranslateTexts();
    // If the tab is not in front nothing is lost, because choosing it loads the list again.
    if (pcContents->currentWidget() == tsDocuments) LoadDocuments();
}

void TfrmReportsUI::AfterOptionsChange() {
    // The toggled handler runs only when the value really changes; switching on this way opens the
    // focused item too.
    acSynchro->setChecked(KartexConf().useHotTrack);
    if (TemplateTree) TemplateTree->OptionsChanged();
}

void TfrmReportsUI::GetDesktopProperties(StringList& paths, bool& isVisible) {
    TQVC_Form::GetDesktopProperties(paths, isVisible);
    // Replaces whatever the base class reported with the window's real visibility.
    isVisible = this->isVisible();
    // Names of the values to be stored with the desktop; DesktopPropertyLoaded compares with the
    // same spelling.
    for (const char* path : {"pcContents.Width", "acTemplates.Checked", "acTransformXML.Checked", "Zoom"})
        paths.push_back(path);
}

void TfrmReportsUI::DesktopPropertyLoaded(const std::string& path) {
    // Brings the left side in line with the restored check mark.
    if (path == "acTemplates.Checked") ShowLeftSide(acTemplates->isChecked());
}

void TfrmReportsUI::ApplySecurityLevel(int level) {
    TQVC_Form::ApplySecurityLevel(level);
    pAddressBar->setVisible(level >= 3 && Connection);
    if (!TemplateTree) return;
    // At level 0 users can still run reports but don't see the commands that load, save or delete
    // templates.
    for (QAction* action : {TemplateTree->acLoadFromFile, TemplateTree->acSaveToFile, TemplateTree->acDelTemplate})
        action->setVisible(level > 0);
    acGoTo->setVisible(false);
}

void TfrmReportsUI::SetConnection(TConnectionRec* connection) {
    TQVC_Form::SetConnection(connection);
    // Without a connection the template tree is detached as well, and nothing is refreshed.
    if (!connection) {
        pAddressBar->setVisible(false);
        TemplateTree->SetConnection(nullptr);
        return;
    }
    std::string server = connection->Server.str();
    // Shows which computer is meant: on a machine named "pc1", "localhost" with the alias "Data"
    // becomes "pc1\Data". Setting the text also renews the window title through textChanged.
    if (server == "localhost") server = QSysInfo::machineHostName().toStdString();
    edSource->setText(ToQString(server + "\\" + connection->Alias.str()));
    // The tree must know the connection before it is asked to refresh.
    TemplateTree->SetConnection(connection);
    TemplateTree->RefreshTemplates();
    UpdateActions();
}

// State 1 is a page still loading; closing and automatic refresh both wait for it to pass.
bool TfrmReportsUI::IsBusy() const { return WebBrowser->ReadyState() == 1; }

void TfrmReportsUI::DoRefreshEvent(const TRefreshEvent&, int, int& status) {
    // The enabled states are read as the measure of work in progress just below, so they have to
    // be current.
    UpdateActions();
    if (IsBusy() || acStop->isEnabled() || !acRefresh->isEnabled()) {
        // Status 2 reports that the window was busy and skipped the event. Status 1 accepts it,
        // even if the option then keeps the reports as they are.
        status = 2;
        return;
    }
    status = 1;
    if (KartexConf().RefreshReports) Refresh();
}

// The styles of the installation's templates folder in the current
// language: "<style> <language>.pt".
void TfrmReportsUI::FillPrintStyles() {
    miPPTemplate->clear();
    auto* group = new QActionGroup(miPPTemplate);
    QAction* none = miPPTemplate->addAction(ToQString(LangConst("RUI_PPDEFAULT", "Výchozí")));
    none->setObjectName("miPPDefault");
    none->setCheckable(true);
    // The group allows one checked entry at a time, so choosing a style unchecks the previous one.
    group->addAction(none);
    miPPTemplate->addSeparator()->setObjectName("miPPLine");
    // With the language ID "en" the ending is " en.pt", so "Wide en.pt" is listed as "Wide" and
    // files for other languages are left out.
    const QString ending = " " + ToQString(LanguageManager().GetLangID()) + ".pt";
    QStringList styles;
    for (const QString& name : QDir(ToQString(ClientFolders().InstallTemplatesFolder)).entryList(QDir::Files))
        if (name.endsWith(ending, Qt::CaseInsensitive)) styles << name.left(name.size() - ending.size());
    styles.sort(Qt::CaseInsensitive);
    bool chosen = false;
    for (const QString& style : styles) {
        QAction* item = miPPTemplate->addAction(style);
        item->setCheckable(true);
        group->addAction(item);
        if (style.toStdString() == KartexConf().PPTemplate) chosen = true, item->setChecked(true);
        connect(item, &QAction::triggered, this, [style] { KartexConf().PPTemplate = style.toStdString(); });
    }
    // A stored style whose file is not there in this language shows as the default, while the
    // option keeps its value until the user chooses something.
    none->setChecked(!chosen);
    connect(none, &QAction::triggered, this, [] { KartexConf().PPTemplate.clear(); });
}

// The programs that open the shown file; the default one first, as "Otevřít".
void TfrmReportsUI::RebuildOpenWith() {
    pumOpenWith->clear();
    const QUrl url = WebBrowser->url();
    // Only local files can be handed to a program; for other pages the menu stays empty and
    // UpdateActions disables the command.
    if (url.isLocalFile()) FillOpenWithMenu(QFileInfo(url.toLocalFile()).suffix().toStdString(), *pumOpenWith);
    const QList<QAction*> programs = pumOpenWith->actions();
    // Needed on every rebuild, since clearing the menu removed the earlier entries along with
    // their connections.
    for (QAction* program : programs) connect(program, &QAction::triggered, this, [this, program] { RunOpenWith(program); });
    acOpenWith->setToolTip(acOpenWith->text());
    if (programs.isEmpty()) return;
    // Must come before the caption is replaced below, or the tooltip would lose the program's
    // name.
    acOpenWith->setToolTip(acOpenWith->text() + " (" + programs.first()->text() + ")");
    if (pumOpenWith->defaultAction() == programs.first())
        programs.first()->setText(ToQString(LangConst("STR_SHELL_OPEN", "Otevřít")));
}

void TfrmReportsUI::RunOpenWith(QAction* program) {
    // Read at the time of the click, so the file is the one shown now.
    const std::string file = WebBrowser->url().toLocalFile().toStdString();
    if (StartOpenWith(*program, file)) return;
    ShowMessageBox(true, LangFormat("MC_SHELLEXECERROR", {OpenWithCommand(*program) + " " + file}),
                   "Windows error: the program could not be started.");
}

void TfrmReportsUI::ShowLeftSide(bool shown) {
    // Changing the check mark calls this method again through toggled. The inner call finds both
    // values equal and goes on, so the nesting ends after one level. Callers may therefore start
    // from the action or from here.
    if (acTemplates->isChecked() != shown) acTemplates->setChecked(shown);
    pcContents->setVisible(shown);
    UpdateActions();
}

void TfrmReportsUI::ChangeZoom(int delta) {
    // Zoom is in percent: from 100 a step of 20 gives 120 and a factor of 1.2. A delta of 0 only
    // applies the current value again.
    Zoom += delta;
    WebBrowser->setZoomFactor(Zoom / 100.0);
    QVariant ignored;
    // The page's own style is changed only for a real step and on a page in state 4, the state in
    // which the script is allowed to run here.
    if (delta != 0 && WebBrowser->ReadyState() == 4)
        WebBrowser->RunScript(QString("document.body && (document.body.style.zoom = '%1%');").arg(Zoom), ignored);
}

void TfrmReportsUI::UpdateCaption(const std::string& title) {
    // An empty title keeps the last one, so callers can renew just the source part. With the title
    // "Stock" and the source "pc1\Data" the window reads "Stock - [pc1\Data]".
    if (!title.empty()) caption_ = title;
    std::string text = caption_.empty() ? LangConst("RUI_OVERVIEW", "Přehled sestav") : caption_;
    if (!edSource->text().isEmpty()) text += " - [" + edSource->text().toStdString() + "]";
    setWindowTitle(ToQString(text));
}

bool TfrmReportsUI::HasDocument() const {
    const QUrl url = WebBrowser->url();
    // The panel test makes a page hidden behind the progress panel count as no document. Qt also
    // reports a widget as not visible while its window is hidden, so the answer is false then too.
    return url.isValid() && !url.isEmpty() && url.toString() != "about:blank" && pWebBrowser->isVisible();
}

std::string TfrmReportsUI::ShownLocation() const { return WebBrowser->url().toString().toStdString(); }

void TfrmReportsUI::UpdateActions() {
    // A cancelled engine counts as idle, so a new report can be started right after a stop.
    const bool engineIdle = !Engine || Engine->State == rsIdle || Engine->State == rsCanceled;
    const bool document = HasDocument();
    // A running report blocks the page commands only while the templates tab is in front; on the
    // documents tab the shown document stays usable.
    const bool free = document && (pcContents->currentWidget() != tsTemplates || engineIdle) && !Refreshing;
    for (QAction* action : {acPrint, acPageSetup, acSaveHTML, acSaveAs, acProperties, acFind, acOptions, acSendMail})
        action->setEnabled(free);
    acRefresh->setEnabled(engineIdle);
    // DoRefreshEvent reads this state as a sign of work in progress, so loading documents also
    // holds back automatic refresh.
    acStop->setEnabled(!engineIdle || LoadingDocuments);
    acPreview->setEnabled(document);
    // The file must still exist on disk, because this command sends files and not the content of
    // the page.
    acSendAsAttach->setEnabled(document && WebBrowser->url().isLocalFile() &&
                               QFileInfo::exists(WebBrowser->url().toLocalFile()));
    acRefreshReports->setEnabled(Connection || !edSource->text().isEmpty());
    acSrcFldr->setEnabled(acTemplates->isChecked());
    acGoTo->setEnabled(!edAddress->text().trimmed().isEmpty());
    // Tests the path alone, so a query or fragment after the name doesn't matter, nor does the
    // case of the extension.
    acExport->setEnabled(WebBrowser->url().path().toLower().endsWith(".xml"));
    acOpenWith->setEnabled(!pumOpenWith->actions().isEmpty());
    acBackward->setEnabled(WebBrowser->history()->canGoBack());
    acForward->setEnabled(WebBrowser->history()->canGoForward());
}

void TfrmReportsUI::ShowMessageBox(bool warning, const std::string& text, const std::string& detail) {
    // A hook that is set takes the place of the dialog, and then nothing blocks waiting for the
    // user.
    const auto& hook = warning ? ShowWarning : ShowInformation;
    if (hook) return hook(text, detail);
    QMessageBox box(warning ? QMessageBox::Warning : QMessageBox::Information, windowTitle(), ToQString(text),
                    QMessageBox::Ok, this);
    // Keeps angle brackets in file names or error texts from being read as markup.
    box.setTextFormat(Qt::PlainText);
    if (!detail.empty()) box.setDetailedText(ToQString(detail));
    box.exec();
}

void TfrmReportsUI::showEvent(QShowEvent* e) {
    TQVC_Form::showEvent(e);
    SetFavoritesMenuItem();
}

void TfrmReportsUI::DoClose(TCloseAction& action) {
    // A report being made for a connection, or a page loading, keeps the window.
    if (!Destroying() && ((Connection && EngineRunning()) || IsBusy())) {
        action = caNone;
        return;
    }
    // Everything that could call back is stopped before the base class closes the window.
    TimerNavigate->stop();
    // Reached with a loading page only during destruction, since otherwise the test above has
    // already returned.
    if (WebBrowser->ReadyState() == 1) WebBrowser->Stop();
    if (Engine) Engine->Cancel();
    Engine.reset();
    TQVC_Form::DoClose(action);
    // Set after the base class, so its choice is overridden and the window is freed.
    action = caFree;
}

}  // namespace kx
