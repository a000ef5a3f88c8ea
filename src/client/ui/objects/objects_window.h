#pragma once
// TfrmObjects4: the everyday browser of one open database. The objects as a
// tree by parent, loaded level by level from the server, and on its right
// a detail pane with the pages "Preview", "System edit" and "History" for
// the focused object. Replies come back to ProcessCommand/ProcessStream;
// what it changes it announces on the refresh bus.
#include <QDate>
#include <QIcon>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "client/core/records/node_arr_data.h"
#include "client/core/session/sax_object_children.h"
#include "client/ui/browser/browser_hooks.h"
#include "client/ui/objects/history/nav_history.h"
#include "client/ui/objects/drop/object_drop.h"
#include "client/ui/objects/history/object_history.h"
#include "client/ui/objects/tree/object_tree_order.h"
#include "client/ui/objects/grid/sys_edit_links.h"
#include "client/ui/objects/grid/sys_edit_post_document.h"
#include "client/ui/objects/grid/sys_edit_rows.h"
#include "client/ui/framework/preview_pane.h"
#include "client/ui/framework/qvc_form.h"
#include "client/ui/shortcuts/shortcut_from_control.h"
#include "client/ui/templates/report_template_print.h"
#include "client/ui/virtual_tree_nodes.h"
#include "common/ui/virtual_tree/virtual_tree.h"

class QAction;
class QFrame;
class QKeyEvent;
class QLineEdit;
class QMenu;
class QTabWidget;
class QToolBar;
class QToolButton;
class QWidget;

namespace kx {

class TRecordsMimeData;
class TDocPreviewPanel;
class TfrmDocFrame;
class TSearch4CMM;
struct TListReport;
class XmlDocument;
class XmlNode;

// The tree's records through the widget; deleted nodes read as gone.
class TObjectNodes : public TVirtualTreeNodes<TObjectData>, public TNodeKeySource {
public:
    using TVirtualTreeNodes<TObjectData>::TVirtualTreeNodes;
    TNodeRead ReadNodeKey(TTreeNode node, TRPL_KEY& key) const override;
};

class TfrmObjects4 : public TQVC_Form, public IBrowserHost, public TShortCutRecordSource {
    Q_OBJECT
    Q_PROPERTY(bool DetailVisible READ GetDetailVisible WRITE SetDetailVisible)
    Q_PROPERTY(int DetailIndex READ GetDetailIndex WRITE SetDetailIndex)
    Q_PROPERTY(bool DocPreviewVisible READ GetDocPreviewVisible WRITE SetDocPreviewVisible)
    Q_PROPERTY(bool HistDocPreviewVisible READ GetHistDocPreviewVisible WRITE SetHistDocPreviewVisible)
    Q_PROPERTY(bool SE_Expanded_Properties MEMBER SE_Expanded_Properties)
    Q_PROPERTY(bool SE_Expanded_Relations MEMBER SE_Expanded_Relations)
    Q_PROPERTY(bool SE_Expanded_Times MEMBER SE_Expanded_Times)
    Q_PROPERTY(bool SE_Expanded_System MEMBER SE_Expanded_System)
public:
    explicit TfrmObjects4(QWidget* parent = nullptr);
    ~TfrmObjects4() override;
    std::string ClassName() const override { return "TfrmObjects4"; }

    // --- window base ---
    void GetDesktopProperties(StringList& paths, bool& isVisible) override;
    void AfterLanguageChange() override;
    void AfterOptionsChange() override;
    void RefreshData() override;
    int GetRequesterFlag() const override { return 1; }
    void SetConnection(TConnectionRec* connection) override;
    bool IsBusy() const override { return false; }
    std::string GetHelpTopic(const std::string& topic) const override;
    int GetSecHideIndex() const override { return 1; }
    int GetOpenSecurityLevel() const override { return 0; }
    int GetEditSecurityLevel() const override { return 0; }
    void ApplySecurityLevel(int level) override;
    bool HandlesOwnRefresh() const override { return true; }
    void DoRefreshEvent(const TRefreshEvent& event, int eventId, int& status) override;
    void ProcessCommand(TPrcResponse& response) override;
    void ProcessStream(TPrcResponse& response) override;

    // The host of the embedded browsers of its pages: their clicks and keys
    // reach the window, which takes them and does nothing with them.
    void BrowserMouseEvent(QEvent::Type, Qt::MouseButton, QWebEngineView*) override {}
    void BrowserKeyEvent(int, Qt::KeyboardModifiers, bool, bool, QWebEngineView*) override {}

    // --- called by the main window ---
    void AfterDesktopLoad();
    void AfterDesktopLoadNop() {}
    void ShowFromObject(const TRPL_KEY* key);

    bool GetDetailVisible() const { return detailVisible_; }
    void SetDetailVisible(bool visible);
    int GetDetailIndex() const;
    void SetDetailIndex(int index);

    // --- tree ---
    PVirtualNode FindNode(const TRPL_KEY& key) const;
    PVirtualNode FindChildNode(PVirtualNode parent, const TRPL_KEY& key) const;
    TObjectData* NodeData(PVirtualNode node) const;
    void RequestObject(PVirtualNode node);
    void QueueLevelLoad(PVirtualNode node, bool defer);
    bool RequestChildren(PVirtualNode node);
    std::string NodeText(PVirtualNode node) const;
    std::string NodeStaticText(PVirtualNode node) const;
    std::string NodeHint(PVirtualNode node, int availableWidth) const;
    void SortLevel(PVirtualNode parent);
    void UpOneLevel();
    void CollapseAll();
    void CollapsePartial();
    void ExpandAll();
    bool IsTopLevel(PVirtualNode node) const;
    TObjectSortOptions SortOptions() const { return {SortMode, SortDescending, SortChildrenFirst}; }

    // --- replies and refresh ---
    void RefreshTree();
    void RefreshCurrent();
    void ReloadAfterMove(const TRPL_KEY& key, const TRPL_KEY& newParentKey);
    void ClearCurrentDetail();
    std::string GetPreviewFolder(const TRPL_KEY& key) const;
    void ResetNavigation(bool withHistory);
    bool RefreshEnabled() const;

    // --- system edit grid ---
    void LoadSysEdit();
    void RequestSysEditGroup(const std::string& group);
    void ReadSysEditAnswer(const std::string& params, const std::string& stream);
    PVirtualNode FindSysEditGroup(uint8_t category) const;
    void RememberSysEditFocus(PVirtualNode row);
    PVirtualNode LocateSysEditItem(const TSysEditLocator& locator) const;
    PVirtualNode FindSysEditItem(PVirtualNode row, const TSysEditLocator& locator) const;
    void SetSysEditGroupExpanded(PVirtualNode row, bool expanded);
    void SetSysEditModified(bool value);
    TSysEditRow* SysEditRow(PVirtualNode node) const;
    std::string SysEditText(PVirtualNode node, int column) const;
    std::string SysEditHint(PVirtualNode node, int column) const;
    bool SysEditCellIsEmpty(PVirtualNode node, int column) const;
    bool SysEditReadOnly() const { return sysEditReadOnly_; }
    // In-place editing: which cells open an editor, the editor of a cell,
    // and storing an edited text into the row's record.
    bool SysEditCellEditable(PVirtualNode node, int column) const;
    std::shared_ptr<IVTEditLink> CreateSysEditEditor(PVirtualNode node, int column);
    void SetSysEditValue(PVirtualNode node, int column, const std::string& text);
    // A left click released on the focused cell (the press focused it) edits
    // it once no double click follows (the double click edits as it always
    // did); keys typed meanwhile open the editor at once and go into it.
    void SysEditClicked(QPoint viewportPoint);
    bool SysEditKeyWhileClickPending(QKeyEvent& key);
    // Ctrl+S and Ctrl+U typed into an open editor: the edit ends first (Ctrl+S
    // stores it), so that the post or cancel acts on what was typed.
    void SysEditShortcutOverride(const QKeyEvent& key);
    // The name column keeps a third of the grid's width until the user sizes it.
    void FitSysEditNameColumn();
    // Makes the object the target of a relation row: an outgoing or new link
    // takes it as its other end; an existing incoming link is replaced by a
    // new one from the object, with copies of its relation property values.
    void _SetRelation(TVirtualStringTree* grid, PVirtualNode row, const TObjectData& object);
    // The relation row's button: the object picker, then _SetRelation.
    void RelBtnClick(PVirtualNode row);
    // Drops the unposted changes: the detail is cleared and the object asked for again.
    void acCancelExecute();
    // Checks every value and link, then sends the object's changes in one
    // update document; the rows keep them until the server has answered.
    void acPostExecute();
    // The answer to a post: a refusal gives the changes back to the user.
    void SysEditPostAnswered(bool ok);
    // A record saved outside the grid: its row (or the first selected) is
    // asked for again, its children too when asked.
    void FormWasPosted(const TRPL_KEY& key, bool refreshChildren);
    bool SysEditPosting = false;        // an update document awaits its answer
    bool ChangeClassAfterPost = false;  // the class change waits for that answer
    // Yes, No or Cancel (IDYES, IDNO, IDCANCEL) for unposted changes.
    int ConfirmSysEdit();
    // Before the focus leaves the object or the tree is refreshed: true when
    // that may go on (nothing unposted, or the user dropped it); Yes posts
    // and Cancel stop it.
    bool LeaveSysEdit();
    // The class row's button: the class picker, then the question.
    void ClassBtnClick(PVirtualNode row);
    // Asks before the new class key is sent; Yes starts TimerChangeClass.
    void AskChangeClass();
    void TimerChangeClassTimer();
    // The icon row's button: the icon picker; a different icon marks the row modified.
    void IconBtnClick(PVirtualNode row);
    void SetSysEditIcon(PVirtualNode row, const TRPL_KEY& iconKey, int imageIndex);
    // Drops onto the grid: whether the row takes the dragged record, and the drop.
    bool SysEditDropAccepted(const TRecordsMimeData& drag, PVirtualNode target) const;
    void SysEditDrop(const TRecordsMimeData& drag, PVirtualNode target);
    // The ellipsis button of stored documents: the document window of the value.
    void DocPreviewBtnClick(PVirtualNode row);
    // The ellipsis buttons of link-label and file-link values.
    void WWWRefBtnClick(const std::string& text);
    void FileRefBtnClick(const std::string& text);
    // Opens a stored link or file by its rule: at once, after a question, or refused with a warning.
    void OpenStoredTarget(const TStoredLinkTarget& target, const std::string& text);
    TRPL_KEY NewClassKey;  // from the class picker, read by TimerChangeClass

    // --- history pane ---
    void ReadObjectHistory(const std::string& stream);
    // Shows the rows of the kinds whose buttons are down; hidden rows leave the selection.
    void ApplyHistoryFilter();
    // The filter buttons show their captions while the bar is wide enough for them.
    void HistoryFilterResize();
    void SortHistory();
    TObjHistRow* HistoryRow(PVirtualNode node) const;
    std::string HistoryText(PVirtualNode node, int column) const;
    int HistoryImageIndex(PVirtualNode node, int column) const;
    void UpdateHistoryActions();
    void acGotoObjHistTargetExecute();
    void acShowObjHistBinaryExecute();
    void acDelObjHistExecute();
    void acHistoryToReportExecute();
    void TimerObjHistRefreshTick();
    // Writes a list as a report and hands the file to the report callback;
    // an error box instead when nothing was written.
    void ShowListReport(TVirtualStringTree* tree, const TListReport& report);
    std::string HistoryReportTitle() const;
    // --- document previews ---
    // Posted to itself: show the system edit preview of the focused row.
    static constexpr QEvent::Type kDocPreviewEventType = static_cast<QEvent::Type>(QEvent::User + 1025);
    bool GetDocPreviewVisible() const { return DocPreviewVisible; }
    bool GetHistDocPreviewVisible() const { return HistDocPreviewVisible; }
    void SetDocPreviewVisible(bool value);
    void SetHistDocPreviewVisible(bool value);
    // Frees the panel's frame and forgets its row (always with force).
    void CloseDocPreview(bool force);
    void CloseHistDocPreview(bool force);
    void ShowDocPreview();
    void ShowHistDocPreview();
    // The host frame stored the document: the row shows its new value, unchanged in state.
    void DocPreviewPost(TfrmDocFrame& frame);
    void CloseDocPreviewClick();
    // A panel's frame lets the focus leave its row: none, or one neither
    // loading nor refusing in its save question.
    static bool DocPreviewMayClose(const TDocPreviewPanel& panel);
    // The vetoes of the two lists' focus moves while a stored document is previewed.
    void SysEditFocusChanging(PVirtualNode from, PVirtualNode to, int toColumn, bool& allowed);
    void HistoryFocusChanging(PVirtualNode from, PVirtualNode to, bool& allowed);
    bool DocPreviewRefresh = false, HistDocPreviewRefresh = false;

    // The session's small icons, for the report writer.
    std::vector<QIcon> SmallIconList() const;

    // --- system edit actions ---
    void UpdateSysEditActions();
    // The menu of the focused row (nullptr without one).
    QMenu* SysEditContextMenu();
    bool SysEditValueDeletable(PVirtualNode node) const;
    void acAddPropertyExecute();
    void acAddRelationExecute();
    // The definition asked for a chosen property: of the link row's relation, or of the object.
    void RequestPropertyDef(PVirtualNode linkNode, const TRPL_KEY& propertyKey);
    void RequestRelationDef(TRPL_KEY relationKey);
    void ReadPropertyDefAnswer(const std::string& params, const std::string& stream);
    void ReadRelationDefAnswer(const std::string& params, const std::string& stream);
    void acClearPropertyExecute();
    void acDeletePropertyExecute();
    void acUnlinkRelationExecute();
    void acDeleteRelationExecute();
    void acGotoRelationTargetExecute();
    void acSysEditToReportExecute();
    // The open dialog and the folder picker of link-label and file-link values.
    void acSelectFileExecute();
    void acSelectFolderExecute();
    // A chosen file or folder becomes the value (when it differs).
    void StoreSysEditChosenPath(PVirtualNode node, const std::string& path);
    QAction *acAddProperty = nullptr, *acAddRelation = nullptr, *acClearProperty = nullptr,
            *acDeleteProperty = nullptr, *acUnlinkRelation = nullptr, *acDeleteRelation = nullptr,
            *acGotoRelationTarget = nullptr, *acSysEditToReport = nullptr, *acSelectFile = nullptr,
            *acSelectFolder = nullptr;
    QMenu *pumSysEditProperties = nullptr, *pumSysEditRelations = nullptr, *pumSysEditCommon = nullptr;
    int HistSortColumn = 0;
    bool HistSortDescending = true;
    std::string LastReportFile;  // the last report written
    QAction* acGotoObjHistTarget = nullptr;
    QAction* acShowObjHistBinary = nullptr;
    QAction* acDelObjHist = nullptr;
    QAction* acHistoryToReport = nullptr;
    QMenu* pumObjHistory = nullptr;

    // Message boxes go through here (kind as MsgDlg's); tests record them.
    std::function<int(uint8_t kind, const std::string& text, const std::string& detail)> MessageBox;
    // What an empty tree shows in its centre.
    std::string EmptyTreeText() const;
    // The node's text by the database generation (without loading mark).
    std::string RecordText(const TObjectData& data) const;

    // --- drag and drop of objects onto the tree ---
    // Whether the tree takes the drag at the row and mode, and the drop.
    bool TreeDropAccepted(const TRecordsMimeData& drag, PVirtualNode target, uint8_t mode) const;
    void TreeDrop(const TRecordsMimeData& drag, PVirtualNode target, uint8_t mode, Qt::KeyboardModifiers keys,
                  bool rightButton, QPoint screenPoint);
    // A paste: the clipboard's entries become the pending drop at the node.
    void SetClipboardDrop(PVirtualNode target, uint8_t mode, QPoint screenPoint);
    // Which operations the pending drop allows; unless direct, the menu (or
    // the wizard) is shown, or an operation already chosen runs at once.
    void ShowDropMenu(bool direct);
    void ExecuteDropOperation(bool recompute, bool fromWizard);
    void DropOperationExecute(int operation);  // the operation actions of the drop menu
    void acooBetweenWizardExecute();
    void miIBOpCancelClick();
    std::string SolParam() const;  // ",SOL_ID=<id>" on 4.x databases, else nothing
    TObjectDrop DropOperation;
    int DropMenuFlag = 0;  // 1: the next drop shows the menu (a right-button drop)
    QMenu* pumDrop = nullptr;
    QAction* acoo[kBObjOperationCount] = {};  // by operation code; 0 unused
    QAction *acooBetweenWizard = nullptr, *miIBOpCancel = nullptr;
    // The relation picker of a drop with Ctrl, at the rectangle; an empty key when cancelled.
    std::function<TRPL_KEY(const TRPL_KEY& fromClass, const TRPL_KEY& toClass, QRect at)> SelectDropRelation;
    // A class dropped onto the tree: a new object of it at the node (creation mode 1 to 3).
    std::function<void(const TRPL_KEY& classKey, PVirtualNode target, uint8_t mode)> OnCreateDroppedObject;
    // The copies of a drop: the keys, the new parent, the number and the place.
    std::function<void(const TRPL_KEYS& keys, const TRPL_KEY& parentKey, int count, int levelIndex)>
        OnDuplicateObjects;

    // --- event slots the main window fills ---
    std::function<void(TfrmObjects4*, TConnectionRec*, const std::string&)> OnTimeSheetEvent;
    std::function<void(QObject* browser, const std::string& url, bool& cancel)> OnPreviewNavigate;
    std::function<int(const TRPL_KEY&, TConnectionRec*)> OnNewWindow;
    std::function<void(const std::string& file)> OnShowReport;
    // A document window for a value: its key, caption, record (may be null), read-only, history, relation.
    std::function<void(TConnectionRec*, const TRPL_KEY&, const std::string&, const TObjPropData*, bool, bool, bool)>
        OnOpenDocument;
    // A new user form for the object (flag 1: the objects window's).
    std::function<void(TConnectionRec*, const TRPL_KEY&, int flag)> OnNewForm;
    // A new reminder for the object on the date with the text.
    std::function<void(TConnectionRec*, const TObjectData&, QDate, const std::string& text)> OnReminder;
    std::function<void(const std::string&)> OnExecuteCommand;
    std::function<void(TfrmObjects4*)> OnConnectionSet;
    // Saves the window's place and properties into the desktop at closing.
    std::function<void(TfrmObjects4*)> OnSaveDesktop;

    // --- list menu, clipboard, duplicates, add-copy sources, undo ---
    // (object_list_menu.cpp, object_clipboard.cpp, object_duplicates.cpp)
    void CreateListActions();
    void TranslateListActions();
    void UpdateListActions();
    // What opening pumList or pumEdit prepares.
    void ListPopup();
    void SetClipboardShortCuts();
    void ClearClipboardShortCuts();
    void CopyToClipboard(bool cut);
    void Paste(bool before);
    // Duplicates the selected objects after the first of them.
    void DuplicateSelected(int copies);
    void acDuplicateNExecute();
    // False when a document preview or the unposted-changes question stopped it.
    bool DuplicateObjects(const TRPL_KEYS& keys, const TRPL_KEY& parentKey, int copies, int levelIndex);
    void SetAddCopySource();
    void RemAddCopySource();
    void FillAddCopyMenu();
    void UserObjectTemplateClick(int index);
    void UndoFocused();
    void NewFormFocused();
    // The object's one line: its name (4.x) or class name and name (3.x).
    std::string ObjectCaption(const TObjectData& data) const;
    // The session's database identity: server "_" alias.
    std::string DatabaseIdentity() const;
    // The selected nodes with records, in the order they were selected.
    std::vector<PVirtualNode> SelectedObjectNodes() const;
    TObjectData* FocusedObject() const;
    // The focused object of the tree as a shortcut's record.
    std::optional<TShortCutRecord> ShortCutRecordOf(const QWidget& control) const override;
    std::optional<TShortCutRecord> SysEditShortCutRecord() const;
    // --- bookmarks, reminder, Outlook, security, report, print, export ---
    // (object_bookmark_actions.cpp, object_export.cpp)
    void SetBookmarks();
    void RemoveBookmarks();
    // The bookmark items of pumBookmarks (after pumBookmarksSep) and miGoToBookmark.
    void RebuildBookmarkMenus();
    // Locates the bookmarked object (loading its path when needed).
    void BookmarkItemClick(int index);
    void NewReminder();
    void OutlookSync();
    void ShowSecurity();
    void CopySecurity();
    // The list as a report handed to OnShowReport; its file, empty when none was written.
    std::string DataToReport();
    void PrintSelected();
    void ExportToFile(const std::filesystem::path& file);
    // Seams of the dialogs and pickers these actions open (tests replace them).
    std::function<bool(const std::string& caption, const std::string& label, std::string& value)> AskLine;
    std::function<bool(TConnectionRec*, QPoint, TObjectData& chosen)> SelectObjectKey;
    std::function<bool(TConnectionRec*, QPoint, const TRPL_KEY& objectKey)> SelectUndo;
    TSelectReportTemplate SelectTemplate;
    std::function<bool(std::string& file)> AskExportFile;
    // Runs a paste as a drop operation (2 move to, 5 duplicate to) onto
    // target or before it; with menu, the choice of operation at the point.
    std::function<void(int operation, PVirtualNode target, bool before, bool menu, QPoint point)> PasteDrop;
    QAction *acDuplicate = nullptr, *acDuplicateN = nullptr, *acCut = nullptr, *acCopy = nullptr, *acPaste = nullptr,
            *acPasteBefore = nullptr, *acUndo = nullptr, *acSetAddCopySource = nullptr, *acRemAddCopySource = nullptr,
            *acSetBookmark = nullptr, *acRemoveBookmark = nullptr, *acReminder = nullptr, *acOutlookSync = nullptr,
            *acSecurity = nullptr, *acCopySecurity = nullptr, *acDataToReport = nullptr, *acPrint = nullptr,
            *acExport = nullptr, *miAddCopyN = nullptr, *pumBookmarksSep = nullptr;
    // Items of pumList for actions that carry a drop-down menu of their own.
    QAction *miEdit = nullptr, *miHistBack = nullptr;
    QMenu *pumList = nullptr, *miAddCopy = nullptr, *miDuplicate = nullptr,
          *miNavigation = nullptr, *miGoToBookmark = nullptr, *pumBookmarks = nullptr, *pumPrint = nullptr;
    QToolButton* tbPrint = nullptr;
    QWidget* PrintOrigin = nullptr;  // the print menu's popup component
    std::vector<PVirtualNode> SelectionOrder;  // nodes as they were selected; stale ones are skipped

    // --- parts ---
    TVirtualStringTree* vstTree;
    QTabWidget* nbDetail;
    QWidget* tsPreview;
    QWidget* pPreview;
    // The preview frame on pPreview; none while no maker is registered.
    IPreviewPane* PreviewFrame = nullptr;
    QWidget* tsSysEdit;
    TVirtualStringTree* vstSysEdit;
    TDocPreviewPanel* pDocPreview;
    QWidget* tsHistory;
    TVirtualStringTree* vstHistory;
    TDocPreviewPanel* pHistDocPreview;
    QFrame* sSecond;
    QToolBar* ToolBar;
    QToolButton* tbStyleShowDetail;
    QAction* acRefresh;
    QAction* acRefreshCurrent;
    QAction* acRootLevel;
    QAction* acUpOneLevel;
    QAction* acNewWindow;
    QAction* acCollapseAll;
    QAction* acCollapsePartial;
    QAction* acExpandAll;
    QAction* acNewForm;
    QAction* acPost;
    QAction* acCancel;
    QToolBar* tbHistoryFilter = nullptr;
    std::vector<QToolButton*> HistoryButtons;  // tbHistLocation ... tbHistRelProps

    QTimer TimerRefreshing, TimerRefreshingRoot, TimerMoves, TimerPath, TimerDetail, TimerPreviews,
        TimerSysEditGroups, TimerChangeClass, TimerDocPreview, TimerLargeIcons, TimerObjHistRefresh,
        TimerHistDocPreview, TimerWait, TimerExpandAll;

    // --- state ---
    std::unique_ptr<TObjectNodes> Nodes;
    TNodeArrData PendingLevels;
    TNodeArrData AwaitedLevels;
    std::unique_ptr<TSAX_objectChildren> ChildrenReader;
    PVirtualNode LoadingNode = nullptr;
    bool UpRoot = false;  // going up one level: the old root's key below
    TRPL_KEY UpRootKey;
    TRPL_KEY FocusKey, RestoreKey, DetailKey, DetailClassKey;
    std::string DetailClassName, DetailClassPath;
    bool OpenNewObject = false, FocusSysEditOnLoad = false, Refreshing = false, ExpandingAll = false;
    bool PreviewLoaded = false, SysEditLoaded = false, HistoryLoaded = false;
    bool Locating = false, LookupRunning = false, AwaitTimes = false, AwaitPropertyQuery = false;
    uint8_t SortMode = 0;
    bool SortDescending = false, SortChildrenFirst = true;
    double DetailWidthRatio = 0;
    bool DocPreviewVisible = false, HistDocPreviewVisible = false;
    bool SE_Expanded_Properties = true, SE_Expanded_Relations = true, SE_Expanded_Times = true,
         SE_Expanded_System = true;
    TSysEditLocator SysEditFocus;
    TRPL_KEY_LABELS NavHistory;
    int NavIndex = -1;
    // The node to focus that the last merge found (a new child of FocusKey).
    PVirtualNode MergeFocusNode = nullptr;

    // --- creating, opening and deleting objects ---
    // The class picker of a new action (mode 2 a child, 1 at the node's
    // place, 3 after it), then the creation.
    void ChooseNewClass(int mode);
    void CreateObject(PVirtualNode node, int mode, const TRPL_KEY& classKey);
    void MakeNewObject(const std::string& text);
    void MakeNewObjects(const std::string& text);
    // The first child whose level index is at least levelIndex.
    PVirtualNode FindChildAtIndex(PVirtualNode parent, int levelIndex) const;
    void EditObject(PVirtualNode node, bool clearDetail = true);
    void EditObjectByForm(QAction* item);
    void ShowHiddenDenied();
    void RefreshFormList();
    void DeleteSelectedObjects();
    // The cached user forms of the focused object's class, put into pumEdit before NUFS.
    void FillUserFormItems();
    void UpdateObjectActions();
    QAction *acNew = nullptr, *acNewAtLevel = nullptr, *acNewAfter = nullptr, *acEdit = nullptr,
            *acRefreshFormList = nullptr, *acDelete = nullptr;
    QToolButton* tbNew = nullptr;
    QMenu* pumEdit = nullptr;
    QAction *miUserFormSel = nullptr, *NUFS = nullptr;
    std::vector<QAction*> UserFormItems;
    PVirtualNode EditNode = nullptr;

    // --- locating objects and the navigation history ---
    // Focuses the object's node, loading the levels above it when needed;
    // true when the node was there and is focused at once.
    bool LocateObject(const TRPL_KEY& key);
    void ShowObjectsWithPropertyValue(const TRPL_KEY& propertyKey, const std::string& value);
    void LoadObjectPath(const std::string& stream);
    void CancelLocate();
    void AddToNavHistory(PVirtualNode node);
    void HistBack();
    void HistForw();
    void FillHistoryMenu();
    // Runs the deferred step of TimerWaitTag (0 open, 1 locate, 2 lookup, 3 property query).
    void StartTimerWait(int tag);
    void TimerWaitTick();
    void LocateStep();
    void ReadPropertyQueryAnswer();
    int TimerWaitTag = 0;
    TRPL_KEY LocateKey;
    TRPL_KEYS LocatePath;  // the ancestors still to open, the topmost last
    bool LocateStarted = false;
    PVirtualNode LocateNode = nullptr;
    // Path queries sent and not answered: only the last answer is the path sought.
    int PendingLocateQueries = 0;
    std::string PropertyQueryAnswer;
    QAction *acHistBack = nullptr, *acHistForw = nullptr;
    QMenu* pumHistory = nullptr;

    // --- lookup ---
    void tbLookupClick();
    void SearchFinished();
    void ShowNoSearchResult();
    void LookupKeyDown(int& key, Qt::KeyboardModifiers shift);
    void UpdateLookupButton();
    // The position of the next found object (-1: a new search), kept in tbLookUp's tag.
    int LookupPosition() const;
    void SetLookupPosition(int position);
    QWidget* pLookup = nullptr;
    QLineEdit* edLookup = nullptr;
    QToolButton* tbLookUp = nullptr;
    std::unique_ptr<TSearch4CMM> LookupRequest;
    TRPL_KEYS LookupKeys;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void DoClose(TCloseAction& action) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void customEvent(QEvent* e) override;

private:
    QWidget* body() const { return body_; }
    void CreateParts();
    void CreateActions();
    void CreateTimers();
    void CreateObjectActions();
    void CreateLocateParts();
    void CreateLookup();
    void LayOutPane();
    void UpdateActions();
    void ShowMessage(uint8_t kind, const std::string& text, const std::string& detail = {});
    // The detail flow.
    void TreeFocusChanged(PVirtualNode node);
    void TimerDetailTick();
    void ShowDetailPage();
    void RequestHistory();
    void TimerPreviewsTick();
    // Tree events.
    void TreeExpanding(PVirtualNode node);
    void TreeCollapsed(PVirtualNode node);
    void ShowNodeState(PVirtualNode node);
    void ForgetNode(PVirtualNode node);
    void DeleteTreeNode(PVirtualNode node);
    PVirtualNode RemoveObjectNode(PVirtualNode node, bool& topLevel);
    void FocusTreeNode(PVirtualNode node);
    void TimerPathTick();
    void TimerRefreshingTick();
    void TimerRefreshingRootTick();
    void TimerExpandAllTick();
    void FinishExpandAll();
    void RestoreNodeExpansion(PVirtualNode parent);
    // Replies.
    void LoadObjectFromStream(const std::string& stream, bool times);
    void LoadChildren(const TRPL_KEY& parentKey, const std::string& stream);
    void LoadChildrenRefresh(const TRPL_KEY& parentKey, const std::string& stream);
    void LoadChildrenExpandAll(const TRPL_KEY& parentKey, const std::string& stream);
    PVirtualNode MergeChildren(const std::string& stream, const TRPL_KEY& parentKey, bool recurse);
    void LoadDeletedObjects(const std::string& stream);
    void ObjectDeleted(const std::string& params);
    void LoadMovedObjects(const std::string& stream);
    void CommandFailed(const TPrcResponse& response, bool withMessage);
    void LevelCanceled(const std::string& text);
    void Announce(int kind, const TRPL_KEYS& keys, bool whole);
    void CloseLater();
    std::string LastCommand() const;
    bool HasSession() const;
    void FormatError(const std::string& reply, const std::string& stream, const std::string& detail = {});
    // System edit grid.
    void CreateSysEditGrid();
    void InstallSysEditEditing();
    PVirtualNode AddSysEditRow(PVirtualNode parent, TSysEditRow row);
    void SysEditExpanding(PVirtualNode node);
    void TimerSysEditGroupsTick();
    void FocusRememberedSysEditRow();
    void ReadSysEditGroup(PVirtualNode group, const XmlNode& root, bool relations);
    void SortSysEditGroup(PVirtualNode group);
    void ClearSysEdit();
    void DeleteSysEditChildren(PVirtualNode node);
    void ForgetSysEditRows(PVirtualNode node);
    TSysEditPostInput SysEditPostInput() const;
    void InstallHistoryPane();
    void InstallDocPreviews();
    bool SysEditDragEvent(QEvent* e);
    void InstallObjectDrops();
    bool TreeDragEvent(QEvent* e);
    TDropTarget DropTargetOf(PVirtualNode node) const;
    TDropSource DropSourceOf(const TRecordsMimeData& drag, PVirtualNode target) const;
    void InstallDropDuplicates();
    TDropOutcome SendDropChangeIndex(const TObjectData& target);
    TDropOutcome SendDropMove(PVirtualNode parent, int index, bool fromWizard);
    TDropOutcome SendDropRelation(const TObjectData& target, bool fromWizard);
    TDropOutcome SendDropDuplicate(PVirtualNode parent, int index, bool fromWizard);
    bool DropAnswerYes(const std::string& question);
    void CreateSysEditActions();
    bool ReadDefinitionAnswer(const std::string& stream, const char* what, XmlDocument& doc);
    void FinishAddedRows(PVirtualNode target, PVirtualNode first);
    void MarkSysEditRowChanged(PVirtualNode node);
    void HideSysEditRow(PVirtualNode node);
    void ClearHistory();
    std::string HistoryEventText(const TObjHistRow& row) const;
    std::vector<PVirtualNode> SelectedHistoryRows() const;
    bool HistoryDeleteAllowed() const;
    std::unordered_map<PVirtualNode, std::unique_ptr<TObjHistRow>> historyRows_;
    bool CheckSysEditRows();

    QWidget* body_ = nullptr;
    bool detailVisible_ = false;
    bool closing_ = false;
    bool sysEditReadOnly_ = false;
    bool inSysEditLoad_ = false;
    bool quietFocus_ = false;
    int sysEditNameWidth_ = -1;  // the width the name column was last given by the grid's width
    QTimer sysEditClickEdit_;    // a click's edit, waiting for a double click
    QObject* sysEditViewport_ = nullptr;  // takes the grid's drops once the grid exists
    QObject* treeViewport_ = nullptr;     // takes the tree's drops once they are installed
    // Levels being read: the expansions they make are not the user's.
    int levelLoading_ = 0;  // focus moves of sorting and loading are not the user's
    PVirtualNode lastFocused_ = nullptr;
    std::unordered_map<PVirtualNode, std::unique_ptr<TSysEditRow>> sysEditRows_;
};

}  // namespace kx
