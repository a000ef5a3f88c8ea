// The object picker's object tree: loading on a key, a top node's own
// record, children level by level, going up, and what a failed request
// releases.
#include <QTimer>
#include <algorithm>
#include <map>

#include "client/core/connections/connection_data.h"
#include "client/core/connections/connection_rec.h"
#include "client/core/records/record_keys.h"
#include "client/core/records/record_readers.h"
#include "client/core/session/open_databases.h"
#include "client/ui/pickers/object_popup.h"
#include "common/text/text_case.h"
#include "common/xml/xml_document.h"

namespace kx {
namespace {

// The DATASET rows of an answer as object records; an unreadable answer gives none.
std::vector<TObjectData> ReadObjectRows(const std::string& stream, int gen, TKartexOpenDatabase* session) {
    std::vector<TObjectData> rows;
    // Errors stop here, so the callers get the rows read up to that point. An answer that cannot
    // be read looks to them like one without rows.
    try {
        const XmlDocument doc = XmlDocument::LoadMemory(stream, "objects");
        if (!doc.root()) return rows;
        for (const XmlNode& row : doc.root().children("R")) {
            TObjectData data;
            if (!ReadObjectData(gen, row, &data)) continue;
            data.ImageIndex = session ? session->IconImageIndex(data.IconKey) : -1;
            rows.push_back(std::move(data));
        }
    } catch (const EKxError&) {
    }
    return rows;
}

}  // namespace

// The focused node is tried first, which saves the walk and also wins if the key is in the tree
// more than once. Otherwise the first match from the top is returned, or null.
PVirtualNode TfrmObjectPopup2::FindTreeKey(const TRPL_KEY& key) const {
    auto* self = const_cast<TfrmObjectPopup2*>(this);
    if (PVirtualNode f = vstTree->FocusedNode(); f && self->TreeData(f) && SameKey(self->TreeData(f)->Key, key))
        return f;
    for (PVirtualNode n = vstTree->GetFirst(); n; n = vstTree->GetNext(n))
        if (self->TreeData(n) && SameKey(self->TreeData(n)->Key, key)) return n;
    return nullptr;
}

// True for a node whose record or children are awaited, and for the top level while a move up is
// under way.
bool TfrmObjectPopup2::IsLoadingText(PVirtualNode node) const {
    return node && (node == LoadingNode || node == TreeIndexCurrent ||
                    (MovedRoot && node->Parent == vstTree->RootNode()));
}

// Takes a node out of the queue of children requests. If it was the one being awaited,
// TreeIndexCurrent is cleared, and RefreshTick may then send the next request.
void TfrmObjectPopup2::RemoveFromIndex(PVirtualNode node) {
    std::erase(TreeIndex, node);
    std::erase(RefreshNodes, node);
    if (TreeIndexCurrent == node) TreeIndexCurrent = nullptr;
}

// Nodes must be deleted through this method. TreeIndex, RefreshNodes, loadingShown_ and
// LoadingNode hold plain pointers, which have to be dropped for the whole subtree before the nodes
// are destroyed.
void TfrmObjectPopup2::DeleteTreeNode(PVirtualNode node) {
    for (PVirtualNode n = node; n;) {
        RemoveFromIndex(n);
        std::erase(loadingShown_, n);
        if (LoadingNode == n) LoadingNode = nullptr;
        // Walk the subtree of node only.
        PVirtualNode next = vstTree->GetNext(n);
        bool inside = false;
        // GetNext runs on past the subtree, so the parents of the next node are followed upwards.
        // If node is not among them, the walk is over.
        for (PVirtualNode p = next; p; p = p->Parent)
            if (p == node) inside = true;
        n = inside ? next : nullptr;
    }
    treeNodes.DeleteNode(node);
}

// Opens the tree on a key, or on the root level if the key is empty. A key already in the tree is
// only focused. Otherwise a top node with nothing but the key is set up, and its record and its
// children are requested separately.
void TfrmObjectPopup2::LoadTree(const TRPL_KEY& key) {
    TreeLoaded = true;
    ReloadOnMissing = false;
    if (!Connection()) return;
    // Requests that were waiting belong to the former tree, so the queue and its flags are emptied
    // first.
    MovedRoot.reset();
    TreeIndex.clear();
    TreeIndexCurrent = nullptr;
    RefreshNodes.clear();
    RefreshingRoot = false;
    TimerRefreshingRoot->stop();
    if (PVirtualNode existing = FindTreeKey(key); existing && !IsEmptyKey(key)) {
        FocusNode(vstTree, existing);
        FirstFocusDone[oppTree] = true;
        return;
    }
    treeNodes.Clear();
    loadingShown_.clear();
    LoadingNode = nullptr;
    LoadingTree = true;
    TopLevelIsRoot = false;
    PTreeNode top = treeNodes.AddChild(nullptr);
    TObjectData& data = treeNodes.Data(top);
    data.Key = key;
    data.HasChildren = 1;
    data.ImageIndex = -1;
    treeNodes.ShowText(static_cast<PVirtualNode>(top));
    // If the object turns out to be missing, ReadObjectAnswer or ReleaseFailedRequest loads the
    // root level instead. That second load has an empty key, so the flag stays down and it cannot
    // repeat.
    ReloadOnMissing = !IsEmptyKey(key);
    auto* node = static_cast<PVirtualNode>(top);
    FocusNode(vstTree, node);
    // With an empty key this sends nothing, and only the children are requested.
    SendObjectRequest(node);
    RequestChildren(node);
    vstTree->viewport()->update();
}

// A top node asks for its own record.
void TfrmObjectPopup2::SendObjectRequest(PVirtualNode node) {
    TObjectData* data = TreeData(node);
    // An empty key has no record of its own. During a move up UpOneLevel has already sent the
    // request.
    if (!data || IsEmptyKey(data->Key) || MovedRoot) return;
    LoadingNode = node;
    UpdateProgress();
    link_.SendCommand("getObject", ObjectKeySolParams(data->Key, solId_));
}

// Sends at once, without waiting for TimerRefreshing. A node stays in TreeIndex until its answer
// comes, because ReadChildrenAnswer looks for it there.
void TfrmObjectPopup2::RequestChildren(PVirtualNode node) {
    if (!Connection() || LoadingView || !TreeData(node)) return;
    // Loaded children are not requested again. A move up is the exception: the new top already
    // holds the old one but still lacks the others.
    if (!node->Children.empty() && !MovedRoot) return;
    if (std::find(TreeIndex.begin(), TreeIndex.end(), node) == TreeIndex.end()) TreeIndex.push_back(node);
    TreeIndexCurrent = node;
    SendChildrenRequest(node);
}

void TfrmObjectPopup2::SendChildrenRequest(PVirtualNode node) {
    const TObjectData& data = *TreeData(node);
    // A 3.x server reads any parameter text as a parent's key: the root level goes without.
    const std::string params =
        GetDbVersion() == 3 && IsEmptyKey(data.Key) ? std::string() : ObjectKeySolParams(data.Key, solId_);
    const TThemeCache* themes = Session() ? &Session()->Themes : nullptr;
    int result;
    // When the checked themes are not the full set, their keys are sent along and the server is
    // asked for children by themes.
    if (GetDbVersion() == 3 && themes && themes->ThemeCount() != themes->CheckedThemeCount())
        result = link_.SendStream(Session()->WriteCheckedThemeKeys(), "getObjectChildrenByThemes", params);
    else
        result = link_.SendCommand("getObjectChildren", params);
    // A refused request must leave the queue, or RefreshTick would wait for its answer and send
    // nothing more.
    if (result == srRefused) RemoveFromIndex(node);
    UpdateProgress();
    vstTree->viewport()->update();
}

// The root node is passed to SortChildren as null, its sign for the top level. SortMode 1 compares
// class and name, 2 the name alone, and other values keep the order given by LevelIndex.
void TfrmObjectPopup2::SortTreeChildren(PVirtualNode parent) {
    const bool desc = false;
    treeNodes.SortChildren(parent == vstTree->RootNode() ? nullptr : parent, [&](PTreeNode a, PTreeNode b) {
        const TObjectData& x = treeNodes.Data(a);
        const TObjectData& y = treeNodes.Data(b);
        auto joined = [](const TObjectData& d) { return LowerCaseUser(d.ClassName + d.Name); };
        bool less;
        if (x.SecurityRoot) {
            less = joined(x) < joined(y);
        } else if (SortMode == 1 || SortMode == 2) {
            // With this option the nodes that have children come first, and the text decides only
            // within the two groups.
            if (WithChildrenFirst && (x.HasChildren != 0) != (y.HasChildren != 0)) return x.HasChildren != 0;
            less = SortMode == 1 ? joined(x) < joined(y) : LowerCaseUser(x.Name) < LowerCaseUser(y.Name);
        } else {
            less = x.LevelIndex < y.LevelIndex;
        }
        return desc ? !less : less;
    });
}

// Fills in the record of the awaited node. If none is awaited, the node is looked up by the key of
// the answer.
void TfrmObjectPopup2::ReadObjectAnswer(const std::string& stream) {
    const std::vector<TObjectData> rows = ReadObjectRows(stream, GetDbVersion(), Session());
    PVirtualNode node = LoadingNode;
    LoadingNode = nullptr;
    if (!node && !rows.empty()) node = FindTreeKey(rows.front().Key);
    if (node) {
        if (!rows.empty() && rows.front().StateFlag != 1) {
            TObjectData& data = *TreeData(node);
            data = rows.front();
            // The new record has just replaced the old one, so the mark is set again and the node
            // can be opened. ReadChildrenAnswer sets it to 0 if no children come.
            data.HasChildren = 1;
            treeNodes.ShowText(node);
            SortTreeChildren(node->Parent);
            if (!FirstFocusDone[oppTree]) {
                FirstFocusDone[oppTree] = true;
                FocusNode(vstTree, node);
            }
            if (LoadingTree && data.ParentKey.ID == 0) vstTree->SetExpanded(node, true);
        } else {
            // Gone or in the recycle bin: the tree starts from the database.
            DeleteTreeNode(node);
            if (ReloadOnMissing) {
                ReloadOnMissing = false;
                LoadTree({});
                return;
            }
        }
    }
    ReloadOnMissing = false;
    // Queued children requests go on if none is under way.
    if (!TreeIndex.empty() && !TreeIndexCurrent) TimerRefreshing->start();
}

// Finds the parent by the key in params, not by TreeIndexCurrent, and ignores an answer whose node
// has left the queue. Nodes being refreshed are merged; the others get their children anew.
void TfrmObjectPopup2::ReadChildrenAnswer(const std::string& params, const std::string& stream) {
    const TRPL_KEY key = KeyFromParams(params);
    // The answer for the root level has an empty key and no entry in TreeIndex, so it is
    // recognised by the flag.
    if (RefreshingRoot && IsEmptyKey(key)) {
        RefreshingRoot = false;
        MergeChildren(vstTree->RootNode(), ReadObjectRows(stream, GetDbVersion(), Session()));
        if (!TreeIndex.empty()) TimerRefreshing->start();
        return;
    }
    auto at = std::find_if(TreeIndex.begin(), TreeIndex.end(), [&](PVirtualNode n) {
        return TreeData(n) && SameKey(TreeData(n)->Key, key);
    });
    if (at == TreeIndex.end()) return;
    PVirtualNode parent = *at;
    const std::vector<TObjectData> rows = ReadObjectRows(stream, GetDbVersion(), Session());
    if (std::find(RefreshNodes.begin(), RefreshNodes.end(), parent) != RefreshNodes.end()) {
        RemoveFromIndex(parent);
        MergeChildren(parent, rows);
        if (!TreeIndex.empty()) TimerRefreshing->start();
        return;
    }
    vstTree->BeginUpdate();
    treeNodes.BeginUpdate();
    // The first child is fetched again each time, because the former one no longer exists.
    for (PVirtualNode child = vstTree->GetFirstChild(parent); child; child = vstTree->GetFirstChild(parent))
        DeleteTreeNode(child);
    const bool topParent = parent->Parent == vstTree->RootNode();
    bool rootRows = false;
    PVirtualNode firstKept = nullptr;
    for (const TObjectData& row : rows) {
        if (row.StateFlag == 1) continue;
        // Rows that lie directly under the database take the place of the empty top node. With
        // solId_ 3, a row whose parent has DbID 3 and ID 0 goes to the top level, and the node
        // that asked is deleted below.
        const bool atTop = GetDbVersion() == 4 && topParent && row.ParentKey.ID == 0 && row.ParentKey.DbID == solId_ &&
                           IsEmptyKey(TreeData(parent)->Key);
        rootRows = rootRows || atTop;
        auto* node = static_cast<PVirtualNode>(treeNodes.AddChild(atTop ? nullptr : parent));
        treeNodes.Data(node) = row;
        // During a move up no row is kept here, so the focus stays on the new top.
        if (!firstKept && !MovedRoot) firstKept = node;
    }
    treeNodes.EndUpdate();
    vstTree->EndUpdate();
    RemoveFromIndex(parent);
    if (rootRows) {
        TopLevelIsRoot = true;
        DeleteTreeNode(parent);
        SortTreeChildren(vstTree->RootNode());
    } else {
        // A node the server lists no children for is not asked again when it opens.
        if (parent->Children.empty()) TreeData(parent)->HasChildren = 0;
        SortTreeChildren(parent);
        vstTree->SetExpanded(parent, true);
    }
    LoadingTree = false;
    if (firstKept) {
        vstTree->scrollTo(vstTree->currentIndex());
        if (!vstTree->FocusedNode()) FocusNode(vstTree, firstKept);
    }
    // Cleared only now, since the loop above still needed it.
    MovedRoot.reset();
    if (!TreeIndex.empty()) TimerRefreshing->start();
}

// Sends the next waiting children request, one at a time. It holds back while an answer is awaited
// or the top level is still to be refreshed, so parents are brought up to date before their
// branches.
void TfrmObjectPopup2::RefreshTick() {
    if (!ConnectionIdle() || TreeIndexCurrent || RefreshingRoot || TimerRefreshingRoot->isActive()) return;
    // The last entry needs no further tick. The answer starts the timer again if the queue has
    // grown meanwhile.
    if (TreeIndex.size() <= 1) TimerRefreshing->stop();
    if (TreeIndex.empty()) return;
    PVirtualNode node = TreeIndex.front();
    TreeIndexCurrent = node;
    SendChildrenRequest(node);
}

// Brings the children in line with the rows but keeps the nodes that are still listed, and with
// them their open branches and the focus. With children 5, 6 and 7 and rows 6, 7 and 8, node 5
// goes, 8 is added and the others get new data.
void TfrmObjectPopup2::MergeChildren(PVirtualNode parent, const std::vector<TObjectData>& rows) {
    const bool top = parent == vstTree->RootNode();
    PVirtualNode first = top ? vstTree->GetFirst() : vstTree->GetFirstChild(parent);
    std::map<std::pair<int64_t, int64_t>, PVirtualNode> byKey;
    for (PVirtualNode c = first; c; c = vstTree->GetNextSibling(c))
        if (TObjectData* d = TreeData(c)) byKey.emplace(std::make_pair(d->Key.DbID, d->Key.ID), c);
    vstTree->BeginUpdate();
    treeNodes.BeginUpdate();
    for (const TObjectData& row : rows) {
        // A row with this state is skipped, so its node stays in byKey and is deleted with the
        // unlisted ones.
        if (row.StateFlag == 1) continue;
        auto found = byKey.find({row.Key.DbID, row.Key.ID});
        PVirtualNode node;
        if (found != byKey.end()) {
            node = found->second;
            // Matched nodes leave the map, and what remains at the end is to be deleted.
            byKey.erase(found);
        } else {
            node = static_cast<PVirtualNode>(treeNodes.AddChild(top ? nullptr : parent));
        }
        treeNodes.Data(node) = row;
        treeNodes.ShowText(node);
    }
    // What the server no longer lists under the parent goes.
    for (const auto& [key, node] : byKey) DeleteTreeNode(node);
    treeNodes.EndUpdate();
    vstTree->EndUpdate();
    SortTreeChildren(parent);
}

// Queues the expanded nodes for a merge and leaves the closed ones alone. TimerRefreshing is
// stopped so that RefreshRootTick deals with the top level first and then lets the queue run.
void TfrmObjectPopup2::RefreshTreeInPlace() {
    if (!Connection() || !TreeLoaded) return;
    TimerRefreshing->stop();
    RefreshNodes.clear();
    for (PVirtualNode n = vstTree->GetFirst(); n; n = vstTree->GetNext(n)) {
        if (!TreeData(n) || !vstTree->Expanded(n)) continue;
        if (std::find(TreeIndex.begin(), TreeIndex.end(), n) == TreeIndex.end()) TreeIndex.push_back(n);
        RefreshNodes.push_back(n);
    }
    TimerRefreshingRoot->start();
    UpdateProgress();
}

// Once the connection is idle: the top level of root objects, or the top
// object's own record; then the expanded nodes one by one.
void TfrmObjectPopup2::RefreshRootTick() {
    // Returns with its timer still active, so the refresh waits until the connection is free.
    if (!ConnectionIdle() || TreeIndexCurrent || LoadingNode || RefreshingRoot) return;
    TimerRefreshingRoot->stop();
    if (TopLevelIsRoot) {
        RefreshingRoot = true;
        // After a refusal the flag must go down, because RefreshTick sends nothing while it is up.
        if (link_.SendCommand("getObjectChildren", ObjectKeySolParams({}, solId_)) == srRefused) RefreshingRoot = false;
    } else if (PVirtualNode first = vstTree->GetFirst()) {
        SendObjectRequest(first);
    }
    if (!TreeIndex.empty()) TimerRefreshing->start();
    UpdateProgress();
}

// A failure answers the picker's own requests only (the search and the
// filtered tree hear theirs under their own ids): the awaited record, else
// the awaited children, else the move up, else the view.
void TfrmObjectPopup2::ReleaseFailedRequest(const std::string& text) {
    if (LoadingNode) {
        PVirtualNode node = LoadingNode;
        // Cleared before the node is deleted and the tree loaded anew. Without ReloadOnMissing the
        // node stays with the data it has.
        LoadingNode = nullptr;
        if (ReloadOnMissing) {
            // The object the tree was opened on cannot be read: from the database root.
            ReloadOnMissing = false;
            DeleteTreeNode(node);
            LoadTree({});
        }
    } else if (TreeIndexCurrent) {
        PVirtualNode node = TreeIndexCurrent;
        RemoveFromIndex(node);
        // The node is closed again and keeps its HasChildren, so it can still be opened later.
        vstTree->SetExpanded(node, false);
    } else if (RefreshingRoot) {
        RefreshingRoot = false;
    } else if (MovedRoot) {
        MovedRoot.reset();
    } else if (LoadingView) {
        LoadingView = false;
    }
    ShowStatus(text);
}

void TfrmObjectPopup2::ProcessCommand(TPrcResponse& response) {
    if (IsFailureAnswer(response.Event)) ReleaseFailedRequest(response.Params);
    if (!TreeIndexCurrent) LoadingTree = false;
    UpdateProgress();
    UpdateOk();
    UpdateActions();
    vstTree->viewport()->update();
}

// The stream name holds the kind of answer and, after the first blank, its parameters.
// "objectChildren" is followed by the text from which ReadChildrenAnswer takes the parent's key;
// without a blank the rest is empty.
void TfrmObjectPopup2::ProcessStream(TPrcResponse& response) {
    const std::string& text = response.StreamName;
    const size_t blank = text.find(' ');
    const std::string name = text.substr(0, blank);
    const std::string rest = blank == std::string::npos ? std::string() : text.substr(blank + 1);
    if (name == "object")
        ReadObjectAnswer(response.Stream);
    else if (name == "objectChildren")
        ReadChildrenAnswer(rest, response.Stream);
    else if (name == "uniViewResult")
        ReadViewAnswer(response.Stream);
    UpdateProgress();
    UpdateOk();
    UpdateActions();
    vstTree->viewport()->update();
}

// Moves the focus to the parent. In the plain tree, a top node that has a parent on the server
// gets it as a new top, with the old one moved beneath it.
void TfrmObjectPopup2::UpOneLevel() {
    if (Page() == oppSelTree) {
        if (PVirtualNode f = vstSelTree->FocusedNode(); f && f->Parent != vstSelTree->RootNode())
            FocusNode(vstSelTree, f->Parent);
        return;
    }
    if (Page() != oppTree || !ConnectionIdle() || MovedRoot) return;
    PVirtualNode focused = vstTree->FocusedNode();
    if (focused && focused->Parent != vstTree->RootNode()) {
        FocusNode(vstTree, focused->Parent);
        return;
    }
    PVirtualNode oldTop = vstTree->GetFirst();
    if (!oldTop || !TreeData(oldTop)) return;
    // Copied, because MovedRoot keeps the record beyond this call, while ReadChildrenAnswer
    // deletes the old node when the new children arrive.
    const TObjectData record = *TreeData(oldTop);
    // An object directly under the database has nothing above it to load.
    if (record.ParentKey.ID == 0) return;
    auto* top = static_cast<PVirtualNode>(treeNodes.AddChild(nullptr));
    TObjectData& parent = treeNodes.Data(top);
    parent.Key = record.ParentKey;
    parent.HasChildren = 1;
    parent.ImageIndex = -1;
    treeNodes.ShowText(top);
    LoadingNode = top;
    link_.SendCommand("getObject", ObjectKeySolParams(parent.Key, solId_));
    // Must be set before RequestChildren. The new top already has the old one as a child, and
    // without this mark the request would be skipped.
    MovedRoot = record;
    vstTree->MoveTo(oldTop, top);
    FocusNode(vstTree, top);
    RequestChildren(top);
    UpdateProgress();
}

void TfrmObjectPopup2::RootLevel() {
    std::vector<QListWidgetItem*> places = VisiblePlaces();
    if (!places.empty()) SelectPlace(places.front(), false);
    // SelectPlace may have opened another page, so the tree is shown after it.
    ShowPage(oppTree);
    LoadTree({});
}

void TfrmObjectPopup2::ShowInTree() {
    TObjectData record;
    // The record is taken before the place changes, while the page it was selected on is still
    // open. LoadTree then focuses its node if the tree has one, or builds the tree on that key.
    if (!GetSelectedData(record)) return;
    std::vector<QListWidgetItem*> places = VisiblePlaces();
    if (!places.empty()) SelectPlace(places.front(), false);
    ShowPage(oppTree);
    LoadTree(record.Key);
}

}  // namespace kx
