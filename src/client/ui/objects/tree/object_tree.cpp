// The objects window's tree: node texts, rooting, requests of objects and
// levels, sorting and the navigation actions.
#include <QFontMetrics>
#include <QScrollBar>

#include <algorithm>

#include "client/core/connections/connection_data.h"
#include "client/core/connections/connection_rec.h"
#include "client/core/records/record_keys.h"
#include "client/core/session/open_databases.h"
#include "client/ui/objects/objects_window.h"
#include "common/ui/model/component_model.h"
#include "common/language/language_manager.h"
#include "common/logging/logger.h"
#include "common/text/str_utils.h"

namespace kx {

namespace {

std::string ObjectKeyParam(const TRPL_KEY& key) { return "\"key=" + KeyToStr(key) + "\""; }

std::string ObjectClassAndName(const TObjectData& data) { return TrimWhiteSpace(data.ClassName + " " + data.Name); }

}  // namespace

// Null also for a node that is no longer in Nodes, so callers can test a kept pointer with it.
TObjectData* TfrmObjects4::NodeData(PVirtualNode node) const {
    return node && Nodes && Nodes->Contains(node) ? &Nodes->Data(node) : nullptr;
}

bool TfrmObjects4::IsTopLevel(PVirtualNode node) const { return node && node->Parent == vstTree->RootNode(); }

std::string TfrmObjects4::RecordText(const TObjectData& data) const {
    // A record with neither key is the database root, shown by its connection's name.
    if (data.Key.IsEmpty() && data.ParentKey.IsEmpty()) return ConnectionDisplayName(Connection);
    return GetDbVersion() >= 4 ? data.Name : ObjectClassAndName(data);
}

std::string TfrmObjects4::NodeText(PVirtualNode node) const {
    const TObjectData* data = NodeData(node);
    return data ? RecordText(*data) : std::string();
}

// Covers a requested object, a queued or awaited level and, while UpRoot is set, the top-level
// nodes.
std::string TfrmObjects4::NodeStaticText(PVirtualNode node) const {
    const bool loading = node == LoadingNode || (UpRoot && IsTopLevel(node)) || PendingLevels.ContainsNode(node) ||
                         AwaitedLevels.ContainsNode(node);
    return loading ? "(" + LangConst("PG_LOADINGDATA") + ")" : std::string();
}

std::string TfrmObjects4::NodeHint(PVirtualNode node, int availableWidth) const {
    const TObjectData* data = NodeData(node);
    if (!data) return {};
    const std::string text = ObjectClassAndName(*data);
    const QRect cell = vstTree->CellRect(node, 0);
    // Counted from the tree's left edge, as cell.left holds the indentation. Text 120, icon 16,
    // left 38 and margin 4 need 120 + 16 + 38 + 8 + 2 = 184, so at 180 available the name goes
    // into the hint and at 184 it does not.
    const int needed = QFontMetrics(vstTree->font()).horizontalAdvance(ToQString(text)) + vstTree->iconSize().width() +
                       cell.left() + 2 * vstTree->TextMargin + 2;
    std::string hint = needed > availableWidth ? text : std::string();
    if (!data->Note.empty()) hint += hint.empty() ? data->Note : "\r\n\r\n" + data->Note;
    return hint;
}

PVirtualNode TfrmObjects4::FindNode(const TRPL_KEY& key) const {
    PVirtualNode focused = vstTree->FocusedNode();
    if (const TObjectData* data = NodeData(focused); data && SameKey(data->Key, key)) return focused;
    for (PVirtualNode n = vstTree->GetFirst(); n; n = vstTree->GetNext(n))
        if (SameKey(NodeData(n)->Key, key)) return n;
    return nullptr;
}

PVirtualNode TfrmObjects4::FindChildNode(PVirtualNode parent, const TRPL_KEY& key) const {
    // Null stands for the first top-level node here, not for the top level as in SortLevel.
    if (!parent) parent = vstTree->GetFirst();
    if (!parent) return nullptr;
    for (PVirtualNode n = vstTree->GetFirstChild(parent); n; n = vstTree->GetNextSibling(n))
        if (SameKey(NodeData(n)->Key, key)) return n;
    return nullptr;
}

void TfrmObjects4::FocusTreeNode(PVirtualNode node) {
    vstTree->clearSelection();
    vstTree->SetFocusedNode(node);
    if (node) vstTree->scrollTo(vstTree->currentIndex());
}

void TfrmObjects4::ShowNodeState(PVirtualNode) {
    vstTree->viewport()->update();
    UpdateActions();
}

// ------------------------------------------------------------------ rooting and requests

void TfrmObjects4::ShowFromObject(const TRPL_KEY* key) {
    if (!Connection) return;
    ResetNavigation(true);
    PVirtualNode node = nullptr;
    {
        TTreeUpdate<TObjectData> update(*Nodes);
        Nodes->Clear();
        lastFocused_ = nullptr;
        node = static_cast<PVirtualNode>(Nodes->AddChild(nullptr));
        TObjectData& data = Nodes->Data(node);
        data.Key = key ? *key : TRPL_KEY{};
        // Whether there are children is not known yet. With 0 TreeExpanding would return and the
        // SetExpanded below would ask for nothing.
        data.HasChildren = 1;
    }
    FocusTreeNode(node);
    // Sends nothing for an empty key; the database root gets only its level, through the
    // expansion.
    RequestObject(node);
    vstTree->SetExpanded(node, true);
}

void TfrmObjects4::RequestObject(PVirtualNode node) {
    const TObjectData* data = NodeData(node);
    if (!data || data->Key.IsEmpty()) return;
    LoadingNode = node;
    std::string sol;
    AddSolIdParam(0, sol);
    SendCommand("getObject", ObjectKeyParam(data->Key) + sol);
    if (IsTopLevel(node) && GetDbVersion() < 4) TimerPath.start();
    ShowNodeState(node);
}

void TfrmObjects4::TimerPathTick() {
    TimerPath.stop();
    if (!HasSession()) return;
    PVirtualNode first = vstTree->GetFirst();
    if (!first) {
        TimerPath.start();
        return;
    }
    std::string sol;
    AddSolIdParam(0, sol);
    SendCommand("getObjectPath", ObjectKeyParam(NodeData(first)->Key) + sol);
}

void TfrmObjects4::TreeExpanding(PVirtualNode node) {
    TObjectData* data = NodeData(node);
    if (!Connection || !data || levelLoading_ > 0) return;
    // Loaded children are not asked for again, except while UpRoot is set: the new root then holds
    // just the former root, and its other children are still to come.
    if (Refreshing || (node->ChildCount() > 0 && !UpRoot) || !data->HasChildren) return;
    QueueLevelLoad(node, ExpandingAll || ConnectionBusy(Connection->Socket.get()));
    // FocusTreeNode clears the selection, so a selection of several rows is left alone.
    if (!ExpandingAll && node != vstTree->FocusedNode() && vstTree->selectionModel()->selectedRows().size() <= 1)
        FocusTreeNode(node);
}

void TfrmObjects4::TreeCollapsed(PVirtualNode node) {
    if (LookupPosition() > 0) SetLookupPosition(0);
    (void)node;
}

// With defer off and an empty queue the request goes out at once; a second entry makes the count 2
// and leaves both to TimerRefreshing, which takes them from the front.
void TfrmObjects4::QueueLevelLoad(PVirtualNode node, bool defer) {
    PendingLevels.AddNode(node);
    if (defer || PendingLevels.Count() > 1) {
        TimerRefreshing.start();
    } else {
        RequestChildren(node);
        // Removed after the request, when a node that was asked for is in AwaitedLevels already,
        // so its loading text does not lapse in between.
        PendingLevels.RemoveNode(node);
    }
    ShowNodeState(node);
}

// False means no session or a failed send, so the caller stops its loop; a node with nothing to
// ask for returns true and adds no awaited level.
bool TfrmObjects4::RequestChildren(PVirtualNode node) {
    if (!HasSession()) return false;
    try {
        const TObjectData* data = NodeData(node);
        if (!data) return true;
        // A node with children is asked even if HasChildren is 0, as the merge of the answer is
        // what removes them.
        if (data->HasChildren || node->ChildCount() > 0) {
            const std::string keyText = data->Key.IsEmpty() ? std::string() : ObjectKeyParam(data->Key);
            if (OpenDatabase->Themes.ThemeCount() == OpenDatabase->Themes.CheckedThemeCount()) {
                std::string sol;
                if (keyText.empty()) {
                    // The database root: the solution alone, without a comma.
                    AddSolIdParam(1, sol);
                    if (!sol.empty()) sol.pop_back();
                } else {
                    AddSolIdParam(0, sol);
                }
                SendCommand("getObjectChildren", keyText + sol);
            } else {
                std::string sol;
                AddSolIdParam(0, sol);
                SendStream(OpenDatabase->WriteCheckedThemeKeys(), "getObjectChildrenByThemes", keyText + sol);
            }
            // Noted after sending, so an exception there does not leave a level awaited that gets
            // no answer.
            AwaitedLevels.AddNode(node);
            ShowNodeState(node);
        }
        return true;
    } catch (const std::exception& e) {
        LogMsg(std::string("RequestChildren: ") + e.what());
        // Put off through the event loop, because the callers still work on PendingLevels when
        // this returns.
        QTimer::singleShot(100, this, [this] { ResetNavigation(true); });
        return false;
    }
}

// ------------------------------------------------------------------ order

void TfrmObjects4::RestoreNodeExpansion(PVirtualNode parent) {
    // Carries the nodes' own Expanded flags over to the view after a move. Nothing is visited
    // below a collapsed node, so flags there stay unapplied.
    for (PVirtualNode n = vstTree->GetFirstChild(parent); n; n = vstTree->GetNextSibling(n))
        if (n->Expanded && n->ChildCount() > 0) {
            vstTree->SetExpanded(n, true);
            RestoreNodeExpansion(n);
        }
}

void TfrmObjects4::SortLevel(PVirtualNode parent) {
    const TObjectSortOptions options = SortOptions();
    // Keeps TreeExpanding quiet should the view expand nodes during the sort.
    ++levelLoading_;
    vstTree->SortChildren(parent, [&](PVirtualNode a, PVirtualNode b) {
        return CompareObjectNodes(*NodeData(a), *NodeData(b), options) < 0;
    });
    --levelLoading_;
}

// ------------------------------------------------------------------ navigation

void TfrmObjects4::UpOneLevel() {
    // UpRoot blocks a second step until TimerRefreshingRootTick has reset it.
    if (!Connection || UpRoot) return;
    vstTree->clearSelection();
    PVirtualNode focused = vstTree->FocusedNode();
    if (focused && !IsTopLevel(focused)) {
        PVirtualNode parent = focused->Parent;
        FocusTreeNode(parent);
        vstTree->SetExpanded(parent, true);
        return;
    }
    PVirtualNode first = vstTree->GetFirst();
    if (!first) return;
    // A copy, since nodes are added and moved below while its keys are still read.
    const TObjectData old = *NodeData(first);
    // An ID of 0 means there is no parent to root the tree at.
    if (old.ParentKey.ID == 0) return;
    UpRoot = true;
    UpRootKey = old.Key;
    PVirtualNode root = nullptr;
    {
        TTreeUpdate<TObjectData> update(*Nodes);
        root = static_cast<PVirtualNode>(Nodes->AddChild(nullptr));
        TObjectData& data = Nodes->Data(root);
        data.HasChildren = 1;
        data.Key = old.ParentKey;
        data.ImageIndex = -1;
        // The old root moves with its loaded subtree, so only the new root's level has to be asked
        // for.
        vstTree->MoveTo(first, root);
        RestoreNodeExpansion(root);
    }
    vstTree->SetExpanded(root, true);
    FocusTreeNode(root);
    TimerRefreshingRoot.start();
}

void TfrmObjects4::CollapseAll() {
    PVirtualNode focused = vstTree->FocusedNode();
    vstTree->clearSelection();
    vstTree->collapseAll();
    // collapseAll changes the view; RefreshTree and RestoreNodeExpansion read the node flags,
    // which are brought in line here.
    for (PVirtualNode n = vstTree->GetFirst(); n; n = vstTree->GetNext(n)) n->Expanded = false;
    if (focused) {
        FocusTreeNode(focused);
        vstTree->SetExpanded(focused, false);
    }
}

void TfrmObjects4::CollapsePartial() {
    vstTree->collapseAll();
    for (PVirtualNode n = vstTree->GetFirst(); n; n = vstTree->GetNext(n)) n->Expanded = false;
    vstTree->clearSelection();
    FocusTreeNode(vstTree->GetFirst());
    for (PVirtualNode n = vstTree->GetFirst(); n; n = vstTree->GetNextSibling(n)) vstTree->SetExpanded(n, true);
}

void TfrmObjects4::ExpandAll() {
    PVirtualNode focused = vstTree->FocusedNode();
    if (!focused) return;
    ExpandingAll = true;
    RestoreKey = DetailKey;
    MergeFocusNode = nullptr;
    // Only the focused node is queued; MergeChildren queues the rest level by level as the answers
    // come.
    PendingLevels.AddNode(focused);
    TimerExpandAll.start();
}

void TfrmObjects4::TimerExpandAllTick() {
    if (!HasSession() || !ExpandingAll) {
        TimerExpandAll.stop();
        return;
    }
    if (ConnectionBusy(Connection->Socket.get())) return;
    TimerExpandAll.stop();
    // Unlike TimerRefreshingTick this sends the whole queue without waiting for an answer in
    // between.
    while (PendingLevels.Count() > 0) {
        PVirtualNode node = static_cast<PVirtualNode>(PendingLevels.Nodes.front());
        PendingLevels.RemoveNode(node);
        if (!Nodes->Contains(node)) continue;
        if (!RequestChildren(node)) {
            TimerExpandAll.start();
            return;
        }
    }
    // If no node had a level to ask for, no answer will come to finish the expansion, so it is
    // done here.
    if (AwaitedLevels.Count() == 0) FinishExpandAll();
}

void TfrmObjects4::FinishExpandAll() {
    ExpandingAll = false;
    PVirtualNode target = nullptr;
    if (!RestoreKey.IsEmpty()) {
        target = FindNode(RestoreKey);
        RestoreKey = {};
    }
    // The object shown at the start wins; the node found by FocusKey is only the second choice.
    if (!target && MergeFocusNode && Nodes->Contains(MergeFocusNode)) target = MergeFocusNode;
    MergeFocusNode = nullptr;
    // Fully expanded: the node to focus with everything below it, else the whole tree.
    for (PVirtualNode n = target ? target : vstTree->GetFirst(); n; n = vstTree->GetNext(n)) {
        bool inside = !target || n == target;
        for (PVirtualNode p = n->Parent; p && !inside; p = p->Parent) inside = p == target;
        // GetNext goes through a subtree before what follows it, so the first node outside the
        // target's subtree ends the loop. For T with children a and b followed by U, the parents
        // of U do not include T and the walk stops there.
        if (!inside) break;
        if (n->ChildCount() > 0) vstTree->SetExpanded(n, true);
    }
    if (target) FocusTreeNode(target);
    FocusKey = {};
    TimerExpandAll.stop();
    UpdateActions();
}

}  // namespace kx
