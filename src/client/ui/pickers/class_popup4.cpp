/*
 * Fills a modal class tree from server answers. A request puts its node in pending_; the answer is
 * matched to that node by key, replaces its children and sends requests for the class levels
 * below. nodes_ holds the record and kind of the tree's nodes, so tree and map have to change
 * together. The connection must be set before the window is placed, and the window placed before
 * the tree is reset; the result is read from the focused node after the modal loop, while the
 * window still exists.
 */
#include "client/ui/pickers/class_popup4.h"

#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "client/core/session/base_data_cmm.h"
#include "client/core/connections/connection_rec.h"
#include "client/core/session/open_databases.h"
#include "client/core/records/record_keys.h"
#include "client/core/records/record_readers.h"
#include "common/files/folders.h"
#include "common/files/ini_file.h"
#include "common/language/language_manager.h"
#include "common/text/param_list.h"
#include "client/core/caches/user_record_lists.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"
#include "client/ui/pickers/class_picker_requests.h"
#include "client/ui/pickers/picker_placement.h"
#include "client/ui/pickers/picker_layout.h"
#include "common/xml/xml_document.h"

namespace kx {
namespace {

std::string Popup4KeyText(const TRPL_KEY& key) { return std::to_string(key.DbID) + "," + std::to_string(key.ID); }

std::string Popup4DesktopFile() {
    return (std::filesystem::path(ClientFolders().DesktopsFolder) / "_Last_.dsk").string();
}

// For answers that carry a bare word among their parameters, which tells what kind of rows follow.
bool Popup4HasWord(const StringList& list, std::string_view word) {
    return std::find(list.begin(), list.end(), word) != list.end();
}

}  // namespace

TfrmClassPopup4::TfrmClassPopup4()
    : vstTree(new TVirtualStringTree),
      edSearch(new QLineEdit),
      sbOK(new QPushButton("OK")),
      sbCancel(new QPushButton("Storno")),
      btnHelp(new QPushButton("Nápověda")),
      anProgress(NewPickerProgress(this)) {
    setObjectName("frmClassPopup4");
    btnHelp->setObjectName("btnHelp");
    vstTree->setObjectName("vstTree");
    edSearch->setObjectName("edSearch");
    sbOK->setObjectName("sbOK");
    sbCancel->setObjectName("sbCancel");
    LayOutPicker(this, edSearch, vstTree, sbOK, sbCancel, {btnHelp, anProgress});
    resize(472, 293);
    connect(btnHelp, &QPushButton::clicked, this, [this] { ShowHelp("Classes.htm"); });
    SetPickerHotTrack({vstTree});
    connect(sbOK, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    connect(sbCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    connect(edSearch, &QLineEdit::textChanged, this, [this](const QString& t) { SearchText(t.toStdString()); });
    // Works on the focused node, not on the index passed in. Only a node without children asks, so
    // opening a loaded level again sends nothing.
    connect(vstTree, &QTreeView::expanded, this, [this](const QModelIndex&) {
        if (PVirtualNode node = vstTree->FocusedNode(); node && node->Children.empty()) RequestChildren(node);
    });
    // Accepts any focused node, so a solution node can be picked this way although UpdateOk keeps
    // the button disabled for it; SaveChoice allows for that case.
    connect(vstTree, &QTreeView::doubleClicked, this, [this](const QModelIndex&) {
        if (vstTree->FocusedNode()) SetModalResult(mrOk);
    });
    connect(vstTree->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { UpdateOk(); });
}

TfrmClassPopup4::~TfrmClassPopup4() {
    DetachPickerLists(this, {vstTree});
    // Within a destructor this call reaches this class's own SetConnection, so the tree and nodes_
    // are emptied while both still exist.
    SetConnection(nullptr);
}

void TfrmClassPopup4::UpdateProgress() { anProgress->setVisible(!pending_.empty()); }

void TfrmClassPopup4::AfterOptionsChange() { SetPickerHotTrack({vstTree}); }

void TfrmClassPopup4::AfterLanguageChange() {
    TQVC_Form::AfterLanguageChange();
    for (auto [button, key] : {std::pair{sbOK, "TfrmObjectPopup.sbOK.Caption"},
                               std::pair{sbCancel, "TfrmObjectPopup.sbCancel.Caption"}})
        button->setText(QString::fromStdString(LangProperty(key, button->text().toStdString())));
    edSearch->setPlaceholderText(QString::fromStdString(LangProperty("TfrmObjectPopup.lbSearch.Caption")));
}

// Pending nodes, tree and map are dropped together, since all three refer to the same nodes.
// Setting the same connection again keeps the loaded tree. The solution to ask for falls back to
// the window's own here, so another one has to be chosen afterwards, as ExecuteForClass does.
void TfrmClassPopup4::SetConnection(TConnectionRec* connection) {
    if (connection == Connection) return;
    pending_.clear();
    TQVC_Form::SetConnection(connection);
    vstTree->Clear();
    nodes_.clear();
    if (Connection) requestSolId_ = GetSolId();
}

// Mode 2 without a parent object is accepted and leaves an empty key, which RequestChildren still
// sends as pokey.
void TfrmClassPopup4::SetMode(uint8_t mode, const TRPL_KEY* parentObject) {
    if (parentObject && mode != 2) throw EKxError("TfrmClassPopup4: a parent object needs mode 2");
    mode_ = mode;
    parentObject_ = parentObject ? *parentObject : TRPL_KEY{};
}

// The pointer leads into nodes_: adding other nodes leaves it valid, but erasing this node or
// clearing the tree ends it.
TClassData* TfrmClassPopup4::NodeClass(PVirtualNode node) {
    const auto it = nodes_.find(node);
    return it == nodes_.end() ? nullptr : &it->second.Data;
}

// Gives -1 for an unknown or null node, a value outside NodeKind, so callers can test the result
// without checking the node first.
int TfrmClassPopup4::NodeKindOf(PVirtualNode node) const {
    const auto it = nodes_.find(node);
    return it == nodes_.end() ? -1 : it->second.Kind;
}

bool TfrmClassPopup4::IsPending(PVirtualNode node) const {
    return std::find(pending_.begin(), pending_.end(), node) != pending_.end();
}

std::string TfrmClassPopup4::SectionName() const { return "Special." + ClassName(); }

void TfrmClassPopup4::Place(QPoint point, const TRPL_KEY& initialKey) {
    const TIniDocument ini = TIniDocument::Load(Popup4DesktopFile());
    LoadPopupBounds(ini, point);
    // A key given by the caller wins over the remembered one. Otherwise the text that SaveChoice
    // wrote for this solution is read, for example "3,17" for DbID 3 and ID 17; if it can't be
    // parsed, lastSelected_ stays as it was.
    if (!IsEmptyKey(initialKey)) {
        lastSelected_ = initialKey;
        return;
    }
    const std::string text = ini.ReadString(SectionName(), "LastSelected_" + std::to_string(GetSolId()), "");
    int64_t db = 0, id = 0;
    if (ParseKeyValue(text, db, id)) lastSelected_ = {db, id};
}

PVirtualNode TfrmClassPopup4::AddNode(PVirtualNode parent, const TClassData& data, uint8_t kind) {
    const std::string text = kind == nkRoot ? ConnectionDisplayName(Connection) : data.Name;
    PVirtualNode node = vstTree->AddChild(parent ? parent : vstTree->RootNode(), text);
    nodes_[node] = {data, kind};
    return node;
}

// Does nothing without a connection. Clearing marked_ here means that marked keys count only if
// their answer is read after the reset.
void TfrmClassPopup4::ResetTree() {
    if (!Connection) return;
    pending_.clear();
    marked_.clear();
    vstTree->Clear();
    nodes_.clear();
    TClassData root;
    // Without this flag RequestChildren would refuse the root and the tree would stay empty.
    root.HasChildren = 1;
    PVirtualNode node = AddNode(nullptr, root, nkRoot);
    vstTree->SetFocusedNode(node);
    // Asked for before the node is opened: should opening it run the expanded handler, the root is
    // already pending and no second request goes out.
    RequestChildren(node);
    vstTree->SetExpanded(node, true);
}

// Sends nothing for a node that is unknown, childless or already pending. In mode 0, a class with
// key {3,17} sends getClassChildren with SOL_ID 3 and key "3,17"; the root sends requestSolId_ and
// no key. Mode 1 differs only at the root, which asks for the other solutions, while mode 2 uses
// getClassSelect on every level.
void TfrmClassPopup4::RequestChildren(PVirtualNode node) {
    const auto it = nodes_.find(node);
    if (!Connection || it == nodes_.end() || !it->second.Data.HasChildren || IsPending(node)) return;
    const uint8_t kind = it->second.Kind;
    const TRPL_KEY& key = it->second.Data.Key;
    pending_.push_back(node);
    StringList params;
    SetParamValue(params, "SOL_ID", std::to_string(kind == nkRoot ? requestSolId_ : key.DbID));
    // A root or solution node has no class key to send; SOL_ID alone names its level. A class
    // still marked nkFetching needs its key as much as a plain one.
    if (kind == nkClass || kind == nkFetching) SetParamValue(params, "key", Popup4KeyText(key));
    std::string command = "getClassChildren";
    if (mode_ == 1 && kind == nkRoot) {
        SetParamValue(params, "type", "all_other_sol");
        command = "getClassSelect";
    } else if (mode_ == 2) {
        SetParamValue(params, "pokey", Popup4KeyText(parentObject_));
        command = "getClassSelect";
    }
    SendCommand(command, JoinCommaQuoted(params));
    UpdateProgress();
}

// The oldest request wins when two pending nodes share a key. Every pending node must have its
// entry in nodes_, because at() throws otherwise.
PVirtualNode TfrmClassPopup4::PendingNodeWithKey(const TRPL_KEY& key) const {
    for (PVirtualNode node : pending_)
        if (SameKey(nodes_.at(node).Data.Key, key)) return node;
    return nullptr;
}

void TfrmClassPopup4::ProcessCommand(TPrcResponse& response) {
    // Other command answers need no work here, as the rows arrive through ProcessStream. The check
    // for an empty list also guards front() below.
    if (!IsFailureAnswer(response.Event) || pending_.empty()) return;
    // The oldest request failed: its node leaves the pending list, closed,
    // so that opening it again asks once more instead of loading for ever.
    PVirtualNode node = pending_.front();
    std::erase(pending_, node);
    vstTree->SetExpanded(node, false);
    UpdateProgress();
}

void TfrmClassPopup4::ProcessStream(TPrcResponse& response) {
    const std::string& text = response.StreamName;
    // An answer without a stream name is taken as the result of the sqlSelect that ExecuteForClass
    // sends.
    if (text.empty()) {
        ReadMarkedKeys(response.Stream);
        return;
    }
    // The name is the first word and the parameters follow the blank. Without a blank, npos as the
    // length keeps the whole text as the name.
    const size_t blank = text.find(' ');
    const std::string name = text.substr(0, blank);
    const StringList rest = ParseParamsText(blank == std::string::npos ? std::string() : text.substr(blank + 1));
    const TRPL_KEY parentKey = KeyFromParams(blank == std::string::npos ? std::string() : text.substr(blank + 1));
    const std::string sol = ParamValue(rest, "SOL_ID");
    const int64_t solId = sol.empty() ? -1 : std::stoll(sol);
    try {
        if (name == "classChildren") {
            Fill(nkClass, parentKey, solId, response.Stream);
        } else if (name == "classSelect") {
            if (Popup4HasWord(rest, "classChildren")) {
                // Set before Fill, because Fill requests the next levels itself: from here on they
                // go out as getClassChildren, even if the window was opened in mode 1 or 2.
                mode_ = 0;
                Fill(nkClass, parentKey, solId, response.Stream);
            } else if (Popup4HasWord(rest, "classSolutions")) {
                Fill(nkSolution, parentKey, solId, response.Stream);
            } else if (Popup4HasWord(rest, "classList")) {
                Fill(nkClass, parentKey, solId, response.Stream);
            }
        }
    } catch (const EKxError&) {
        // A damaged answer leaves the node pending, as a failed request does.
    } catch (const std::exception&) {
    }
}

void TfrmClassPopup4::ReadMarkedKeys(const std::string& stream) {
    const XmlDocument doc = XmlDocument::LoadMemory(stream, "sqlSelect");
    if (!doc.root()) return;
    for (const XmlNode& row : doc.select("//DATASET/R")) {
        const XmlNode db = row.child("SOL_ID"), id = row.child("CLASS_ID");
        // Rows lacking either column are skipped. Each key starts as pending, meaning it has not
        // yet taken the focus.
        if (db && id) marked_.push_back({{ColumnNumber(db.text()), ColumnNumber(id.text())}, true});
    }
}

// Without marked keys the first row equal to lastSelected_ takes the focus. With them
// lastSelected_ is ignored and each mark works once: for marks {3,17} and its parent {3,5}, the
// level holding {3,5} focuses that class, and the level below it then moves the focus on to
// {3,17}.
bool TfrmClassPopup4::TakesFocus(const TRPL_KEY& key, bool found) {
    if (marked_.empty()) return !found && !IsEmptyKey(lastSelected_) && SameKey(key, lastSelected_);
    for (TMarkedKey& m : marked_)
        if (m.Pending && SameKey(m.Key, key)) {
            m.Pending = false;
            return true;
        }
    return false;
}

void TfrmClassPopup4::Fill(uint8_t kind, TRPL_KEY parentKey, int64_t solId, const std::string& stream) {
    // In mode 1 the classes directly under a solution come back without a parent key, so it is
    // built from SOL_ID: solution 7 gives {7,0}, the key looked up among the pending nodes.
    if (mode_ == 1 && kind == nkClass && IsEmptyKey(parentKey)) parentKey = {solId, 0};
    PVirtualNode parent = PendingNodeWithKey(parentKey);
    // An answer that no pending node waits for, such as one arriving after a reset, is dropped.
    if (!parent) return;
    // Read before the old children are deleted, so an exception from a damaged stream leaves the
    // level as it was.
    const std::vector<TClassData> rows = ReadClassRows(stream, GetDbVersion(), false, OpenDatabase);
    vstTree->BeginUpdate();
    while (PVirtualNode child = vstTree->GetFirstChild(parent)) {
        // The map entry goes first, while the pointer still names a living node.
        nodes_.erase(child);
        vstTree->DeleteNode(child);
    }
    PVirtualNode focus = nullptr;
    std::vector<PVirtualNode> fetch;
    for (const TClassData& data : rows) {
        if (data.StateFlag == 1) continue;
        PVirtualNode child = AddNode(parent, data, kind);
        if (TakesFocus(data.Key, focus != nullptr)) focus = child;
        if (kind == nkClass && data.HasChildren) {
            // Marks a level that is loaded in advance rather than opened by the user. When its
            // answer comes, the node is closed again and becomes a plain nkClass.
            nodes_[child].Kind = nkFetching;
            fetch.push_back(child);
        }
    }
    vstTree->EndUpdate();
    vstTree->SetExpanded(parent, true);
    if (nodes_[parent].Kind == nkFetching) {
        vstTree->SetExpanded(parent, false);
        nodes_[parent].Kind = nkClass;
    }
    std::erase(pending_, parent);
    // The whole tree below a loaded level is fetched without waiting.
    for (PVirtualNode child : fetch) RequestChildren(child);
    if (focus) vstTree->SetFocusedNode(focus);
    UpdateOk();
    UpdateProgress();
}

// Searches only the nodes loaded so far, from the top each time and ignoring case. An empty text
// or no match leaves the focus where it is.
void TfrmClassPopup4::SearchText(const std::string& text) {
    const std::string needle = LowerCaseUser(TrimWhiteSpace(text));
    if (needle.empty()) return;
    for (PVirtualNode n = vstTree->GetFirst(); n; n = vstTree->GetNext(n)) {
        if (LowerCaseUser(vstTree->Text(n, 0)).find(needle) == std::string::npos) continue;
        // Opens the ancestors up to the tree's hidden root, which is not a real row.
        for (PVirtualNode p = n->Parent; p && p != vstTree->RootNode(); p = p->Parent) vstTree->SetExpanded(p, true);
        vstTree->SetFocusedNode(n);
        return;
    }
}

// A class counts as pickable while its children are still loading, hence both kinds.
void TfrmClassPopup4::UpdateOk() {
    const int kind = NodeKindOf(vstTree->FocusedNode());
    sbOK->setEnabled(kind == nkClass || kind == nkFetching);
}

void TfrmClassPopup4::SaveChoice(bool ok) {
    PVirtualNode node = ok ? vstTree->FocusedNode() : nullptr;
    const TClassData* data = node ? &nodes_[node].Data : nullptr;
    if (data) lastSelected_ = data->Key;
    // A solution node (ID 0) is returned but neither remembered nor recorded.
    const bool remember = data && data->Key.ID != 0;
    // The window's bounds are saved after Cancel too; only the key depends on remember. That flag
    // also guarantees that data is not null inside the lambda.
    SavePickerSection(SectionName(), geometry(), [&](TIniDocument& ini) {
        if (remember)
            ini.WriteString(SectionName(), "LastSelected_" + std::to_string(GetSolId()), Popup4KeyText(data->Key));
    });
    if (remember)
        AppendRecordHistory(RecordHistory(), ConnectionFileName(Connection), 4, data->Key, data->Name, {},
                            data->IconKey);
}

int TfrmClassPopup4::ShowAndSave() {
    const int result = ShowModal();
    SaveChoice(result == mrOk);
    return result;
}

bool TfrmClassPopup4::ExecuteForClass(int solId, const std::string& caption, QPoint point, TClassData& data) {
    mode_ = 0;
    // Zero or a negative number keeps the window's own solution. The remembered key is still
    // stored under GetSolId(), not under this number.
    if (solId > 0) requestSolId_ = solId;
    if (!caption.empty()) SetCaption(caption);
    Place(point, data.Key);
    // Marks the class itself and its parents so that the focus can follow the path down as levels
    // load. The buffer is large enough: about 100 characters of fixed text plus four numbers of at
    // most 20 characters each.
    if (GetDbVersion() == 4 && data.Key.ID != 0) {
        char sql[256];
        std::snprintf(sql, sizeof sql,
                      "select %lld as SOL_ID, %lld as CLASS_ID from DUAL union all SELECT SOL_ID, CLASS_ID FROM "
                      "CLASS_PARENTS(%lld, %lld)",
                      static_cast<long long>(data.Key.DbID), static_cast<long long>(data.Key.ID),
                      static_cast<long long>(data.Key.DbID), static_cast<long long>(data.Key.ID));
        SendCommand("sqlSelect", sql);
    }
    ResetTree();
    if (ShowAndSave() != mrOk) return false;
    // With no focused node the result is still true and data keeps the caller's value.
    if (PVirtualNode node = vstTree->FocusedNode()) data = nodes_[node].Data;
    return true;
}

bool SelectClassEx(TConnectionRec* connection, uint8_t mode, QPoint point, const TRPL_KEY* parentObject,
                   TClassData& data, const std::string& caption) {
    if (!connection) return false;
    TfrmClassPopup4 window;
    window.SetMode(mode, parentObject);
    // Has to come before Place, which reads the remembered key by the connection's solution.
    window.SetConnection(connection);
    window.Place(point, data.Key);
    if (!caption.empty()) window.SetCaption(caption);
    window.ResetTree();
    if (window.ShowAndSave() != mrOk) return false;
    // Copied here because the record belongs to the window, which is destroyed on return.
    if (PVirtualNode node = window.vstTree->FocusedNode()) data = *window.NodeClass(node);
    return true;
}

}  // namespace kx
