// The object picker's other pages and functions: the second list, the
// universal views, the filtered tree, the search with its ".src" file,
// favourites and a new object.
#include <QLineEdit>
#include <QPointer>
#include <QMenu>
#include <QStackedWidget>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <optional>

#include "client/core/caches/user_record_lists.h"
#include "client/core/connections/connection_rec.h"
#include "client/core/options/ini_saver.h"
#include "client/core/options/places.h"
#include "client/core/session/object_cmm.h"
#include "client/core/session/open_databases.h"
#include "client/ui/pickers/object_popup.h"
#include "client/ui/framework/qvc_form.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/files/folders.h"
#include "common/files/ini_file.h"
#include "common/language/language_manager.h"
#include "common/templates/reports/query_param.h"
#include "common/templates/template_header.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"

namespace kx {

// Fills the second list, the views page and the filtered tree, and turns typed text into a search.
// RequestView, StartFilteredTree and RunSearch start the work; ReadViewAnswer, FilteredFinished
// and SearchFinished put the results on screen. Favourites and found objects share secondNodes,
// where the Kind of a row tells its place and FilterSecondList shows the rows of the selected one.
// LoadingView and SearchesRunning tie a start to its end, so a path that gives up must take them
// back. NewObject closes the picker once the session has created the object.
inline constexpr size_t kMaxSavedObjectResults = 1000;

// --- second list ---

PVirtualNode TfrmObjectPopup2::AddSecondRow(int kind, const TObjectData& data) {
    // The row shows at once only if the second list is open on a place of its kind. Otherwise it
    // is added hidden, and FilterSecondList brings it up when its place opens. Sorting is left to
    // that method too.
    auto* node = static_cast<PVirtualNode>(secondNodes.AddChild(nullptr));
    TSecondRow& row = secondNodes.Data(node);
    row.Data = data;
    row.Kind = kind;
    secondNodes.ShowText(node);
    vstSecond->SetVisible(node, Page() == oppSecond && kind == SelectedPlaceKind());
    return node;
}

// Sorts the rows, shows those of the selected place and moves the focus off a hidden row. The
// order of steps matters: the rebuild makes new nodes, so visibility is set after it, and the
// focus check reads that visibility. Nothing is asked of the server.
void TfrmObjectPopup2::FilterSecondList() {
    const int kind = SelectedPlaceKind();
    // A place can show rows of a second kind next to its own; 0 means there is none.
    const int second = TOutlookBar::ItemSecondKind(selectedItem_);
    vstSecond->BeginUpdate();
    // By kind (the higher first), then by class and name; moving rows costs,
    // so a list in order stays as it is.
    auto before = [this](PTreeNode a, PTreeNode b) {
        const TSecondRow& x = secondNodes.Data(a);
        const TSecondRow& y = secondNodes.Data(b);
        if (x.Kind != y.Kind) return x.Kind > y.Kind;
        // While a search runs, rows of one kind other than pkSearch compare as equal, so the
        // stable sort leaves them in their present order.
        if (SearchesRunning > 0 && x.Kind != pkSearch) return false;
        // Class and name are compared as one lower-case text: class "Firm" with name "Beta" gives
        // "firmbeta", which comes before "personalfa".
        return LowerCaseUser(x.Data.ClassName + x.Data.Name) < LowerCaseUser(y.Data.ClassName + y.Data.Name);
    };
    std::vector<PTreeNode> order;
    for (PVirtualNode n = vstSecond->GetFirst(); n; n = vstSecond->GetNextSibling(n)) order.push_back(n);
    if (!std::is_sorted(order.begin(), order.end(), before)) {
        // Rebuilt in order: one reset instead of a move per row.
        std::stable_sort(order.begin(), order.end(), before);
        // Clear destroys the nodes, so the focused row is remembered by kind and key, and read
        // before the rows are moved out. The kind is needed because one object can be both a
        // favourite and a search result.
        const TSecondRow* focusedRow = SecondData(vstSecond->FocusedNode());
        std::optional<std::pair<int, TRPL_KEY>> focus;
        if (focusedRow) focus = std::make_pair(focusedRow->Kind, focusedRow->Data.Key);
        std::vector<TSecondRow> rows;
        rows.reserve(order.size());
        for (PTreeNode n : order) rows.push_back(std::move(secondNodes.Data(n)));
        secondNodes.Clear();
        for (TSecondRow& row : rows) {
            auto* node = static_cast<PVirtualNode>(secondNodes.AddChild(nullptr));
            secondNodes.Data(node) = std::move(row);
            vstSecond->SetText(node, 0, TreeText(secondNodes.Data(node).Data));
            if (focus && secondNodes.Data(node).Kind == focus->first && SameKey(secondNodes.Data(node).Data.Key, focus->second)) {
                vstSecond->SetFocusedNode(node);
                focus.reset();
            }
        }
    }
    for (PVirtualNode n = vstSecond->GetFirst(); n; n = vstSecond->GetNextSibling(n)) {
        const int rowKind = SecondData(n)->Kind;
        const bool shown = rowKind == kind || (second != 0 && rowKind == second);
        if (n->Visible != shown) vstSecond->SetVisible(n, shown);
    }
    vstSecond->EndUpdate();
    PVirtualNode first = nullptr;
    // The focused row may just have been hidden, or there was none. The first visible row takes
    // over; if no row is visible, FocusNode gets null.
    if (PVirtualNode f = vstSecond->FocusedNode(); !f || !f->Visible) {
        first = nullptr;
        for (PVirtualNode n = vstSecond->GetFirst(); n && !first; n = vstSecond->GetNextSibling(n))
            if (n->Visible) first = n;
        FocusNode(vstSecond, first);
    }
    ShowEmptyTexts();
}

// --- universal views ---

void TfrmObjectPopup2::RequestView() {
    const int tag = TOutlookBar::ItemTag(selectedItem_);
    const std::vector<const TTemplateItem*> views = Views();
    // The tag of a view is its position in Views() counted from 1, so tag 2 means views[1]. A tag
    // of 0 is a place without a view, and one past the end is refused.
    if (!Connection() || tag <= 0 || tag > static_cast<int>(views.size())) return;
    // Raised before the request goes out. ReadViewAnswer or ReleaseFailedRequest lowers it, and
    // until then RequestChildren sends nothing. A refused request lowers it right below, or it
    // would stay up with no answer to wait for.
    LoadingView = true;
    UpdateProgress();
    const std::string params = BuildTemplateParams(views[tag - 1]->Storage, tkQuery, -1) + ",\"SOL_ID=" +
                               std::to_string(solId_) + "\"";
    TQueryParamList none;
    if (link_.SendStream(WriteQueryParamList(none), "uniViewRequest", params) == srRefused) LoadingView = false;
}

// Replaces the rows of the views page with those of the answer. LoadingView is lowered before the
// reading starts, so an unreadable answer does not leave the page waiting; its error goes to the
// status and the focus is chosen from whatever rows were loaded.
void TfrmObjectPopup2::ReadViewAnswer(const std::string& stream) {
    viewNodes.Clear();
    LoadingView = false;
    try {
        if (Session()) LoadUniViewResult(stream, viewNodes, UniViewContextOf(*Session()), false, nullptr);
    } catch (const EKxError& e) {
        ShowStatus(e.what());
    }
    // The top level gets expand marks only if at least one top row has children, so a flat view
    // shows as a plain list.
    bool children = false;
    for (PVirtualNode n = vstList->GetFirst(); n && !children; n = vstList->GetNextSibling(n))
        children = !n->Children.empty();
    vstList->setRootIsDecorated(children);
    PVirtualNode focus = vstList->GetFirst();
    // Only the first answer after PreparePlaces looks for EditKey, in nested rows too but among
    // object rows only. A later answer, or a key that is not found, puts the focus on the first
    // row.
    if (!FirstFocusDone[oppViews]) {
        FirstFocusDone[oppViews] = true;
        for (PVirtualNode n = vstList->GetFirst(); n && !IsEmptyKey(EditKey); n = vstList->GetNext(n))
            if (TCommonData* row = ViewData(n); row && row->Kind == uvkObject && SameKey(UniViewRowKey(*row), EditKey)) {
                focus = n;
                break;
            }
    }
    FocusNode(vstList, focus);
}

// --- filtered tree ---

void TfrmObjectPopup2::StartFilteredTree() {
    // Without a condition SelectPlace opens the plain tree, so there is nothing to start here.
    // FilteredStarted keeps LoadPage from running the filter again on a plain return to the page
    // once the first focus is done.
    if (!Connection() || DataCondition.empty()) return;
    FilteredStarted = true;
    // A run still going is cancelled first, because the new one fills the same selNodes.
    if (FilteredTree.State != rsIdle) FilteredTree.Cancel();
    FilteredTree.SetTarget(solId_, &selNodes, DataCondition);
    FilteredTree.Execute();
    UpdateProgress();
}

// Picks the row to focus when a run ends. After a failure the error is shown and the choice is
// made among the rows that are there.
void TfrmObjectPopup2::FilteredFinished() {
    if (!FilteredTree.ErrorText.empty()) ShowStatus(FilteredTree.ErrorText);
    PVirtualNode focus = nullptr;
    auto matches = [this](PVirtualNode n) { return SelData(n) && SelData(n)->Matches; };
    // The first run looks for EditKey, or takes the very first node if that key is empty, whether
    // it matches or not. A key missing from the tree leaves focus null and the focus as it was.
    if (!FirstFocusDone[oppSelTree]) {
        FirstFocusDone[oppSelTree] = true;
        for (PVirtualNode n = vstSelTree->GetFirst(); n && !focus; n = vstSelTree->GetNext(n))
            if (IsEmptyKey(EditKey) || SameKey(SelData(n)->Key, EditKey)) focus = n;
    } else if (PVirtualNode f = vstSelTree->FocusedNode(); f && matches(f)) {
        focus = f;
    } else {
        // With no focused match to keep, a later run goes to the first node that has Matches set
        // and passes over the others.
        for (PVirtualNode n = vstSelTree->GetFirst(); n && !focus; n = vstSelTree->GetNext(n))
            if (matches(n)) focus = n;
    }
    // The parents are opened up to the hidden root node, otherwise the focused row could sit in a
    // closed branch.
    if (focus) {
        for (PVirtualNode p = focus->Parent; p && p != vstSelTree->RootNode(); p = p->Parent)
            vstSelTree->SetExpanded(p, true);
        FocusNode(vstSelTree, focus);
    }
    UpdateProgress();
    UpdateOk();
    UpdateActions();
}

// --- search ---

void TfrmObjectPopup2::StartSearch(const std::string& text) {
    // The text goes into the box first because RunSearch reads it from there. While the action is
    // disabled, only TimerSearch is started.
    edSearch->setText(QString::fromStdString(text));
    if (acSearch->isEnabled())
        RunSearch();
    else
        TimerSearch->start();
}

// Copies the state of the menu into Search, so a changed option counts from the next search on.
// The match items stand for 0, 1 and 2, the numbers PreparePlaces uses to check them again.
// CaseSensitive is kept outside the settings and is set on its own.
void TfrmObjectPopup2::SetSearchSettings(const std::string& text) {
    TSearchSettings s;
    s.Text = text;
    s.Match = mi_Match_0->isChecked() ? 0 : mi_Match_1->isChecked() ? 1 : 2;
    s.Name = true;
    s.Note = mi_Note->isChecked();
    s.Properties = mi_Properties->isChecked();
    s.Relations = mi_Relations->isChecked();
    Search.SetSearch(s);
    Search.CaseSensitive = mi_CaseSensitive->isChecked();
}

// An empty text removes the old results, some places look through their own rows, and otherwise a
// search starts. The idle check comes before the timer is stopped, so a call that comes too early
// leaves TimerSearch as it is.
void TfrmObjectPopup2::RunSearch() {
    if (!ConnectionIdle() || Search.State != rsIdle) return;
    TimerSearch->stop();
    const std::string text = TrimWhiteSpace(edSearch->text().toStdString());
    if (text.empty()) {
        for (PVirtualNode n = vstSecond->GetFirst(); n;) {
            // The next sibling is read first, since DeleteNode ends this one.
            PVirtualNode next = vstSecond->GetNextSibling(n);
            if (SecondData(n)->Kind == pkSearch) secondNodes.DeleteNode(n);
            n = next;
        }
        return;
    }
    if (SelectedPlaceKind() != pkSearch) {
        QListWidgetItem* searchPlace = nullptr;
        for (QListWidgetItem* item : VisiblePlaces())
            if (TOutlookBar::ItemKind(item) == pkSearch) searchPlace = item;
        // Only the plain tree hands its text over to the search place, and only if that place is
        // visible. Elsewhere the rows already loaded are looked through, without a request and
        // without regard to the case option.
        if (SelectedPlaceKind() == pkFavorites || Page() != oppTree || !searchPlace) {
            // The list's own incremental search: the first row whose text holds the text.
            TVirtualStringTree* lists[] = {vstTree, vstSecond, vstList, vstSelTree};
            // Indexed by page number, so the array must keep the order of the pages.
            TVirtualStringTree* list = lists[Page()];
            const std::string wanted = LowerCaseUser(text);
            for (PVirtualNode n = list->GetFirst(); n; n = list->GetNext(n))
                if (list->IsVisible(n) && LowerCaseUser(list->Text(n, -1)).find(wanted) != std::string::npos) {
                    FocusNode(list, n);
                    break;
                }
            return;
        }
        SelectPlace(searchPlace, false);
        // SelectPlace has just put LastSearchText into the box, so the typed text is written back.
        // The place was selected without loading, which is why the list is filtered here.
        edSearch->setText(QString::fromStdString(text));
        FilterSecondList();
    }
    // SearchFinished counts this down again; FilterSecondList reads it while sorting.
    ++SearchesRunning;
    LastSearchText = text;
    ShowStatus({});
    SetSearchSettings(text);
    if (FilteredTree.State != rsIdle) FilteredTree.Cancel();
    Search.Execute();
    UpdateProgress();
    UpdateActions();
}

// Puts the new results in place of the former ones. The old rows go even if the search failed, so
// they do not stay under a text they were not found for.
void TfrmObjectPopup2::SearchFinished() {
    vstSecond->BeginUpdate();
    for (PVirtualNode n = vstSecond->GetFirst(); n;) {
        PVirtualNode next = vstSecond->GetNextSibling(n);
        if (SecondData(n)->Kind == pkSearch) secondNodes.DeleteNode(n);
        n = next;
    }
    for (const TSearchObjData& row : Search.Rows) {
        TObjectData data;
        // The search gives only the ID parts of the keys and no class, so FilterSecondList orders
        // these rows by name.
        data.Key.ID = row.ID;
        data.ParentKey.ID = row.ParentID;
        data.IconKey.ID = row.IconID;
        data.Name = row.Name;
        data.StateFlag = static_cast<int16_t>(row.StateFlag);
        data.ImageIndex = row.ImageIndex;
        AddSecondRow(pkSearch, data);
    }
    vstSecond->EndUpdate();
    // Lowered before FilterSecondList, whose comparison reads it. The test keeps it from going
    // below zero.
    if (SearchesRunning > 0) --SearchesRunning;
    // A failed search says why instead of looking like "nothing found".
    ShowStatus(Search.ErrorText);
    if (Page() == oppSecond) FilterSecondList();
    // Saved after the filtering, because the file takes the visible rows in list order.
    SaveSecondListResults();
    if (!edSearch->hasFocus()) vstSecond->setFocus();
    UpdateProgress();
    UpdateActions();
}

// There is one file for a connection and solId_. SaveSecondListResults tests the connection before
// it calls this.
std::string TfrmObjectPopup2::SearchResultFileName() const {
    return (std::filesystem::path(ClientFolders().DesktopsFolder) / (ConnectionFileName(Connection(), solId_) + ".src"))
        .string();
}

void TfrmObjectPopup2::SaveSecondListResults() {
    if (!Connection()) return;
    const std::string file = SearchResultFileName();
    // A list without rows, hidden ones included, removes the file. The error code keeps a failed
    // removal from throwing.
    if (!vstSecond->GetFirst()) {
        std::error_code ec;
        std::filesystem::remove(file, ec);
        return;
    }
    TIniDocument ini;
    size_t written = 0;
    // The limit counts written rows, so hidden rows do not use it up.
    for (PVirtualNode n = vstSecond->GetFirst(); n && written < kMaxSavedObjectResults;
         n = vstSecond->GetNextSibling(n)) {
        if (!n->Visible) continue;
        const TObjectData& d = SecondData(n)->Data;
        // Sections are numbered without gaps: if the second of three rows is hidden, the other two
        // become "0" and "1".
        const std::string section = std::to_string(written++);
        ini.WriteInteger(section, "KeyDB", static_cast<int32_t>(d.Key.DbID));
        ini.WriteInteger(section, "KeyID", static_cast<int32_t>(d.Key.ID));
        ini.WriteString(section, "Name", ObjectLabel(d));
        ini.WriteInteger(section, "cKeyDB", static_cast<int32_t>(d.ClassKey.DbID));
        ini.WriteInteger(section, "cKeyID", static_cast<int32_t>(d.ClassKey.ID));
        ini.WriteInteger(section, "iKeyDB", static_cast<int32_t>(d.IconKey.DbID));
        ini.WriteInteger(section, "iKeyID", static_cast<int32_t>(d.IconKey.ID));
        ini.WriteInteger(section, "state", d.StateFlag);
    }
    SaveIniInBackground(ini, file);
}

// --- favourites ---

void TfrmObjectPopup2::AddToFavourites() {
    TObjectData record;
    if (!Connection() || !acAddToFav->isEnabled() || !GetSelectedData(record) || IsEmptyKey(record.Key)) return;
    TRecentRecords& favourites = FavouriteRecords();
    const size_t before = favourites.size();
    const int index = AddRecentRecord(favourites, ConnectionFileName(Connection()), rrkObject, record.Key,
                                      ObjectLabel(record), record.ClassKey, record.IconKey);
    // Only a record put at the end gets a row. With 5 favourites before, index 5 is new; index 2
    // or a negative one adds nothing to the list.
    if (index >= 0 && static_cast<size_t>(index) >= before) AddSecondRow(pkFavorites, record);
}

// Takes the focused favourite out of the stored records and out of the list. On another page, or
// on a row of another kind, it does nothing.
void TfrmObjectPopup2::RemoveFromFavourites() {
    PVirtualNode node = vstSecond->FocusedNode();
    TSecondRow* row = SecondData(node);
    if (!Connection() || Page() != oppSecond || !row || row->Kind != pkFavorites) return;
    if (IsEmptyKey(row->Data.Key)) return;
    RemoveRecentRecord(FavouriteRecords(), ConnectionFileName(Connection()), rrkObject, row->Data.Key);
    // The neighbour is looked up while the node still exists: the next visible row, or the
    // previous one if the last was removed. Removing the only visible row leaves null.
    PVirtualNode next = vstSecond->GetNextVisible(node);
    if (!next) next = vstSecond->GetPreviousVisible(node);
    secondNodes.DeleteNode(node);
    FocusNode(vstSecond, next);
    UpdateActions();
}

// --- new object ---

// The caller hears when the new object's form is posted or cancelled. The
// picker is gone by then, so the listeners keep what they need; a caller
// window that went away meanwhile hears nothing.
void TfrmObjectPopup2::ListenToNewObjectForm(TQVC_Form* form) {
    if (!form || !OwnerWindow) return;
    const QPointer<QWidget> owner = OwnerWindow;
    const QPointer<TQVC_Form> window = form;
    // The listener holds a copy of the event and two pointers that turn null when their widgets
    // are destroyed. It does not touch the picker, and passes null if the form itself is gone.
    auto relay = [owner, window](const TObjectNotify& event) {
        return [owner, window, event](void*) {
            if (owner && event) event(window.data());
        };
    };
    if (AfterCancelObject)
        form->Notifier().AddListener(OwnerWindow, "SelectObject", relay(AfterCancelObject), "AfterCancelForm");
    if (AfterPostObject)
        form->Notifier().AddListener(OwnerWindow, "SelectObject", relay(AfterPostObject), "AfterPostForm");
}

void TfrmObjectPopup2::NewObject() {
    if (!BeforeCreateNewObject || !Session()) return;
    TObjectData focused;
    GetSelectedData(focused);
    bool allow = true;
    // These are the starting values the callback may change: no class, the focused record as
    // parent and the last searched text as name.
    int classDb = 0, classId = 0;
    std::string location;
    int parentDb = static_cast<int>(focused.Key.DbID), parentId = static_cast<int>(focused.Key.ID);
    std::string name = LastSearchText;
    BeforeCreateNewObject(allow, classDb, classId, location, parentDb, parentId,
                          static_cast<int>(focused.ClassKey.DbID), static_cast<int>(focused.ClassKey.ID), name);
    if (!allow) return;
    // Location names the form the new object opens in.
    const int result = Session()->RequestNewObject(
        TRPL_KEY{classDb, classId}, TRPL_KEY{parentDb, parentId}, -1, name, location, {},
        [this](TObjectCMM& request, int64_t objectId) {
            // The result is stored and the listeners are attached before SetModalResult, because
            // that ends the picker.
            NewObjectCreated = true;
            NewObjectData = TObjectData{};
            NewObjectData.Key = TRPL_KEY{solId_, objectId};
            ListenToNewObjectForm(qobject_cast<TQVC_Form*>(request.Request.FormWindow.data()));
            SetModalResult(mrOk);
        });
    // With 0 the rest happens in the callback above. The codes -2 and -3 have their own texts;
    // another one is shown as a number, such as "result=-5".
    if (result == 0) return;
    const std::string detail = result == -2   ? LangConst("TXT_NEWOBJECT_BUSY", "Zakládá se jiný záznam.")
                               : result == -3 ? LangConst("TXT_NEWOBJECT_PARAMS", "Špatné parametry.")
                                              : "result=" + std::to_string(result);
    MsgDlg(1, LangConst("TXT_NEWOBJECT_FAILED", "Založení nového záznamu selhalo."), detail);
}

}  // namespace kx
