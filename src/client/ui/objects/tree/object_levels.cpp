// The objects window's levels: answers read into the tree or merged into
// it, and the refresh of the whole tree with one level request in flight.
#include <set>

#include <set>
#include "client/core/connections/connection_data.h"
#include "client/core/connections/connection_rec.h"
#include "client/core/net/prc_response.h"
#include "client/core/records/client_records.h"
#include "client/core/records/record_keys.h"
#include "client/core/records/record_readers.h"
#include "client/core/caches/user_record_lists.h"
#include "client/core/session/open_databases.h"
#include "client/ui/objects/objects_window.h"
#include "common/language/language_manager.h"
#include "common/logging/logger.h"
#include "common/text/text_case.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/xml/xml_utils.h"

namespace kx {

// Takes one answered level in one of two ways, by generation. Below 4 the parent is emptied and
// the rows go through MergeChildren; from 4 on ChildrenReader fills the tree, and this method
// itself sorts, expands and restores the focus.
void TfrmObjects4::LoadChildren(const TRPL_KEY& parentKey, const std::string& stream) {
    // A level asked for before the tree was rooted anew has no node any more.
    if (!AwaitedLevels.FindNodeByKey(parentKey) && !FindNode(parentKey)) {
        // The key is removed although nothing is loaded: TimerRefreshingTick sends no further
        // level while AwaitedLevels holds an entry.
        AwaitedLevels.RemoveKey(parentKey);
        return;
    }
    if (GetDbVersion() < 4) {
        // The older generation's columns: the level is merged into an emptied node.
        PVirtualNode parent = static_cast<PVirtualNode>(AwaitedLevels.FindNodeByKey(parentKey));
        if (!parent) parent = FindNode(parentKey);
        if (parent) {
            TTreeUpdate<TObjectData> update(*Nodes);
            while (PVirtualNode child = vstTree->GetFirstChild(parent)) DeleteTreeNode(child);
        }
        MergeChildren(stream, parentKey, false);
    } else {
        PVirtualNode focused = vstTree->FocusedNode();
        const bool quiet = quietFocus_;
        quietFocus_ = true;
        // While the counter is above zero TreeExpanding returns at once, so the SetExpanded below
        // does not ask for the level again.
        ++levelLoading_;
        const bool ok = ChildrenReader->Parse(SolId, OpenDatabase, &FocusKey, UpRoot ? &UpRootKey : nullptr, stream,
                                              parentKey);
        PVirtualNode parent = FindNode(parentKey);
        SortLevel(parent && !parentKey.IsEmpty() ? parent : nullptr);
        if (parent && parent->ChildCount() > 0) vstTree->SetExpanded(parent, true);
        if (!vstTree->FocusedNode() && focused && Nodes->Contains(focused)) vstTree->SetFocusedNode(focused);
        --levelLoading_;
        quietFocus_ = quiet;
        TreeFocusChanged(vstTree->FocusedNode());
        if (!ok || !ChildrenReader->ErrorText.empty())
            ShowMessage(mtError, "Interní chyba - vadný formát datového paketu objectChildren.",
                        ChildrenReader->ErrorText);
    }
    ShowNodeState(nullptr);
    if (PendingLevels.Count() > 0) TimerRefreshing.start();
}

// Brings a parent's children in line with an answer. Nodes are matched by key and updated in
// place, which keeps their pointers and loaded subtrees; unknown rows are added and unmatched
// nodes deleted. Returns the parent, or null when it is not in the tree or was the placeholder
// that its rows replaced.
PVirtualNode TfrmObjects4::MergeChildren(const std::string& stream, const TRPL_KEY& parentKey, bool recurse) {
    PVirtualNode parent = static_cast<PVirtualNode>(AwaitedLevels.FindNodeByKey(parentKey));
    if (!parent) parent = FindNode(parentKey);
    if (!parent) return nullptr;
    // Removed before parsing, so a malformed answer ends the wait as well.
    AwaitedLevels.RemoveKey(parentKey);
    TTreeUpdate<TObjectData> update(*Nodes);
    // Counted by a scoped object because the method has several returns, and the counter must drop
    // on each of them and on an exception.
    struct TLoading {
        int& depth;
        explicit TLoading(int& d) : depth(d) { ++depth; }
        ~TLoading() { --depth; }
    } loading(levelLoading_);
    // All present children start as stale; a matching row takes its node out, and what is left at
    // the end is deleted.
    std::set<PVirtualNode> stale;
    for (PVirtualNode n = vstTree->GetFirstChild(parent); n; n = vstTree->GetNextSibling(n)) stale.insert(n);
    XmlDocument doc;
    try {
        doc = LoadXMLDocumentFromStream(stream);
    } catch (const std::exception& e) {
        // Only logged here: doc stays empty, so the check below reports the format and returns
        // before a child is deleted.
        LogMsg(std::string("MergeChildren: ") + e.what());
    }
    if (!HasDocumentElement(doc)) {
        FormatError("objectChildren", stream);
        return parent;
    }
    const int gen = GetDbVersion();
    const TRPL_KEY_NAMES names = KeyNames(ktOBJECTS, gen);
    // A root level asked for the database's placeholder goes to the top level.
    const bool rootLevel = IsTopLevel(parent) && NodeData(parent)->Key.IsEmpty();
    for (const XmlNode& row : doc.root().children("R")) {
        TRPL_KEY key;
        ReadRplKey(row, key, names);
        PVirtualNode child = nullptr;
        for (PVirtualNode n : stale)
            if (SameKey(NodeData(n)->Key, key)) child = n;
        if (child) {
            TObjectData& data = Nodes->Data(child);
            ReadObjectData(gen, row, &data, true);
            data.ImageIndex = OpenDatabase->IconImageIndex(data.IconKey);
            // A row with StateFlag 1 leaves its node among the stale ones, so it is deleted below;
            // for an object not in the tree the same flag skips the row.
            if (data.StateFlag != 1) stale.erase(child);
            continue;
        }
        TObjectData data;
        ReadObjectData(gen, row, &data, true);
        if (data.StateFlag == 1) continue;
        child = static_cast<PVirtualNode>(Nodes->AddChild(rootLevel ? nullptr : parent));
        data.ImageIndex = OpenDatabase->IconImageIndex(data.IconKey);
        Nodes->Data(child) = data;
        if (rootLevel) PendingLevels.AddNode(child);
        // The first new node with FocusKey is remembered; LoadChildrenRefresh and FinishExpandAll
        // pick it up as a focus target.
        if (!MergeFocusNode && !FocusKey.IsEmpty() && SameKey(FocusKey, key)) MergeFocusNode = child;
    }
    for (PVirtualNode n : stale) DeleteTreeNode(n);
    if (rootLevel) {
        DeleteTreeNode(parent);
        SortLevel(nullptr);
        if (!vstTree->FocusedNode()) FocusTreeNode(vstTree->GetFirst());
        return nullptr;
    }
    if (recurse)
        for (PVirtualNode n = vstTree->GetFirstChild(parent); n; n = vstTree->GetNextSibling(n)) QueueLevelLoad(n, true);
    SortLevel(parent);
    if (parent->ChildCount() > 0) vstTree->SetExpanded(parent, true);
    return parent;
}

// Runs for each answer of a refresh. As long as a level is queued or awaited it only merges and
// restarts the timer; the answer that finds both lists empty ends the refresh and settles the
// focus.
void TfrmObjects4::LoadChildrenRefresh(const TRPL_KEY& parentKey, const std::string& stream) {
    MergeFocusNode = nullptr;
    MergeChildren(stream, parentKey, false);
    if (PendingLevels.Count() > 0 || AwaitedLevels.Count() > 0) {
        TimerRefreshing.start();
        return;
    }
    Refreshing = false;
    PVirtualNode target = MergeFocusNode;
    if (!RestoreKey.IsEmpty())
        if (PVirtualNode restored = FindNode(RestoreKey)) {
            target = restored;
            RestoreKey = {};
        }
    if (target) {
        vstTree->SetFocusedNode(nullptr);
        FocusTreeNode(target);
        FocusKey = {};
    } else {
        // LocateObject copies the key before it sends its query, so RestoreKey can be cleared at
        // once though the answer comes later.
        LocateObject(RestoreKey);
        RestoreKey = {};
    }
    TimerRefreshingRoot.stop();
    UpdateActions();
}

// Merges with recurse on, so the children queue their own levels. With nothing queued but answers
// still awaited it does no more and leaves the finish to a later answer.
void TfrmObjects4::LoadChildrenExpandAll(const TRPL_KEY& parentKey, const std::string& stream) {
    MergeChildren(stream, parentKey, true);
    if (PendingLevels.Count() > 0)
        TimerExpandAll.start();
    else if (AwaitedLevels.Count() == 0)
        FinishExpandAll();
}

// ------------------------------------------------------------------ refresh

void TfrmObjects4::RefreshTree() {
    if (PendingLevels.Count() > 0 || AwaitedLevels.Count() > 0 || Refreshing) return;
    if (!LeaveSysEdit()) return;
    Refreshing = true;
    RestoreKey = DetailKey;
    ClearCurrentDetail();
    PVirtualNode first = vstTree->GetFirst();
    if (first && !first->Expanded && first->ChildCount() > 0) {
        vstTree->SetExpanded(first, true);
        for (PVirtualNode n = vstTree->GetFirstChild(first); n; n = vstTree->GetNextSibling(n))
            vstTree->SetExpanded(n, false);
    }
    // Collapsed levels are dropped (they load again when expanded); the
    // others are asked again.
    std::vector<PVirtualNode> stack;
    for (PVirtualNode n = vstTree->GetFirst(); n; n = vstTree->GetNextSibling(n)) stack.push_back(n);
    // Reversed, as the stack is read from its end. Levels are queued in display order, parents
    // first: for a root R with open children X and Y the queue is R, X, Y.
    std::reverse(stack.begin(), stack.end());
    while (!stack.empty()) {
        PVirtualNode n = stack.back();
        stack.pop_back();
        TObjectData* data = NodeData(n);
        if (!data) continue;
        // A top-level node without children is the exception: it is asked for although collapsed,
        // otherwise a root not loaded yet would be passed over.
        if (!n->Expanded && (!IsTopLevel(n) || n->ChildCount() > 0)) {
            while (PVirtualNode child = vstTree->GetFirstChild(n)) DeleteTreeNode(child);
            continue;
        }
        PendingLevels.AddNode(n);
        if (IsTopLevel(n) && n->ChildCount() == 0) n->Expanded = true;
        std::vector<PVirtualNode> children;
        for (PVirtualNode c = vstTree->GetFirstChild(n); c; c = vstTree->GetNextSibling(c)) children.push_back(c);
        stack.insert(stack.end(), children.rbegin(), children.rend());
    }
    // With no level to ask for, no answer would come to reset Refreshing; it is reset here and the
    // root object is requested instead.
    if (PendingLevels.Count() == 0) {
        Refreshing = false;
        TimerRefreshingRoot.start();
    } else {
        TimerRefreshing.start();
    }
    ShowNodeState(nullptr);
}

void TfrmObjects4::TimerRefreshingTick() {
    if (!HasSession()) return;
    if (ConnectionBusy(Connection->Socket.get()) || AwaitedLevels.Count() > 0) return;
    TimerRefreshing.stop();
    // Ends once a request is in flight. RequestChildren also returns true when it had nothing to
    // send, and then the next node gets its turn.
    while (PendingLevels.Count() > 0 && AwaitedLevels.Count() == 0) {
        PVirtualNode node = static_cast<PVirtualNode>(PendingLevels.Nodes.front());
        PendingLevels.RemoveNode(node);
        // The merge of an upper level may have deleted a node queued earlier.
        if (!Nodes->Contains(node)) continue;
        if (!RequestChildren(node)) {
            TimerRefreshing.start();
            return;
        }
    }
    if (PendingLevels.Count() > 0) TimerRefreshing.start();
    ShowNodeState(nullptr);
}

void TfrmObjects4::TimerRefreshingRootTick() {
    if (!Connection) {
        TimerRefreshingRoot.stop();
        return;
    }
    if (ConnectionBusy(Connection->Socket.get())) return;
    TimerRefreshingRoot.stop();
    // Ends the state set by UpOneLevel, so its loading text goes and the command can run again.
    UpRoot = false;
    UpRootKey = {};
    PVirtualNode first = vstTree->GetFirst();
    if (!first) {
        CloseLater();
        return;
    }
    RequestObject(first);
    TimerDetail.start();
}

void TfrmObjects4::RefreshCurrent() {
    // Unposted changes first: posted or dropped, the object is not reloaded now.
    if (acPost->isEnabled() && !closing_) {
        const int answer = ConfirmSysEdit();
        if (answer == IDYES)
            acPostExecute();
        else if (answer == IDNO)
            acCancelExecute();
        return;
    }
    ClearCurrentDetail();
    FocusKey = {};
    RequestObject(vstTree->FocusedNode());
}

void TfrmObjects4::DoRefreshEvent(const TRefreshEvent& event, int, int& status) {
    // 1 reports the event as taken, kinds without a case included; 2 reports that refresh is not
    // enabled at the moment.
    status = 1;
    UpdateActions();
    if (!acRefresh->isEnabled()) {
        status = 2;
        return;
    }
    const TRPL_KEYS& keys = event.Key.Keys;
    switch (event.Key.Kind) {
    case 0:
    case 1:
    case 7: RefreshTree(); break;
    case 3:
        if (keys.empty()) {
            RefreshTree();
            break;
        }
        for (const TRPL_KEY& key : keys)
            if (PVirtualNode node = FindNode(key)) {
                PreviewLoaded = SysEditLoaded = HistoryLoaded = false;
                RequestObject(node);
                if (detailVisible_ && node == vstTree->FocusedNode()) ShowDetailPage();
            }
        break;
    case 4:
    case 5:
    case 6:
        // Two keys reload the level under the second one, a single key the level that its node
        // stands in: {A, B} asks for the children of B, {A} for A and its siblings. Any other
        // count refreshes the whole tree.
        if (keys.size() == 2) {
            if (PVirtualNode node = FindNode(keys[1])) QueueLevelLoad(node, true);
        } else if (keys.size() == 1) {
            PVirtualNode node = FindNode(keys[0]);
            if (node && !IsTopLevel(node)) QueueLevelLoad(node->Parent, true);
        } else {
            RefreshTree();
        }
        break;
    case 12:
        if (detailVisible_) {
            PreviewLoaded = false;
            ShowDetailPage();
        }
        break;
    default: break;
    }
}

}  // namespace kx
