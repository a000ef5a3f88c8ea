/*
 * Builds a window with a tree of server records and a preview pane, and loads it from a template.
 * The first connection starts a short timer that asks for the template; its answer fills the
 * header, parameters, add menus and options, and the same timer then runs Reload. Reload sends the
 * parameters, and ApplyResult turns the answering stream into rows. PendingLoads links these
 * steps: Reload sets it, results and failures lower it, and refresh is disabled while it is above
 * zero. UpdateActions derives what is enabled from connection, focus, selection and rows, so code
 * that changes these calls it.
 */
#include "client/ui/views/view_tree_window.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "client/core/connections/connection_data.h"
#include "client/core/connections/connection_rec.h"
#include "client/core/options/kartex_conf.h"
#include "client/core/records/record_keys.h"
#include "client/core/session/open_databases.h"
#include "client/ui/framework/preview_pane.h"
#include "client/ui/picture_icons.h"
#include "common/language/language_manager.h"
#include "common/logging/logger.h"
#include "common/text/text_case.h"
#include "common/ui/controls/colour_drawing.h"
#include "common/ui/dialogs/message_dialog.h"

namespace kx {

namespace {

// Fixes the form's name for the text lookup; def is the Czech wording passed along as the default.
std::string ViewText(const char* component, const char* property, const char* def) {
    return LangComponentProperty("TfrmView_Tree", component, property, def);
}

}  // namespace

// Nodes is built on *vstList, and members are initialised in the order of their declaration, so
// the class has to declare vstList ahead of Nodes. In the body the controls come before the
// actions, because CreateActions puts its buttons on the toolbar and looks up the menu bar made
// there.
TfrmView_Tree::TfrmView_Tree(QWidget* parent)
    : TQVC_Form(parent), vstList(new TVirtualStringTree), Nodes(*vstList, [](const TCommonData& r) {
          return UniViewRowText(r);
      }) {
    setObjectName("frmView_Tree");
    Inform = [](const std::string& text, const std::string& caption) {
        MsgBox(text, caption, MB_OK | MB_ICONINFORMATION);
    };
    CreateControls();
    CreateActions();
    InstallExportDialog();
    // A single-shot timer that is started again while running begins its wait anew. Starts of
    // TimerDetail that follow each other within 250 ms therefore end in one tick.
    for (QTimer* timer : {&TimerDetail, &TimerWait, &TimerLookUp}) timer->setSingleShot(true);
    TimerDetail.setInterval(250);
    TimerWait.setInterval(10);
    TimerLookUp.setInterval(250);
    connect(&TimerDetail, &QTimer::timeout, this, [this] { DetailTimerTick(); });
    connect(&TimerLookUp, &QTimer::timeout, this, [this] { LookUpTimerTick(); });
    // One timer does two jobs, told apart by waitTag_: 1, set by SetConnection, asks for the
    // template, and 0, set once a template is loaded, loads the rows.
    connect(&TimerWait, &QTimer::timeout, this, [this] {
        TimerWait.stop();
        if (waitTag_ == 0)
            Reload();
        else
            RequestTemplate();
    });
    // This is the starting layout; options in the template can change it later.
    SetDetailVisible(true);
    SetDetailAtRight(true);
    // The menus and the caption were created without text and get their wording here.
    AfterLanguageChange();
    AfterOptionsChange();
    UpdateActions();
    resize(560, 420);
}

TfrmView_Tree::~TfrmView_Tree() {
    BeginDestroy();
    // The timers are stopped first, so that no tick runs against a window that is being taken
    // apart.
    for (QTimer* timer : {&TimerDetail, &TimerWait, &TimerLookUp}) timer->stop();
    // The base version is named on purpose: this class's own SetConnection would go on to refresh
    // captions, the look-up field and the actions of a dying window.
    if (Connection) TQVC_Form::SetConnection(nullptr);
    Nodes.Clear();
}

void TfrmView_Tree::CreateControls() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QMenuBar(this);
    // CreateActions finds the bar again by this name, so the two must change together.
    bar->setObjectName("MainMenu1");
    layout->setMenuBar(bar);
    auto* caption = new QWidget(this);
    caption->setObjectName("pCurrentCap");
    auto* captionLayout = new QVBoxLayout(caption);
    captionLayout->setContentsMargins(6, 4, 6, 4);
    lbCurrentName = new QLabel(caption);
    lbCurrentName->setObjectName("lbCurrentName");
    QFont bold = lbCurrentName->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    lbCurrentName->setFont(bold);
    lbCurrentDescr = new QLabel(caption);
    lbCurrentDescr->setObjectName("lbCurrentDescr");
    captionLayout->addWidget(lbCurrentName);
    captionLayout->addWidget(lbCurrentDescr);
    layout->addWidget(caption);
    ToolBar = new QToolBar(this);
    ToolBar->setObjectName("ToolBar");
    auto* lookUp = new QWidget(ToolBar);
    lookUp->setObjectName("pLookUp");
    auto* lookUpLayout = new QHBoxLayout(lookUp);
    lookUpLayout->setContentsMargins(2, 0, 2, 0);
    imgLookup = new QLabel(lookUp);
    imgLookup->setObjectName("imgLookup");
    // A QLabel has no clicked signal, so the event filter catches the mouse release that switches
    // between search and filter.
    imgLookup->installEventFilter(this);
    edLookup = new QLineEdit(lookUp);
    edLookup->setObjectName("edLookup");
    edLookup->setMinimumWidth(150);
    // The same filter handles the field's prompt on gaining and losing focus, and Shift+F3.
    edLookup->installEventFilter(this);
    lookUpLayout->addWidget(imgLookup);
    lookUpLayout->addWidget(edLookup);
    ToolBar->addWidget(lookUp);
    layout->addWidget(ToolBar);
    ToolBarAdd = new QToolBar(this);
    ToolBarAdd->setObjectName("ToolBarAdd");
    ToolBarAdd->hide();
    layout->addWidget(ToolBarAdd);
    seDetail = new QSplitter(this);
    seDetail->setObjectName("seDetail");
    seDetail->setHandleWidth(7);
    // Neither the tree nor the detail can be dragged down to nothing with the handle.
    seDetail->setChildrenCollapsible(false);
    // The tree was created without a parent in the constructor; from here the splitter owns it.
    vstList->setParent(seDetail);
    vstList->setObjectName("vstList");
    vstList->Header()->setVisible(false);
    vstList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    vstList->setContextMenuPolicy(Qt::CustomContextMenu);
    vstList->OnGetCellData = [this](PVirtualNode node, int column, int role) { return CellData(node, column, role); };
    seDetail->addWidget(vstList);
    pDetail = new QWidget(seDetail);
    pDetail->setObjectName("pDetail");
    auto* detailLayout = new QVBoxLayout(pDetail);
    detailLayout->setContentsMargins(0, 0, 0, 0);
    PreviewFrame = MakePreviewPane(pDetail, true);
    // MakePreviewPane may give null, and the window then works without a preview. Other uses of
    // PreviewFrame test for it as well.
    if (PreviewFrame) detailLayout->addWidget(PreviewFrame->PaneWidget());
    seDetail->addWidget(pDetail);
    seDetail->setStretchFactor(0, 3);
    seDetail->setStretchFactor(1, 2);
    layout->addWidget(seDetail, 1);
    auto* status = new QWidget(this);
    status->setObjectName("StatusBar");
    auto* statusLayout = new QHBoxLayout(status);
    statusLayout->setContentsMargins(4, 1, 4, 1);
    // Panel 0 tells what is going on, panel 1 the record count, and panel 2 holds error texts and
    // takes the spare width.
    for (int i = 0; i < 3; ++i) {
        StatusPanels[i] = new QLabel(status);
        StatusPanels[i]->setObjectName(QString("StatusPanel%1").arg(i));
        statusLayout->addWidget(StatusPanels[i], i == 2 ? 1 : 0);
    }
    layout->addWidget(status);
    // Both connections belong to the present selection model. A call to setModel on the tree would
    // create another one, and they would have to be made again.
    connect(vstList->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { FocusChanged(); });
    connect(vstList->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { UpdateActions(); });
    connect(vstList, &QAbstractItemView::doubleClicked, this, [this] {
        if (acEdit->isEnabled()) EditFocused();
    });
    // textEdited follows typing but not setText, so text placed by code does not start a search.
    connect(edLookup, &QLineEdit::textEdited, this, [this] { LookUpTextChanged(); });
    connect(edLookup, &QLineEdit::returnPressed, this, [this] {
        if (acLookUp->isEnabled()) LookUp();
    });
}

void TfrmView_Tree::CreateActions() {
    // Creates one action under its object name; the shortcut is optional.
    auto make = [this](QAction*& action, const char* name, QKeySequence key = {}) {
        action = new QAction(this);
        action->setObjectName(name);
        if (!key.isEmpty()) {
            action->setShortcut(key);
            // The shortcut works only while focus is inside this window, so several open windows
            // can use the same keys without clashing. It also needs the action to be added to the
            // window, which addAction does below.
            action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        }
        addAction(action);
    };
    make(acEdit, "acEdit", QKeySequence("Ctrl+Return"));
    make(acDelete, "acDelete", QKeySequence("Ctrl+Del"));
    make(acRefresh, "acRefresh", QKeySequence(Qt::Key_F5));
    make(acLookUp, "acLookUp", QKeySequence(Qt::Key_F3));
    make(acSecurity, "acSecurity");
    make(acDataToReport, "acDataToReport");
    make(acPrint, "acPrint");
    make(acExport, "acExport");
    make(miShowDetail, "miShowDetail");
    make(miDetailAtRight, "miDetailAtRight");
    miShowDetail->setCheckable(true);
    miDetailAtRight->setCheckable(true);
    connect(acEdit, &QAction::triggered, this, [this] { EditFocused(); });
    connect(acDelete, &QAction::triggered, this, [this] { DeleteSelected(); });
    // A refresh asked for while the connection is busy is dropped, not queued.
    connect(acRefresh, &QAction::triggered, this, [this] {
        if (Idle()) Reload();
    });
    connect(acLookUp, &QAction::triggered, this, [this] { LookUp(); });
    connect(acSecurity, &QAction::triggered, this, [this] { SecurityOfFocused(); });
    connect(acDataToReport, &QAction::triggered, this, [this] { DataToReport(); });
    connect(acPrint, &QAction::triggered, this, [this] { PrintSelected(); });
    connect(acExport, &QAction::triggered, this, [this] {
        std::string file;
        // With no dialog installed, or when it returns false, nothing is exported.
        if (AskExportFile && AskExportFile(file)) ExportToFile(file);
    });
    // The handlers flip the window's own field and ignore the checked state that the signal
    // carries.
    connect(miShowDetail, &QAction::triggered, this, [this] { SetDetailVisible(!detailVisible_); });
    connect(miDetailAtRight, &QAction::triggered, this, [this] { SetDetailAtRight(!detailAtRight_); });
    pumInsert = new QMenu(this);
    pumInsert->setObjectName("pumInsert");
    tbAdd = new QToolButton(ToolBar);
    tbAdd->setObjectName("tbAdd");
    tbAdd->setMenu(pumInsert);
    tbAdd->setPopupMode(QToolButton::MenuButtonPopup);
    // The button's main half runs the first add entry, while its arrow opens the whole menu.
    connect(tbAdd, &QToolButton::clicked, this, [this] {
        if (!pumInsert->actions().isEmpty()) pumInsert->actions().first()->trigger();
    });
    pumPrint = new QMenu(this);
    pumPrint->setObjectName("pumPrint");
    pumPrint->addActions({acDataToReport, acPrint});
    tbPrint = new QToolButton(ToolBar);
    tbPrint->setObjectName("tbPrint");
    tbPrint->setMenu(pumPrint);
    tbPrint->setPopupMode(QToolButton::InstantPopup);
    // The order of these calls is the order on the toolbar, after the look-up field that
    // CreateControls has already placed there.
    ToolBar->addAction(acLookUp);
    ToolBar->addSeparator();
    ToolBar->addWidget(tbAdd);
    ToolBar->addActions({acEdit, acDelete});
    ToolBar->addWidget(tbPrint);
    ToolBar->addActions({acExport, acRefresh});
    pumList = new QMenu(this);
    pumList->setObjectName("pumList");
    miAdd = pumList->addMenu(QString());
    miAdd->setObjectName("miAdd");
    pumList->addActions({acEdit, acDelete, acSecurity});
    pumList->addSeparator();
    pumList->addActions({miShowDetail, miDetailAtRight});
    pumList->addSeparator();
    pumList->addActions({acDataToReport, acPrint, acExport, acRefresh});
    connect(vstList, &QWidget::customContextMenuRequested, pumList,
            [this](const QPoint& at) { pumList->popup(vstList->viewport()->mapToGlobal(at)); });
    auto* bar = findChild<QMenuBar*>("MainMenu1");
    QMenu* main = bar->addMenu(QString());
    main->setObjectName("miMain");
    // The main menu takes over the very same action objects as the context menu, so enabling or
    // renaming one shows in both.
    main->addActions(pumList->actions());
}

// --- connection and window base ---

void TfrmView_Tree::SetConnection(TConnectionRec* connection) {
    // Setting the same connection again must not throw away the rows.
    if (connection == Connection) return;
    TQVC_Form::SetConnection(connection);
    // The rows came from the previous connection. Its outstanding loads no longer count either, or
    // refresh could stay disabled under the new one.
    Nodes.Clear();
    PendingLoads = 0;
    if (PreviewFrame) PreviewFrame->SetPaneConnection(connection, GetSolId());
    UpdateCaptions();
    UpdateCount();
    if (OnConnectionChanged) OnConnectionChanged(this);
    // The flag marks the change as made by code, so that emptying the field is not taken for the
    // user's typing.
    updatingLookUp_ = true;
    edLookup->clear();
    updatingLookUp_ = false;
    ShowLookUpPrompt();
    // The first connection of a window made from a desktop section: the
    // template is asked for once the window stands.
    if (Connection && !templateAsked_ && !Storage.Location.empty()) {
        // The flag keeps a later change of connection from asking again.
        templateAsked_ = true;
        waitTag_ = 1;
        TimerWait.start();
    }
    UpdateActions();
}

void TfrmView_Tree::ApplySecurityLevel(int level) {
    TQVC_Form::ApplySecurityLevel(level);
    // Previews need level 3 or database version 4. Level 2 with version 4 keeps them; level 2 with
    // version 3 hides both menu entries and closes the detail.
    const bool previews = level == 3 || GetDbVersion() == 4;
    for (QAction* action : {miShowDetail, miDetailAtRight}) action->setVisible(previews);
    if (!previews) SetDetailVisible(false);
}

void TfrmView_Tree::GetDesktopProperties(StringList& paths, bool& isVisible) {
    // The base fills the list first, and the view's own three settings are added behind it.
    TQVC_Form::GetDesktopProperties(paths, isVisible);
    for (const char* path : {"DetailAtRight", "DetailVisible", "LookUpAsFilter"}) paths.push_back(path);
}

void TfrmView_Tree::AfterLanguageChange() {
    TQVC_Form::AfterLanguageChange();
    struct TText {
        QAction* Action;
        const char* Name;
        const char* Caption;
    };
    // Each Czech caption is the default for the tooltip as well, so an action with no hint of its
    // own shows its caption there.
    for (const TText& t : {TText{acEdit, "acEdit", "Otevřít"}, TText{acDelete, "acDelete", "Smazat"},
                           TText{acRefresh, "acRefresh", "Obnovit"}, TText{acSecurity, "acSecurity", "Zabezpečení ..."},
                           TText{acDataToReport, "acDataToReport", "Data do sestavy"},
                           TText{acPrint, "acPrint", "Tisk ..."}, TText{acExport, "acExport", "Export ..."},
                           TText{miShowDetail, "miShowDetail", "Zobrazit detail"},
                           TText{miDetailAtRight, "miDetailAtRight", "Detail vpravo"}}) {
        t.Action->setText(QString::fromStdString(ViewText(t.Name, "Caption", t.Caption)));
        t.Action->setToolTip(QString::fromStdString(ViewText(t.Name, "Hint", t.Caption)));
    }
    // The search texts are looked up under TfrmObjects, so a translation changed there shows here
    // too.
    acLookUp->setText(QString::fromStdString(LangProperty("TfrmObjects.tbLookUp.Caption", "Hledat")));
    acLookUp->setToolTip(QString::fromStdString(LangProperty("TfrmObjects.tbLookUp.Hint", "Hledat (F3)")));
    tbAdd->setText(QString::fromStdString(ViewText("tbAdd", "Caption", "Přidat")));
    tbPrint->setText(QString::fromStdString(ViewText("tbPrint", "Caption", "Tisk")));
    miAdd->setTitle(tbAdd->text());
    // The caption can contain the translated word for a local connection, so it is built again.
    UpdateCaptions();
    ShowLookUpPrompt();
    vstList->viewport()->update();
}

void TfrmView_Tree::AfterOptionsChange() {
    const TKartexConf& conf = KartexConf();
    vstList->setMouseTracking(conf.useHotTrack);
    ApplyNaviSize();
}

void TfrmView_Tree::ApplyNaviSize() {
    // Style 1 shows icons alone; other values put the text beside the icon.
    ToolBarAdd->setToolButtonStyle(KartexConf().ObjAddToolBarStyle == 1 ? Qt::ToolButtonIconOnly
                                                                         : Qt::ToolButtonTextBesideIcon);
}

// True when there is a connection and its socket is not busy. Edit, delete, security and refresh
// ask this first and do nothing when it is false.
bool TfrmView_Tree::Idle() const { return Connection && !ConnectionBusy(Connection->Socket.get()); }

// --- status and captions ---

QString TfrmView_Tree::CaptionText() const { return windowTitle(); }

void TfrmView_Tree::SetCaptionText(const QString& text) { SetCaption(text.toStdString()); }

std::string TfrmView_Tree::StatusText(int panel) const {
    // A panel outside 0 to 2 gives an empty text. SetStatus has no such check, so its callers must
    // stay within that range.
    return panel >= 0 && panel < 3 ? StatusPanels[panel]->text().toStdString() : std::string();
}

void TfrmView_Tree::SetStatus(int panel, const std::string& text) {
    StatusPanels[panel]->setText(QString::fromStdString(text));
    // Emptying panel 0 empties panel 2 with it, so a message there lasts no longer than the status
    // beside it.
    if (panel == 0 && text.empty()) StatusPanels[2]->clear();
}

void TfrmView_Tree::UpdateCaptions() {
    // Until a template has given a name, the window is called "?".
    const std::string name = Header.Name.empty() ? "?" : Header.Name;
    if (QMenu* main = findChild<QMenu*>("miMain")) main->setTitle(QString::fromStdString(name));
    SetCaption(name + ConnectionCaptionSuffix(Connection, LangConst("STR_LOCALHOSTALIAS", "místní")));
    lbCurrentName->setText(QString::fromStdString(name));
    QString description = QString::fromStdString(Header.Description);
    // The pair \r\n is replaced first so that it gives one space. Handling the single characters
    // first would turn each such line end into two.
    description.replace("\r\n", " ").replace('\n', ' ').replace('\r', ' ');
    lbCurrentDescr->setText(description);
}

void TfrmView_Tree::UpdateCount() {
    const std::string count = std::to_string(vstList->TotalCount());
    // While filtering, the matches stand before the total: 3 matches among 120 rows end in
    // "3/120". A negative MatchCount means there is no number to show, and the total appears
    // alone.
    if (lookUpAsFilter_ && MatchCount >= 0)
        SetStatus(1, LangFormat("STR_RECORDCOUNT", {MatchCount}, "Počet záznamů: %d") + "/" + count);
    else
        SetStatus(1, LangFormat("STR_RECORDCOUNT", {static_cast<int>(vstList->TotalCount())}, "Počet záznamů: %d"));
}

void TfrmView_Tree::UpdateActions() {
    const bool connected = Connection != nullptr;
    TCommonData* focused = Row(vstList->FocusedNode());
    // This is what stops a second load: refresh comes back only when PendingLoads has returned to
    // zero.
    acRefresh->setEnabled(connected && PendingLoads == 0);
    acEdit->setEnabled(connected && focused && focused->Kind != uvkAny && focused->Kind != uvkAutoCalcExpr);
    bool deletable = false;
    // One row whose flags are not 1 is enough to enable deletion; for a larger selection
    // DeleteSelected leaves out the rows that do not qualify.
    for (PVirtualNode node : vstList->SelectedNodes())
        if (TCommonData* row = Row(node); row && UniViewRowFlags(*row) != 1) deletable = true;
    acDelete->setEnabled(connected && deletable);
    acSecurity->setEnabled(connected && focused &&
                           (focused->Kind == uvkObject || focused->Kind == uvkClass || focused->Kind == uvkRelation ||
                            focused->Kind == uvkProperty || focused->Kind == uvkTheme));
    const bool rows = vstList->TotalCount() > 0;
    acDataToReport->setEnabled(rows);
    acExport->setEnabled(rows);
    // Printing works on selected rows, whereas export and the report need only a tree that is not
    // empty.
    acPrint->setEnabled(!vstList->SelectedNodes().empty());
    acLookUp->setEnabled(connected && !updatingLookUp_ && !LookUpGrey() && !edLookup->text().isEmpty());
    tbAdd->setEnabled(AddAvailable);
    miAdd->setEnabled(AddAvailable);
}

// Supplies the tooltip and icon of column 0 and an empty value for everything else; the row's text
// comes from the callback given to Nodes in the constructor.
QVariant TfrmView_Tree::CellData(PVirtualNode node, int column, int role) const {
    TCommonData* row = Row(node);
    if (!row || column != 0) return {};
    if (role == Qt::ToolTipRole) {
        const std::string hint = UniViewRowHint(*row);
        return hint.empty() ? QVariant() : QVariant(QString::fromStdString(hint));
    }
    // The pictures belong to the open database, so without one the rows have no icons. A negative
    // index also means no icon.
    if (role == Qt::DecorationRole && OpenDatabase) {
        const int image = UniViewRowImageIndex(*row, false);
        if (image >= 0) return PictureIcon(OpenDatabase->GetSmallImages(), image);
    }
    return {};
}

bool TfrmView_Tree::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edLookup) {
        // On entry the prompt is cleared away so the user types into an empty field. The flag
        // hides this change from the look-up code, and stopping the timer drops a search that was
        // still waiting.
        if (event->type() == QEvent::FocusIn && LookUpGrey()) {
            updatingLookUp_ = true;
            edLookup->clear();
            edLookup->setPlaceholderText({});
            updatingLookUp_ = false;
            TimerLookUp.stop();
        } else if (event->type() == QEvent::FocusOut) {
            ShowLookUpPrompt();
        } else if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_F3 && (key->modifiers() & Qt::ShiftModifier)) {
                // Plain F3 is the action's shortcut, so the Shift variant has to be caught here.
                // It turns the direction round only when a search is being continued, not when
                // SearchAnew is set. The key counts as handled even if searching is disabled.
                if (!SearchAnew) SearchBackwards = true;
                if (acLookUp->isEnabled()) LookUp();
                return true;
            }
        }
    } else if (watched == imgLookup && event->type() == QEvent::MouseButtonRelease) {
        SetLookUpAsFilter(!lookUpAsFilter_);
        return true;
    }
    return TQVC_Form::eventFilter(watched, event);
}

// --- template ---

namespace {

// Appends the solution number as one more quoted item: 5 adds ,"SOL_ID=5" to the end. The template
// request and the row request both use this, so they name the same storage and number.
std::string ViewTemplateParams(const TTemplateStorage& storage, int solId) {
    return BuildTemplateParams(storage, tkQuery, -1) + ",\"SOL_ID=" + std::to_string(solId) + "\"";
}

}  // namespace

void TfrmView_Tree::RequestTemplate() {
    // Without a storage location there is nothing to ask for. The answer comes back to
    // ProcessStream under the name "template".
    if (!Connection || Storage.Location.empty()) return;
    SendCommand("getTemplate", ViewTemplateParams(Storage, GetSolId()));
}

void TfrmView_Tree::LoadTemplateFromStream(const std::string& stream) {
    Template.LoadFromStream(stream, false);
    Header = Template.GetHeader();
    // The image is reset first, so an icon from an earlier template cannot remain. It stays at -1
    // when both icon numbers are zero or no database is open.
    HeaderImage = -1;
    if (OpenDatabase && Connection && !(Header.IconDb == 0 && Header.IconId == 0))
        HeaderImage = OpenDatabase->Icons.GetImageIndex(RplConnKeyFromRec({Header.IconDb, Header.IconId}, *Connection));
    // Params has to be filled before the menus and options, which both read it. A template without
    // a root leaves it empty.
    Params = Template.HasRoot() ? ReadQueryParamList(Template.Root()) : TQueryParamList{};
    FillAddMenus();
    // The captions first: a template's caption option has the last word.
    UpdateCaptions();
    ApplyOptions();
    // With tag 0 the timer's tick calls Reload. Going through the timer lets the handling of this
    // answer finish before the next request is sent.
    waitTag_ = 0;
    TimerWait.start();
}

void TfrmView_Tree::FillAddMenus() {
    // Both menus are emptied first, or a second template would add its entries behind the old
    // ones.
    pumInsert->clear();
    miAdd->clear();
    if (OpenDatabase)
        for (size_t i = 0; i < Params.size(); ++i) {
            const TQueryParam& param = Params[i];
            // Skipped parameters still count in i, because AddObject expects a position in Params.
            // With an option at 0 and an add_object at 1, the only menu entry calls AddObject(1).
            if (AsciiLowerCase(param.Special) != "add_object") continue;
            const TViewAddItem item = ReadViewAddItem(param.Formatted);
            // The entry is created twice, once for the toolbar button and once for the context
            // menu, and both lead to the same parameter.
            for (QMenu* menu : {pumInsert, miAdd}) {
                QAction* action = menu->addAction(QString::fromStdString(param.Alias));
                action->setToolTip(QString::fromStdString(param.Description));
                action->setProperty("Tag", static_cast<int>(i));
                if (Connection && !item.Icon.IsEmpty()) {
                    const int image = OpenDatabase->Icons.GetImageIndex(RplConnKeyFromRec(item.Icon, *Connection));
                    if (image >= 0) action->setIcon(PictureIcon(OpenDatabase->GetSmallImages(), image));
                }
                connect(action, &QAction::triggered, this, [this, i] { AddObject(static_cast<int>(i)); });
            }
        }
    // This has to be set before UpdateActions, which reads it to enable the add button and
    // submenu.
    AddAvailable = !pumInsert->actions().isEmpty();
    UpdateActions();
}

// Runs through the options in the order of the template, so when two set the same thing the later
// one wins.
void TfrmView_Tree::ApplyOptions() {
    IgnoredOptions.clear();
    bool lines = true, buttons = true;
    for (const TQueryParam& param : Params) {
        if (AsciiLowerCase(param.Special) != "option") continue;
        const TViewOptionEffect effect = ReadViewOption(param);
        switch (effect.Option) {
        case TViewOption::ShowLines:
            lines = effect.Flag;
            break;
        case TViewOption::ShowButtons:
            buttons = effect.Flag;
            vstList->setItemsExpandable(effect.Flag);
            break;
        case TViewOption::AutoSort:
            SortColumn = effect.SortColumn;
            SortDescending = effect.Descending;
            break;
        case TViewOption::ShowDetail:
            // A value that was not recognised leaves the detail as it is.
            if (effect.Known) SetDetailVisible(effect.Flag);
            break;
        case TViewOption::Property: {
            // "1" and "true" in any letter case switch a property on; everything else switches it
            // off.
            const bool on = effect.Value == "1" || AsciiLowerCase(effect.Value) == "true";
            // A path that matches none of the three names falls to the look-up filter, so a new
            // property accepted by ReadViewOption needs a branch of its own ahead of the last
            // else.
            if (effect.Path == "Caption")
                SetCaption(effect.Value);
            else if (effect.Path == "DetailVisible")
                SetDetailVisible(on);
            else if (effect.Path == "DetailAtRight")
                SetDetailAtRight(on);
            else
                SetLookUpAsFilter(on);
            break;
        }
        case TViewOption::None:
            // Options that are not understood are kept by name and logged, and loading goes on.
            IgnoredOptions.push_back(param.Name);
            LogMsg("TfrmView_Tree: option " + param.Name + " ignored");
            break;
        }
    }
    // Qt has one switch for the branch decoration, so it stays on while either lines or buttons
    // are wanted.
    vstList->setRootIsDecorated(lines || buttons);
}

void TfrmView_Tree::SortRows() {
    // A negative column means the template asked for no sorting, and the rows keep the server's
    // order.
    if (SortColumn < 0) return;
    const auto text = [this](PVirtualNode node) {
        TCommonData* row = Row(node);
        if (!row) return QString();
        const size_t column = static_cast<size_t>(SortColumn);
        // Column 0 is the row's own text and higher numbers count from 1 into Columns. With three
        // entries there, column 2 reads Columns[1], while column 5 falls back to the row's own
        // text.
        const std::string t = column >= 1 && column <= row->Columns.size() ? UniViewRowText(*row->Columns[column - 1])
                                                                            : UniViewRowText(*row);
        return QString::fromStdString(t);
    };
    const auto less = [&](PVirtualNode a, PVirtualNode b) {
        const int order = QString::compare(text(a), text(b), Qt::CaseInsensitive);
        // Descending order uses its own comparison instead of negating the other. Equal texts then
        // give false both ways, as a sort's ordering requires.
        return SortDescending ? order > 0 : order < 0;
    };
    // The parents are gathered before anything is sorted, because sorting changes the order that
    // GetNext follows. The root is put in by hand, since it stands for the top-level rows.
    std::vector<PVirtualNode> parents{vstList->RootNode()};
    for (PVirtualNode n = vstList->GetFirst(); n; n = vstList->GetNext(n))
        if (!n->Children.empty()) parents.push_back(n);
    for (PVirtualNode parent : parents) vstList->SortChildren(parent, less);
}

// --- loading ---

void TfrmView_Tree::Reload() {
    // Kind and key are copied before the rows are cleared, so that ApplyResult can return to the
    // same record in the new rows.
    TCommonData* focused = Row(vstList->FocusedNode());
    RememberedKind = focused ? focused->Kind : 0;
    RememberedKey = focused ? UniViewRowKey(*focused) : TRPL_KEY{};
    StatusPanels[2]->clear();
    Nodes.Clear();
    if (PreviewFrame) PreviewFrame->ClearPreview();
    // Without a connection the reload ends with an empty tree and no load pending.
    if (!Connection) {
        PendingLoads = 0;
        UpdateActions();
        return;
    }
    // The count is set before sending and taken back if the request is refused; otherwise refresh
    // would stay disabled, waiting for an answer that never comes.
    PendingLoads = 1;
    SetStatus(0, LangConst("PG_LOADINGDATA", "Načítání dat..."));
    UpdateCount();
    if (SendStream(WriteQueryParamList(Params), "uniViewRequest", ViewTemplateParams(Storage, GetSolId())) == srRefused)
        PendingLoads = 0;
    UpdateActions();
}

void TfrmView_Tree::ApplyResult(const std::string& stream) {
    SetStatus(0, LangConst("PG_LOADINGDATA", "Načítání dat..."));
    try {
        const TUniViewContext context = OpenDatabase ? UniViewContextOf(*OpenDatabase) : TUniViewContext{};
        LoadUniViewResult(stream, Nodes, context, true, nullptr);
    } catch (const EKxError& e) {
        StatusPanels[2]->setText(QString::fromStdString(e.what()));
    }
    SortRows();
    // The lower bound covers a result that arrives after SetConnection has already reset the
    // count.
    PendingLoads = std::max(0, PendingLoads - 1);
    // With nothing remembered the first row gets the focus. If the remembered record is no longer
    // in the result, no row is focused here.
    PVirtualNode focus = RememberedKey.IsEmpty() ? vstList->GetFirst() : FindRow(RememberedKind, RememberedKey);
    if (focus) FocusRow(focus);
    SetStatus(0, {});
    UpdateCount();
    UpdateActions();
}

TCommonData* TfrmView_Tree::Row(PVirtualNode node) const {
    // A null node, or one that Nodes does not hold, gives null, so callers can pass the focused
    // node without testing it but must test the result. The casts let const methods use the lookup
    // too.
    if (!node || !const_cast<TVirtualTreeNodes<TCommonData>&>(Nodes).Contains(node)) return nullptr;
    return &const_cast<TVirtualTreeNodes<TCommonData>&>(Nodes).Data(node);
}

PVirtualNode TfrmView_Tree::FindRow(int kind, const TRPL_KEY& key) const {
    // Template rows are not searched by key, so for this kind the answer is always null.
    if (kind == uvkTemplate) return nullptr;
    auto& nodes = const_cast<TVirtualTreeNodes<TCommonData>&>(Nodes);
    return static_cast<PVirtualNode>(FindUniViewRowByKey(nodes, kind, key, nullptr));
}

void TfrmView_Tree::FocusRow(PVirtualNode node) {
    // The tree allows several selected rows, so the old selection is cleared to leave just this
    // one.
    vstList->clearSelection();
    vstList->SetFocusedNode(node);
    vstList->SetSelected(node, true);
}

// --- answers ---

void TfrmView_Tree::ProcessCommand(TPrcResponse& response) {
    // Names are compared in lower case, so new entries in the tables must be written in lower case
    // as well.
    const std::string name = AsciiLowerCase(response.Event);
    static const std::pair<const char*, uint8_t> kDeleted[] = {
        {"objectdeleted", uvkObject},     {"classdeleted", uvkClass}, {"propertydeleted", uvkProperty},
        {"relationdeleted", uvkRelation}, {"themedeleted", uvkTheme}, {"icondeleted", uvkIcon}};
    for (const auto& [event, kind] : kDeleted)
        if (name == event) return RemoveRow(kind, ExtractKeyParam(response.Params));
    if (name == "commandfail" || name == "commandwarning") {
        // A failure ends the wait for a result, so that UpdateActions can enable refresh again.
        PendingLoads = std::max(0, PendingLoads - 1);
        SetStatus(0, response.Params);
        StatusPanels[2]->setText(QString::fromStdString(response.Params));
        UpdateActions();
    }
}

void TfrmView_Tree::ProcessStream(TPrcResponse& response) {
    const std::string& full = response.StreamName;
    // Only the part before the first space names the stream: "Object 12" is handled as "object".
    // Without a space the whole name is used.
    const std::string name = AsciiLowerCase(full.substr(0, full.find(' ')));
    if (name == "template") return LoadTemplateFromStream(response.Stream);
    if (name == "univiewresult") return ApplyResult(response.Stream);
    static const std::pair<const char*, uint8_t> kDeleted[] = {
        {"deletedobjects", uvkObject},     {"deletedclasses", uvkClass}, {"deletedproperties", uvkProperty},
        {"deletedrelations", uvkRelation}, {"deletedthemes", uvkTheme},  {"deletedicons", uvkIcon}};
    // The stream's name decides the kind, which in turn decides the key columns looked for in its
    // XML.
    for (const auto& [stream, kind] : kDeleted)
        if (name == stream) return RemoveListedRows(kind, response.Stream);
    static const std::pair<const char*, uint8_t> kUpdated[] = {
        {"object", uvkObject},     {"class", uvkClass}, {"relations", uvkRelation},
        {"properties", uvkProperty}, {"themes", uvkTheme}, {"icons", uvkIcon}};
    // A name found in neither table is ignored.
    for (const auto& [stream, kind] : kUpdated)
        if (name == stream) return UpdateListedRows(kind, response.Stream);
}

// --- the main window's window ---

TfrmView_Tree* CreateViewTreeWindow(QWidget* owner, const std::string& detail) {
    auto* window = new TfrmView_Tree(owner);
    // Only the first bar divides the text: "a|b|c" gives location "a" and user "b|c". Without a
    // bar the whole text is the location and the user is empty.
    const size_t bar = detail.find('|');
    // The location must be in place before the window gets its connection, because SetConnection
    // asks for the template only when it is not empty.
    window->Storage.Location = detail.substr(0, bar);
    window->Storage.User = bar == std::string::npos ? std::string() : detail.substr(bar + 1);
    return window;
}

}  // namespace kx
