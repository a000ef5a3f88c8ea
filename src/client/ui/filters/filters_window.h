#pragma once
// TfrmFilters4: the window in which a user finds objects by filter
// templates. On the left the filter templates of the database and the text
// of the current condition; on the right the designer of the current
// filter and the sheet of the objects its last run found, with a detail
// pane (preview and history) of the focused object. The in-program command
// system.showFilter opens it on one template.
#include <QDate>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/ui/framework/qvc_form.h"
#include "client/ui/objects/drop/object_drop.h"
#include "client/ui/objects/history/object_history.h"
#include "common/records/rpl_key.h"
#include "common/templates/filters/filter_dataset.h"
#include "common/templates/template_header.h"
#include "common/ui/virtual_tree/virtual_tree.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QSplitter;
class QTabWidget;
class QTextBrowser;
class QToolBar;
class QToolButton;
class QTreeWidget;

namespace kx {

class IPreviewPane;
class TRecordsMimeData;
class TfrmFilterDesigner;
class TfrmTemplTree;
struct TConditionItemField;
struct TSheetDrag;

class TfrmFilters4 : public TQVC_Form {
    Q_OBJECT
public:
    explicit TfrmFilters4(QWidget* parent = nullptr);
    ~TfrmFilters4() override;

    std::string ClassName() const override { return "TfrmFilters4"; }

    // --- window base ---
    int GetSecHideIndex() const override { return 1; }
    int GetOpenSecurityLevel() const override { return 0; }
    int GetEditSecurityLevel() const override { return 0; }
    void ApplySecurityLevel(int) override {}
    std::string GetHelpTopic(const std::string& topic) const override;
    void AfterLanguageChange() override;
    void AfterOptionsChange() override;
    void RefreshData() override;
    int GetRequesterFlag() const override { return 1; }
    void SetConnection(TConnectionRec* connection) override;
    bool IsBusy() const override { return false; }
    void ProcessCommand(TPrcResponse& response) override;
    void ProcessStream(TPrcResponse& response) override;
    bool AcceptsCommand(std::string_view commandName) const override;
    bool CanReuseForCommand(const TOMS_Request& request) const override;
    void ApplyCommand() override;

protected:
    // Closing frees the window (its widths are kept and its page file goes then).
    void DoClose(TCloseAction& action) override;

public:
    // After the options changed: the designer places its tool bar.
    void RefreshDesigner();

    // --- templates and runs ---
    void SelectTemplateByLocation(const std::string& location);
    void SetShowFilterTemplates(bool show);
    bool ShowFilterTemplates() const { return showTemplates_; }
    void ExecuteFilterTemplate(QObject* sender, const TTemplateStorage& storage);
    void NewFilterTemplate(const TTemplateStorage& storage, const TTemplateHeader& header);
    void UpdateCurrentCaption();
    // The page of the current condition, written to ConditionPageFile().
    void ShowConditionText();
    std::string ConditionPageFile() const;

    // --- the sheet ---
    void LoadObjectsSheetFromStream(const std::string& stream);
    void ClearSheet();
    void GroupSheet();
    void SortSheet(int column, bool descending);
    int RecordCount() const { return recordCount_; }
    // The row a node shows (nullptr for a group header).
    TSheetRowData* SheetRow(PVirtualNode node) const;
    bool IsHeaderNode(PVirtualNode node) const;
    PVirtualNode FindSheetNode(const TRPL_KEY& key) const;
    void RemoveObjectRow(const TRPL_KEY& key);
    std::string SheetText(PVirtualNode node, int column) const;
    // The focused object of the sheet (new objects of menus go under it).
    std::optional<TRPL_KEY> FocusedItem() const;

    // The actions' enabled states by the page, the focused and selected rows and the clipboard.
    void UpdateActions();
    // The user forms of the focused row's class into miEditByForm (as the sheet's menu opens).
    void FillUserFormItems();

    // --- drops and single rows ---
    // A class dropped on an object row: the class change once the user agrees.
    void DropClassOnRow(const TRPL_KEY& object, const TRPL_KEY& classKey);
    // A drop of records onto a row of the sheet at a drop mode (the sheet's drag events end here).
    void DropOnSheet(const TRecordsMimeData& drag, PVirtualNode target, uint8_t mode, Qt::KeyboardModifiers keys,
                     bool rightButton, QPoint screenPoint);
    // The program's clipboard pasted onto the focused row, or before it.
    void PasteRows(bool before);
    // The drop menu for the pending drop, when it offers anything.
    void ShowDropMenu();
    // The answer object: the awaited (else the answer's, else the focused)
    // row is read anew, or leaves the sheet when the object is gone.
    void LoadObjectFromStream(const std::string& stream);

    // The answer searchResult: its keys kept, the connection's search result file written, the find going on.
    void LoadSearchResult(const std::string& stream);
    TRPL_KEYS SearchResultKeys;

    // --- detail ---
    void RequestHistory();
    void ClearCurrentDetail();

    // Where column widths are kept (the desktop file).
    std::function<std::string()> DesktopFile;
    // Messages queued during reply handling, shown by TimerMsg; replaceable.
    std::function<void(int kind, const std::string& text, const std::string& detail)> ShowMessage;
    // The main window's reports window shows a written list.
    std::function<void(const std::string& file)> OnShowReport;
    // The report template of kind MULTI that prints the sheet's objects.
    std::function<bool(TTemplateStorage& storage)> OnChooseMultiReport;
    // The export file; the save dialog when unset.
    std::function<std::string(const std::string& proposed)> ChooseExportFile;
    // The number of copies asked for (caption, label, value in and out).
    std::function<bool(const std::string&, const std::string&, std::string&)> AskLine;
    // The object picker of the add-copy sources (at, chosen in and out).
    std::function<bool(TConnectionRec*, QPoint, TObjectData& chosen)> SelectObjectKey;
    // Asks the user a yes/no question; true for yes.
    std::function<bool(const std::string& question)> ConfirmChange;
    // The main window's new reminder for a row.
    std::function<void(TConnectionRec*, const TObjectData&, QDate, const std::string& text)> OnReminder;
    // Lines of the connections console ("OMS", "FLT").
    std::function<void(const std::string& name, const std::string& text)> Console;

    // --- controls ---
    QTabWidget *pNavigate, *nbFilter, *pDetail;
    QWidget *tsFltList, *tsCondition, *pFltTemplates, *tsSheet, *tsDesign, *pFltDef, *tsPreview, *pPreview, *tsHistory;
    QToolBar *tlbFltList, *tlbFltQuick, *AdvToolBar1;
    QTextBrowser* wbFilterCondition;
    QSplitter* seFltTemplates;
    QLabel *lbCurrentName, *lbCurrentDescr, *pFltStats;
    TVirtualStringTree* vstSheet;
    QTreeWidget* vstHistory;
    QToolButton *tbStyleShowDetail, *tbPrint, *tbLookUp;
    QWidget* pLookup;
    QLineEdit* edLookup;
    // -1: the next find starts from the first row; 0: it goes on after the focused one.
    int LookupTag = -1;
    QAction *acRefresh, *acEdit, *acDelete, *acNewAfter, *acRefreshCurrent, *acSetBookmark, *acShowInTree,
        *acDataToReport, *acPrint, *acExport, *acAutoColWidth;
    // The object actions on the sheet's rows.
    QAction *acCut, *acCopy, *acDuplicate, *acDuplicateN, *acRemoveBookmark, *acReminder, *acSecurity,
        *acSetAddCopySource, *acRemAddCopySource, *acOutlookSync;
    QAction *acPaste, *acPasteBefore, *acRefreshFormList, *acCopySecurity;
    // The drop menu: the operations a drop offers (greyed: this window carries none) and Storno.
    QMenu* pumDrop;
    QAction* acoo[kBObjOperationCount] = {};
    QAction *acooBetweenWizard, *miIBOpCancel;
    // The user forms of the focused row's class, filled as the sheet's menu opens.
    QMenu* miEditByForm;
    // The add-copy sources of the database, before the separator miAddCopyN.
    QMenu* miAddCopy;
    QAction* miAddCopyN;
    QMenu* pumList;
    // The templates tree as a menu, kept up to date with it.
    QMenu* pumTemplates;
    TfrmTemplTree* Templates = nullptr;
    TfrmFilterDesigner* Designer = nullptr;  // owned by pFltDef
    IPreviewPane* Preview = nullptr;
    QTimer TimerSelFilter, TimerDetail, TimerPreview, TimerMsg, TimerObjHistRefresh, TimerNavigate_FC, TimerChangeClass;

    // --- state ---
    std::unique_ptr<TFilterDataSet> Sheet;
    bool SheetLoaded = false;
    bool SheetLoading = false;
    bool PlainList = false;
    int SortColumn = -1;
    bool SortDescending = false;
    TTemplateStorage PendingStorage;
    bool ExecuteOnLoad = false;
    bool CommandBusy = false;
    bool DiagnosticRun = false;
    int64_t SendTick = 0;
    TRPL_KEY DetailKey;
    // The last drop or paste onto the sheet.
    TObjectDrop DropOperation;
    // The row whose object answer is awaited.
    TRPL_KEY AwaitedKey;
    std::vector<TObjHistRow> HistoryRows;
    int HistoryRequests = 0;

private:
    void BuildLayout();
    void BuildActions();
    void BindTemplates();
    void BindDesigner();
    void TimerSelFilterTick();
    void TemplateLoaded(const TTemplateStorage& storage, const std::string& stream);
    void TemplatesLoaded();
    bool PostFilterTemplate(TTemplateStorage& storage, const std::string& stream);
    void TemplateUploaded(const TTemplateStorage& storage, const std::string& error, bool success);
    bool ExecuteTemplateUpdate() const;
    void QueueMessage(int kind, const std::string& text, const std::string& detail);
    void ReplyFailed(TPrcResponse& response);
    void AfterSheetRead(const std::string& stream, int64_t start);
    void FillSheetColumns();
    void SaveColumnWidths();
    void LoadColumnWidths();
    void UpdateRecordCount();
    void SheetFocusChanged();
    void TimerDetailTick();
    void ShowHistoryRows();
    void DeleteSelected();
    void EditFocused();
    void ExportSheet();
    void DataToReport();
    void PrintSheet();
    void AddTemplateMenuItems(QMenu& menu, PVirtualNode parent);
    void InstallSheetDrops();
    void BuildPasteActions();
    void UpdatePasteActions(bool sheetPage);
    bool SheetDragEvent(QEvent* e);
    TSheetDrag SheetDragOf(const TRecordsMimeData& drag, PVirtualNode target) const;
    bool SheetAccepts(const TRecordsMimeData& drag, PVirtualNode target, uint8_t mode) const;
    TDropTarget SheetDropTargetOf(PVirtualNode node) const;
    void SetDropState(const void* source, PVirtualNode target, uint8_t mode, QPoint screenPoint, uint8_t kind);
    // A right-button drop showed its menu: the context menu that follows is not shown (once).
    bool TakeContextMenuMark();
    void ChangeClassTick();
    void BuildFind();
    void AfterLanguageChangeFind();
    void LookUp();
    // The first cell after the node (none: from the first row) whose text holds text, ignoring case.
    std::optional<std::pair<PVirtualNode, int>> FindInSheet(PVirtualNode after, const std::string& text) const;
    void BuildRowActions();
    void UpdateRowActions(bool sheetPage);
    // Selected rows that are objects (no group headers), in tree order.
    std::vector<PVirtualNode> SelectedObjectRows() const;
    std::string RowCaption(const TSheetRowData& row) const;
    void CopyRows(bool cut);
    void DuplicateRows(int copies);
    void DuplicateRowsN();
    void DuplicateObjects(const TRPL_KEYS& keys, const TRPL_KEY& parentKey, int copies, int levelIndex);
    void EditRowByForm(int index);
    // acOutlookSync shows when the session synchronises the rows' classes with Outlook.
    void UpdateOutlookSync();
    void OutlookSyncRows();
    void SetRowAddCopySource();
    void RemRowAddCopySource();
    void BuildAddCopyMenu();
    void UserObjectTemplateClick(int index);
    void RemoveRowBookmarks();
    void RowReminder();
    void RowSecurity();
    void CopyRowsSecurity();
    void RefreshRowFormList();
    // The key of a condition field from a picker, or from the records dropped on it.
    bool ChooseConditionValue(int condition, int field, TConditionItemField& f, QPoint at,
                              const TRecordsMimeData* dropped);
    // "SOL_ID=n" and ",SOL_ID=n" on a 4.x database, else empty.
    std::string ParamSol() const;
    std::string SolParamTail() const;

    TRPL_KEY changeClassObject_, changeClassKey_;
    bool showTemplates_ = true;
    int recordCount_ = 0;
    std::string lastCommand_;
    // Group header rows: nodes point to them by negative data.
    std::vector<std::unique_ptr<TSheetRowData>> groupRows_;
    int pendingMessageKind_ = 0;
    std::string pendingMessage_, pendingDetail_;
    bool destroying_ = false;
    bool commandShown_ = false;
};

}  // namespace kx
