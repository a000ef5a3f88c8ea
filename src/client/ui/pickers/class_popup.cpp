/*
 * Lets the user pick one class from a lazily filled tree or from a flat second list that holds the
 * rows of the other places together. place_ decides which list counts, and records_ ties a node
 * pointer to its class data and place. Requests go out by SendCommand and are answered later in
 * ProcessStream or ProcessCommand, which use pending_, fetched_, searching_, closingOk_ and
 * addingFavourite_ to tell what an answer belongs to. SelectClassKey and SelectClass call
 * SetConnection, Prepare and Execute in that order, then read FocusedClass while the window still
 * exists.
 */
#include "client/ui/pickers/class_popup.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <algorithm>
#include <filesystem>

#include "client/core/connections/connection_rec.h"
#include "client/core/options/places.h"
#include "client/core/session/open_databases.h"
#include "client/core/caches/user_record_lists.h"
#include "client/ui/pickers/class_picker_requests.h"
#include "client/ui/pickers/picker_placement.h"
#include "client/ui/pickers/picker_layout.h"
#include "common/files/folders.h"
#include "common/files/ini_file.h"
#include "common/text/text_case.h"

namespace kx {
TfrmClassPopup::TfrmClassPopup()
    : vstTree(new TVirtualStringTree),
      vstSecond(new TVirtualStringTree),
      nbPlaces(new QStackedWidget),
      edSearch(new QLineEdit),
      sbOK(new QPushButton("OK")),
      sbCancel(new QPushButton("Storno")),
      obPlaces(new TOutlookBar),
      sPlaces(new QSplitter(Qt::Horizontal)) {
    setObjectName("frmClassPopup");
    sPlaces->setObjectName("sPlaces");
    vstTree->setObjectName("vstTree");
    vstSecond->setObjectName("vstSecond");
    edSearch->setObjectName("edSearch");
    sbOK->setObjectName("sbOK");
    sbCancel->setObjectName("sbCancel");
    // The order matters: ShowPlace selects the tree as page 0 and the second list as page 1.
    nbPlaces->addWidget(vstTree);
    nbPlaces->addWidget(vstSecond);
    sPlaces->addWidget(obPlaces);
    sPlaces->addWidget(nbPlaces);
    sPlaces->setStretchFactor(1, 1);
    obPlaces->OnItemClick = [this](int kind) { ShowPlace(kind); };
    LayOutPicker(this, edSearch, sPlaces, sbOK, sbCancel);
    CreateActions();
    resize(464, 285);
    connect(sbOK, &QPushButton::clicked, this, [this] { AcceptOk(); });
    connect(sbCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    connect(edSearch, &QLineEdit::returnPressed, this, [this] { Search(); });
    connect(vstTree, &QTreeView::expanded, this, [this](const QModelIndex&) {
        // Lazily: a focused node without children asks for them when opened.
        if (PVirtualNode node = vstTree->FocusedNode(); node && node->Children.empty() && !IsPending(node))
            RequestChildren(node);
    });
    for (TVirtualStringTree* list : {vstTree, vstSecond})
        connect(list->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { UpdateActions(); });
}

// The lists die with the window's children: none of their signals may reach
// the half-destroyed window.
TfrmClassPopup::~TfrmClassPopup() {
    // Detached before SetConnection(nullptr), which clears both lists and so can change their
    // current rows.
    DetachPickerLists(this, {vstTree, vstSecond});
    SetConnection(nullptr);
}

// Node pointers are forgotten together with the lists: a record left behind could be found by a
// later node that gets the same address. Setting the same connection again returns early and keeps
// everything.
void TfrmClassPopup::SetConnection(TConnectionRec* connection) {
    if (connection == Connection) return;
    pending_.clear();
    fetched_ = nullptr;
    movedRoot_.reset();
    refreshing_ = false;
    TQVC_Form::SetConnection(connection);
    vstTree->Clear();
    vstSecond->Clear();
    records_.clear();
}

TClassData* TfrmClassPopup::NodeClass(PVirtualNode node) {
    const auto it = records_.find(node);
    return it == records_.end() ? nullptr : &it->second.Data;
}

int TfrmClassPopup::PlaceOf(PVirtualNode node) const {
    const auto it = records_.find(node);
    return it == records_.end() ? -1 : it->second.Place;
}

// Only the list of the current place counts, so a focus left in the other one is not taken for the
// pick. The pointer leads into records_ and must not be used after the row's entry or the window
// is gone.
const TClassData* TfrmClassPopup::FocusedClass() const {
    const TVirtualStringTree* list = place_ == pkClasses ? vstTree : vstSecond;
    const PVirtualNode node = list->FocusedNode();
    if (!node) return nullptr;
    const auto it = records_.find(node);
    return it == records_.end() ? nullptr : &it->second.Data;
}

bool TfrmClassPopup::IsPending(PVirtualNode node) const {
    return std::find(pending_.begin(), pending_.end(), node) != pending_.end();
}

PVirtualNode TfrmClassPopup::AddNode(TVirtualStringTree* tree, PVirtualNode parent, const TClassData& data,
                                     int placeKind) {
    // The empty key is the database root, which the tree shows under the connection's name; rows
    // of the second list keep their own name.
    const std::string text =
        IsEmptyKey(data.Key) && tree == vstTree ? ConnectionDisplayName(Connection) : data.Name;
    PVirtualNode node = tree->AddChild(parent ? parent : tree->RootNode(), text);
    records_[node] = {data, placeKind};
    return node;
}

// Visibility goes by the place alone here; ShowPlace also applies the solution test.
PVirtualNode TfrmClassPopup::AddSecondRow(int placeKind, const TClassData& data) {
    PVirtualNode node = AddNode(vstSecond, nullptr, data, placeKind);
    vstSecond->SetVisible(node, placeKind == place_);
    return node;
}

// The place chosen last time opens again; an initial key found there (or
// among the recent picks) is focused, and the tree starts at the initial
// key only when the tree is the place shown.
void TfrmClassPopup::Prepare(QPoint point, const TRPL_KEY* initialKey) {
    FillPlaces(this, obPlaces, Connection, this);
    const std::string desktop =
        (std::filesystem::path(ClientFolders().DesktopsFolder) / "_Last_.dsk").string();
    const TIniDocument ini = TIniDocument::Load(desktop);
    LoadPopupBounds(ini, point);
    const std::string section = "Special." + ClassName();
    sPlaces->setSizes({ini.ReadInteger(section, "PlacesWidth", obPlaces->width()), nbPlaces->width()});
    const bool smallIcons = ini.ReadInteger(section, "PlacesIcons", obPlaces->SmallIcons() ? 1 : 0) == 1;
    if (smallIcons != obPlaces->SmallIcons()) obPlaces->SetSmallIcons(smallIcons);
    int remembered = ini.ReadInteger(section, "SelectedPlace", 0);
    const bool keyGiven = initialKey && !IsEmptyKey(*initialKey);
    // Reads initialKey unchecked, so it is called only under keyGiven. A hit also moves the focus,
    // and ShowPlace keeps that focus as long as the row is shown.
    auto focusRow = [&](int kind) {
        for (PVirtualNode n = vstSecond->GetFirst(); n; n = vstSecond->GetNextSibling(n))
            if (PlaceOf(n) == kind && SameKey(records_[n].Data.Key, *initialKey)) {
                vstSecond->SetFocusedNode(n);
                return true;
            }
        return false;
    };
    // With a key, the remembered place survives only if the key is found there. Say favourites
    // were open last: a key found only among the recent picks opens those, and one in neither list
    // gives 0, which leads to the tree unless the bar has an item of that kind.
    if (keyGiven && !(remembered != 0 && remembered != pkRecent && focusRow(remembered)))
        remembered = focusRow(pkRecent) ? pkRecent : 0;
    // The places of the bar when the provider filled it, else the four of this picker.
    const bool known = obPlaces->ItemCount() > 0
                           ? obPlaces->SelectKind(remembered)
                           : remembered == pkClasses || remembered == pkRecent || remembered == pkFavorites ||
                                 remembered == pkSearch;
    // Without a remembered place: the tree for a key, else the recent picks.
    const int place = known ? remembered : (keyGiven ? pkClasses : pkRecent);
    ShowPlace(place);
    ResetTree(keyGiven && place == pkClasses ? *initialKey : TRPL_KEY{});
}

void TfrmClassPopup::DropPending(PVirtualNode node) { std::erase(pending_, node); }

void TfrmClassPopup::ProcessCommand(TPrcResponse& response) {
    // While the window is closing, a failure ends it too; otherwise closingOk_ would stay set and
    // AcceptOk would ignore further clicks.
    if (closingOk_ && (response.Event == "classFullName" || IsFailureAnswer(response.Event))) {
        // Without the full name the pick is recorded under the class's own name.
        const TClassData* focused = FocusedClass();
        CloseWithFullName(response.Event == "classFullName" || !focused ? response.Params : focused->Name);
        return;
    }
    if (response.Event == "classFullName") {
        fullName_ = response.Params;
        if (addingFavourite_) AddToFavourites();
        return;
    }
    if (!IsFailureAnswer(response.Event)) return;
    // The failed request is inferred from what is under way, in this order: a search, a record
    // fetch, then the front of pending_. One failure clears one of them.
    if (searching_) {
        searching_ = false;
    } else if (fetched_) {
        fetched_ = nullptr;
    } else if (!pending_.empty()) {
        // The children request failed: the node leaves the pending list and
        // can be opened again.
        movedRoot_.reset();
        PVirtualNode node = pending_.front();
        DropPending(node);
        // Collapsed again, because expanded fires only on a change, and that signal is what
        // requests the children.
        vstTree->SetExpanded(node, false);
        if (refreshing_) AfterRefreshStep();
    }
    UpdateProgress();
}

void TfrmClassPopup::ProcessStream(TPrcResponse& response) {
    const std::string& text = response.StreamName;
    const size_t blank = text.find(' ');
    const std::string name = text.substr(0, blank);
    const std::string rest = blank == std::string::npos ? std::string() : text.substr(blank + 1);
    if (name == "classChildren") {
        const TRPL_KEY key = KeyFromParams(rest);
        // Matching by key lets answers come in any order. One whose node is no longer pending, as
        // after a change of connection, finds nothing and is dropped.
        const auto parent = std::find_if(pending_.begin(), pending_.end(),
                                         [&](PVirtualNode n) { return SameKey(records_[n].Data.Key, key); });
        if (parent != pending_.end()) {
            PVirtualNode node = *parent;
            if (refreshing_) {
                MergeChildren(node, response.Stream);
                DropPending(node);
                AfterRefreshStep();
            } else {
                try {
                    ReadChildren(node, response.Stream);
                } catch (const EKxError&) {
                    movedRoot_.reset();
                }
                // Done after an unreadable stream as well: left pending, the node would be kept
                // from asking again by the expanded handler.
                DropPending(node);
            }
        }
    } else if (name == "class") {
        try {
            ReadRecord(response.Stream);
        } catch (const EKxError&) {
            fetched_ = nullptr;
        }
    } else if (name == "searchClassResult") {
        try {
            ReadSearchResults(response.Stream);
        } catch (const EKxError&) {
        }
        // Reset here too, because a throw can come before ReadSearchResults does it, and Search
        // refuses to run while the flag is set.
        searching_ = false;
    }
    UpdateProgress();
}

void TfrmClassPopup::Search() {
    const std::string text = TrimSearchText(edSearch->text().toStdString());
    if (text.empty() || !Connection || searching_) return;
    ShowPlace(pkSearch);
    // The shown results go: rows of no place are never shown again.
    for (PVirtualNode n = vstSecond->GetFirst(); n; n = vstSecond->GetNextSibling(n))
        if (PlaceOf(n) == pkSearch) {
            // ShowPlace above has already set the visibility, so changing the place alone would
            // not hide the row.
            records_[n].Place = -1;
            vstSecond->SetVisible(n, false);
        }
    searching_ = true;
    SendCommand("searchClass", SearchClassParams(GetDbVersion(), std::to_string(GetSolId()), text));
    UpdateProgress();
}

// Rows are saved after ShowPlace has filtered them, so outside gen 3 the file holds only classes
// of the window's solution. If none is left visible, the saved file is deleted. A stream that
// fails to read leaves the file as it was.
void TfrmClassPopup::ReadSearchResults(const std::string& stream) {
    const int gen = GetDbVersion();
    std::vector<TClassData> rows = ReadClassRows(stream, gen, gen == 3, OpenDatabase);
    for (const TClassData& row : rows) AddSecondRow(pkSearch, row);
    searching_ = false;
    ShowPlace(pkSearch);
    std::vector<TClassData> shown;
    for (PVirtualNode n = vstSecond->GetFirst(); n; n = vstSecond->GetNextSibling(n))
        if (n->Visible) shown.push_back(records_[n].Data);
    SaveClassSearchResults(ClassSearchResultsFile(Connection, GetSolId()), shown);
}

void TfrmClassPopup::ShowPlace(int placeKind) {
    place_ = placeKind;
    obPlaces->SelectKind(placeKind);
    if (placeKind == pkClasses) {
        nbPlaces->setCurrentIndex(0);
        UpdateActions();
        return;
    }
    nbPlaces->setCurrentIndex(1);
    vstSecond->BeginUpdate();
    PVirtualNode first = nullptr;
    for (PVirtualNode n = vstSecond->GetFirst(); n; n = vstSecond->GetNextSibling(n)) {
        const bool shown =
            SecondListRowShown(GetDbVersion(), PlaceOf(n), placeKind, records_[n].Data.Key, GetSolId());
        vstSecond->SetVisible(n, shown);
        if (shown && !first) first = n;
    }
    vstSecond->EndUpdate();
    const PVirtualNode focused = vstSecond->FocusedNode();
    // A focused row that is still shown keeps the focus; otherwise the first shown row takes it,
    // or none when the place is empty.
    if (!focused || !focused->Visible) vstSecond->SetFocusedNode(first);
    UpdateActions();
}

// Runs in two passes. Without a full name the first sends the request and returns; ProcessCommand
// stores the answer and calls again. addingFavourite_ then lets even an empty answer through
// instead of asking once more.
void TfrmClassPopup::AddToFavourites() {
    const TClassData* focused = FocusedClass();
    if (!Connection || !focused || IsEmptyKey(focused->Key)) return;
    if (place_ != pkClasses && PlaceOf(vstSecond->FocusedNode()) == pkFavorites) return;
    if (!addingFavourite_ && fullName_.empty()) {
        addingFavourite_ = true;
        SendCommand("getClassFullName", ClassFullNameParams(focused->Key));
        return;
    }
    const std::string label = place_ == pkClasses ? fullName_ : focused->Name;
    TRecentRecords& favourites = FavouriteRecords();
    const size_t before = favourites.size();
    const int index =
        AddRecentRecord(favourites, ConnectionFileName(Connection), 4, focused->Key, label, {}, focused->IconKey);
    // With 3 entries before, index 3 counts as new and gets a row, while 1 is an entry already
    // there and -1 adds nothing.
    if (index >= 0 && static_cast<size_t>(index) >= before) AddSecondRow(pkFavorites, *focused);
    fullName_.clear();
    addingFavourite_ = false;
}

bool TfrmClassPopup::RemoveFromFavourites() {
    PVirtualNode node = vstSecond->FocusedNode();
    if (!Connection || place_ == pkClasses || !node || PlaceOf(node) != pkFavorites) return false;
    const TRPL_KEY key = records_[node].Data.Key;
    if (IsEmptyKey(key)) return false;
    RemoveRecentRecord(FavouriteRecords(), ConnectionFileName(Connection), 4, key);
    // The neighbour is looked up while node still exists: the next visible row, else the previous
    // one, else none. Hidden rows of other places share this list and are skipped.
    PVirtualNode next = vstSecond->GetNextVisible(node);
    if (!next) next = vstSecond->GetPreviousVisible(node);
    records_.erase(node);
    vstSecond->DeleteNode(node);
    vstSecond->SetFocusedNode(next);
    return true;
}

// A class picked in the tree needs its full name first, so the window stays open until
// ProcessCommand gets the answer, and a second click meanwhile sends nothing. Picks from the
// second list, the root and an empty focus close at once.
void TfrmClassPopup::AcceptOk() {
    const TClassData* focused = FocusedClass();
    if (place_ != pkClasses || !focused || IsEmptyKey(focused->Key) || !Connection) {
        SetModalResult(mrOk);
        return;
    }
    if (closingOk_) return;
    closingOk_ = true;
    addingFavourite_ = false;
    SendCommand("getClassFullName", ClassFullNameParams(focused->Key));
}

void TfrmClassPopup::CloseWithFullName(const std::string& fullName) {
    closingOk_ = false;
    fullName_ = fullName;
    SaveWindow(true);
    SetModalResult(mrOk);
}

// saved_ keeps Execute from saving, and recording the pick, a second time. Bounds, bar and place
// are stored even on cancel; the history takes an entry only for a confirmed pick with a key that
// is not empty.
void TfrmClassPopup::SaveWindow(bool recordPick) {
    saved_ = true;
    SavePickerSection("Special." + ClassName(), geometry(), [this](TIniDocument& ini) {
        const std::string section = "Special." + ClassName();
        ini.WriteInteger(section, "PlacesWidth", obPlaces->width());
        ini.WriteInteger(section, "PlacesIcons", obPlaces->SmallIcons() ? 1 : 0);
        ini.WriteInteger(section, "SelectedPlace", place_);
    });
    const TClassData* focused = FocusedClass();
    if (!recordPick || !focused || IsEmptyKey(focused->Key) || !Connection) return;
    const std::string label = place_ == pkClasses ? fullName_ : focused->Name;
    AppendRecordHistory(RecordHistory(), ConnectionFileName(Connection), 4, focused->Key, label, {},
                        focused->IconKey);
}

int TfrmClassPopup::Execute() {
    const int result = ShowModal();
    if (!saved_) SaveWindow(result == mrOk);
    return result;
}

// Prepare needs the connection already set. An empty key can mean cancelled, nothing focused or
// the root picked; the key is copied out before the window and its records_ go.
TRPL_KEY SelectClassKey(TConnectionRec* connection, QPoint point, const TRPL_KEY* initialKey,
                        const std::string& caption) {
    if (!connection) return {};
    TfrmClassPopup window;
    window.SetConnection(connection);
    window.Prepare(point, initialKey);
    if (!caption.empty()) window.SetCaption(caption);
    if (window.Execute() != mrOk) return {};
    const TClassData* picked = window.FocusedClass();
    return picked ? picked->Key : TRPL_KEY{};
}

// data.Key serves as the initial key, and data changes only when the result is true. Unlike in
// SelectClassKey, a picked root can be told from a cancel: it gives true with an empty key.
bool SelectClass(TConnectionRec* connection, QPoint point, TClassData& data, const std::string& caption) {
    if (!connection) return false;
    TfrmClassPopup window;
    window.SetConnection(connection);
    window.Prepare(point, &data.Key);
    if (!caption.empty()) window.SetCaption(caption);
    if (window.Execute() != mrOk) return false;
    const TClassData* picked = window.FocusedClass();
    if (!picked) return false;
    data = *picked;
    return true;
}

}  // namespace kx
