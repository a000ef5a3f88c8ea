// The time sheet window's components: the navigator with the template tree,
// calendar, parameters and items, the planner area with its caption and
// view pages, the designers' place and the tool bars.
#include "client/ui/timesheet/timesheet_window.h"

#include <QAction>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "client/core/options/kartex_conf.h"
#include "client/ui/connections/client_data_module.h"
#include "client/ui/main/main_form.h"
#include "client/ui/templates/template_tree_frame.h"
#include "client/ui/timesheet/editors/timesheet_editors.h"
#include "client/ui/timesheet/sheet/timesheet_sheet.h"
#include "common/language/language_manager.h"
#include "common/text/time_utils.h"
#include "common/ui/controls/typed_date_entry.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/ui/planners/month/sp_month_planner.h"
#include "common/ui/planners/sp_day_planner.h"
#include "common/ui/planners/timeline/sp_timeline_planner.h"
#include "common/ui/planners/year/sp_year_planner.h"

namespace kx {

namespace {

// Returns the pointer with its own type, so that a widget can be created, named and stored in one
// expression.
template <class T>
T* TimeSheetNamed(T* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}

// The page has no parent yet; the layout, tab widget, splitter or stack it is added to takes it
// over.
QWidget* TimeSheetPage(const char* name) { return TimeSheetNamed(new QWidget, name); }

}  // namespace

TDateTime TimeSheetDate(const QDate& date) { return EncodeDate(date.year(), date.month(), date.day()); }

// The time of day is dropped: any moment of a day gives the same QDate.
QDate TimeSheetQDate(TDateTime date) {
    const DateTimeParts parts = DecodeDateTime(date);
    return QDate(parts.year, parts.month, parts.day);
}

// The order of the steps matters. The tool panel made by CreateLayout takes the actions, so
// CreateActions goes first; the tree needs StatusBar and pTemplates from the layout; BindEditors
// hands the finished tree to the editors. The first SelectView waits until planners and sheet are
// bound.
TfrmTimeSheet::TfrmTimeSheet(QWidget* parent)
    : TQVC_Form(parent), TimerWait(new QTimer(this)), TimerMsg(new QTimer(this)) {
    setObjectName("frmTimeSheet");
    CreateActions();
    CreateLayout();
    // One shot per start. LoadTemplate turns a template away while this timer is running.
    TimerWait->setSingleShot(true);
    TimerWait->setInterval(50);
    connect(TimerWait, &QTimer::timeout, this, [this] { TimerWaitTimer(); });
    TimerMsg->setSingleShot(true);
    TimerMsg->setInterval(10);
    // Kind 1 is a warning and 3 an information; other numbers, 0 and 2 among them, are shown as
    // errors.
    ShowMessage = [](int kind, const std::string& text, const std::string& detail) {
        MsgDlg(kind == 1 ? mtWarning : kind == 3 ? mtInformation : mtError, text, detail);
    };
    AskSave = [](const std::string& text) {
        return MsgBox(text, LangConst("MT_QUESTION"), MB_YESNOCANCEL | MB_ICONQUESTION);
    };
    Clock = [] { return Now(); };
    TTemplTreeSettings settings;
    settings.Kinds = TemplateKindBit(tkTimeSheet);
    settings.StatusBar = StatusBar;
    // The window can be created without a main form or data module; the settings then keep their
    // default for the images.
    if (TfrmMain* main = frmMain(); main && main->DataModule()) settings.Images = &main->DataModule()->ilTemplates16;
    TemplateTree = new TfrmTemplTree(this, settings, pTemplates);
    BindTemplateTree();
    BindEditors();
    plSource.ItemClass = [] { return new TTSPlanItem; };
    plSource.OnRequestItems = [this](TSPCustomSource&, TDateTime start, TDateTime end) {
        plSourceRequestItems(start, end);
    };
    BindPlanners();
    BindItemCommands();
    BindSheet();
    CreateItemsList();
    BindNavigation();
    CreateOutputActions();
    tsInserts->setVisible(false);
    // With these four hidden, the template tree's page is the one tab left, which suits a window
    // that starts without a template.
    for (QWidget* page : {tsInserts, tsItems, tsParameters, tsCalendar})
        pcNavigators->setTabVisible(pcNavigators->indexOf(page), false);
    RememberedItem = std::make_unique<TTSPlanItem>();
    SelectView(tpDay);
    AfterLanguageChange();
    ApplyOptions();
    resize(1000, 640);
}

TfrmTimeSheet::~TfrmTimeSheet() {
    TimerWait->stop();
    TimerMsg->stop();
    // The tree is a child widget and is deleted by the base class, after this class's own members
    // are gone. A list arriving in between would otherwise call TemplatesLoaded on a window that
    // is half taken down.
    TemplateTree->OnHeadersLoaded = nullptr;
    ClearData();
}

void TfrmTimeSheet::CreateActions() {
    // The action is also added to the window itself, because Qt honours a shortcut such as F5 just
    // for actions that belong to a widget; a tool bar that is hidden would not do.
    const auto action = [this](const char* name, bool checkable = false) {
        auto* a = new QAction(this);
        a->setObjectName(name);
        a->setCheckable(checkable);
        addAction(a);
        return a;
    };
    acRefresh = action("acRefresh");
    acRefresh->setShortcut(QKeySequence(Qt::Key_F5));
    acEdit = action("acEdit");
    acDelete = action("acDelete");
    acGoTo = action("acGoTo");
    acPrint = action("acPrint");
    acReminder = action("acReminder");
    acOutlookSync = action("acOutlookSync");
    tbRangePrior = action("tbRangePrior");
    tbRangeNext = action("tbRangeNext");
    tbCalPicker = action("tbCalPicker");
    tbDay = action("tbDay", true);
    tbWeek = action("tbWeek", true);
    tbMonth = action("tbMonth", true);
    tbYear = action("tbYear", true);
    tbTimeline = action("tbTimeline", true);
    tbSheet = action("tbSheet", true);
    tbGantt = action("tbGantt", true);
    tbNavigators = action("tbNavigators", true);
    tbDesigners = action("tbDesigners", true);
    tbZoomIn = action("tbZoomIn");
    tbZoomOut = action("tbZoomOut");
    tbGroupBy = action("tbGroupBy");
    tbPrint2 = action("tbPrint2");
    // Pairs the buttons with consecutive page numbers, so the list must keep the order of the
    // pages: tbDay gets tpDay, tbYear as the fourth gets tpDay + 3. The lambda captures the number
    // by value; by reference, the buttons would share a variable that is gone after this method.
    int page = tpDay;
    for (QAction* view : {tbDay, tbWeek, tbMonth, tbYear, tbTimeline, tbSheet, tbGantt}) {
        connect(view, &QAction::triggered, this, [this, page] { SelectView(page); });
        ++page;
    }
    connect(acRefresh, &QAction::triggered, this, [this] {
        if (CanRefresh()) Refresh();
    });
    connect(tbRangePrior, &QAction::triggered, this, [this] { StepRange(-1, GetSelectedResourceName()); });
    connect(tbRangeNext, &QAction::triggered, this, [this] { StepRange(1, GetSelectedResourceName()); });
    // The new state is worked out from the window's own flag and not from the action's check mark,
    // as the designers can also be shown through the editors' DesignersShown signal.
    connect(tbNavigators, &QAction::triggered, this, [this] { SetShowNavigators(!showNavigators_); });
    connect(tbDesigners, &QAction::triggered, this, [this] { SetShowDesigners(!showDesigners_); });
}

// The tool panel comes first, both to stand on top and because tbAdd, created in it, is given its
// menu at the end.
void TfrmTimeSheet::CreateLayout() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(CreateToolPanel());
    sTmpl = TimeSheetNamed(new QSplitter(this), "sTmpl");
    sTmpl->addWidget(CreateNavigator());
    sTmpl->addWidget(CreatePlannerArea());
    // The planner area takes the extra width when the window grows; the navigator, with no stretch
    // factor, keeps its own.
    sTmpl->setStretchFactor(1, 3);
    layout->addWidget(sTmpl, 1);
    StatusBar = TimeSheetNamed(new QStatusBar(this), "StatusBar");
    const char* const panels[] = {"StatusPanel0", "StatusPanel1", "StatusPanel2", "StatusPanel3"};
    // The first panel sits on the left and stretches. The other three are permanent widgets on the
    // right, which Qt does not cover with temporary messages.
    for (int i = 0; i < 4; ++i) {
        StatusPanels[i] = TimeSheetNamed(new QLabel, panels[i]);
        if (i == 0)
            StatusBar->addWidget(StatusPanels[i], 1);
        else
            StatusBar->addPermanentWidget(StatusPanels[i]);
    }
    layout->addWidget(StatusBar);
    pumTemplates = TimeSheetNamed(new QMenu(this), "pumTemplates");
    pumNewItems = TimeSheetNamed(new QMenu(this), "pumNewItems");
    tbAdd->setMenu(pumNewItems);
}

QWidget* TfrmTimeSheet::CreateNavigator() {
    pTmpl = TimeSheetPage("pTmpl");
    auto* layout = new QVBoxLayout(pTmpl);
    layout->setContentsMargins(0, 0, 0, 0);
    pcNavigators = TimeSheetNamed(new QTabWidget, "pcNavigators");
    tsViews = TimeSheetPage("tsViews");
    auto* views = new QVBoxLayout(tsViews);
    views->setContentsMargins(0, 0, 0, 0);
    ToolBar1 = TimeSheetNamed(new QToolBar, "ToolBar1");
    views->addWidget(ToolBar1);
    pTemplates = TimeSheetPage("pTemplates");
    // A layout built on a widget installs itself there and is owned by it, so the pointer need not
    // be kept. The tree frame is given this page in the constructor; tsParameters below gets its
    // content in BindEditors.
    new QVBoxLayout(pTemplates);
    pTemplates->layout()->setContentsMargins(0, 0, 0, 0);
    views->addWidget(pTemplates, 1);
    pcNavigators->addTab(tsViews, {});
    tsCalendar = TimeSheetPage("tsCalendar");
    auto* calendar = new QVBoxLayout(tsCalendar);
    mcNavigator = TimeSheetNamed(new QCalendarWidget, "mcNavigator");
    mcNavigator->setFirstDayOfWeek(Qt::Monday);
    calendar->addWidget(mcNavigator);
    auto* jump = new QHBoxLayout;
    dtpGoto = TimeSheetNamed(new QDateEdit(QDate::currentDate()), "dtpGoto");
    dtpGoto->setCalendarPopup(true);
    dtpGoto->setAccessibleName("dtpGoto");
    TTypedDateEntry::Attach(dtpGoto);
    sbGoto = TimeSheetNamed(new QToolButton, "sbGoto");
    sbGoto->setText("→");
    jump->addWidget(dtpGoto, 1);
    jump->addWidget(sbGoto);
    calendar->addLayout(jump);
    calendar->addStretch();
    pcNavigators->addTab(tsCalendar, {});
    tsParameters = TimeSheetPage("tsParameters");
    new QVBoxLayout(tsParameters);
    tsParameters->layout()->setContentsMargins(0, 0, 0, 0);
    pcNavigators->addTab(tsParameters, {});
    tsItems = TimeSheetPage("tsItems");
    new QVBoxLayout(tsItems);
    pItems = TimeSheetPage("pItems");
    tsItems->layout()->addWidget(pItems);
    pcNavigators->addTab(tsItems, {});
    tsInserts = TimeSheetPage("tsInserts");
    pcNavigators->addTab(tsInserts, {});
    layout->addWidget(pcNavigators);
    // The clicked signal comes from the user's click and not from a date set by code, so moving
    // the calendar to follow the planner does not start another jump.
    connect(mcNavigator, &QCalendarWidget::clicked, this,
            [this](const QDate& date) { GoToDate(GetSelectedResourceName(), TimeSheetDate(date)); });
    // The date is asked for through TTypedDateEntry, which was attached to this field above, and
    // not read from the field directly.
    connect(sbGoto, &QToolButton::clicked, this,
            [this] { GoToDate(GetSelectedResourceName(), TimeSheetDate(TTypedDateEntry::Taken(dtpGoto).date())); });
    return pTmpl;
}

QWidget* TfrmTimeSheet::CreatePlannerArea() {
    auto* area = sDesigners = TimeSheetNamed(new QSplitter, "sDesigners");
    pPlanner = TimeSheetPage("pPlanner");
    auto* layout = new QVBoxLayout(pPlanner);
    layout->setContentsMargins(0, 0, 0, 0);
    pCurrentCap = TimeSheetPage("pCurrentCap");
    auto* cap = new QHBoxLayout(pCurrentCap);
    lbCurrentName = TimeSheetNamed(new QLabel, "lbCurrentName");
    QFont bold = lbCurrentName->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    lbCurrentName->setFont(bold);
    lbCurrentDescr = TimeSheetNamed(new QLabel, "lbCurrentDescr");
    lbParamsInfo = TimeSheetNamed(new QLabel, "lbParamsInfo");
    lbTmplSel = TimeSheetNamed(new QLabel, "lbTmplSel");
    tsViewCards = TimeSheetNamed(new QTabBar, "tsViewCards");
    // Seven tabs for the seven pages of nbViews, in the same order, so that a tab's index serves
    // as page number in SelectView.
    for (int i = 0; i < 7; ++i) tsViewCards->addTab({});
    // Hidden and not left out, which keeps the tab indexes equal to the page numbers.
    tsViewCards->setTabVisible(tpGantt, false);
    // The description and the parameters give way to the view tabs.
    for (QLabel* label : {lbCurrentDescr, lbParamsInfo}) label->setMinimumWidth(1);
    cap->addWidget(lbCurrentName);
    cap->addWidget(lbCurrentDescr);
    cap->addWidget(lbParamsInfo, 1);
    cap->addWidget(lbTmplSel);
    cap->addWidget(tsViewCards);
    layout->addWidget(pCurrentCap);
    layout->addWidget(CreateViewPages(), 1);
    area->addWidget(pPlanner);
    Editors = TimeSheetNamed(new TTimeSheetEditors, "pDesigners");
    // The editors exist from the start because loading a template fills them even while the
    // designers are not shown.
    Editors->setVisible(false);
    area->addWidget(Editors);
    area->setStretchFactor(0, 3);
    // Reacts to the user's click; currentChanged would also fire when code switches the tab and
    // would call SelectView again. A click beside the tabs comes with index -1 and is passed over.
    connect(tsViewCards, &QTabBar::tabBarClicked, this, [this](int index) {
        if (index >= 0) SelectView(index);
    });
    // The menu opens at the lower right corner of the label: for one 80 wide and 16 high, at its
    // point (80, 16) turned into screen coordinates.
    connect(lbTmplSel, &QLabel::linkActivated, this,
            [this] { pumTemplates->popup(lbTmplSel->mapToGlobal(QPoint(lbTmplSel->width(), lbTmplSel->height()))); });
    return area;
}

QWidget* TfrmTimeSheet::CreateViewPages() {
    nbViews = TimeSheetNamed(new QStackedWidget, "nbViews");
    plDay = TimeSheetNamed(new TSPDayPlanner, "plDay");
    plWeek = TimeSheetNamed(new TSPDayPlanner, "plWeek");
    // The week page is a second day planner in week mode, so a change to TSPDayPlanner affects
    // both pages.
    plWeek->SetViewMode(vmWeek);
    // The month planner shares its page with a caption. The stack's widget is therefore not the
    // planner itself, and PlannerOfPage has to be used to reach it.
    auto* month = TimeSheetPage("Month");
    auto* monthLayout = new QVBoxLayout(month);
    monthLayout->setContentsMargins(0, 0, 0, 0);
    pMonthCap = TimeSheetPage("pMonthCap");
    lbMonthCap = TimeSheetNamed(new QLabel(pMonthCap), "lbMonthCap");
    new QHBoxLayout(pMonthCap);
    pMonthCap->layout()->addWidget(lbMonthCap);
    plMonth = TimeSheetNamed(new TSPMonthPlanner, "plMonth");
    monthLayout->addWidget(pMonthCap);
    monthLayout->addWidget(plMonth, 1);
    plYear = TimeSheetNamed(new TSPYearPlanner, "plYear");
    plTimeLine = TimeSheetNamed(new TSPTimelinePlanner, "plTimeLine");
    pSheet = Sheet = TimeSheetNamed(new TTimeSheetSheet, "Sheet");
    nbViews->addWidget(plDay);
    nbViews->addWidget(plWeek);
    nbViews->addWidget(month);
    nbViews->addWidget(plYear);
    nbViews->addWidget(plTimeLine);
    nbViews->addWidget(pSheet);
    nbViews->addWidget(TimeSheetPage("Gantt"));
    return nbViews;
}

QWidget* TfrmTimeSheet::CreateToolPanel() {
    auto* panel = TimeSheetPage("pTool");
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    // The bars stand from left to right in the order of the calls, since each call appends its bar
    // to the panel's layout.
    const auto bar = [&](const char* name, std::initializer_list<QAction*> actions) {
        auto* toolBar = TimeSheetNamed(new QToolBar, name);
        for (QAction* a : actions) toolBar->addAction(a);
        layout->addWidget(toolBar);
        return toolBar;
    };
    tlbEditItems = bar("tlbEditItems", {acEdit, acDelete, acGoTo});
    tlbNewItems = bar("tlbNewItems", {});
    tbAdd = TimeSheetNamed(new QToolButton, "tbAdd");
    // Splits the button: its main part can be clicked, while the arrow opens pumNewItems.
    tbAdd->setPopupMode(QToolButton::MenuButtonPopup);
    tlbNewItems->addWidget(tbAdd);
    tlbViews = bar("tlbViews", {tbRangePrior, tbRangeNext, tbCalPicker});
    tlbViews->addSeparator()->setObjectName("sepViews");
    for (QAction* a : {tbDay, tbWeek, tbMonth, tbYear, tbTimeline, tbSheet, tbGantt}) tlbViews->addAction(a);
    tlbShows = bar("tlbShows", {tbNavigators, tbDesigners});
    tlbCurrOpt = bar("tlbCurrOpt", {tbZoomIn, tbZoomOut, tbGroupBy});
    tlbDataRefresh = bar("tlbDataRefresh", {tbPrint2, acRefresh});
    layout->addStretch(1);
    return panel;
}

// Connects the tree with the opening of a template: OnExecute leads to ExecuteTemplate, which asks
// the tree for a download, and OnTemplateDownloaded brings the stream to LoadTemplate. The edit
// action is hidden first, so it shows no button although it is added to the bar with the others.
void TfrmTimeSheet::BindTemplateTree() {
    TemplateTree->acEditTemplate->setVisible(false);
    for (QAction* a : {TemplateTree->acExecute, TemplateTree->acAddTemplate, TemplateTree->acEditTemplate,
                       TemplateTree->acDelTemplate, TemplateTree->acDuplicate, TemplateTree->acLoadFromFile,
                       TemplateTree->acSaveToFile, TemplateTree->acRefreshTemplates})
        ToolBar1->addAction(a);
    TemplateTree->OnExecute = [this](TfrmTemplTree&, const TTemplateStorage& storage) { ExecuteTemplate(storage); };
    TemplateTree->OnTemplateDownloaded = [this](TfrmTemplTree&, const TTemplateStorage& storage,
                                                const std::string& stream) { LoadTemplate(storage, stream); };
    TemplateTree->OnAddTemplate = [this](TfrmTemplTree&, TTemplateStorage& storage, TTemplateHeader& header) {
        NewTemplate(header, storage);
    };
    TemplateTree->OnHeadersLoaded = [this](TfrmTemplTree&) { TemplatesLoaded(); };
    TemplateTree->OnDblClick = [this](TfrmTemplTree& tree) {
        // A folder has no template item, so a double click on it runs nothing.
        if (const TTemplateItem* item = tree.GetFocusedItem()) ExecuteTemplate(item->Storage);
    };
}

void TfrmTimeSheet::BindEditors() {
    tsParameters->layout()->addWidget(Editors->ParametersPage());
    Editors->SetTemplateTree(TemplateTree);
    Editors->BeforeSave = [this] { SaveParameterValues(); };
    Editors->PostMessageText = [this](int kind, const std::string& text, const std::string& detail) {
        PostMessageText(kind, text, detail);
    };
    // The level is read when the editors ask, so a later change of securityLevel_ counts without
    // binding again.
    Editors->MayDesign = [this] { return securityLevel_ >= 1; };
    connect(Editors, &TTimeSheetEditors::ModifiedChanged, this, [this] { UpdateStatus(usNames | usParams); });
    connect(Editors, &TTimeSheetEditors::ParameterEdited, this, [this] { ParameterChanged(); });
    connect(Editors, &TTimeSheetEditors::DefinitionsChanged, this, [this] { BuildNewItemMenus(); });
    // Keeps the window's copy in step with the editors after ApplyStartStyle has first read it.
    connect(Editors, &TTimeSheetEditors::RangeModeChanged, this, [this](bool on) { RangeMode = on; });
    connect(Editors, &TTimeSheetEditors::DesignersShown, this, [this](bool on) { SetShowDesigners(on); });
}

void TfrmTimeSheet::BindPlanners() {
    // The range covers the five pages PlannerOfPage has a planner for, so the pointer is used
    // without a test. A page without one must stay outside it.
    for (int page = tpDay; page <= tpTimeLine; ++page) {
        TSPBasePlanner* planner = PlannerOfPage(page);
        planner->SetWeekStart(wsMonday);
        connect(planner, &TSPBasePlanner::ViewChanged, this, [this] { ViewChanged(); });
        planner->OnBeforeItemInsert = [this](const std::string& resource, TDateTime& start, TDateTime& end,
                                             bool& accept) { plTimeLineBeforeItemInsert(resource, start, end, accept); };
        // The planner is captured as well because the five share one handler, which needs to know
        // which of them is asking.
        planner->OnCanShowItem = [this, planner](const TSPPlanItem* item) { return OnCanShowItem(*planner, item); };
        planner->OnItemHint = [this](const TSPPlanItem* item, QString& hint) { plTimeLineItemHint(item, hint); };
    }
}

TSPBasePlanner* TfrmTimeSheet::PlannerOfPage(int page) const {
    switch (page) {
        case tpDay: return plDay;
        case tpWeek: return plWeek;
        case tpMonth: return plMonth;
        case tpYear: return plYear;
        case tpTimeLine: return plTimeLine;
        // The sheet and the Gantt page have no planner; callers that pass the current page have to
        // expect null.
        default: return nullptr;
    }
}

// Index and page number are the same thing as long as CreateViewPages adds the pages in the order
// of the tp constants.
int TfrmTimeSheet::CurrentPage() const { return nbViews->currentIndex(); }

}  // namespace kx
