#pragma once
// TfrmObjectPopup2: the object picker. A dialog of the entry functions or
// the drop-down of the object selector edit, with a menu of places and four
// pages: the object tree loaded level by level, a flat second list
// (favourites, recent picks, bookmarks, search results, ...), a universal
// view, and the tree of the objects that meet a caller's data condition.
#include <QPoint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/core/records/client_records.h"
#include "client/core/session/base_data_cmm.h"
#include "client/core/session/filtered_tree_cmm.h"
#include "client/core/session/search4_cmm.h"
#include "client/core/session/uni_view_rows.h"
#include "client/ui/pickers/picker_hooks.h"
#include "client/ui/pickers/places_bar.h"
#include "client/ui/virtual_tree_nodes.h"
#include "common/templates/template_header.h"
#include "common/ui/controls/dd_form.h"
#include "common/ui/virtual_tree/virtual_tree.h"

class QAction;
class QLabel;
class QLineEdit;
class QListWidgetItem;
class QMenu;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QTimer;
class QToolBar;
class QToolButton;

namespace kx {

class TfrmObjectPopup2;
class TQVC_Form;

// The new-object events of the callers.
using TOnAllowNewObject = std::function<bool(int db, int id, int cdb, int cid, const std::string& objName)>;
using TBeforeCreateNewObject =
    std::function<void(bool& allowCreate, int& classDb, int& classId, std::string& location, int& parentDb,
                       int& parentId, int parentCdb, int parentCid, std::string& objName)>;
using TObjectNotify = std::function<void(QObject* sender)>;

// A row of the second list: the object and the place kind it belongs to.
struct TSecondRow {
    TObjectData Data;
    int Kind = 0;
};

// The picker's own requests go out under this requester; the search and
// the filtered tree have requesters of their own.
class TObjectPopupLink : public TKODDataCMM {
public:
    explicit TObjectPopupLink(TfrmObjectPopup2& owner) : owner_(owner) {}
    std::string ClassName() const override { return "TfrmObjectPopup2"; }
    void ProcessCommand(TPrcResponse& response) override;
    void ProcessStream(TPrcResponse& response) override;

private:
    TfrmObjectPopup2& owner_;
};

// Stand-in of the preview pane until the object browser gives one: the
// object (or nothing) to show.
using TObjectPreviewHook = std::function<void(TfrmObjectPopup2& picker, const TObjectData* object)>;
void SetObjectPreviewHook(TObjectPreviewHook hook);

enum TObjectPopupPage : int { oppTree = 0, oppSecond = 1, oppViews = 2, oppSelTree = 3 };

class TfrmObjectPopup2 : public TQVC_DDForm, public TPickerSecondList {
    Q_OBJECT
public:
    explicit TfrmObjectPopup2(QWidget* owner = nullptr);
    ~TfrmObjectPopup2() override;
    std::string ClassName() const { return "TfrmObjectPopup2"; }
    int GetOpenSecurityLevel() const { return 0; }
    int GetEditSecurityLevel() const { return 0; }

    // --- connection ---
    void SetConnection(TConnectionRec* connection);
    TConnectionRec* Connection() const { return link_.Connection; }
    TKartexOpenDatabase* Session() const { return link_.Session; }
    int GetSolId() const { return solId_; }
    void SetSolId(int value) { solId_ = value; }
    int GetDbVersion() const { return link_.GetDbVersion(); }
    const std::string& RequesterId() const { return link_.RequesterId; }
    void ProcessCommand(TPrcResponse& response);
    void ProcessStream(TPrcResponse& response);
    void AfterLanguageChange();

    // --- places ---
    // Fills the places and the second list, restores the remembered
    // settings and selects the place to open; key (when given) becomes the
    // key the lists focus first.
    void PreparePlaces(const TRPL_KEY* key);
    void SetFilterPlaces(const std::string& text);
    std::string GetFilterPlaces() const;
    QListWidgetItem* SelectedPlaceItem() const { return selectedItem_; }
    int SelectedPlaceKind() const;
    // Selects a place and shows its page; load: post the load of the page.
    void SelectPlace(QListWidgetItem* item, bool load = true);
    void SelectPlaceKind(int kind);
    // The places as the places menu lists them (visible items only).
    std::vector<QListWidgetItem*> VisiblePlaces() const;
    // Runs what the page of the selected place needs (the load message).
    void LoadPage(bool force);
    int Page() const;

    // --- the object tree (page 0) ---
    void LoadTree(const TRPL_KEY& key);
    void RequestChildren(PVirtualNode node);
    void UpOneLevel();
    void RootLevel();
    void ShowInTree();
    // Reads the loaded tree again where it stands: the top object's record,
    // the top level and every expanded node's children update the nodes
    // that are there, keeping what is expanded and focused.
    void RefreshTreeInPlace();
    bool IsLoadingText(PVirtualNode node) const;

    // --- second list, views, filtered tree ---
    PVirtualNode AddSecondRow(int kind, const TObjectData& data);
    void FilterSecondList();
    void RequestView();
    void StartFilteredTree();

    // --- search, favourites, new object ---
    void StartSearch(const std::string& text) override;
    void RunSearch();
    void SearchFinished();
    void AddToFavourites();
    void RemoveFromFavourites();
    void NewObject();
    // Registers the caller's notifications on the new object's form window.
    void ListenToNewObjectForm(TQVC_Form* form);
    // The shown rows of the second list as the ".src" file (at most 1000).
    std::string SearchResultFileName() const;
    void SaveSecondListResults();

    // --- choosing ---
    bool GetSelectedData(TObjectData& data) const;
    bool TakeChosenObject(TObjectData& data) const;
    bool CanAccept() override;
    void Accept() override;
    void AcceptEmpty() override;
    void Cancel() override;
    int ShowAsDialog(QWidget* edit, int left, int top, int width, int height) override;
    void DropDownNonBlocking(QWidget* edit, int left, int top, int width, int height, bool focusParent) override;
    void UpdateActions();
    void UpdateOk();
    // The centred texts of the lists that show no rows.
    void ShowEmptyTexts();
    // Saves the settings and the picked record's history entry.
    void SaveSettings(bool ok);

    // --- entry points for callers that keep a picker ---
    bool Execute(int solId, const std::string& title, const std::string& defaultPlace,
                 const std::string& filterPlaces, QPoint point, TObjectData& data, bool macroAllowed,
                 std::string& macroParam, std::string& macroCaption, TOnAllowNewObject onAllow = {},
                 TBeforeCreateNewObject beforeCreate = {}, QWidget* owner = nullptr, TObjectNotify afterCancel = {},
                 TObjectNotify afterPost = {});
    bool ExecuteKey(int solId, const std::string& title, const std::string& defaultPlace,
                    const std::string& filterPlaces, QPoint point, TObjectData& data, TOnAllowNewObject onAllow = {},
                    TBeforeCreateNewObject beforeCreate = {}, QWidget* owner = nullptr,
                    TObjectNotify afterCancel = {}, TObjectNotify afterPost = {});
    bool ExecuteData(int solId, const std::string& condition, const std::string& title,
                     const std::string& defaultPlace, const std::string& filterPlaces, QPoint point,
                     TObjectData& data, TOnAllowNewObject onAllow = {}, TBeforeCreateNewObject beforeCreate = {},
                     QWidget* owner = nullptr, TObjectNotify afterCancel = {}, TObjectNotify afterPost = {});
    // The macro page of the filter window (tabs shown when allowed).
    void SetUpMacroPage();

    // Records of the lists.
    TObjectData* TreeData(PVirtualNode node);
    TSecondRow* SecondData(PVirtualNode node);
    TCommonData* ViewData(PVirtualNode node);
    TSelObjectData* SelData(PVirtualNode node);

    // --- state ---
    TOnAllowNewObject OnAllowNewObject;
    TBeforeCreateNewObject BeforeCreateNewObject;
    QWidget* OwnerWindow = nullptr;
    TObjectNotify AfterCancelObject, AfterPostObject;
    TObjectData NewObjectData;
    bool NewObjectCreated = false;
    std::string LastSearchText;
    std::vector<PVirtualNode> TreeIndex;  // nodes whose children are asked for
    PVirtualNode TreeIndexCurrent = nullptr;
    // Nodes whose next children answer updates their children in place; the
    // top level of the solution's root objects is refreshed by RefreshingRoot.
    std::vector<PVirtualNode> RefreshNodes;
    bool TopLevelIsRoot = false;  // the top level holds the solution's root objects
    bool RefreshingRoot = false;  // the top level's children answer is awaited
    PVirtualNode LoadingNode = nullptr;
    bool ReloadOnMissing = false;
    bool TreeLoaded = false, FilteredStarted = false;
    std::optional<TObjectData> MovedRoot;
    bool LoadingView = false;
    int SearchesRunning = 0;
    int SortMode = 0;
    bool WithChildrenFirst = true;
    TObjectData Selection;
    bool Cleared = false;
    TRPL_KEY InitKey, EditKey;
    bool FirstFocusDone[4] = {false, false, false, false};
    TSearch4CMM Search{1000};
    TFilteredTreeCMM FilteredTree{100};
    bool AllowMacro = false;
    std::string MacroParam, MacroCaption;
    std::string DefaultPlace;
    std::vector<std::string> FilterPlaces;
    std::string DataCondition;
    bool LoadingTree = false;
    // The failure text of the last search or request, shown on the status line.
    std::string StatusText;

    // --- controls ---
    QTabBar* pagerMain;
    QStackedWidget* pagerPages;
    QWidget* pgData;
    QWidget* pgMacro;
    QToolBar* tbSelObject;
    QToolButton* btnPlaces;
    QLineEdit* edSearch;
    QProgressBar* anProgress;
    QStackedWidget* pgPlaces;
    TVirtualStringTree* vstTree;
    TVirtualStringTree* vstSecond;
    TVirtualStringTree* vstList;
    TVirtualStringTree* vstSelTree;
    QWidget* pPreview;
    QLabel* lbStatus;
    QPushButton* sbOK;
    QPushButton* sbCancel;
    QPushButton* sbNewObject;
    QPushButton* btnPlacesDD;
    QPushButton* btnShowPreview2;
    QAction* btnShowPreview;
    QLineEdit* edMacroParam;
    QLineEdit* edMacroParamCaption;
    TOutlookBar* internalPlaces;
    QMenu* pumPlace;
    QMenu* pumSearchOptions;
    QMenu* pumList;
    QAction *mi_CaseSensitive, *mi_Match_0, *mi_Match_1, *mi_Match_2, *mi_Note, *mi_Properties, *mi_Relations;
    QAction *acSearch, *acRefresh, *acUpOneLevel, *acRootLevel, *acShowInTree, *acAddToFav, *acDelFav,
        *acNewObject, *miSelect;
    QTimer* TimerRefreshing;
    QTimer* TimerRefreshingRoot;
    QTimer* TimerSearch;
    QTimer* TimerPreview;

    TVirtualTreeNodes<TObjectData> treeNodes;
    TVirtualTreeNodes<TSecondRow> secondNodes;
    TVirtualTreeNodes<TCommonData> viewNodes;
    TVirtualTreeNodes<TSelObjectData> selNodes;

private:
    // The desktop file and section of the picker's remembered settings.
    static std::string SettingsFile();
    static constexpr const char* kSettingsSection = "Special.TfrmObjectPopup2";
    void CreateControls();
    void CreateActions();
    void BuildPlacesMenu();
    void ShowPage(int page);
    void SendChildrenRequest(PVirtualNode node);
    void SendObjectRequest(PVirtualNode node);
    void ReadObjectAnswer(const std::string& stream);
    void ReadChildrenAnswer(const std::string& params, const std::string& stream);
    void ReadViewAnswer(const std::string& stream);
    void ReleaseFailedRequest(const std::string& text);
    void RefreshTick();
    void RefreshRootTick();
    // Updates parent's children (the top level for the root node) from rows.
    void MergeChildren(PVirtualNode parent, const std::vector<TObjectData>& rows);
    void RemoveFromIndex(PVirtualNode node);
    void DeleteTreeNode(PVirtualNode node);
    void SortTreeChildren(PVirtualNode parent);
    void FocusNode(TVirtualStringTree* list, PVirtualNode node);
    void FilteredFinished();
    void SetSearchSettings(const std::string& text);
    void ShowStatus(const std::string& text);
    void UpdateProgress();
    void ShowPreview();
    // The nodes being loaded carry "(loading)" after their text; the others lose it.
    void ShowLoadingTexts();
    void ApplyMacroTab(int index);
    std::string ObjectLabel(const TObjectData& data) const;
    std::string TreeText(const TObjectData& data) const;
    bool ConnectionIdle() const;
    PVirtualNode FindTreeKey(const TRPL_KEY& key) const;
    std::string LastSearchSection() const;
    std::vector<const TTemplateItem*> Views() const;

    TObjectPopupLink link_;
    int solId_ = 0;
    QListWidgetItem* selectedItem_ = nullptr;
    bool closingSaved_ = false;
    std::vector<PVirtualNode> loadingShown_;  // nodes whose text carries the loading mark
};

// Entry functions: a picker for the call, shown as a dialog at the point.
bool SelectObjectKey(TConnectionRec* connection, QPoint point, TObjectData& data, const std::string& title,
                     const std::string& defaultPlace, const std::string& filterPlaces,
                     TOnAllowNewObject onAllow = {}, TBeforeCreateNewObject beforeCreate = {},
                     QWidget* owner = nullptr, TObjectNotify afterCancel = {}, TObjectNotify afterPost = {});
bool SelectObjectKeyAt(TConnectionRec* connection, QPoint point, TObjectData& data, const std::string& title,
                       const std::string& defaultPlace, const std::string& filterPlaces);
bool SelectObjectData(TConnectionRec* connection, QPoint point, TObjectData& data, const std::string& condition,
                      const std::string& title, const std::string& defaultPlace, const std::string& filterPlaces,
                      TOnAllowNewObject onAllow = {}, TBeforeCreateNewObject beforeCreate = {},
                      QWidget* owner = nullptr, TObjectNotify afterCancel = {}, TObjectNotify afterPost = {});
bool SelectObjectDataAt(TConnectionRec* connection, QPoint point, TObjectData& data, const std::string& condition,
                        const std::string& title, const std::string& defaultPlace,
                        const std::string& filterPlaces);
void ClearObjectKey(TRPL_KEY& key);

// Parameter texts of the picker's requests: `"key=db,id"` (nothing for an
// empty key), then ",SOL_ID=<id>".
std::string ObjectKeySolParams(const TRPL_KEY& key, int solId);

}  // namespace kx
