/*
 * Runs the filters window: it builds the tree of found objects with its template, design and
 * detail panes, and turns user actions into requests and server replies back into rows, previews,
 * history or messages. A command goes from ApplyCommand to SelectTemplateByLocation, which loads
 * the template at once or parks its location in PendingStorage until the headers arrive. Replies
 * enter through ProcessCommand and ProcessStream, which drop them while no connection or database
 * is open. Slower follow-up work and message boxes go through single-shot timers, so repeated
 * triggers merge into one run. SetConnection resets this shared state whenever the connection
 * changes.
 */
#include "client/ui/filters/filters_window.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <filesystem>

#include "client/core/connections/connection_data.h"
#include "client/core/connections/connection_rec.h"
#include "client/core/plugins/plugin_host_callbacks.h"
#include "client/core/records/record_keys.h"
#include "client/core/session/open_databases.h"
#include "client/ui/filters/filter_designer.h"
#include "client/ui/filters/filter_sheet.h"
#include "client/ui/filters/filter_sheet_paint.h"
#include "client/ui/framework/preview_pane.h"
#include "client/ui/reports/params_form_base.h"
#include "client/ui/templates/template_tree_frame.h"
#include "common/ui/model/component_model.h"
#include "common/files/folders.h"
#include "common/language/language_manager.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"
#include "common/xml/xml_document.h"
#include "common/ui/dialogs/message_dialog.h"

namespace kx {

namespace {


// A single-shot timer that is started again while pending begins its interval anew. Three starts
// within the interval therefore give one timeout, counted from the last start.
void InitFiltersTimer(QTimer& timer, int interval) {
    timer.setSingleShot(true);
    timer.setInterval(interval);
}

bool AsksSimpleFilter(const TOMS_Request& request) { return SameTextAscii(request.GetParam("show"), "simple"); }

}  // namespace

// The order of the calls at the end matters: BuildLayout puts the actions made by BuildActions
// into tool bars and menus, and AfterOptionsChange and UpdateActions work on widgets that must
// exist by then.
TfrmFilters4::TfrmFilters4(QWidget* parent) : TQVC_Form(parent) {
    setObjectName("frmFilters4");
    setWindowTitle(ToQString(LangConst("AC_FILTERS", "Filtry")));
    // These hooks are replaceable function members with working defaults. ShowMessage and Console
    // are tested before they are called, so an empty one just drops the output.
    DesktopFile = [] { return ParamsDesktopFile(); };
    ShowMessage = [](int kind, const std::string& text, const std::string& detail) { MsgDlg(uint8_t(kind), text, detail); };
    ConfirmChange = [](const std::string& question) {
        return MsgBox(question, LangConst("MT_QUESTION", "Dotaz"), MB_YESNO | MB_ICONQUESTION) == IDYES;
    };
    // RequesterId is read when the line is logged, not when the hook is set, so a later change of
    // the id is picked up.
    Console = [this](const std::string& name, const std::string& text) { LogIFMActivity(name, RequesterId, text); };
    for (QTimer* t : {&TimerSelFilter, &TimerDetail}) InitFiltersTimer(*t, 250);
    InitFiltersTimer(TimerPreview, 50);
    InitFiltersTimer(TimerMsg, 10);
    InitFiltersTimer(TimerObjHistRefresh, 50);
    InitFiltersTimer(TimerNavigate_FC, 10);
    connect(&TimerSelFilter, &QTimer::timeout, this, [this] { TimerSelFilterTick(); });
    connect(&TimerDetail, &QTimer::timeout, this, [this] { TimerDetailTick(); });
    connect(&TimerMsg, &QTimer::timeout, this, [this] {
        if (pendingMessage_.empty()) return;
        // Text and detail are moved out and the text is cleared before the box opens. A moved-from
        // string has no guaranteed content, and a modal box keeps events running, so a message
        // queued meanwhile must find the slot free and not be wiped afterwards.
        const std::string text = std::move(pendingMessage_), detail = std::move(pendingDetail_);
        pendingMessage_.clear();
        if (ShowMessage) ShowMessage(pendingMessageKind_, text, detail);
    });
    // Deleted history rows leave the pane: it asks for the history again.
    connect(&TimerObjHistRefresh, &QTimer::timeout, this, [this] { RequestHistory(); });
    connect(&TimerPreview, &QTimer::timeout, this, [this] {
        if (!Preview) return;
        // While the pane is busy the timer re-arms itself, so this polls about every 50 ms. The
        // focused row is read only after the pane is free, so the preview shows the row focused
        // then, not the one focused when the timer was first started.
        if (Preview->PaneBusy()) {
            TimerPreview.start();
            return;
        }
        PVirtualNode node = vstSheet->FocusedNode();
        const TSheetRowData* row = SheetRow(node);
        // No focused row, a node without row data, or the detail button switched off all lead to
        // an empty preview.
        if (!row || !tbStyleShowDetail->isChecked()) {
            Preview->ClearPreview();
            return;
        }
        Preview->SetPaneConnection(Connection, SolId);
        // The target points into the row data, so the row must stay alive for the duration of the
        // ShowObjectPreview call.
        const TPreviewTarget target{1, &row->Object, nullptr};
        Preview->ShowObjectPreview(&target);
    });
    connect(&TimerNavigate_FC, &QTimer::timeout, this, [this] {
        const std::string file = ConditionPageFile();
        // The condition page is read from a local file that the destructor deletes. The exists
        // test keeps the browser on its present page when the file is not there.
        if (!destroying_ && std::filesystem::exists(file)) wbFilterCondition->setSource(QUrl::fromLocalFile(ToQString(file)));
    });
    BuildActions();
    BuildLayout();
    InstallSheetDrops();
    BindTemplates();
    BindDesigner();
    AfterLanguageChange();
    AfterOptionsChange();
    UpdateActions();
}

// The flag is set and the timers are stopped first, so no timeout handler runs against a window
// being taken down. ClearSheet still finds its widgets, because Qt deletes the child widgets
// later, in the base destructor.
TfrmFilters4::~TfrmFilters4() {
    destroying_ = true;
    for (QTimer* t : {&TimerSelFilter, &TimerDetail, &TimerPreview, &TimerMsg, &TimerObjHistRefresh, &TimerNavigate_FC,
                      &TimerChangeClass})
        t->stop();
    ClearSheet();
    std::error_code ec;
    // The error_code overload reports a missing or locked file through ec instead of throwing,
    // which matters because an exception leaving a destructor ends the program.
    std::filesystem::remove(ConditionPageFile(), ec);
}

void TfrmFilters4::DoClose(TCloseAction& action) {
    // caFree is set before the base runs, so the base handler sees the request to free the window
    // and can still change it.
    action = caFree;
    TQVC_Form::DoClose(action);
}

void TfrmFilters4::BuildActions() {
    // The window becomes both parent and holder of the action: the parent deletes it, and
    // addAction lets its shortcut work without a menu or button showing it.
    const auto action = [this](const char* name, const std::string& text) {
        auto* a = new QAction(ToQString(text), this);
        a->setObjectName(name);
        addAction(a);
        return a;
    };
    acRefresh = action("acRefresh", LangConst("AC_REFRESH", "Obnovit"));
    acEdit = action("acEdit", LangConst("AC_EDITOBJECT", "Otevřít objekt"));
    acDelete = action("acDelete", LangConst("AC_DELETEOBJECT", "Odstranit objekt"));
    acNewAfter = action("acNewAfter", LangConst("AC_NEWOBJECT", "Nový objekt"));
    acRefreshCurrent = action("acRefreshCurrent", LangConst("AC_REFRESHCURRENT", "Obnovit řádek"));
    acSetBookmark = action("acSetBookmark", LangConst("AC_SETBOOKMARK", "Přidat záložku"));
    acShowInTree = action("acShowInTree", LangConst("AC_SHOWINTREE", "Zobrazit ve stromu"));
    acDataToReport = action("acDataToReport", LangConst("AC_DATATOREPORT", "Seznam jako sestava"));
    acPrint = action("acPrint", LangConst("AC_PRINT", "Tisk..."));
    acExport = action("acExport", LangConst("AC_EXPORT", "Export..."));
    acAutoColWidth = action("acAutoColWidth", LangConst("AC_AUTOCOLWIDTH", "Přizpůsobit šířky sloupců"));
    acEdit->setShortcut(Qt::Key_Return);
    // With WidgetShortcut, Return and Delete fire only while a widget holding the action has the
    // focus. BuildLayout adds both actions to vstSheet for this reason; with a window-wide
    // context, typing in another field could open or delete objects.
    acEdit->setShortcutContext(Qt::WidgetShortcut);
    acDelete->setShortcut(QKeySequence::Delete);
    acDelete->setShortcutContext(Qt::WidgetShortcut);
    connect(acRefresh, &QAction::triggered, this, [this] {
        // Refreshing means running the designer's filter again, and only while its execute action
        // is enabled. RefreshData takes the same path, so this check covers both.
        if (Designer && Designer->acExecute->isEnabled()) Designer->acExecute->trigger();
    });
    connect(acEdit, &QAction::triggered, this, [this] { EditFocused(); });
    connect(acDelete, &QAction::triggered, this, [this] { DeleteSelected(); });
    connect(acRefreshCurrent, &QAction::triggered, this, [this] {
        if (const TSheetRowData* row = SheetRow(vstSheet->FocusedNode())) {
            // The key parameter is sent inside double quotes, and SolParamTail is joined directly
            // behind it. This reloads one object without running the filter again.
            std::string params = "\"key=" + KeyToStr(row->Object.Key) + "\"";
            params += SolParamTail();
            SendCommand("getObject", params);
        }
    });
    connect(acNewAfter, &QAction::triggered, this, [this] {
        const TSheetRowData* row = SheetRow(vstSheet->FocusedNode());
        auto request = std::make_unique<TOMS_Request>("newObject");
        // The new object goes under the parent of the focused row, so it becomes a sibling of that
        // row. Without a focused row no ukey is sent.
        if (row) request->SetParam("ukey", KeyToStr(row->Object.ParentKey));
        request->SetParam("asFirst", "0");
        ExecuteRequest(request);
    });
    connect(acShowInTree, &QAction::triggered, this, [this] {
        if (const TSheetRowData* row = SheetRow(vstSheet->FocusedNode())) {
            auto request = std::make_unique<TOMS_Request>("showObject");
            request->SetParam("key", KeyToStr(row->Object.Key));
            ExecuteRequest(request);
        }
    });
    connect(acSetBookmark, &QAction::triggered, this, [this] {
        // Sends one request per selected row. Nodes for which SheetRow gives no data are skipped.
        for (PVirtualNode node : vstSheet->SelectedNodes())
            if (const TSheetRowData* row = SheetRow(node)) {
                auto request = std::make_unique<TOMS_Request>("addBookmark");
                request->SetParam("key", KeyToStr(row->Object.Key));
                ExecuteRequest(request);
            }
    });
    BuildRowActions();
    connect(acDataToReport, &QAction::triggered, this, [this] { DataToReport(); });
    connect(acPrint, &QAction::triggered, this, [this] { PrintSheet(); });
    connect(acExport, &QAction::triggered, this, [this] { ExportSheet(); });
    connect(acAutoColWidth, &QAction::triggered, this, [this] {
        for (int c = 0; c < vstSheet->ColumnCount(); ++c) vstSheet->resizeColumnToContents(c);
    });
}

// Widgets get a parent as they are made, so Qt deletes them with the window. Signals are connected
// near the end on purpose: setChecked and the first addTab of a tab widget already emit signals,
// and their handlers would otherwise run on a half-built window.
void TfrmFilters4::BuildLayout() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    AdvToolBar1 = new QToolBar(this);
    AdvToolBar1->setObjectName("AdvToolBar1");
    for (QAction* a : {acNewAfter, acEdit, acDelete, acSetBookmark}) AdvToolBar1->addAction(a);
    tbPrint = new QToolButton(AdvToolBar1);
    tbPrint->setObjectName("tbPrint");
    tbPrint->setText(acPrint->text());
    auto* pumPrint = new QMenu(tbPrint);
    pumPrint->addAction(acPrint);
    pumPrint->addAction(acExport);
    pumPrint->addAction(acDataToReport);
    tbPrint->setMenu(pumPrint);
    tbPrint->setPopupMode(QToolButton::InstantPopup);
    AdvToolBar1->addWidget(tbPrint);
    tbStyleShowDetail = new QToolButton(AdvToolBar1);
    tbStyleShowDetail->setObjectName("tbStyleShowDetail");
    tbStyleShowDetail->setText(ToQString(LangConst("STR_SHOWDETAIL", "Detail")));
    tbStyleShowDetail->setCheckable(true);
    tbStyleShowDetail->setChecked(true);
    AdvToolBar1->addWidget(tbStyleShowDetail);
    layout->addWidget(AdvToolBar1);

    seFltTemplates = new QSplitter(Qt::Horizontal, this);
    seFltTemplates->setObjectName("seFltTemplates");
    layout->addWidget(seFltTemplates, 1);
    pNavigate = new QTabWidget(seFltTemplates);
    pNavigate->setObjectName("pNavigate");
    tsFltList = new QWidget(pNavigate);
    tsFltList->setObjectName("tsFltList");
    auto* listLayout = new QVBoxLayout(tsFltList);
    listLayout->setContentsMargins(0, 0, 0, 0);
    tlbFltList = new QToolBar(tsFltList);
    tlbFltList->setObjectName("tlbFltList");
    listLayout->addWidget(tlbFltList);
    pFltTemplates = new QWidget(tsFltList);
    pFltTemplates->setObjectName("pFltTemplates");
    new QVBoxLayout(pFltTemplates);
    pFltTemplates->layout()->setContentsMargins(0, 0, 0, 0);
    listLayout->addWidget(pFltTemplates, 1);
    pNavigate->addTab(tsFltList, ToQString(LangConst("STR_FILTERTEMPLATES", "Filtry")));
    tsCondition = new QWidget(pNavigate);
    tsCondition->setObjectName("tsCondition");
    auto* condLayout = new QVBoxLayout(tsCondition);
    condLayout->setContentsMargins(0, 0, 0, 0);
    tlbFltQuick = new QToolBar(tsCondition);
    tlbFltQuick->setObjectName("tlbFltQuick");
    condLayout->addWidget(tlbFltQuick);
    wbFilterCondition = new QTextBrowser(tsCondition);
    wbFilterCondition->setObjectName("wbFilterCondition");
    // Clicking a link in the condition page must not make the browser load it, so link opening is
    // switched off.
    wbFilterCondition->setOpenLinks(false);
    condLayout->addWidget(wbFilterCondition, 1);
    pNavigate->addTab(tsCondition, ToQString(LangConst("STR_FILTERCONDITION", "Podmínka")));

    nbFilter = new QTabWidget(seFltTemplates);
    nbFilter->setObjectName("nbFilter");
    nbFilter->setTabPosition(QTabWidget::West);
    tsSheet = new QWidget(nbFilter);
    tsSheet->setObjectName("tsSheet");
    auto* sheetLayout = new QHBoxLayout(tsSheet);
    sheetLayout->setContentsMargins(0, 0, 0, 0);
    auto* sheetSplit = new QSplitter(Qt::Horizontal, tsSheet);
    sheetLayout->addWidget(sheetSplit);
    auto* pTrees = new QWidget(sheetSplit);
    pTrees->setObjectName("pTrees");
    auto* treesLayout = new QVBoxLayout(pTrees);
    treesLayout->setContentsMargins(0, 0, 0, 0);
    auto* caption = new QHBoxLayout;
    lbCurrentName = new QLabel(pTrees);
    lbCurrentName->setObjectName("lbCurrentName");
    QFont bold = lbCurrentName->font();
    bold.setBold(true);
    lbCurrentName->setFont(bold);
    lbCurrentDescr = new QLabel(pTrees);
    lbCurrentDescr->setObjectName("lbCurrentDescr");
    caption->addWidget(lbCurrentName);
    caption->addWidget(lbCurrentDescr, 1);
    treesLayout->addLayout(caption);
    vstSheet = new TVirtualStringTree(pTrees);
    vstSheet->setObjectName("vstSheet");
    vstSheet->setProperty("Tag", 107);
    vstSheet->setSelectionMode(QAbstractItemView::ExtendedSelection);
    vstSheet->setSelectionBehavior(QAbstractItemView::SelectRows);
    vstSheet->setRootIsDecorated(false);
    vstSheet->setAccessibleName(ToQString(LangConst("STR_FILTERSHEET", "Nalezené objekty")));
    // The tree becomes the owner of acEdit, so the action is deleted together with the tree. The
    // addAction calls below are what tie the Return and Delete shortcuts to the tree's focus.
    acEdit->setParent(vstSheet);
    vstSheet->addAction(acEdit);
    vstSheet->addAction(acDelete);
    treesLayout->addWidget(vstSheet, 1);
    pFltStats = new QLabel(pTrees);
    pFltStats->setObjectName("pFltStats");
    pFltStats->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    treesLayout->addWidget(pFltStats);
    pDetail = new QTabWidget(sheetSplit);
    pDetail->setObjectName("pDetail");
    tsPreview = new QWidget(pDetail);
    tsPreview->setObjectName("tsPreview");
    auto* previewLayout = new QVBoxLayout(tsPreview);
    previewLayout->setContentsMargins(0, 0, 0, 0);
    pPreview = new QWidget(tsPreview);
    pPreview->setObjectName("pPreview");
    new QVBoxLayout(pPreview);
    pPreview->layout()->setContentsMargins(0, 0, 0, 0);
    previewLayout->addWidget(pPreview);
    pDetail->addTab(tsPreview, ToQString(LangConst("STR_PREVIEW", "Náhled")));
    tsHistory = new QWidget(pDetail);
    tsHistory->setObjectName("tsHistory");
    auto* historyLayout = new QVBoxLayout(tsHistory);
    historyLayout->setContentsMargins(0, 0, 0, 0);
    vstHistory = new QTreeWidget(tsHistory);
    vstHistory->setObjectName("vstHistory");
    vstHistory->setRootIsDecorated(false);
    vstHistory->setHeaderLabels({ToQString(LangConst("STR_OBJHIST_EVENT", "Událost")), ToQString(LangConst("STR_OBJHIST_TIME", "Čas")),
                                 ToQString(LangConst("STR_OBJHIST_USER", "Uživatel"))});
    historyLayout->addWidget(vstHistory);
    pDetail->addTab(tsHistory, ToQString(LangConst("STR_HISTORY", "Historie")));
    // Extra width is shared 3 to 1 between the result tree and the detail pane: of 400 spare
    // pixels the tree gets about 300. The outer splitter below uses 1 to 4 in favour of the sheet.
    sheetSplit->setStretchFactor(0, 3);
    sheetSplit->setStretchFactor(1, 1);
    nbFilter->addTab(tsSheet, ToQString(LangConst("STR_FILTERSHEETPAGE", "Výsledek")));
    tsDesign = new QWidget(nbFilter);
    tsDesign->setObjectName("tsDesign");
    auto* designLayout = new QVBoxLayout(tsDesign);
    designLayout->setContentsMargins(0, 0, 0, 0);
    pFltDef = new QWidget(tsDesign);
    pFltDef->setObjectName("pFltDef");
    auto* panelLayout = new QVBoxLayout(pFltDef);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    designLayout->addWidget(pFltDef);
    nbFilter->addTab(tsDesign, ToQString(LangConst("STR_FILTERDESIGNPAGE", "Návrh filtru")));
    seFltTemplates->setStretchFactor(0, 1);
    seFltTemplates->setStretchFactor(1, 4);

    Preview = MakePreviewPane(pPreview, true);
    if (Preview && Preview->PaneWidget() && !pPreview->layout()->indexOf(Preview->PaneWidget()))
        pPreview->layout()->addWidget(Preview->PaneWidget());

    connect(tbStyleShowDetail, &QToolButton::toggled, this, [this](bool on) {
        pDetail->setVisible(on);
        if (!on) ClearCurrentDetail();
    });
    connect(pDetail, &QTabWidget::currentChanged, this, [this] {
        // Emptying DetailKey marks the detail as not loaded. Until it is set again, ProcessStream
        // ignores a late HistoryForObject reply. The timer then loads the chosen tab, once, even
        // if the user flips through several tabs quickly.
        DetailKey = {};
        TimerDetail.start();
    });
    connect(nbFilter, &QTabWidget::currentChanged, this, [this] { UpdateActions(); });
    // Answers the tree for one cell and one role. An empty QVariant at the end means there is no
    // special value, so the tree's default applies. The column is checked against Sheet->Columns
    // before it is used as an index, as there may be no sheet or fewer columns.
    vstSheet->OnGetCellData = [this](PVirtualNode node, int column, int role) -> QVariant {
        if (role == Qt::TextAlignmentRole && Sheet && column >= 0 && size_t(column) < Sheet->Columns.size() &&
            !PlainList && SheetColumnRightAligned(Sheet->Columns[size_t(column)]))
            return int(Qt::AlignRight | Qt::AlignVCenter);
        if (role == Qt::ToolTipRole)
            if (const TSheetRowData* row = SheetRow(node)) return ToQString(row->Object.Note);
        if (role == Qt::BackgroundRole && IsHeaderNode(node))
            return GroupHeaderBrush(node == vstSheet->FocusedNode(), vstSheet->palette().color(QPalette::Base));
        // A width of -1 leaves the width open, so only the height of group header rows is fixed.
        if (role == Qt::SizeHintRole && IsHeaderNode(node)) return QSize(-1, kGroupHeaderHeight);
        if (role == Qt::FontRole && IsHeaderNode(node)) {
            QFont f = vstSheet->font();
            f.setBold(true);
            return f;
        }
        return {};
    };
    // This binds to the selection model the tree has now. Giving the tree another model replaces
    // its selection model, and the connection would have to be made again.
    connect(vstSheet->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { SheetFocusChanged(); });
    connect(vstSheet, &QTreeView::doubleClicked, this, [this] { EditFocused(); });
    // Without clickable sections the header does not emit sectionClicked, and sorting by click
    // would not work.
    vstSheet->Header()->setSectionsClickable(true);
    connect(vstSheet->Header(), &QHeaderView::sectionClicked, this, [this](int column) {
        // A click on the sorted column flips the direction; a click on another column keeps it.
        // With column 2 sorted ascending, clicking 2 gives descending, and then clicking 4 sorts
        // column 4 descending too.
        const bool desc = column == SortColumn ? !SortDescending : SortDescending;
        SortSheet(column, desc);
    });
    vstSheet->Header()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(vstSheet->Header(), &QWidget::customContextMenuRequested, this, [this](QPoint at) {
        // logicalIndexAt gives the column number regardless of how the user has moved the columns,
        // and -1 beyond the last one. A right click on the column already used for grouping does
        // nothing, which avoids a needless regrouping.
        const int column = vstSheet->Header()->logicalIndexAt(at);
        if (!Sheet || column < 0 || column == Sheet->CurrentGroupColumn) return;
        Sheet->CurrentGroupColumn = column;
        GroupSheet();
    });
    // These builders run before the menu is filled, since pumList takes its actions and submenus
    // from members that must already be set.
    BuildFind();
    BuildPasteActions();
    pumTemplates = new QMenu(this);
    pumTemplates->setObjectName("pumTemplates");
    pumList = new QMenu(this);
    pumList->setObjectName("pumList");
    pumList->addAction(acEdit);
    pumList->addMenu(miEditByForm);
    pumList->addAction(acRefreshFormList);
    for (QAction* a : {acNewAfter, acDelete, acRefreshCurrent}) pumList->addAction(a);
    pumList->addSeparator();
    for (QAction* a : {acCut, acCopy, acPaste, acPasteBefore, acDuplicate, acDuplicateN}) pumList->addAction(a);
    pumList->addMenu(miAddCopy);
    pumList->addSeparator();
    for (QAction* a :
         {acSetBookmark, acRemoveBookmark, acReminder, acSecurity, acCopySecurity, acOutlookSync, acShowInTree})
        pumList->addAction(a);
    pumList->addSeparator();
    for (QAction* a : {acPrint, acExport, acDataToReport, acAutoColWidth}) pumList->addAction(a);
    vstSheet->addAction(acCut);
    vstSheet->addAction(acCopy);
    // The user forms and the Outlook action follow the focused row as the menu opens.
    connect(pumList, &QMenu::aboutToShow, this, [this] {
        FillUserFormItems();
        UpdateOutlookSync();
    });
    vstSheet->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(vstSheet, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
        // When the mark is taken, this menu request is swallowed. Otherwise the actions are
        // updated first, so the menu opens with states that match the current selection.
        if (TakeContextMenuMark()) return;
        UpdateActions();
        pumList->popup(vstSheet->viewport()->mapToGlobal(at));
    });
}

std::string TfrmFilters4::GetHelpTopic(const std::string& topic) const {
    // A topic of blanks counts as empty and gives the window's own page; any other topic is
    // returned trimmed.
    const std::string given = TrimWhiteSpace(topic);
    return given.empty() ? "Filters.htm" : given;
}

void TfrmFilters4::AfterLanguageChange() {
    TQVC_Form::AfterLanguageChange();
    if (Designer) Designer->LanguageChanged();
    if (Templates) {
        Templates->LanguageChanged();
        // These captions are set after LanguageChanged, so the wording for filters is the one that
        // stays on the template frame's actions.
        Templates->acExecute->setText(ToQString(LangProperty("TfrmFilterDesigner.acExecute.Caption", "Spustit filtr")));
        Templates->acAddTemplate->setText(ToQString(LangConst("STR_NEWFILTER", "Nový filtr")));
    }
    AfterLanguageChangeFind();
    BuildAddCopyMenu();
    UpdateCurrentCaption();
    UpdateRecordCount();
}

void TfrmFilters4::AfterOptionsChange() {
    if (Templates) Templates->OptionsChanged();
    vstSheet->viewport()->update();
}

void TfrmFilters4::RefreshData() { acRefresh->trigger(); }

void TfrmFilters4::RefreshDesigner() {
    if (Designer) Designer->ApplyToolbarPosition();
}

// Switches the window to another connection, or to none when null is passed. The sheet is cleared
// before the base takes over the new connection, so rows of the old one are dropped while their
// connection is still current. Setting the same connection again returns early and keeps the sheet
// and the designed filter.
void TfrmFilters4::SetConnection(TConnectionRec* connection) {
    if (connection == Connection) return;
    vstSheet->BeginUpdate();
    ClearSheet();
    vstSheet->EndUpdate();
    SearchResultKeys.clear();
    LookupTag = -1;
    TQVC_Form::SetConnection(connection);
    // From here the member is tested, not the parameter, because the base call above has the last
    // word on it.
    if (Connection) {
        if (Preview) Preview->SetPaneConnection(Connection, SolId);
        Designer->Reset();
        Designer->SetConnection(Connection);
        Templates->SetConnection(Connection);
        Designer->setVisible(true);
        TTemplateHeader header;
        header.Kind = tkFilter;
        header.LangID = LanguageManager().GetLangID();
        header.For = AsciiUpperCase(LanguageManager().ProjectName());
        Designer->UserName = Connection->UserName;
        // The designer is reset and given its connection and user name before the empty filter is
        // created. The header carries the current language id and the project name in upper case.
        Designer->NewFilter(header, {});
    } else {
        Templates->SetConnection(nullptr);
        Designer->SetConnection(nullptr);
        ClearCurrentDetail();
        Designer->setVisible(false);
        wbFilterCondition->clear();
        Designer->Reset();
    }
    if (Preview) Preview->ClearPreview();
    miAddCopy->setEnabled(Connection != nullptr);
    BuildAddCopyMenu();
    UpdateCurrentCaption();
    UpdateActions();
}

// ------------------------------------------------------------------ commands

bool TfrmFilters4::AcceptsCommand(std::string_view commandName) const {
    // Both the list and the name are wrapped in commas, so only a whole entry matches:
    // "system.showFilter" is found, while "showFilter" becomes ",showFilter," and is not. The
    // comparison is case-sensitive.
    return !commandName.empty() &&
           std::string_view(",system.showFilter,").find("," + std::string(commandName) + ",") != std::string_view::npos;
}

// Decides whether an open window may take over a request. A busy window refuses. One showing the
// template list, or one without a command, accepts any request. A window opened with show=simple
// for location A accepts another request for A but refuses one for B, so that its filter is not
// replaced.
bool TfrmFilters4::CanReuseForCommand(const TOMS_Request& request) const {
    if (CommandBusy) return false;
    if (showTemplates_) return true;
    if (!CommandRequest) return true;
    if (CommandRequest->GetParam("tmplLocation") == request.GetParam("tmplLocation")) return true;
    return !AsksSimpleFilter(*CommandRequest);
}

void TfrmFilters4::ApplyCommand() {
    commandShown_ = false;
    if (!CommandRequest) {
        // Without a command the empty location leads to a plain refresh of the template list, with
        // nothing to select.
        SelectTemplateByLocation({});
        return;
    }
    // The list is shown or hidden before the template is chosen. CanReuseForCommand reads the same
    // flag, so it also decides which later commands this window takes.
    SetShowFilterTemplates(!AsksSimpleFilter(*CommandRequest));
    SelectTemplateByLocation(CommandRequest->GetParam("tmplLocation"));
}

void TfrmFilters4::SetShowFilterTemplates(bool show) {
    showTemplates_ = show;
    pNavigate->setVisible(show);
}

void TfrmFilters4::SelectTemplateByLocation(const std::string& location) {
    // Selecting or downloading a template may lead back here. A nested call is logged and dropped,
    // as two selections at once would share PendingStorage and ExecuteOnLoad.
    if (CommandBusy) {
        if (Console) Console("OMS", "Error - still working " + location);
        return;
    }
    CommandBusy = true;
    // Holds a reference to CommandBusy and resets it on every way out, including the early returns
    // and exceptions. A flag left set would make the window refuse all later commands.
    struct TClear {
        bool& flag;
        ~TClear() { flag = false; }
    } clear{CommandBusy};
    if (!Connection) return;
    // The direct way needs both a location and loaded headers. An unknown location is only logged,
    // and the current template stays selected.
    if (!location.empty() && Templates->HeadersLoaded) {
        if (Templates->FindTemplateNode(location, {})) {
            // Set before the selection and download begin, so the flag is already in place when
            // the template arrives.
            ExecuteOnLoad = true;
            Templates->SelectTemplate(location);
            Templates->DownloadTemplate();
        } else if (Console) {
            Console("OMS", "Template not found - " + location);
        }
        return;
    }
    // The record is emptied first, so no field of an earlier wait survives beside the new
    // location. It must be filled before RefreshTemplates starts the loading.
    PendingStorage = {};
    PendingStorage.Location = location;
    Templates->RefreshTemplates();
}

// Puts the message off until control is back in the event loop, so a modal box does not open in
// the middle of reply handling. There is one slot: a second message within 10 ms replaces the
// first and restarts the wait. An empty text shows nothing.
void TfrmFilters4::QueueMessage(int kind, const std::string& text, const std::string& detail) {
    pendingMessageKind_ = kind;
    pendingMessage_ = text;
    pendingDetail_ = detail;
    TimerMsg.start();
}

// Starts from an empty string, so the result is just what AddSolIdParam appends, ready to be
// joined to other parameters.
std::string TfrmFilters4::SolParamTail() const {
    std::string tail;
    AddSolIdParam(0, tail);
    return tail;
}

std::string TfrmFilters4::ParamSol() const {
    // The parameter exists from database version 4 on. With version 4 and solution id 7 the result
    // is "SOL_ID=7"; with version 3 it is empty.
    return GetDbVersion() >= 4 ? "SOL_ID=" + std::to_string(GetSolId()) : std::string();
}

// ------------------------------------------------------------------ replies

void TfrmFilters4::ProcessCommand(TPrcResponse& response) {
    if (!Connection || !OpenDatabase) return;
    const std::string& text = response.Params;
    const auto is = [&](const char* name) { return SameTextAscii(response.Event, name); };
    if (is("objectDeleted")) {
        RemoveObjectRow(KeyFromParams(text));
    } else if (is("objectHistoryDeleted")) {
        // Goes through the timer, so several such replies within 50 ms cause one new history
        // request.
        TimerObjHistRefresh.start();
    } else if (is("filterAvailableColumnsFailed")) {
        // The null stream tells the designer that no column list came.
        Designer->LoadAvailableColumns(nullptr);
    } else if (is("classFullName") || is("objectFullName")) {
        // No request of this window asks for full names.
    } else if (is("commandFail") || is("commandWarning") || is("Error")) {
        ReplyFailed(response);
    } else if (is("cli_canceled")) {
        // A cancelled history deletion may already have removed rows, so the history is asked for
        // again. Other cancelled commands need nothing here.
        if (Connection->Socket && SameTextAscii(Connection->Socket->LastCommand, "deleteObjectHistory"))
            TimerObjHistRefresh.start();
    }
}

void TfrmFilters4::ReplyFailed(TPrcResponse& response) {
    // The socket knows the last command sent; lastCommand_ stands in when there is no socket.
    const std::string last = Connection->Socket ? Connection->Socket->LastCommand : lastCommand_;
    // Must be worked out before SheetLoading and DiagnosticRun are reset below, since it picks the
    // message text. A failed getObjectsSheet counts as a filter run even when neither flag is set.
    const bool sheetRun = SheetLoading || DiagnosticRun || SameTextAscii(last, "getObjectsSheet");
    SheetLoading = false;
    vstSheet->viewport()->update();
    Designer->setEnabled(true);
    // A failed deletion may have removed part of the history, so the pane is brought up to date as
    // after a success.
    if (SameTextAscii(last, "deleteObjectHistory")) TimerObjHistRefresh.start();
    if (sheetRun)
        QueueMessage(1, LangConst("STR_FLT_RESPONSEFAIL", "Došlo k chybě při zpracování filtru."), response.Params);
    else
        QueueMessage(1, "Chyba při zpracování příkazu '" + last + "' .", response.Params);
    DiagnosticRun = false;
    UpdateActions();
}

void TfrmFilters4::ProcessStream(TPrcResponse& response) {
    if (response.StreamName.empty() || !Connection || !OpenDatabase) return;
    // The stream name may carry more text after a space: "objectsSheet 12" is handled as
    // "objectsSheet". Without a space, find returns npos and substr keeps the whole name.
    const std::string name = response.StreamName.substr(0, response.StreamName.find(' '));
    const auto is = [&](const char* reply) { return SameTextAscii(name, reply); };
    if (is("objectsSheet")) {
        LoadObjectsSheetFromStream(response.Stream);
    } else if (is("filterAvailableColumns")) {
        try {
            // A reply that cannot be read throws. The exception is caught here and turned into a
            // queued message, so it does not escape into the code delivering the reply.
            Designer->LoadAvailableColumns(&response.Stream);
        } catch (const std::exception& e) {
            QueueMessage(1, LangConst("STR_FLT_INVALIDRESPONSE", "Příchozí data nemají správný formát"), e.what());
        }
    } else if (is("HistoryForObject")) {
        // The history is dropped when no object is shown in detail or when its row has left the
        // sheet, since there is nothing to show it for.
        if (DetailKey.IsEmpty() || !FindSheetNode(DetailKey)) return;
        try {
            HistoryRows = ReadObjHistRows(XmlDocument::LoadMemory(response.Stream, "HistoryForObject"));
        } catch (const std::exception&) {
            // An unreadable history leaves an empty list. ShowHistoryRows still runs, so the pane
            // does not keep the rows of the object shown before.
            HistoryRows.clear();
        }
        ShowHistoryRows();
    } else if (is("object")) {
        LoadObjectFromStream(response.Stream);
    } else if (is("searchResult")) {
        try {
            LoadSearchResult(response.Stream);
        } catch (const std::exception& e) {
            QueueMessage(1, LangConst("STR_FLT_INVALIDRESPONSE", "Příchozí data nemají správný formát"), e.what());
        }
    }
}

}  // namespace kx
