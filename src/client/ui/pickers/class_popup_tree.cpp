// The class picker's tree: loading levels, a top class's own record, the
// refresh that reads every open level again, and going up a level.
#include <QProgressBar>
#include <QTimer>
#include <algorithm>

#include "client/core/connections/connection_data.h"
#include "client/core/connections/connection_rec.h"
#include "client/core/session/open_databases.h"
#include "client/ui/pickers/class_picker_requests.h"
#include "client/ui/pickers/class_popup.h"
#include "client/core/options/places.h"

namespace kx {

// Loads the class tree lazily through requests whose answers arrive later. A node whose children
// are wanted waits in pending_, and the node whose own record is wanted is held in fetched_;
// ReadChildren, MergeChildren and ReadRecord then apply the answers. Class records live in
// records_, keyed by node pointer, so a node must go through ForgetSubtree before the tree frees
// it. Refresh fills pending_ with the expanded nodes and works through it one request at a time,
// with timers between the steps.
bool TfrmClassPopup::Busy() const { return !Connection || ConnectionBusy(Connection->Socket.get()); }

bool TfrmClassPopup::Waiting() const {
    return !pending_.empty() || fetched_ || searching_ || closingOk_ || addingFavourite_;
}

void TfrmClassPopup::UpdateProgress() {
    anProgress->setVisible(Waiting());
    UpdateActions();
}

// Works from the leaves up and removes the raw node pointer from records_, pending_ and fetched_.
// The tree itself is not changed, so the caller still has to delete the nodes. A pointer left
// behind here would let a late answer write to a freed node.
void TfrmClassPopup::ForgetSubtree(PVirtualNode node) {
    for (const auto& child : node->Children) ForgetSubtree(child.get());
    records_.erase(node);
    std::erase(pending_, node);
    if (fetched_ == node) fetched_ = nullptr;
}

void TfrmClassPopup::DeleteTreeNode(PVirtualNode node) {
    ForgetSubtree(node);
    vstTree->DeleteNode(node);
}

// Children in name order: each moves to the end in turn.
void TfrmClassPopup::SortChildren(PVirtualNode parent) {
    std::vector<PVirtualNode> children;
    // The pointers are copied first because MoveTo reorders the very list being read. The stable
    // sort keeps classes that compare equal in their present order.
    for (const auto& child : parent->Children) children.push_back(child.get());
    std::stable_sort(children.begin(), children.end(), [this](PVirtualNode a, PVirtualNode b) {
        return ClassNameBefore(records_[a].Data, records_[b].Data);
    });
    for (PVirtualNode child : children) vstTree->MoveTo(child, parent == vstTree->RootNode() ? nullptr : parent);
}

void TfrmClassPopup::ResetTree(const TRPL_KEY& key) {
    if (!Connection) return;
    for (PVirtualNode n = vstTree->GetFirst(); n; n = vstTree->GetNextSibling(n)) ForgetSubtree(n);
    pending_.clear();
    fetched_ = nullptr;
    movedRoot_.reset();
    // Must be cleared before RequestChildren below, which sends nothing while a refresh is marked
    // as running.
    refreshing_ = false;
    vstTree->Clear();
    TClassData root;
    root.Key = key;
    root.HasChildren = 1;
    PVirtualNode node = AddNode(vstTree, nullptr, root, pkClasses);
    vstTree->SetFocusedNode(node);
    RequestChildren(node);
    if (!IsEmptyKey(key)) FetchRecord(node);
}

// A call made while the connection is busy or a refresh runs is dropped, not queued. During a
// refresh pending_ is the refresh's own work list, and an extra node would be mixed into it.
void TfrmClassPopup::RequestChildren(PVirtualNode node) {
    if (!NodeClass(node) || Busy() || refreshing_) return;
    pending_.push_back(node);
    SendChildrenRequest(node);
}

// On 3.x a session that hides some themes asks for the classes of the
// chosen ones only.
void TfrmClassPopup::SendChildrenRequest(PVirtualNode node) {
    const int gen = GetDbVersion();
    const std::string params = ClassChildrenParams(gen, std::to_string(GetSolId()), NodeClass(node)->Key);
    const TThemeCache* themes = OpenDatabase ? &OpenDatabase->Themes : nullptr;
    // With 12 themes all checked the plain command goes out; with 5 of 12 checked the keys of the
    // checked ones are streamed along. Without an open database there is no theme choice to apply,
    // so the plain command is used as well.
    if (gen == 4 || !themes || themes->ThemeCount() == themes->CheckedThemeCount())
        SendCommand("getClassChildren", params);
    else
        SendStream(OpenDatabase->WriteCheckedThemeKeys(), "getClassChildrenByThemes", params);
    UpdateProgress();
}

void TfrmClassPopup::FetchRecord(PVirtualNode node) {
    if (!NodeClass(node) || IsEmptyKey(NodeClass(node)->Key)) return;
    fetched_ = node;
    SendCommand("getClass", ClassKeyParams(NodeClass(node)->Key));
    UpdateProgress();
}

// The answer names its class; without a fetched node the focused node or
// the first of that key takes it.
void TfrmClassPopup::ReadRecord(const std::string& stream) {
    std::vector<TClassData> rows = ReadClassRows(stream, GetDbVersion(), false, OpenDatabase);
    // Taken and cleared before the rows are looked at, so an empty answer also ends the waiting
    // state.
    PVirtualNode node = fetched_;
    fetched_ = nullptr;
    if (rows.empty()) return;
    const TClassData& row = rows.front();
    if (!node) {
        const PVirtualNode focused = vstTree->FocusedNode();
        if (focused && NodeClass(focused) && SameKey(NodeClass(focused)->Key, row.Key)) node = focused;
        for (PVirtualNode n = vstTree->GetFirst(); n && !node; n = vstTree->GetNext(n))
            if (NodeClass(n) && SameKey(NodeClass(n)->Key, row.Key)) node = n;
    }
    if (!node) return;
    if (row.StateFlag == 1) {
        DeleteTreeNode(node);
        return;
    }
    records_[node].Data = row;
    // Set whatever the row says, so the node still counts as one that can be opened.
    records_[node].Data.HasChildren = 1;
    vstTree->SetText(node, -1, row.Name);
    // The new name may belong elsewhere among the siblings, so the whole level is sorted again.
    SortChildren(node->Parent ? node->Parent : vstTree->RootNode());
}

void TfrmClassPopup::ReadChildren(PVirtualNode parent, const std::string& stream) {
    // Read before BeginUpdate and before any deletion, so an answer that throws leaves the tree as
    // it was.
    std::vector<TClassData> rows = ReadClassRows(stream, GetDbVersion(), false, OpenDatabase);
    vstTree->BeginUpdate();
    // After UpOneLevel the parent already holds the old top class, and emptying it would lose that
    // open subtree. Otherwise the answer replaces all the children.
    if (!movedRoot_)
        while (!parent->Children.empty()) DeleteTreeNode(parent->Children.back().get());
    bool movedRootSkipped = false;
    for (const TClassData& row : rows) {
        if (row.StateFlag == 1) continue;
        // The old top class already stands here with its open subtree.
        if (movedRoot_ && !movedRootSkipped && SameKey(row.Key, movedRoot_->Key)) {
            movedRootSkipped = true;
            continue;
        }
        AddNode(vstTree, parent, row, pkClasses);
    }
    SortChildren(parent);
    vstTree->EndUpdate();
    vstTree->SetExpanded(parent, true);
    movedRoot_.reset();
}

// A refresh keeps the nodes of classes still there (read again), adds new
// ones and drops the rest.
void TfrmClassPopup::MergeChildren(PVirtualNode parent, const std::string& stream) {
    // Starts with every child and loses each one the answer confirms; what remains is deleted.
    // With children A, B, C and an answer of A, C, D, the nodes A and C are updated, D is added
    // and B goes.
    std::vector<PVirtualNode> stale;
    for (const auto& child : parent->Children) stale.push_back(child.get());
    vstTree->BeginUpdate();
    try {
        for (const TClassData& row : ReadClassRows(stream, GetDbVersion(), false, OpenDatabase)) {
            const auto existing = std::find_if(stale.begin(), stale.end(), [&](PVirtualNode n) {
                return NodeClass(n) && SameKey(NodeClass(n)->Key, row.Key);
            });
            if (existing == stale.end()) {
                if (row.StateFlag != 1) AddNode(vstTree, parent, row, pkClasses);
                continue;
            }
            records_[*existing].Data = row;
            vstTree->SetText(*existing, -1, row.Name);
            // A row with state flag 1 leaves its node in the list, so it is deleted below. The
            // erase comes last because it invalidates the iterator used above.
            if (row.StateFlag != 1) stale.erase(existing);
        }
    } catch (const EKxError&) {
        stale.clear();  // an unreadable answer changes nothing
    }
    for (PVirtualNode n : stale) DeleteTreeNode(n);
    SortChildren(parent);
    vstTree->EndUpdate();
}

void TfrmClassPopup::CollectOpenLevels(PVirtualNode node) {
    for (; node; node = vstTree->GetNextSibling(node)) {
        // A parent is queued before its open children, so its answer can drop a child first;
        // DeleteTreeNode then takes that child out of pending_ and it is not asked for. Collapsed
        // nodes are emptied instead of being read again.
        if (node->Expanded) {
            pending_.push_back(node);
            CollectOpenLevels(vstTree->GetFirstChild(node));
        } else {
            while (!node->Children.empty()) DeleteTreeNode(node->Children.back().get());
        }
    }
}

void TfrmClassPopup::Refresh() {
    if (place_ != pkClasses || !Connection || refreshing_ || Busy()) return;
    refreshing_ = true;
    pending_.clear();
    CollectOpenLevels(vstTree->GetFirst());
    if (pending_.empty()) {
        refreshing_ = false;
        TimerRefreshingRoot->start();
    } else {
        SendChildrenRequest(pending_.front());
    }
    UpdateProgress();
}

void TfrmClassPopup::AfterRefreshStep() {
    // Once the list is used up the children are done, and the last step reads the top class's own
    // record.
    if (pending_.empty()) {
        refreshing_ = false;
        TimerRefreshingRoot->start();
    } else {
        TimerRefreshing->start();
    }
}

// The answers come inside the connection's data handler, when it counts as
// busy: the next request waits for a timer tick.
void TfrmClassPopup::RefreshTick() {
    if (Busy()) return;
    TimerRefreshing->stop();
    if (!pending_.empty()) SendChildrenRequest(pending_.front());
}

void TfrmClassPopup::RefreshRootTick() {
    if (Busy()) return;
    TimerRefreshingRoot->stop();
    if (PVirtualNode root = vstTree->GetFirst()) FetchRecord(root);
}

void TfrmClassPopup::UpOneLevel() {
    if (!Connection) return;
    if (place_ != pkClasses) {
        const TClassData* focused = FocusedClass();
        if (!focused) return;
        // A copy, so the keys stay usable after the place changes and the tree is rebuilt.
        const TClassData record = *focused;
        ShowPlace(pkClasses);
        ResetTree(IsEmptyKey(record.ParentKey) ? record.Key : record.ParentKey);
        return;
    }
    const PVirtualNode focused = vstTree->FocusedNode();
    if (focused && focused->Parent && focused->Parent != vstTree->RootNode()) {
        vstTree->SetFocusedNode(focused->Parent);
        return;
    }
    const PVirtualNode oldRoot = vstTree->GetFirst();
    if (!oldRoot || !NodeClass(oldRoot) || IsEmptyKey(NodeClass(oldRoot)->Key)) return;
    // Tells ReadChildren which row of the coming answer is already in the tree.
    movedRoot_ = *NodeClass(oldRoot);
    vstTree->BeginUpdate();
    TClassData parent;
    parent.Key = movedRoot_->ParentKey;
    parent.HasChildren = 1;
    parent.ImageIndex = -1;
    PVirtualNode top = AddNode(vstTree, nullptr, parent, pkClasses);
    // Moving keeps the node pointers, so the records and the expanded state below the old top stay
    // valid.
    vstTree->MoveTo(oldRoot, top);
    vstTree->EndUpdate();
    vstTree->SetFocusedNode(top);
    pending_.push_back(top);
    SendChildrenRequest(top);
    vstTree->SetExpanded(top, true);
    // The new top has only a key so far; its name comes with the record this timer asks for once
    // the connection is free.
    TimerRefreshingRoot->start();
}

void TfrmClassPopup::RootLevel() { ResetTree({}); }

}  // namespace kx
