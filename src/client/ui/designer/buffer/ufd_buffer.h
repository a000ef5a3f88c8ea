#pragma once
// TfrmBuffer: the frame in which one user form is designed. It holds the
// live design form on the design surface, the form's code generation buffer
// and the editors around them: palette, inspector, code editor, the header
// grid, the component tree and the tree of code entries. The buffer works on
// the stored description of the form; every change on the surface is
// written back into that description, so the buffer's entries always point
// at components that exist.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/ui/framework/qvc_frame.h"
#include "common/files/component_text.h"
#include "common/templates/forms/form_records.h"
#include "common/templates/template_header.h"
#include "common/ui/virtual_tree/virtual_tree.h"

class QAction;
class QKeySequence;
class QLabel;
class QLineEdit;
class QMenu;
class QScrollArea;
class QStatusBar;
class QTabWidget;
class QToolButton;
class QsciScintilla;
class QPlainTextEdit;
class QTextBrowser;
class QToolBar;

namespace kx {

class TBuffer;
class TCodeBuffer;
class TDesignPaletteBar;
class TFormDesigner;
class TPropertyInspector;
class TScintillaCodeEditor;
class TScriptProposal;
class TfrmUFDFormD;
class TMappingGrid;
class TEditorSearchActions;
class TScript;
class TEventGrid;
class TEventExtraData;
struct TUfdNodeObject;

class TfrmBuffer : public TQVC_Frame {
    Q_OBJECT
public:
    // Each raises the template's errors for a stream that is no user form.
    static TfrmBuffer* CreateForTemplate(TConnectionRec* connection, QWidget* page, const TTemplateStorage& storage,
                                         const std::string& stream);
    static TfrmBuffer* CreateForNew(TConnectionRec* connection, QWidget* page, const TTemplateHeader& header,
                                    const TTemplateStorage& storage);
    ~TfrmBuffer() override;

    std::string ClassName() const override { return "TfrmBuffer"; }
    void ProcessCommand(TPrcResponse& response) override;

    void Relocalise();
    void OptionsChanged() {}
    void UpdateCaption();
    bool IsModified() const;
    void SetModified(bool modified);
    // A successful save: not modified any more, and stored (no longer new).
    void SaveDone();
    void FitDesignForm();
    void SetClassAndTitle(const TRPL_KEY& classKey, const std::string& title);
    void RestoreBorderIcons();
    std::string Caption() const;

    // ---- the surface (clipboard with the controls' data mappings) ----
    void CutSelection();
    void CopySelection();
    void PasteClipboard();
    // The one-line dialog's text: a text that is no number gives 4.
    void ApplyGridSize(const std::string& text);
    void NewTabSheet();
    std::string UniqueComponentName(const std::string& className) const;
    void SelectComponentInDesigner(QObject* component, bool exclusive);

    // ---- the stored form ----
    // The stored description of a component of the design form; null for
    // one that is not on it.
    TComponentText* StoredComponent(const QObject* component);
    // The designer's selection as stored descriptions.
    std::vector<TComponentText*> SelectedStoredComponents();
    // Writes the live form into the stored description (the designer's
    // change handling does it; saving does it once more).
    void SyncStoredForm();

    // ---- searches ----
    void SearchComponents(const std::string& text);
    void SearchCodes(const std::string& text);
    bool CodeItemMatches(PVirtualNode node, const std::string& upperText) const;

    // ---- code entries ----
    void ShowCodeEntry(PVirtualNode node);
    void ClearCodeBinding();
    void ConfigureLanguages(int language, const std::vector<int>& allowed);
    int CheckedLanguage() const;
    // The code editor's commit (byUser: the user's own, which saves the form
    // after it) and revert; an emptied script entry goes.
    void CommitCode(bool byUser);
    void RevertCode();
    void DeleteCodeItem();
    // A language of the menu for the current entry.
    void LanguageChosen(int language);
    bool CodeOwnsSaveKey() const;

    // ---- the surface's menu, hint and double click; the panes' keys ----
    std::string SurfaceHintOf(QObject* control);
    void SurfaceDoubleClicked();
    // acExpression: the selected control's calculation, made when missing.
    void OpenControlScript();
    PVirtualNode FindCodeNode(const TComponentText* control) const;
    PVirtualNode FindEventNode(const TComponentText* control) const;
    void SelectNextInspector();   // F11
    void SelectNextCodeEditor();  // F12
    // Whether the keys are a shortcut of the frame now.
    bool IsShortCutFor(const QKeySequence& keys) const;

    // ---- saving (the designer window's part) ----
    // The whole template; stores the current code entry first.
    std::string SaveTemplate();
    // The save action: a new template gets its location first; nothing
    // without both events.
    void SaveForm();
    void SaveAndClose();

    // ---- where the other pages of the frame plug in ----
    // The pages "Mapping" and "Events" of the component side and the code
    // list's tool bar take the given widget (owned by the frame then).
    void SetMappingPage(QWidget* page);
    void SetEventsPage(QWidget* page);
    void SetCodeListTools(QWidget* tools);

    // ---- the code list's tool bar and its menu pumSQL ----
    QAction *acAddSQL = nullptr, *acDelSQL = nullptr, *acMoveSqlUp = nullptr, *acMoveSqlDn = nullptr,
            *acDelCodeItem = nullptr, *acSortCalculated = nullptr, *acCnvScripts = nullptr;
    QMenu *pumSQL = nullptr, *miModCondUpdSql = nullptr, *miExistCondUpdSql = nullptr;
    QAction* miXPathCondUpdSql = nullptr;
    void AddCodeListItem();
    void DeleteSqlItem();
    void MoveSqlItem(int delta);
    void SortCalculated();
    void ConvertScripts();
    void UpdateCodeListActions();
    // The condition submenus for the focused update, as the menu's popup fills them.
    void FillConditionMenus();
    void SetUpdateCondition(const std::string& condition);
    void EditXPathCondition();
    // The name the select's node was edited to: refused names are told and
    // leave it as it was.
    void RenameSelectNode(PVirtualNode node, const std::string& text);

    TBuffer* Buffer() const { return FBuffer.get(); }
    TfrmUFDFormD* DesignForm() const { return FDesignForm; }
    TFormDesigner* Designer() const { return elDesigner; }
    PVirtualNode FormNode() const { return FFormNode; }
    PVirtualNode CurrentCodeNode() const { return FCurrentCodeNode; }
    PVirtualNode CategoryNode(int kind) const;
    // The object a node of either tree carries; null for none.
    const TUfdNodeObject* NodeObject(PVirtualNode node) const;
    void BuildTrees();

    // Hands a saved template to the window; makes a new location unique.
    std::function<void(TfrmBuffer&, const std::string& stream)> FOnSaveForm;
    std::function<void(TfrmBuffer&, std::string& name)> FOnMakeUniqueName;
    bool FCloseAfterSave = false;
    bool FScriptsInTemplate = false;
    std::string FLastSearchText;

    QTabWidget *Pager2, *PagerMain, *PagerVCL;
    QWidget *aopDesigner, *aopCode, *aopHeader, *aopComponents, *aopCodes;
    QWidget *aopMapping, *aopProperties, *aopEvents;
    TDesignPaletteBar* tlbPalette;
    QScrollArea* scbForm;
    QsciScintilla* seEditor;
    QStatusBar* StatusBar;
    QLabel *stModified, *stCaret;
    TVirtualStringTree *vstHeader, *vstComponents, *vstCodes;
    QLineEdit *edSearchComponents, *edSearchComponents2;
    QToolButton* btnLanguage;
    TPropertyInspector* elInspector;
    TFormDesigner* elDesigner = nullptr;
    QAction *acSaveCode = nullptr, *acCancel = nullptr;
    QAction *acExpression, *acSelectNextInspector, *acSelectNextCodeEditor;
    QMenu* pumDesign;
    QAction *acAddItem, *acDelItem, *acUpItem, *acDnItem;
    QMenu* apmComps;
    TMappingGrid* vstMapping = nullptr;
    TEventGrid* vstEvents = nullptr;
    QAction *acSaveForm, *acCut, *acCopy, *acPaste, *acDelete, *acSelectAll, *acBringToFront, *acSendToBack,
        *acAlignToGrid, *acSetTabOrder, *acShowGrid, *acSnapToGrid, *acGridSize, *acNewTabSheet;
    std::vector<QAction*> LanguageItems;  // by language 0..8
    // The code editor's tools and its help panel.
    TEditorSearchActions* FSearch = nullptr;
    QAction *acPSCheck = nullptr, *acFormatter = nullptr, *acDelimiter = nullptr;
    QAction *acSwitch = nullptr, *acHelp1 = nullptr, *acHelp2 = nullptr;
    QToolButton *btnFind = nullptr, *btnAdd = nullptr, *btnPSCheck = nullptr;
    QToolButton *tbSelNameSimpleScr = nullptr, *tbSelDepency = nullptr;
    QMenu *apmInsp = nullptr, *mSelNameSimpleScr = nullptr, *mDepency = nullptr;
    QWidget* pnlEdName = nullptr;
    QLineEdit* edNamePassScr = nullptr;
    QWidget* pnlHelp = nullptr;
    QPlainTextEdit* cpm = nullptr;
    QTextBrowser* wb = nullptr;
    // Opens the function list's address; the system's browser unless replaced.
    std::function<void(const std::string& url)> FOpenInBrowser;
    void CheckCode();
    void FormatCode();
    void LocateDelimiter();
    void ShowCompilerMessages(bool messages);
    void MessageClicked(int messageLine);
    void ShowHelpAtCaret();
    void OpenHelpIndex();
    void FillTargetMenu(const std::string& name);
    void FillDependencyMenu(const std::vector<std::string>& dependencies);
    void SelectSimpleTarget(QAction* item);
    void ToggleDependency(QAction* item);

private:
    explicit TfrmBuffer(QWidget* page);
    void CreateLayout();
    void CreateCodeTools(QToolBar* bar);
    QWidget* CreateCodeArea();
    void CreateScriptTools(QToolBar* bar);
    void HideScriptTools();
    void ShowScriptTools(const TUfdNodeObject& object);
    void TakeScriptTools(TScript& script);
    void MarkCurrentEntryModified();
    void UpdateCodeToolActions();
    void SetCompilerMessages(const std::vector<std::string>& lines);
    void RestoreHelpHeight();
    std::vector<std::string> CalculableNames(const std::string& except = {}) const;
    QAction* MakeAction(const char* name, const char* text, const QKeySequence& keys);
    void CreateActions();
    void CreateCodeActions();
    void CreateCodeListActions();
    void BindCodeTree();
    QWidget* CreateCodeListBar();
    bool CanAddCodeListItem();
    void DeleteCodeNode(PVirtualNode node);
    // The inspector's rules after a change: a tab sheet's image, an emptied hint script.
    void InspectorChanged();
    void BindEditorEvents();
    void CreateSurfaceActions();
    void CreateCollectionActions();
    void BindCollectionMenu();
    void FillCollectionNode(PVirtualNode node);
    void CollectionFocused(const TUfdNodeObject& object);
    void UpdateCollectionActions();
    void ChangeCollection(const std::function<int(TComponentValue&, const std::vector<int>&)>& change, bool modifies);
    void CreateDesignMenu();
    void BindSurface();
    void CreateGrids();
    void ShowSelectionInGrids();
    void ShowSelectionInEvents();
    bool KeyNameReceived(const std::string& text);
    void EventEntryChanged();
    PVirtualNode EventNodeOf(const TEventExtraData* entry) const;
    void RemoveEventNode(TEventExtraData* entry);
    void OpenEventScript(TEventExtraData* entry);
    TComponentText* SingleSelectedStored();
    void FocusCodeNode(PVirtualNode node);
    void AskGridSize();
    void ShowDesignPages();
    bool CurrentEntryModified() const;
    void EditorChanged();
    void CaretMoved(int line, int column);
    void RepaintCodeNode(PVirtualNode node);
    void PushStoredHint(const TComponentText* control);
    void UpdateCodeActions();
    void UpdateSaveKeys();
    void TranslateActions();
    void SetUp();
    void Finish(TConnectionRec* connection);
    void BindDesigner();
    void ControlInserted(QObject* control);
    void DesignerModified();
    void DesignerSelectionChanged();
    void TreeFocusChanged(TVirtualStringTree* tree, PVirtualNode node);
    void FillHeaderGrid();
    void HeaderTextEdited(PVirtualNode node, const std::string& text);
    void PickClass();
    void ClassFullNameReceived(const std::string& text);
    void AddComponentNodes(PVirtualNode parent, QObject* component);
    void SortComponentNodes(PVirtualNode parent);
    void AddCategoryChildren(PVirtualNode category, int kind);
    PVirtualNode AddNode(TVirtualStringTree* tree, PVirtualNode parent, TUfdNodeObject object);
    std::string NodeText(const TUfdNodeObject& object, uint32_t index) const;
    PVirtualNode FindComponentNode(const QObject* component) const;
    TCodeBuffer* CodeEntry(PVirtualNode node) const;
    void StoreCurrentEntry();
    void UpdateActions();
    void ResetTags(const std::vector<QObject*>& components);
    void RestoreClipboardRecords(const std::vector<QObject*>& pasted);
    void FocusFoundCode(PVirtualNode node, const std::string& upperText);
    void UpdateModifiedStatus();

    std::unique_ptr<TComponentText> FFormText;
    std::unique_ptr<TBuffer> FBuffer;
    TfrmUFDFormD* FDesignForm = nullptr;
    std::unique_ptr<TScintillaCodeEditor> FEditor;
    std::unique_ptr<TScriptProposal> FProposal;
    bool FModified = false;
    bool FDestroying = false;
    bool FEditorLoading = false;
    bool FAwaitingKeyName = false;  // the editor takes an entry's text: no edit
    bool FComponentRemoved = false, FComponentInserted = false;
    bool FSyncing = false;
    bool FRenamingSelect = false;
    QObject* FInsertedObject = nullptr;
    // What cut and copy took: the mapping of each copied component (none
    // when it had none) and the tag it had, by the 1-based tag the copy
    // carries; and the text they put on the clipboard.
    struct TClipboardRecord {
        std::optional<TUserFormMapping> Mapping;
        std::string Tag;
    };
    std::vector<TClipboardRecord> FClipboardMappings;
    std::string FClipboardText;
    PVirtualNode FFormNode = nullptr;
    PVirtualNode FSelectsNode = nullptr, FUpdatesNode = nullptr, FEventScriptsNode = nullptr,
                 FPasScriptsNode = nullptr, FSimpleScriptsNode = nullptr;
    PVirtualNode FCurrentCodeNode = nullptr;
    std::vector<std::unique_ptr<TUfdNodeObject>> FNodeObjects;
    std::unique_ptr<QWidget> FCodeListTools;
    QAction *FAddButton = nullptr, *FScriptToolsSeparator = nullptr, *FTargetButton = nullptr,
            *FDependencyButton = nullptr, *FNamePanel = nullptr;
};

}  // namespace kx
