// Objects that leave the tree or move in it: deleted objects, moved and
// reordered objects, and the nodes' removal from the level lists.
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

// ------------------------------------------------------------------ deleted and moved objects

void TfrmObjects4::ForgetNode(PVirtualNode node) {
    // Clears the window's references to the node and its whole subtree. It walks the tree links
    // and reads node data, so it has to run before the nodes are deleted.
    for (PVirtualNode n = node; n;) {
        PendingLevels.RemoveNode(n);
        // The awaited level is looked up by key and its node replaced with null, whereas the
        // pending entry is removed by node.
        if (const TObjectData* data = NodeData(n)) AwaitedLevels.ReplaceNode(data->Key, nullptr);
        if (n == LoadingNode) LoadingNode = nullptr;
        if (n == lastFocused_) lastFocused_ = nullptr;
        if (n == MergeFocusNode) MergeFocusNode = nullptr;
        if (n == LocateNode) LocateNode = nullptr;
        if (n == EditNode) EditNode = nullptr;
        // Depth first inside the node's subtree only.
        PVirtualNode next = vstTree->GetFirstChild(n);
        // At a leaf the walk climbs until some ancestor has a next sibling, but never looks for a
        // sibling of the starting node. For A with children B and D, and C under B, the order is
        // A, B, C, D; from D the climb reaches A and ends.
        if (!next)
            for (PVirtualNode up = n; up && up != node && !next; up = up->Parent) next = vstTree->GetNextSibling(up);
        n = next;
    }
}

void TfrmObjects4::DeleteTreeNode(PVirtualNode node) {
    // A node that an earlier deletion has already taken out of the tree is ignored.
    if (!node || !Nodes->Contains(node)) return;
    ForgetNode(node);
    Nodes->DeleteNode(node);
}

PVirtualNode TfrmObjects4::RemoveObjectNode(PVirtualNode node, bool& topLevel) {
    // For a top-level node no neighbour is offered; the flag tells the caller to refresh the root
    // instead.
    topLevel = IsTopLevel(node);
    if (topLevel) {
        DeleteTreeNode(node);
        return nullptr;
    }
    // The node to focus is chosen while the links still exist: the next sibling, else the previous
    // one, else the parent.
    PVirtualNode next = vstTree->GetNextSibling(node);
    if (!next) next = vstTree->GetPreviousSibling(node);
    if (!next) next = node->Parent;
    DeleteTreeNode(node);
    return next;
}

void TfrmObjects4::LoadDeletedObjects(const std::string& stream) {
    bool topRemoved = false;
    PVirtualNode focus = nullptr;
    {
        // The block ends the tree update before the code below moves the focus or starts the
        // timer.
        TTreeUpdate<TObjectData> update(*Nodes);
        const XmlDocument doc = LoadXMLDocumentFromStream(stream);
        const std::string database = Connection->Server.str() + "_" + Connection->Alias.str();
        try {
            if (HasDocumentElement(doc))
                for (const XmlNode& row : doc.root().children("R")) {
                    TRPL_KEY key;
                    ReadRplKey(row, key, KeyNames(ktOBJECTS, GetDbVersion()));
                    // The template is removed first, since it may exist for an object that the
                    // tree does not show.
                    RemoveUserObjectTemplate(UserObjectTemplates(), database, key);
                    if (key.ID == 0) continue;
                    if (PVirtualNode node = FindNode(key)) {
                        bool top = false;
                        // Each removed node overwrites the candidate, so the last one decides. A
                        // later row may delete the candidate itself, which is why Nodes->Contains
                        // is asked before focusing.
                        focus = RemoveObjectNode(node, top);
                        topRemoved = topRemoved || top;
                    }
                }
        } catch (const std::exception&) {
            // the rows read so far stay removed
        }
    }
    // A root refresh takes precedence over focusing a neighbour as soon as one top-level object
    // was removed.
    if (topRemoved) {
        TimerRefreshingRoot.start();
    } else if (focus && Nodes->Contains(focus)) {
        FocusTreeNode(focus);
    }
    Announce(5, {}, true);
}

void TfrmObjects4::ObjectDeleted(const std::string& params) {
    const TRPL_KEY key = KeyFromParams(params);
    RemoveUserObjectTemplate(UserObjectTemplates(), Connection->Server.str() + "_" + Connection->Alias.str(), key);
    if (PVirtualNode node = FindNode(key)) {
        bool top = false;
        PVirtualNode focus = RemoveObjectNode(node, top);
        if (top)
            TimerRefreshingRoot.start();
        else if (focus)
            FocusTreeNode(focus);
    }
    Announce(5, {key}, false);
}

void TfrmObjects4::LoadMovedObjects(const std::string& stream) {
    const XmlDocument doc = LoadXMLDocumentFromStream(stream);
    if (!HasDocumentElement(doc)) return;
    const int gen = GetDbVersion();
    TRPL_KEY newParent, last;
    bool parentKnown = false;
    {
        TTreeUpdate<TObjectData> update(*Nodes);
        bool first = true;
        for (const XmlNode& row : doc.root().children("R")) {
            TRPL_KEY key;
            ReadRplKey(row, key, KeyNames(ktOBJECTS, gen));
            if (key.ID == 0) continue;
            // In 4.x the key takes the window's solution, so that lookups and FocusKey use a
            // complete key.
            if (gen >= 4) key.DbID = SolId;
            // The new parent is read from the first usable row only and applied to the whole
            // answer.
            if (first) {
                first = false;
                ReadRplKey(row, newParent, KeyNames(ktOBJECT_PARENT, gen));
                // The solution is filled in only beside a real parent id, so a missing parent
                // still counts as empty.
                if (gen >= 4 && newParent.ID != 0 && newParent.DbID == 0) newParent.DbID = SolId;
                parentKnown = !newParent.IsEmpty();
            }
            last = key;
            PVirtualNode node = FindNode(key);
            if (!node) continue;
            // The old level needs its own reload only if the object left it or the new parent is
            // unknown. When the parent is unchanged, the step after the loop reloads that level
            // once for all rows.
            if (!(parentKnown && SameKey(newParent, NodeData(node)->ParentKey)) && !IsTopLevel(node)) {
                PVirtualNode parent = node->Parent;
                NodeData(parent)->HasChildren = 1;
                PendingLevels.AddNode(parent);
                TimerRefreshing.start();
            }
            // The node is dropped rather than moved; it returns when its new parent's level is
            // loaded.
            DeleteTreeNode(node);
        }
        Announce(7, {}, false);
    }
    if (PVirtualNode parent = parentKnown ? FindNode(newParent) : nullptr) {
        // The last object moved is to be focused, but its node is gone by now, so only the key is
        // remembered until the level arrives.
        FocusKey = last;
        NodeData(parent)->HasChildren = 1;
        PendingLevels.AddNode(parent);
        // This flag makes ProcessStream hand the children's answer to LoadChildrenRefresh.
        Refreshing = true;
        TimerRefreshing.start();
    }
    ShowNodeState(nullptr);
}

void TfrmObjects4::ReloadAfterMove(const TRPL_KEY& key, const TRPL_KEY& newParentKey) {
    TTreeUpdate<TObjectData> update(*Nodes);
    PVirtualNode node = FindNode(key);
    if (!node) return;
    PVirtualNode newParent = nullptr;
    // An empty parent key means that the object stayed under its parent and only its order
    // changed, so that parent's level is reloaded. At the top level there is no parent node to
    // reload, and nothing happens.
    if (newParentKey.IsEmpty()) {
        if (IsTopLevel(node)) return;
        newParent = node->Parent;
    } else {
        newParent = FindNode(newParentKey);
    }
    FocusKey = key;
    // The new parent may have had no children before; it has at least this one now.
    if (newParent) NodeData(newParent)->HasChildren = 1;
    // Both the level left and the level entered are queued. Unlike in LoadMovedObjects the node
    // stays in place until the reload. If the new parent is not in the tree, only the old level is
    // queued.
    if (!IsTopLevel(node)) PendingLevels.AddNode(node->Parent);
    if (newParent) PendingLevels.AddNode(newParent);
    TimerRefreshing.start();
    ShowNodeState(node);
}

}  // namespace kx
