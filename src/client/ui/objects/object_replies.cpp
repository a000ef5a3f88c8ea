// The objects window's server replies: objects and levels into the tree,
// deleted and moved objects, the refresh of the whole tree (one level
// request in flight at a time), refresh events and failures.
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

namespace {

std::string ReplyName(const std::string& text, std::string& rest) {
    const size_t blank = text.find(' ');
    rest = blank == std::string::npos ? std::string() : text.substr(blank + 1);
    return text.substr(0, blank);
}

XmlNode FirstRow(const XmlDocument& doc) { return doc.root().child("R"); }

bool StartsWithCommand(const std::string& text, std::string_view command) {
    return text.size() >= command.size() && SameTextAscii(std::string_view(text).substr(0, command.size()), command);
}

}  // namespace

// The position of a parse error and its reason, as the format errors show them.
void TfrmObjects4::FormatError(const std::string& reply, const std::string& stream, const std::string& detail) {
    std::string text = detail;
    if (text.empty()) {
        const TXMLParseErrorRec error = ReadXMLParseError(stream);
        text = error.Reason + "\r\nFilePos: " + std::to_string(error.FilePos);
    }
    ShowMessage(mtError, "Interní chyba - vadný formát datového paketu " + reply + ".", text);
}

// ------------------------------------------------------------------ text replies

void TfrmObjects4::ProcessCommand(TPrcResponse& response) {
    if (!HasSession()) return;
    const std::string& event = response.Event;
    const std::string& text = response.Params;
    const auto is = [&](const char* name) { return SameTextAscii(event, name); };
    if (is("classPath")) {
        if (!DetailKey.IsEmpty() && FindNode(DetailKey)) {
            DetailClassPath = text;
            vstSysEdit->viewport()->update();
        }
    } else if (is("rowsAffected")) {
        if (!LoadingNode) return;
        PVirtualNode node = LoadingNode;
        LoadingNode = nullptr;
        if (detailVisible_) {
            ClearCurrentDetail();
            vstTree->SetFocusedNode(nullptr);
            FocusTreeNode(node);
            TimerDetail.start();
        }
        ShowNodeState(node);
    } else if (is("objectDeleted")) {
        ObjectDeleted(text);
    } else if (is("objectMoved")) {
        const TRPL_KEY key = KeyFromParams(text);
        ReloadAfterMove(key, KeyFromNamedParam("parentKey", text));
        Announce(7, {key}, false);
    } else if (is("objectIndexChanged")) {
        const TRPL_KEY key = KeyFromParams(text);
        ReloadAfterMove(key, {});
        Announce(7, {key}, false);
    } else if (is("objectsRelationLinked")) {
        if (!detailVisible_) return;
        const TRPL_KEY from = KeyFromNamedParam("ObjectKeyFrom", text), to = KeyFromNamedParam("ObjectKeyTo", text);
        if (!SameKey(from, DetailKey) && !SameKey(to, DetailKey)) return;
        if (PVirtualNode group = FindSysEditGroup(secRelations)) {
            DeleteSysEditChildren(group);
            SysEditRow(group)->LoadMark = slmDue;
            TimerSysEditGroups.start();
        }
        if (PreviewLoaded) {
            PreviewLoaded = false;
            TimerPreviews.start();
        }
    } else if (is("objectHistoryDeleted")) {
        TimerObjHistRefresh.start();
    } else if (is("commandFail") || is("commandWarning") || is("Error")) {
        CommandFailed(response, true);
    } else if (is("cli_canceled")) {
        LevelCanceled(text);
        if (!StartsWithCommand(text, "getObjectChildren")) CommandFailed(response, false);
    }
}

void TfrmObjects4::CommandFailed(const TPrcResponse& response, bool withMessage) {
    LookupRunning = false;
    if (Locating) {
        Locating = false;
        return;
    }
    if (LoadingNode) {
        PVirtualNode node = LoadingNode;
        LoadingNode = nullptr;
        ShowNodeState(node);
    } else if (UpRoot) {
        UpRoot = false;
        UpRootKey = {};
    }
    TimerSysEditGroups.stop();
    const std::string last = LastCommand();
    if (SameTextAscii(last, "deleteObjectHistory")) TimerObjHistRefresh.start();
    if (!withMessage) return;
    const std::string& text = response.Params;
    if (text.find("EXCEPT_CHILD_TYPE") != std::string::npos)
        ShowMessage(mtWarning, "Požadované umístění objektu není povoleno \\n(pravidlo dle typu objektu).");
    else if (text.find("EXCEPT_FLAG_TREE_2") == std::string::npos)
        ShowMessage(mtWarning, "Chyba při zpracování příkazu '" + last + "' .", text);
    else
        ShowMessage(mtError, LangConst("STR_EXCEPT_FLAG_TREE_2",
                                       "Vybrané umístění nesmí obsahovat podřízené objekty\n(pravidlo omezení stromu)."));
}

// A level request that the client dropped: its node leaves both lists, so
// it can be expanded again and the refresh comes back.
void TfrmObjects4::LevelCanceled(const std::string& text) {
    LogMsg("cli_canceled: " + text);
    if (!StartsWithCommand(text, "getObjectChildren")) return;
    const size_t blank = text.find(' ');
    const TRPL_KEY key = KeyFromParams(blank == std::string::npos ? std::string() : text.substr(blank + 1));
    TTreeUpdate<TObjectData> update(*Nodes);
    PVirtualNode node = static_cast<PVirtualNode>(PendingLevels.FindNodeByKey(key));
    if (!node) node = static_cast<PVirtualNode>(AwaitedLevels.FindNodeByKey(key));
    PendingLevels.RemoveKey(key);
    AwaitedLevels.RemoveKey(key);
    if (!node) return;
    if (node == LoadingNode) LoadingNode = nullptr;
    ++levelLoading_;
    if (node->ChildCount() == 0) vstTree->SetExpanded(node, false);
    --levelLoading_;
    ShowNodeState(node);
}

void TfrmObjects4::Announce(int kind, const TRPL_KEYS& keys, bool whole) {
    TRefreshEvent event;
    event.Sender = this;
    event.SenderType = rstWindow;
    event.Key = whole ? TDataKey::Whole(Connection, kind) : TDataKey::ForKeys(Connection, keys, kind);
    BroadcastRefresh(event);
}

// ------------------------------------------------------------------ data blocks

void TfrmObjects4::ProcessStream(TPrcResponse& response) {
    if (!HasSession()) return;
    std::string rest;
    const std::string name = ReplyName(response.StreamName, rest);
    const std::string& stream = response.Stream;
    const auto is = [&](const char* reply) { return SameTextAscii(name, reply); };
    if (is("object")) {
        const bool times = AwaitTimes;
        AwaitTimes = false;
        LoadObjectFromStream(stream, times);
    } else if (is("objectChildren")) {
        const TRPL_KEY parent = KeyFromParams(rest);
        if (Refreshing)
            LoadChildrenRefresh(parent, stream);
        else if (ExpandingAll)
            LoadChildrenExpandAll(parent, stream);
        else
            LoadChildren(parent, stream);
    } else if (is("deletedObjects")) {
        LoadDeletedObjects(stream);
    } else if (is("movedObjects") || is("objectsIndexChanged")) {
        LoadMovedObjects(stream);
    } else if (is("objectSysEdit")) {
        ReadSysEditAnswer(rest, stream);
    }
    // HistoryForObject: the history page lists nothing yet.
}

void TfrmObjects4::LoadObjectFromStream(const std::string& stream, bool times) {
    const char* reply = times ? "Note" : "object";
    struct TEnd {
        TfrmObjects4& w;
        ~TEnd() {
            w.LoadingNode = nullptr;
            w.ShowNodeState(nullptr);
        }
    } end{*this};
    TTreeUpdate<TObjectData> update(*Nodes);
    const XmlDocument doc = LoadXMLDocumentFromStream(stream);
    if (!HasDocumentElement(doc)) {
        FormatError(reply, stream);
        return;
    }
    const int gen = GetDbVersion();
    const XmlNode row = FirstRow(doc);
    const auto recordNotFound = [&](PVirtualNode node) {
        ClearCurrentDetail();
        DeleteTreeNode(node);
        ShowMessage(mtWarning, LangConst("MT_RECORDNOTFOUND"));
        if (!vstTree->GetFirst()) CloseLater();
    };
    if (!row) {
        if (LoadingNode) recordNotFound(LoadingNode);
        return;
    }
    if (!LoadingNode) {
        TRPL_KEY key;
        ReadRplKey(row, key, KeyNames(ktOBJECTS, gen));
        LoadingNode = FindNode(key);
        if (!LoadingNode) return;
    }
    PVirtualNode node = LoadingNode;
    TObjectData& data = Nodes->Data(node);
    ReadObjectData(gen, row, &data, !times);
    if (times) LoadingNode = nullptr;
    if (data.StateFlag == 1) {
        if (vstTree->RootNode()->ChildCount() == 1 && IsTopLevel(node))
            recordNotFound(node);
        else
            DeleteTreeNode(node);
        return;
    }
    data.ImageIndex = OpenDatabase->IconImageIndex(data.IconKey);
    if (times) {
        vstTree->viewport()->update();
        vstSysEdit->viewport()->update();
        return;
    }
    SortLevel(IsTopLevel(node) ? nullptr : node->Parent);
    if (!FocusKey.IsEmpty() && SameKey(FocusKey, data.Key)) FocusTreeNode(node);
    TimerDetail.start();
}

void TfrmObjects4::LoadChildren(const TRPL_KEY& parentKey, const std::string& stream) {
    // A level asked for before the tree was rooted anew has no node any more.
    if (!AwaitedLevels.FindNodeByKey(parentKey) && !FindNode(parentKey)) {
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

PVirtualNode TfrmObjects4::MergeChildren(const std::string& stream, const TRPL_KEY& parentKey, bool recurse) {
    PVirtualNode parent = static_cast<PVirtualNode>(AwaitedLevels.FindNodeByKey(parentKey));
    if (!parent) parent = FindNode(parentKey);
    if (!parent) return nullptr;
    AwaitedLevels.RemoveKey(parentKey);
    TTreeUpdate<TObjectData> update(*Nodes);
    struct TLoading {
        int& depth;
        explicit TLoading(int& d) : depth(d) { ++depth; }
        ~TLoading() { --depth; }
    } loading(levelLoading_);
    std::set<PVirtualNode> stale;
    for (PVirtualNode n = vstTree->GetFirstChild(parent); n; n = vstTree->GetNextSibling(n)) stale.insert(n);
    XmlDocument doc;
    try {
        doc = LoadXMLDocumentFromStream(stream);
    } catch (const std::exception& e) {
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
        LocateObject(RestoreKey);
        RestoreKey = {};
    }
    TimerRefreshingRoot.stop();
    UpdateActions();
}

void TfrmObjects4::LoadChildrenExpandAll(const TRPL_KEY& parentKey, const std::string& stream) {
    MergeChildren(stream, parentKey, true);
    if (PendingLevels.Count() > 0)
        TimerExpandAll.start();
    else if (AwaitedLevels.Count() == 0)
        FinishExpandAll();
}

// ------------------------------------------------------------------ deleted and moved objects

void TfrmObjects4::ForgetNode(PVirtualNode node) {
    for (PVirtualNode n = node; n;) {
        PendingLevels.RemoveNode(n);
        if (const TObjectData* data = NodeData(n)) AwaitedLevels.ReplaceNode(data->Key, nullptr);
        if (n == LoadingNode) LoadingNode = nullptr;
        if (n == lastFocused_) lastFocused_ = nullptr;
        if (n == MergeFocusNode) MergeFocusNode = nullptr;
        // Depth first inside the node's subtree only.
        PVirtualNode next = vstTree->GetFirstChild(n);
        if (!next)
            for (PVirtualNode up = n; up && up != node && !next; up = up->Parent) next = vstTree->GetNextSibling(up);
        n = next;
    }
}

void TfrmObjects4::DeleteTreeNode(PVirtualNode node) {
    if (!node || !Nodes->Contains(node)) return;
    ForgetNode(node);
    Nodes->DeleteNode(node);
}

PVirtualNode TfrmObjects4::RemoveObjectNode(PVirtualNode node, bool& topLevel) {
    topLevel = IsTopLevel(node);
    if (topLevel) {
        DeleteTreeNode(node);
        return nullptr;
    }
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
        TTreeUpdate<TObjectData> update(*Nodes);
        const XmlDocument doc = LoadXMLDocumentFromStream(stream);
        const std::string database = Connection->Server.str() + "_" + Connection->Alias.str();
        try {
            if (HasDocumentElement(doc))
                for (const XmlNode& row : doc.root().children("R")) {
                    TRPL_KEY key;
                    ReadRplKey(row, key, KeyNames(ktOBJECTS, GetDbVersion()));
                    RemoveUserObjectTemplate(UserObjectTemplates(), database, key);
                    if (key.ID == 0) continue;
                    if (PVirtualNode node = FindNode(key)) {
                        bool top = false;
                        focus = RemoveObjectNode(node, top);
                        topRemoved = topRemoved || top;
                    }
                }
        } catch (const std::exception&) {
            // the rows read so far stay removed
        }
    }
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
            if (gen >= 4) key.DbID = SolId;
            if (first) {
                first = false;
                ReadRplKey(row, newParent, KeyNames(ktOBJECT_PARENT, gen));
                if (gen >= 4 && newParent.ID != 0 && newParent.DbID == 0) newParent.DbID = SolId;
                parentKnown = !newParent.IsEmpty();
            }
            last = key;
            PVirtualNode node = FindNode(key);
            if (!node) continue;
            if (!(parentKnown && SameKey(newParent, NodeData(node)->ParentKey)) && !IsTopLevel(node)) {
                PVirtualNode parent = node->Parent;
                NodeData(parent)->HasChildren = 1;
                PendingLevels.AddNode(parent);
                TimerRefreshing.start();
            }
            DeleteTreeNode(node);
        }
        Announce(7, {}, false);
    }
    if (PVirtualNode parent = parentKnown ? FindNode(newParent) : nullptr) {
        FocusKey = last;
        NodeData(parent)->HasChildren = 1;
        PendingLevels.AddNode(parent);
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
    if (newParentKey.IsEmpty()) {
        if (IsTopLevel(node)) return;
        newParent = node->Parent;
    } else {
        newParent = FindNode(newParentKey);
    }
    FocusKey = key;
    if (newParent) NodeData(newParent)->HasChildren = 1;
    if (!IsTopLevel(node)) PendingLevels.AddNode(node->Parent);
    if (newParent) PendingLevels.AddNode(newParent);
    TimerRefreshing.start();
    ShowNodeState(node);
}

// ------------------------------------------------------------------ refresh

void TfrmObjects4::RefreshTree() {
    if (PendingLevels.Count() > 0 || AwaitedLevels.Count() > 0 || Refreshing) return;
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
    std::reverse(stack.begin(), stack.end());
    while (!stack.empty()) {
        PVirtualNode n = stack.back();
        stack.pop_back();
        TObjectData* data = NodeData(n);
        if (!data) continue;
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
    while (PendingLevels.Count() > 0 && AwaitedLevels.Count() == 0) {
        PVirtualNode node = static_cast<PVirtualNode>(PendingLevels.Nodes.front());
        PendingLevels.RemoveNode(node);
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
    ClearCurrentDetail();
    FocusKey = {};
    RequestObject(vstTree->FocusedNode());
}

void TfrmObjects4::DoRefreshEvent(const TRefreshEvent& event, int, int& status) {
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
