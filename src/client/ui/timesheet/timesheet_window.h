#pragma once
// TfrmTimeSheet: the time sheet window. It lists the time sheet templates
// (kind 8) of the database, opens one with its parameter values and shows
// the groups and items its statements give in a day, week, month, year or
// timeline planner (or the sheet); designers edit the template in place.
// The statements run on the server only as the group and item requests
// carry them.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QIcon>

#include "client/ui/framework/qvc_form.h"
#include "client/ui/timesheet/data/timesheet_item_texts.h"
#include "client/ui/timesheet/data/timesheet_navigation.h"
#include "client/ui/timesheet/data/timesheet_range_queue.h"
#include "client/ui/timesheet/data/timesheet_records.h"
#include "client/ui/timesheet/data/timesheet_replies.h"
#include "common/templates/reports/query_param.h"
#include "common/templates/template_header.h"
#include "common/text/param_list.h"
#include "common/ui/planners/sp_source.h"
#include "common/ui/virtual_tree/virtual_tree.h"

class QAction;
class QCalendarWidget;
class QDate;
class QDateEdit;
class QEvent;
class QLabel;
class QMenu;
class QPoint;
class QPrinter;
class QSplitter;
class QStackedWidget;
class QStatusBar;
class QTabBar;
class QTabWidget;
class QTimer;
class QToolBar;
class QToolButton;
class QVariant;

namespace kx {

class TfrmTemplTree;
class TSearchTextVTree;
class TSPBasePlanner;
class TSPDayPlanner;
class TSPMonthPlanner;
class TSPYearPlanner;
class TSPTimelinePlanner;
class TfrmMain;
class TTimeSheetEditors;
class TTimeSheetSheet;
class TSPPlannerResource;
struct TTSItemRequest;
struct TTSDataToRevert;
struct TTSItemRequests;

// Bits of UpdateStatus.
enum TTSStatusFlag : int {
    usAll = 1, usCaption = 2, usNames = 4, usPanel0 = 8, usParams = 16, usPanel2 = 32, usPanel3 = 64
};

class TfrmTimeSheet : public TQVC_Form {
    Q_OBJECT
    Q_PROPERTY(bool ShowDesigners READ GetShowDesigners WRITE SetShowDesigners)
    Q_PROPERTY(bool ShowNavigators READ GetShowNavigators WRITE SetShowNavigators)
    Q_PROPERTY(bool ItemsAtBottom READ GetItemsAtBottom WRITE SetItemsAtBottom)
public:
    explicit TfrmTimeSheet(QWidget* parent = nullptr);
    ~TfrmTimeSheet() override;

    std::string ClassName() const override { return "TfrmTimeSheet"; }
    int GetSecHideIndex() const override { return 7; }
    int GetOpenSecurityLevel() const override { return 0; }
    int GetEditSecurityLevel() const override { return 0; }
    void ApplySecurityLevel(int level) override;
    bool AcceptsCommand(std::string_view commandName) const override;
    bool CanReuseForCommand(const TOMS_Request& request) const override;
    void ApplyCommand() override;
    void GetDesktopProperties(StringList& paths, bool& isVisible) override;
    void AfterLanguageChange() override;
    void AfterOptionsChange() override { ApplyOptions(); }
    void RefreshData() override;
    void SetConnection(TConnectionRec* connection) override;
    void ProcessCommand(TPrcResponse& r) override;
    void ProcessStream(TPrcResponse& r) override;
    std::string GetWindowHint() const override { return baseCaption_; }

    // --- Set-up and state (the window) ---
    void UpdateStatus(int flags, const std::string& text = {});
    void SetModified(bool value);
    bool Modified() const;
    bool TemplateOpen() const { return templateOpen_; }
    bool Loading() const { return loading_; }
    void CloseTemplate();
    void ClearData();
    void EnableTemplateControls(bool open);
    void ApplyOptions();
    void SetupPlanners();
    void SelectView(int page);
    void AttachSource(int page);
    int CurrentPage() const;
    TSPBasePlanner* PlannerOfPage(int page) const;
    // The planner of the shown page; null for the sheet and Gantt pages.
    TSPBasePlanner* CurrentPlanner() const { return PlannerOfPage(CurrentPage()); }
    bool GetShowDesigners() const { return showDesigners_; }
    void SetShowDesigners(bool value);
    bool GetShowNavigators() const { return showNavigators_; }
    void SetShowNavigators(bool value);
    bool GetItemsAtBottom() const { return itemsAtBottom_; }
    void SetItemsAtBottom(bool value);

    // --- Opening ---
    void TemplatesLoaded();
    void SelectTemplateToOpen(const std::string& location, const std::string& params);
    void ExecuteTemplate(const TTemplateStorage& storage);
    void NewTemplate(const TTemplateHeader& header, const TTemplateStorage& storage);
    void LoadTemplate(const TTemplateStorage& storage, const std::string& stream);
    void SaveParameterValues();
    // The desktop file the sections are kept in.
    std::string DesktopFileName() const;
    std::string LastUsedSection() const;
    std::string ParamsSection() const;

    // --- Loading ---
    void Refresh();
    bool CanRefresh() const;
    void TimerWaitTimer();
    void RunWait(int tag);
    void plSourceRequestItems(TDateTime start, TDateTime end);
    void GoToDate(const std::string& group, TDateTime date);
    TDateTime StepRange(int steps, const std::string& group);
    std::string GetSelectedResourceName() const;

    // --- Handlers of the item Parts; empty until those are built ---
    void FillItemsList(bool force);
    void ApplyItemsFilter();
    void BuildNewItemMenus();
    void PostMessageText(int kind, const std::string& text, const std::string& detail);
    void SelectItemByKey(const TRPL_KEY& key, TDateTime start, TDateTime end);
    void AssignImages();
    void ViewChanged();
    void plTimeLineBeforeItemInsert(const std::string& resource, TDateTime& start, TDateTime& end, bool& accept);
    bool OnCanShowItem(const TSPBasePlanner& planner, const TSPPlanItem* item) const;
    void RemoveItemRow(TTSPlanItem* item);

    // --- Items list, filters and navigation ---
    TSearchTextVTree* vstItems = nullptr;
    QToolBar* tlbItems = nullptr;
    QSplitter* seItems = nullptr;  // the planner above the list docked at the bottom
    QMenu *pumItems = nullptr, *pumGroupBy = nullptr;
    QAction *tbItemsFilter = nullptr, *tbItemsGroupFilter = nullptr;
    QAction *miFilterItem = nullptr, *miFilterGroup = nullptr, *miClearFilter = nullptr, *miItemsAtBottom = nullptr;
    QAction *miGBNone = nullptr, *miGBDate = nullptr, *miGBResource = nullptr;
    // The texts of the two filters; the flag: a filter is in force.
    std::string ItemsTextFilter, ItemsGroupFilter;
    bool Filtered = false;
    // Asks for a filter text (the one-line input dialog): false on Cancel.
    std::function<bool(const std::string& label, std::string& value)> AskFilterText;
    void CreateItemsList();
    void GetViewRange(TDateTime& start, TDateTime& end) const;
    TTSPlanItem* ItemOfRow(PVirtualNode row) const;
    void ShowItemInView(PVirtualNode row);
    void ShowRangeInfo(bool withDate, TDateTime end, TDateTime start);
    // A planner's mouse, key and drag event, the planner's own handling first.
    bool PlannerEvent(TSPBasePlanner* planner, QEvent* event);
    void ShowDragHint(const QPoint& screenPoint, const std::string& text);
    void HideDragHint();
    void tbItemsFilterClick(bool down);
    void tbItemsGroupFilterClick(bool down);
    void pumItemsPopup();
    void miFilterItemClick();
    void miFilterGroupClick();
    void miClearFilterClick();
    void miItemsAtBottomClick();
    void pumGroupByPopup();
    void miGBNoneClick(int tag);
    void tbGroupByClick();
    void tbZoomInClick() { Zoom(true); }
    void tbZoomOutClick() { Zoom(false); }
    void acGoToUpdate();
    void acGoToExecute();
    void tbCalPickerClick();

    // --- Printing, reports, Outlook, reminders, the parameters area,
    // refresh events and closing (output/) ---
    QAction *acPrint2, *acPrintItems, *acClearParam;
    QMenu *pumPlanner, *pumParams;
    std::vector<QIcon> ilDataItems;  // the data-definition tree's pictures by image index
    void CreateOutputActions();
    void TranslateOutputTexts();
    void BindParamsArea();
    void BindDataItemImages();
    void acPrint2Execute();
    void acPrint2Update();
    void acPrintItemsExecute();
    void acPrintItemsUpdate();
    void acPrintExecute();
    void acOutlookSyncExecute();
    void acReminderExecute();
    void pumPlannerPopup();
    void lbParamsInfoClick();
    void acClearParamExecute();
    bool FormCloseQuery();
    void CloseAfterSave();
    void TimerMsgTimer();
    bool HandlesOwnRefresh() const override { return true; }
    void DoRefreshEvent(const TRefreshEvent& event, int eventId, int& status) override;
    // The report of a list (or of the sheet with its row header tree):
    // written into the reports folder and shown; an error shows instead.
    std::string WriteTimeSheetReport(TVirtualStringTree* tree, TVirtualStringTree* headerTree, bool sheet);
    std::vector<TTSPlanItem*> OutlookItems() const;
    // The print dialog, replaceable where no one can answer it; false cancels.
    std::function<bool(QPrinter&)> ChoosePrinter;
    // The reminder dialog and its storing (NewReminder), replaceable likewise.
    std::function<bool(TConnectionRec*, const TRPL_KEY&, TDateTime date, TDateTime dateTime, const std::string&)>
        OnNewReminder;

    // --- Item commands: saving, deleting, editing and creating items ---
    // The first selected item of the shown planner, the focused cell's item
    // of the sheet; null elsewhere.
    TTSPlanItem* CurrentItem() const;
    // The timeline's resource of exactly that name; null when none.
    TSPPlannerResource* FindResource(const std::string& name) const;
    // The item query's definition of that kind appended to statement; false
    // when the item's query has none.
    bool AppendItemStatement(const TTSPlanItem& item, int kind, std::string& statement) const;
    void plSourceItemSave(TSPPlanItem* item);
    void RefuseEmptyName(TTSPlanItem& item, const TTSDataToRevert& revert);
    void acDeleteExecute();
    void acEditExecute();
    void plTimeLineDblClick();
    void tbAddClick();
    void miNewItemClick(QAction* entry);
    // A refresh event of one record while an item's form is open.
    void RefreshEditedItem();
    // The replies of tsItemUpdate.
    void ItemUpdateDone(const std::string& text);
    void ItemUpdateFailed(const std::string& text);
    // Item requests sent and not answered (0 or 1) and waiting behind it.
    bool ItemRequestOutstanding() const;
    int QueuedItemRequests() const;
    // Boxes and pickers of the item commands, replaceable where no one can
    // answer them: the ConfirmDelete question (IDYES or IDNO); the class,
    // parent and object pickers (initial key in, chosen key out, false on
    // Cancel); the object form of a key and class key.
    std::function<int(const std::string& text, const std::string& caption)> AskQuestion;
    std::function<bool(const TRPL_KEY& initial, TRPL_KEY& chosen)> PickClass;
    std::function<bool(const TRPL_KEY& initial, const std::string& title, const std::string& condPath,
                       const std::string& condData, TRPL_KEY& chosen)>
        PickParent;
    std::function<bool(const TRPL_KEY& initial, const std::string& title, TRPL_KEY& chosen)> PickObject;
    QMenu *miAdd = nullptr, *miAdd2 = nullptr;

    // --- The sheet view (page 5) ---
    TTimeSheetSheet* Sheet = nullptr;  // vstHSheet, vstSheet, pSheetCap
    void BuildSheetRows();
    // Puts the source's items into the cells; unless forced, not while item
    // requests are queued or the connection is busy.
    void FillSheet(bool force);

    // The open template's header, storage, parameters, style and
    // definitions are the editors'.
    TTimeSheetEditors* Editors = nullptr;
    bool RangeMode = false;
    StringList StartParams;
    TItemRangeQueue RequestQueue;
    TTimeSheetGroupList Groups;  // the records the timeline's resources point to
    TDateTime RequestFrom = 0, RequestTo = 0;
    std::string ReplyText;
    std::string PendingOpenText;
    TTSPlanItem* PendingItem = nullptr;
    bool DeletePending = false;
    bool Reverting = false;
    std::unique_ptr<TTSPlanItem> RememberedItem;
    int WaitTag = twGroups;

    // --- Components ---
    TfrmTemplTree* TemplateTree = nullptr;
    QSplitter* sTmpl;
    QWidget *pTmpl, *pTemplates, *pPlanner, *pCurrentCap, *pItems, *pMonthCap, *pSheet;
    QTabWidget* pcNavigators;
    QSplitter* sDesigners;
    QWidget *tsViews, *tsCalendar, *tsParameters, *tsItems, *tsInserts;
    QToolBar *ToolBar1, *tlbEditItems, *tlbNewItems, *tlbViews, *tlbShows, *tlbCurrOpt, *tlbDataRefresh;
    QCalendarWidget* mcNavigator;
    QDateEdit* dtpGoto;
    QToolButton *sbGoto, *tbAdd;
    QLabel *lbCurrentName, *lbCurrentDescr, *lbParamsInfo, *lbTmplSel, *lbMonthCap;
    QTabBar* tsViewCards;
    QStackedWidget* nbViews;
    TSPDayPlanner *plDay, *plWeek;
    TSPMonthPlanner* plMonth;
    TSPYearPlanner* plYear;
    TSPTimelinePlanner* plTimeLine;
    TSPCustomSource plSource;
    QStatusBar* StatusBar;
    QLabel* StatusPanels[4];
    QTimer *TimerWait, *TimerMsg;
    QMenu *pumTemplates, *pumNewItems;
    QAction *acRefresh, *acEdit, *acDelete, *acGoTo, *acPrint, *acReminder, *acOutlookSync;
    QAction *tbRangePrior, *tbRangeNext, *tbCalPicker, *tbDay, *tbWeek, *tbMonth, *tbYear, *tbTimeline, *tbSheet,
        *tbGantt, *tbNavigators, *tbDesigners, *tbZoomIn, *tbZoomOut, *tbGroupBy, *tbPrint2;

    // Boxes, replaceable where no one can answer them: kind 0 error,
    // 1 warning, 3 information; AskSave gives IDYES, IDNO or IDCANCEL.
    std::function<void(int kind, const std::string& text, const std::string& detail)> ShowMessage;
    std::function<int(const std::string& text)> AskSave;
    // The clock the date macros read.
    std::function<TDateTime()> Clock;

protected:
    void DoClose(TCloseAction& action) override;

private:
    void CreateActions();
    void CreateLayout();
    QWidget* CreateNavigator();
    QWidget* CreatePlannerArea();
    QWidget* CreateViewPages();
    QWidget* CreateToolPanel();
    void BindTemplateTree();
    void BindEditors();
    void ParameterChanged();
    void BindPlanners();
    void TranslateTexts();
    void UpdateParamsInfo();
    static std::string ParamSummaryText(const TQueryParam& param);
    void RebuildTemplatesMenu();
    void ShowError(const std::string& detail);
    // Before a language or connection change: false when the user keeps
    // the modified template open.
    bool MayCloseTemplate();
    void ApplyStartStyle();
    void FinishLoading();
    void SendGroupsRequest();
    void SendNextItemsRequest();
    void ReportFailure();
    void TakeGroups(const std::string& stream);
    void TakeItems(const std::string& stream);
    void WMOpenObject();
    // The statement nodes of the group (kind 1) or item (kind 7) definitions,
    // in tree order, and their texts.
    std::vector<PVirtualNode> StatementNodes(bool items) const;
    std::vector<std::string> StatementTexts(bool items) const;
    TDateTime ViewDate() const;
    QWidget* tbDataRefresh() const;
    void plTimeLineItemHint(const TSPPlanItem* item, QString& hint) const;
    // Items list: the filling of a row, the sorting, the filters in force,
    // the list's place and the planners' feedback of mouse and keys.
    void BindItemsList();
    void SetRowTexts(PVirtualNode row, const TTSPlanItem& item, const TItemTimeFormats& formats);
    QVariant ItemsCellData(PVirtualNode row, int column, int role) const;
    void SortItems();
    void NumberRows();
    void ApplyFilterButtons();
    void AskItemsFilter(QAction* button, std::string& filter, bool down);
    void PlaceItemsList();
    // The navigator as wide as its shown page tabs, the view tabs as wide as theirs.
    void KeepTabsWhole();
    void Zoom(bool in);
    void BindNavigation();
    void ZoomSheet(bool in);
    void BindPlannerFeedback(TSPBasePlanner* planner);
    void ShowSelectionInfo(TSPBasePlanner* planner);
    // The chosen item's time as the items now read give it (a refused drag's time goes).
    void ShowChosenItemInfo();
    void ShowDragOverInfo(TSPBasePlanner* planner, const QPoint& screenPoint);
    bool ItemsFillAllowed() const;
    // The sheet's share of the list: its range, an item shown in its cells,
    // the range of its selected rows (false for an empty sheet).
    void SheetViewRange(TDateTime& start, TDateTime& end) const;
    void ShowItemInSheet(TTSPlanItem* item);
    bool SheetSelectionRange(TDateTime& start, TDateTime& end) const;
    // The filter texts in force, lower-cased once for every item asked about.
    std::string plannerTextFilter_, plannerGroupFilter_;
    int itemsSortColumn_ = 3;
    bool itemsSortAscending_ = true;
    // Item commands.
    void BindItemCommands();
    void BindSheet();
    void QueueItemRequest(TTSItemRequest&& request);
    // The class, parent and object an insert definition asks for, into its
    // pairs; false when the user cancelled.
    bool PickNewItemKeys(StringList& values);
    void SetDefaultItemPickers();
    void SendNextItemRequest();
    void ItemChangedMeanwhile(TTSItemRequest&& failed);
    std::shared_ptr<TTSItemRequests> itemRequests_;
    TTSItemRequests& ItemRequests();

    std::string baseCaption_;
    bool openAfterLoad_ = false;
    bool loading_ = false;
    bool templateOpen_ = false;
    bool navigating_ = false;
    bool firstRange_ = true;
    bool reopen_ = false;
    bool applyAfterList_ = false;
    bool showDesigners_ = false;
    bool showNavigators_ = true;
    bool itemsAtBottom_ = false;
    int securityLevel_ = 0;
    struct {
        int Kind = 0;
        std::string Text, Detail;
    } pendingMessage_;
    bool closeAfterSave_ = false;  // a Yes to the closing question waits for the save
    bool awaitingReply_ = false;
    std::string readFailure_;  // what a reply that could not be read whole says
};

// The calendar's dates as date-times and back.
TDateTime TimeSheetDate(const QDate& date);
QDate TimeSheetQDate(TDateTime date);

// Whether a command request of that name is the time sheet's.
bool AcceptsTimeSheetCommand(std::string_view commandName);

// Registers the window class for the main window and for command requests.
void InstallTimeSheetWindow(TfrmMain& main);

}  // namespace kx
