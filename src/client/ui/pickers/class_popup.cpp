#include "client/ui/pickers/class_popup.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <algorithm>
#include <filesystem>

#include "client/core/connection_rec.h"
#include "client/core/open_databases.h"
#include "client/core/user_record_lists.h"
#include "client/ui/pickers/class_picker_requests.h"
#include "client/ui/pickers/picker_placement.h"
#include "client/ui/pickers/picker_layout.h"
#include "common/files/folders.h"
#include "common/files/ini_file.h"
#include "common/text/text_case.h"

namespace kx {
namespace {

constexpr int kTreePlace = 1;
constexpr int kSearchPlace = 7;
constexpr int kFavouritesPlace = 4;

}  // namespace

TfrmClassPopup::TfrmClassPopup()
    : vstTree(new TVirtualStringTree),
      vstSecond(new TVirtualStringTree),
      nbPlaces(new QStackedWidget),
      edSearch(new QLineEdit),
      sbOK(new QPushButton("OK")),
      sbCancel(new QPushButton("Storno")) {
    setObjectName("frmClassPopup");
    vstTree->setObjectName("vstTree");
    vstSecond->setObjectName("vstSecond");
    edSearch->setObjectName("edSearch");
    sbOK->setObjectName("sbOK");
    sbCancel->setObjectName("sbCancel");
    nbPlaces->addWidget(vstTree);
    nbPlaces->addWidget(vstSecond);
    LayOutPicker(this, edSearch, nbPlaces, sbOK, sbCancel);
    resize(464, 285);
    connect(sbOK, &QPushButton::clicked, this, [this] { AcceptOk(); });
    connect(sbCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    connect(edSearch, &QLineEdit::returnPressed, this, [this] { Search(); });
    connect(vstTree, &QTreeView::expanded, this, [this](const QModelIndex&) {
        // Lazily: a focused node without children asks for them when opened.
        if (PVirtualNode node = vstTree->FocusedNode(); node && node->Children.empty() && !IsPending(node))
            RequestChildren(node);
    });
}

TfrmClassPopup::~TfrmClassPopup() { SetConnection(nullptr); }

void TfrmClassPopup::SetConnection(TConnectionRec* connection) {
    if (connection == Connection) return;
    pending_.clear();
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

const TClassData* TfrmClassPopup::FocusedClass() const {
    const TVirtualStringTree* list = place_ == kTreePlace ? vstTree : vstSecond;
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
    const std::string text =
        IsEmptyKey(data.Key) && tree == vstTree ? ConnectionDisplayName(Connection) : data.Name;
    PVirtualNode node = tree->AddChild(parent ? parent : tree->RootNode(), text);
    records_[node] = {data, placeKind};
    return node;
}

PVirtualNode TfrmClassPopup::AddSecondRow(int placeKind, const TClassData& data) {
    PVirtualNode node = AddNode(vstSecond, nullptr, data, placeKind);
    vstSecond->SetVisible(node, placeKind == place_);
    return node;
}

void TfrmClassPopup::Prepare(QPoint point, const TRPL_KEY* initialKey) {
    FillPlaces(this, obPlaces, Connection, this);
    const std::string desktop =
        (std::filesystem::path(ClientFolders().DesktopsFolder) / "_Last_.dsk").string();
    LoadPopupBounds(TIniDocument::Load(desktop), point);
    int place = kTreePlace;
    if (initialKey && !IsEmptyKey(*initialKey)) {
        for (PVirtualNode n = vstSecond->GetFirst(); n; n = vstSecond->GetNextSibling(n))
            if (PlaceOf(n) == 12 && SameKey(records_[n].Data.Key, *initialKey)) {
                place = 12;
                vstSecond->SetFocusedNode(n);
                break;
            }
    }
    ShowPlace(place);
    ResetTree({});
}

void TfrmClassPopup::ResetTree(const TRPL_KEY& key) {
    if (!Connection) return;
    pending_.clear();
    for (auto it = records_.begin(); it != records_.end();)
        it = it->second.Place == kTreePlace ? records_.erase(it) : std::next(it);
    vstTree->Clear();
    TClassData root;
    root.Key = key;
    root.HasChildren = 1;
    PVirtualNode node = AddNode(vstTree, nullptr, root, kTreePlace);
    vstTree->SetFocusedNode(node);
    RequestChildren(node);
}

void TfrmClassPopup::RequestChildren(PVirtualNode node) {
    if (!Connection || !NodeClass(node)) return;
    pending_.push_back(node);
    SendCommand("getClassChildren",
                ClassChildrenParams(GetDbVersion(), std::to_string(GetSolId()), NodeClass(node)->Key));
}

void TfrmClassPopup::DropPending(PVirtualNode node) { std::erase(pending_, node); }

void TfrmClassPopup::ProcessCommand(TPrcResponse& response) {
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
    if (searching_) {
        searching_ = false;
    } else if (!pending_.empty()) {
        // The children request failed: the node leaves the pending list and
        // can be opened again.
        PVirtualNode node = pending_.front();
        DropPending(node);
        vstTree->SetExpanded(node, false);
    }
}

void TfrmClassPopup::ProcessStream(TPrcResponse& response) {
    const std::string& text = response.StreamName;
    const size_t blank = text.find(' ');
    const std::string name = text.substr(0, blank);
    const std::string rest = blank == std::string::npos ? std::string() : text.substr(blank + 1);
    if (name == "classChildren") {
        const TRPL_KEY key = KeyFromParams(rest);
        for (PVirtualNode node : pending_)
            if (SameKey(records_[node].Data.Key, key)) {
                try {
                    ReadChildren(node, response.Stream);
                } catch (const EKxError&) {
                }
                DropPending(node);
                return;
            }
    } else if (name == "searchClassResult") {
        try {
            ReadSearchResults(response.Stream);
        } catch (const EKxError&) {
        }
        searching_ = false;
    }
}

void TfrmClassPopup::ReadChildren(PVirtualNode parent, const std::string& stream) {
    std::vector<TClassData> rows = ReadClassRows(stream, GetDbVersion(), false, OpenDatabase);
    vstTree->BeginUpdate();
    if (parent->Children.empty())
        for (const TClassData& row : rows)
            if (row.StateFlag != 1) AddNode(vstTree, parent, row, kTreePlace);
    vstTree->EndUpdate();
    vstTree->SetExpanded(parent, true);
}

void TfrmClassPopup::Search() {
    const std::string text = TrimSearchText(edSearch->text().toStdString());
    if (text.empty() || !Connection || searching_) return;
    ShowPlace(kSearchPlace);
    // The shown results go: rows of no place are never shown again.
    for (PVirtualNode n = vstSecond->GetFirst(); n; n = vstSecond->GetNextSibling(n))
        if (PlaceOf(n) == kSearchPlace) {
            records_[n].Place = -1;
            vstSecond->SetVisible(n, false);
        }
    searching_ = true;
    SendCommand("searchClass", SearchClassParams(GetDbVersion(), std::to_string(GetSolId()), text));
}

void TfrmClassPopup::ReadSearchResults(const std::string& stream) {
    const int gen = GetDbVersion();
    std::vector<TClassData> rows = ReadClassRows(stream, gen, gen == 3, OpenDatabase);
    for (const TClassData& row : rows) AddSecondRow(kSearchPlace, row);
    searching_ = false;
    ShowPlace(kSearchPlace);
    std::vector<TClassData> shown;
    for (PVirtualNode n = vstSecond->GetFirst(); n; n = vstSecond->GetNextSibling(n))
        if (n->Visible) shown.push_back(records_[n].Data);
    SaveClassSearchResults(ClassSearchResultsFile(Connection, GetSolId()), shown);
}

void TfrmClassPopup::ShowPlace(int placeKind) {
    place_ = placeKind;
    if (placeKind == kTreePlace) {
        nbPlaces->setCurrentIndex(0);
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
    if (!focused || !focused->Visible) vstSecond->SetFocusedNode(first);
}

void TfrmClassPopup::AddToFavourites() {
    const TClassData* focused = FocusedClass();
    if (!Connection || !focused || IsEmptyKey(focused->Key)) return;
    if (place_ != kTreePlace && PlaceOf(vstSecond->FocusedNode()) == kFavouritesPlace) return;
    if (!addingFavourite_ && fullName_.empty()) {
        addingFavourite_ = true;
        SendCommand("getClassFullName", ClassFullNameParams(focused->Key));
        return;
    }
    const std::string label = place_ == kTreePlace ? fullName_ : focused->Name;
    TRecentRecords& favourites = FavouriteRecords();
    const size_t before = favourites.size();
    const int index =
        AddRecentRecord(favourites, ConnectionFileName(Connection), 4, focused->Key, label, {}, focused->IconKey);
    if (index >= 0 && static_cast<size_t>(index) >= before) AddSecondRow(kFavouritesPlace, *focused);
    fullName_.clear();
    addingFavourite_ = false;
}

bool TfrmClassPopup::RemoveFromFavourites() {
    PVirtualNode node = vstSecond->FocusedNode();
    if (!Connection || place_ == kTreePlace || !node || PlaceOf(node) != kFavouritesPlace) return false;
    const TRPL_KEY key = records_[node].Data.Key;
    if (IsEmptyKey(key)) return false;
    RemoveRecentRecord(FavouriteRecords(), ConnectionFileName(Connection), 4, key);
    PVirtualNode next = vstSecond->GetNextVisible(node);
    if (!next) next = vstSecond->GetPreviousVisible(node);
    records_.erase(node);
    vstSecond->DeleteNode(node);
    vstSecond->SetFocusedNode(next);
    return true;
}

void TfrmClassPopup::AcceptOk() {
    const TClassData* focused = FocusedClass();
    if (place_ != kTreePlace || !focused || IsEmptyKey(focused->Key) || !Connection) {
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

void TfrmClassPopup::SaveWindow(bool recordPick) {
    saved_ = true;
    SavePickerSection("Special." + ClassName(), geometry());
    const TClassData* focused = FocusedClass();
    if (!recordPick || !focused || IsEmptyKey(focused->Key) || !Connection) return;
    const std::string label = place_ == kTreePlace ? fullName_ : focused->Name;
    AppendRecordHistory(RecordHistory(), ConnectionFileName(Connection), 4, focused->Key, label, {},
                        focused->IconKey);
}

int TfrmClassPopup::Execute() {
    const int result = ShowModal();
    if (!saved_) SaveWindow(result == mrOk);
    return result;
}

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
