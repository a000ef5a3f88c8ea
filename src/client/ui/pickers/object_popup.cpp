// The object picker's window: its connection, its records, choosing, the
// remembered settings, the progress and which action is enabled when.
#include "client/ui/pickers/object_popup.h"

#include <QAction>
#include <QBoxLayout>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <filesystem>

#include "client/core/caches/user_record_lists.h"
#include "client/core/connections/connection_data.h"
#include "client/core/connections/connection_rec.h"
#include "client/core/options/kartex_conf.h"
#include "client/core/options/places.h"
#include "client/core/session/open_databases.h"
#include "client/ui/pickers/picker_layout.h"
#include "client/ui/pickers/picker_placement.h"
#include "common/files/folders.h"
#include "common/files/ini_file.h"
#include "common/language/language_manager.h"
#include "client/ui/framework/requester_link.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"

namespace kx {
namespace {

// Ties four lists, each with its own record store, to one connection and turns the focused row of
// the current page into the Selection handed to the caller. GetSelectedData is the path from row
// to object for accepting, history, preview and the new-object check, while UpdateOk applies the
// stricter test of whether that row may be chosen. Changing the connection empties all lists and
// the loading state. UpdateProgress derives the progress bar from that state, and UpdateActions
// reads the bar's visibility, so the progress has to be brought up to date first.
TObjectPreviewHook& PreviewHook() {
    static TObjectPreviewHook hook;
    return hook;
}

}  // namespace

void SetObjectPreviewHook(TObjectPreviewHook hook) { PreviewHook() = std::move(hook); }

std::string TfrmObjectPopup2::SettingsFile() {
    return (std::filesystem::path(ClientFolders().DesktopsFolder) / "_Last_.dsk").string();
}

void TObjectPopupLink::ProcessCommand(TPrcResponse& response) { owner_.ProcessCommand(response); }
void TObjectPopupLink::ProcessStream(TPrcResponse& response) { owner_.ProcessStream(response); }

// DbID 3, ID 15 and solution 7 give "key=3,15",SOL_ID=7 with the quotes included. The comma before
// SOL_ID stays even when an empty key leaves nothing in front of it.
std::string ObjectKeySolParams(const TRPL_KEY& key, int solId) {
    std::string params;
    if (!IsEmptyKey(key)) params = "\"key=" + std::to_string(key.DbID) + "," + std::to_string(key.ID) + "\"";
    return params + ",SOL_ID=" + std::to_string(solId);
}

void ClearObjectKey(TRPL_KEY& key) { key = TRPL_KEY{}; }

// The lists are created in the initialiser list because the node stores take references to them;
// the header declares the lists first, and members are initialised in that order. The text
// callbacks reach link_ through TreeText, and link_ is built last, so no row text may be asked for
// before the constructor body runs.
TfrmObjectPopup2::TfrmObjectPopup2(QWidget* owner)
    : TQVC_DDForm(owner),
      vstTree(new TVirtualStringTree),
      vstSecond(new TVirtualStringTree),
      vstList(new TVirtualStringTree),
      vstSelTree(new TVirtualStringTree),
      treeNodes(*vstTree, [this](const TObjectData& d) { return TreeText(d); }),
      secondNodes(*vstSecond, [this](const TSecondRow& r) { return TreeText(r.Data); }),
      viewNodes(*vstList, [](const TCommonData& r) { return UniViewRowText(r); }),
      selNodes(*vstSelTree, [this](const TSelObjectData& d) { return TreeText(d); }),
      link_(*this) {
    setObjectName("frmObjectPopup2");
    setWindowTitle(QString::fromStdString(LangConst("TXT_OBJECTPOPUP", "Výběr záznamu")));
    KeyPreview = true;
    // Comes before everything below that touches a control: ShowPage and UpdateActions use the
    // lists, the buttons and the actions made by these two calls.
    CreateControls();
    CreateActions();
    resize(687, 360);
    setMinimumSize(480, 360);
    SortMode = KartexConf().SortTree;
    WithChildrenFirst = KartexConf().SortTreeWChFirst;
    Search.OnFinished = [this](TBaseDataCMM&) { SearchFinished(); };
    FilteredTree.OnFinished = [this](TBaseDataCMM&) { FilteredFinished(); };
    ShowPage(oppTree);
    UpdateActions();
}

TfrmObjectPopup2::~TfrmObjectPopup2() {
    BeginDestroy();
    StopOwnedTimers(*this);
    DetachPickerLists(this, {vstTree, vstSecond, vstList, vstSelTree});
    // Both callbacks capture this picker, so they are removed before the connection is let go and
    // cannot run in a half-destroyed window.
    Search.OnFinished = nullptr;
    FilteredTree.OnFinished = nullptr;
    SetConnection(nullptr);
}

// --- connection ---

void TfrmObjectPopup2::SetConnection(TConnectionRec* connection) {
    // Setting the same connection again keeps the loaded lists; any other value, null included,
    // starts from nothing.
    if (connection == link_.Connection) return;
    // The bookkeeping holds raw node pointers, so it is emptied before the stores below clear
    // their nodes.
    TreeIndex.clear();
    TreeIndexCurrent = nullptr;
    RefreshNodes.clear();
    RefreshingRoot = TopLevelIsRoot = false;
    LoadingNode = nullptr;
    MovedRoot.reset();
    LoadingView = false;
    LoadingTree = false;
    SearchesRunning = 0;
    Search.SetConnection(connection);
    FilteredTree.SetConnection(connection);
    link_.SetConnection(connection);
    // Read after link_ has its new connection, because the session comes from there. It overwrites
    // an id given by SetSolId, so a caller's own id has to be set after the connection.
    solId_ = link_.Session ? link_.Session->SolIdValue() : 0;
    treeNodes.Clear();
    // UpdateProgress at the end restores the plain text of the nodes listed here, and those nodes
    // have just been removed.
    loadingShown_.clear();
    secondNodes.Clear();
    viewNodes.Clear();
    selNodes.Clear();
    UpdateProgress();
}

bool TfrmObjectPopup2::ConnectionIdle() const {
    return Connection() && !ConnectionBusy(Connection()->Socket.get());
}

// --- records ---

TObjectData* TfrmObjectPopup2::TreeData(PVirtualNode node) {
    if (!node) return nullptr;
    try {
        return &treeNodes.Data(node);
    } catch (const std::out_of_range&) {
        return nullptr;
    }
}

TSecondRow* TfrmObjectPopup2::SecondData(PVirtualNode node) {
    if (!node) return nullptr;
    try {
        return &secondNodes.Data(node);
    } catch (const std::out_of_range&) {
        return nullptr;
    }
}

TCommonData* TfrmObjectPopup2::ViewData(PVirtualNode node) {
    if (!node) return nullptr;
    try {
        return &viewNodes.Data(node);
    } catch (const std::out_of_range&) {
        return nullptr;
    }
}

TSelObjectData* TfrmObjectPopup2::SelData(PVirtualNode node) {
    if (!node) return nullptr;
    try {
        return &selNodes.Data(node);
    } catch (const std::out_of_range&) {
        return nullptr;
    }
}

std::string TfrmObjectPopup2::ObjectLabel(const TObjectData& data) const {
    if (GetDbVersion() == 4) return data.Name;
    // Class "Pump" and name "A1" give "Pump A1". Trimming removes the joining space when one of
    // the two is empty.
    return TrimWhiteSpace(data.ClassName + " " + data.Name);
}

std::string TfrmObjectPopup2::TreeText(const TObjectData& data) const {
    // A record with neither a key nor a parent key stands for the top of the whole tree, so it
    // shows the connection's name.
    if (IsEmptyKey(data.Key) && IsEmptyKey(data.ParentKey)) return ConnectionDisplayName(Connection());
    return ObjectLabel(data);
}

void TfrmObjectPopup2::FocusNode(TVirtualStringTree* list, PVirtualNode node) {
    list->clearSelection();
    list->SetFocusedNode(node);
    // Scrolls to the current index, which is the wanted row only after SetFocusedNode. A null node
    // just clears the selection and the focus.
    if (node) list->scrollTo(list->currentIndex(), QAbstractItemView::PositionAtCenter);
}

// --- choosing ---

bool TfrmObjectPopup2::GetSelectedData(TObjectData& data) const {
    // The record accessors are not const because they hand out writable records; here the records
    // are only copied. On false, data is left as the caller passed it.
    auto* self = const_cast<TfrmObjectPopup2*>(this);
    switch (Page()) {
        case oppTree:
            if (TObjectData* d = self->TreeData(vstTree->FocusedNode())) return data = *d, true;
            break;
        case oppSecond:
            if (TSecondRow* r = self->SecondData(vstSecond->FocusedNode())) return data = r->Data, true;
            break;
        case oppViews:
            // A view can hold rows of other kinds, and both the kind and the stored type must say
            // object before the row counts.
            if (TCommonData* row = self->ViewData(vstList->FocusedNode()); row && row->Kind == uvkObject)
                if (const auto* d = std::get_if<TObjectData>(&row->Data)) return data = *d, true;
            break;
        case oppSelTree:
            if (TSelObjectData* d = self->SelData(vstSelTree->FocusedNode())) return data = *d, true;
            break;
    }
    return false;
}

void TfrmObjectPopup2::UpdateOk() {
    bool ok = false;
    switch (Page()) {
        case oppTree: ok = vstTree->FocusedNode() != nullptr; break;
        // A row hidden by the filter can still have the focus, but it must not be chosen unseen.
        case oppSecond: ok = vstSecond->FocusedNode() != nullptr && vstSecond->FocusedNode()->Visible; break;
        case oppViews: {
            TCommonData* row = ViewData(vstList->FocusedNode());
            ok = row && row->Kind == uvkObject;
            break;
        }
        case oppSelTree: {
            TSelObjectData* d = SelData(vstSelTree->FocusedNode());
            // The filtered tree also holds nodes that do not match; they can be focused but not
            // accepted.
            ok = d && d->Matches;
            break;
        }
    }
    // On the macro page no object is needed, so the lists' verdict is overridden.
    if (pagerPages->currentWidget() == pgMacro) ok = true;
    sbOK->setEnabled(ok);
}

// Trusts the button's state, so UpdateOk has to run after each change of focus, page or filter.
bool TfrmObjectPopup2::CanAccept() { return sbOK->isEnabled(); }

void TfrmObjectPopup2::Accept() {
    // On the macro page the test stops early and Selection is emptied below; otherwise
    // GetSelectedData has already written the chosen object into Selection as part of the test.
    if (pagerPages->currentWidget() == pgMacro || GetSelectedData(Selection)) {
        if (pagerPages->currentWidget() == pgMacro) Selection = TObjectData{};
        Cleared = false;
        SetModalResult(mrOk);
        if (auto* edit = qobject_cast<QLineEdit*>(DropDownEdit());
            edit && edit->text().toStdString() != Selection.Name) {
            edit->setText(QString::fromStdString(Selection.Name));
            // Set after setText, which resets the flag. Choosing the object the edit already
            // stands for, under a changed name, corrects the text but does not mark it as
            // modified.
            edit->setModified(!SameKey(Selection.Key, EditKey));
        }
        SaveSettings(true);
        if (DropDownKind() != ddkDialog) CloseUp();
    }
}

void TfrmObjectPopup2::AcceptEmpty() {
    Selection = TObjectData{};
    // Lets the caller tell a deliberately emptied value from a cancelled window, since both leave
    // Selection without a key.
    Cleared = true;
    SetModalResult(mrOk);
    if (DropDownKind() != ddkDialog) CloseUp();
}

void TfrmObjectPopup2::Cancel() {
    auto* edit = qobject_cast<QLineEdit*>(DropDownEdit());
    if (Cleared && edit && !edit->text().isEmpty()) {
        edit->clear();
        edit->setModified(true);
    } else if (ModalResult() != mrOk || IsEmptyKey(Selection.Key)) {
        SetModalResult(mrCancel);
    }
    // Accept has already saved when it leads here, and a second save is skipped.
    if (!closingSaved_) SaveSettings(false);
    if (DropDownKind() != ddkDialog) CloseUp();
}

void TfrmObjectPopup2::SaveSettings(bool ok) {
    closingSaved_ = true;
    const QRect bounds = geometry();
    SavePickerSection(kSettingsSection, bounds, [&](TIniDocument& ini) {
        // The drop-down's size is kept under names of its own, so the dialog's size does not
        // replace it.
        if (DropDownKind() != ddkDialog) {
            ini.WriteInteger(kSettingsSection, "DropDownWidth", width());
            ini.WriteInteger(kSettingsSection, "DropDownHeight", height());
        }
        ini.WriteBool(kSettingsSection, "ShowPreview", btnShowPreview->isChecked());
        ini.WriteInteger(kSettingsSection, "PreviewWidth", pPreview->width());
        if (Page() == oppViews) {
            const int tag = TOutlookBar::ItemTag(selectedItem_);
            const std::vector<const TTemplateItem*> views = Views();
            // Tags count from 1: tag 2 of three views saves the name of views[1]. A tag of 0 or
            // one beyond the list falls back to the fixed text.
            ini.WriteString(kSettingsSection, "SelectedPlace", tag > 0 && tag <= static_cast<int>(views.size())
                                                           ? views[tag - 1]->Header.Name
                                                           : std::string("12"));
        } else if (selectedItem_) {
            ini.WriteInteger(kSettingsSection, "SelectedPlace", SelectedPlaceKind());
        }
        if (Connection()) ini.WriteString(LastSearchSection(), "text", LastSearchText);
    });
    if (Connection()) Search.SaveOptions("LastObjSearch");
    TObjectData picked;
    // Cancelling adds nothing to the history, and neither does a row with an empty key, such as
    // the top of the tree.
    if (ok && Connection() && GetSelectedData(picked) && !IsEmptyKey(picked.Key))
        AppendRecordHistory(RecordHistory(), ConnectionFileName(Connection()), rrkObject, picked.Key,
                            ObjectLabel(picked), picked.ClassKey, picked.IconKey);
}

void TfrmObjectPopup2::ShowStatus(const std::string& text) {
    StatusText = text;
    lbStatus->setText(QString::fromStdString(text));
    lbStatus->setVisible(!text.empty());
}

void TfrmObjectPopup2::UpdateProgress() {
    // Worked out afresh from the state fields, so code that changes one of them has to call this
    // afterwards.
    const bool busy = LoadingNode || TreeIndexCurrent || RefreshingRoot || LoadingView || SearchesRunning > 0 ||
                      FilteredTree.State != rsIdle;
    anProgress->setVisible(busy);
    ShowLoadingTexts();
    ShowEmptyTexts();
}

void TfrmObjectPopup2::ShowEmptyTexts() {
    const bool connected = Connection() != nullptr;
    ShowEmptyListText(vstTree, EmptyListText(LoadingTree, connected));
    ShowEmptyListText(vstSelTree, EmptyListText(FilteredTree.State != rsIdle, connected));
    ShowEmptyListText(vstSecond, EmptyListText(false, connected, SearchesRunning > 0 ? "PG_SEARCHING" : "LS_EMPTY"));
    ShowEmptyListText(vstList, EmptyListText(LoadingView, connected, "LS_EMPTY_MS"));
}

void TfrmObjectPopup2::ShowLoadingTexts() {
    std::vector<PVirtualNode> marked;
    for (PVirtualNode n = vstTree->GetFirst(); n; n = vstTree->GetNext(n))
        if (IsLoadingText(n)) marked.push_back(n);
    const std::string suffix = " (" + LangConst("PG_LOADINGDATA", "Načítání dat...") + ")";
    // Nodes that were marked last time and no longer load get their plain text back. With A and B
    // marked before and B and C loading now, A is restored while B and C carry the suffix.
    for (PVirtualNode n : loadingShown_)
        if (std::find(marked.begin(), marked.end(), n) == marked.end()) treeNodes.ShowText(n);
    // Built from the record and not from the text on screen, so repeated calls do not add the
    // suffix twice.
    for (PVirtualNode n : marked)
        if (TObjectData* d = TreeData(n)) vstTree->SetText(n, 0, TreeText(*d) + suffix);
    loadingShown_ = std::move(marked);
}

void TfrmObjectPopup2::UpdateActions() {
    const int page = Page();
    const bool connected = Connection() != nullptr;
    // Indexed by page number, so the order must follow TObjectPopupPage.
    TVirtualStringTree* lists[] = {vstTree, vstSecond, vstList, vstSelTree};
    const PVirtualNode focused = lists[page]->FocusedNode();
    acSearch->setEnabled(SearchesRunning == 0 && !edSearch->text().trimmed().isEmpty());
    acRefresh->setEnabled(connected && !LoadingView && !anProgress->isVisible() && page != oppSecond &&
                          ConnectionIdle());
    const TSecondRow* second = page == oppSecond ? SecondData(focused) : nullptr;
    const TCommonData* view = page == oppViews ? ViewData(focused) : nullptr;
    const bool objectRow = view && view->Kind == uvkObject;
    // A row of the favourites place is left out, as it is a favourite already.
    acAddToFav->setEnabled(connected && focused &&
                           (page == oppTree || page == oppSelTree || (second && second->Kind != pkFavorites) ||
                            objectRow));
    acDelFav->setEnabled(connected && second && second->Kind == pkFavorites);
    const bool treePage = page == oppTree || page == oppSelTree;
    TVirtualStringTree* tree = lists[page];
    const PVirtualNode first = tree->GetFirst();
    // Knows only the two tree pages, which is why both uses below test treePage first.
    auto firstKey = [&]() -> TRPL_KEY {
        if (!first) return {};
        if (page == oppTree) return TreeData(first) ? TreeData(first)->Key : TRPL_KEY{};
        return SelData(first) ? SelData(first)->Key : TRPL_KEY{};
    };
    const bool atTop = !focused || focused->Parent == tree->RootNode();
    // Below the top level there is a parent to move to. At the top, going up makes sense only
    // while the first node has a real key; with an empty key the whole tree is already shown.
    acUpOneLevel->setEnabled(treePage && connected && first && !edSearch->hasFocus() &&
                             (!atTop || !IsEmptyKey(firstKey())));
    acRootLevel->setEnabled(treePage && first && !IsEmptyKey(firstKey()));
    acShowInTree->setEnabled(!edSearch->hasFocus() && ((page == oppSecond && focused) || objectRow));
    acNewObject->setVisible(static_cast<bool>(BeforeCreateNewObject));
    sbNewObject->setVisible(static_cast<bool>(BeforeCreateNewObject));
    bool allowNew = false;
    if (connected && OnAllowNewObject) {
        TObjectData current;
        // The result is ignored on purpose of the call that follows: without a selection the
        // caller's handler is asked with the empty keys of a default object. It runs on every
        // update, so it must not call UpdateActions itself.
        GetSelectedData(current);
        allowNew = OnAllowNewObject(current.Key.DbID, current.Key.ID, current.ClassKey.DbID, current.ClassKey.ID,
                                    LastSearchText);
    }
    acNewObject->setEnabled(allowNew);
    sbNewObject->setEnabled(allowNew);
}

void TfrmObjectPopup2::ShowPreview() {
    if (!PreviewHook()) return;
    TObjectData current;
    const bool any = GetSelectedData(current) && !IsEmptyKey(current.Key);
    // The pointer leads to a local copy and is valid only during the call; a hook that needs the
    // object later has to copy it. Null means there is nothing to show.
    PreviewHook()(*this, any ? &current : nullptr);
}

// --- macro page ---

void TfrmObjectPopup2::SetUpMacroPage() {
    if (AllowMacro && DropDownKind() == ddkDialog) {
        pagerMain->setVisible(true);
        edMacroParam->setText(QString::fromStdString(MacroParam));
        edMacroParamCaption->setText(QString::fromStdString(MacroCaption));
        // A parameter such as "$X" opens the macro tab, and any other text, including none, opens
        // the data tab.
        pagerMain->setCurrentIndex(MacroParam.starts_with("$") ? 1 : 0);
    } else {
        pagerMain->setVisible(false);
        edMacroParam->clear();
        edMacroParamCaption->clear();
        pagerMain->setCurrentIndex(0);
    }
    // Called directly because setCurrentIndex signals no change when that tab is already current,
    // and the page and the OK button must still be set.
    ApplyMacroTab(pagerMain->currentIndex());
}

void TfrmObjectPopup2::ApplyMacroTab(int index) {
    pagerPages->setCurrentWidget(index == 1 ? pgMacro : pgData);
    // Follows the page switch, since UpdateOk looks at which page is current.
    UpdateOk();
}

}  // namespace kx
