/*
 * Loads the tree as a chain of requests, each sent only after the answer to the one before was
 * read. Execute asks for the first page; ProcessStream hands each answer to ReadPage or
 * ReadAncestors according to AncestorStep and LoadState. A page with orphans starts a climb in
 * which RequestAncestors moves nodes from PendingNodes to WaitingNodes and ReadAncestors hangs
 * them under the arriving parents, until no new ancestor is kept and paging resumes. KeyIndex maps
 * keys to tree nodes throughout, so an object gets one node.
 */
#include "client/core/session/filtered_tree_cmm.h"

#include <algorithm>

#include "client/core/session/open_databases.h"
#include "client/core/records/record_readers.h"
#include "common/xml/xml_document.h"

namespace kx {

TFilteredTreeCMM::TFilteredTreeCMM(int pageSize) : PageSize(pageSize) {}

TFilteredTreeCMM::~TFilteredTreeCMM() { SetConnection(nullptr); }

int TFilteredTreeCMM::Generation() const { return GetDbVersion() == 3 ? 3 : 4; }

void TFilteredTreeCMM::SetTarget(int64_t solId, TSelObjectTree* tree, const std::string& condition) {
    TreeSolId = solId;
    Tree = tree;
    Condition = condition;
}

// Both checks come before any reset, so a refused call leaves the tree and the state as they were.
void TFilteredTreeCMM::Execute() {
    if (Condition.empty()) throw ERequesterError("Data condition is required.");
    if (!Tree) throw ERequesterError("The filtered tree has no tree to fill.");
    LoadState = ftsPages;
    AncestorStep = asNone;
    Offset = 0;
    ErrorText.clear();
    LeftOutCount = 0;
    Tree->Clear();
    PendingNodes.clear();
    WaitingNodes.clear();
    KeyIndex.clear();
    RequestPage();
}

// Empties the index but not the tree: nodes already added stay, and Execute has to start over.
void TFilteredTreeCMM::Cancel() {
    TKODDataCMM::Cancel();
    LoadState = ftsIdle;
    AncestorStep = asNone;
    Offset = 0;
    LeftOutCount = 0;
    PendingNodes.clear();
    WaitingNodes.clear();
    KeyIndex.clear();
}

void TFilteredTreeCMM::RequestPage() {
    if (LoadState != ftsPages) return;
    const std::string statement = FilteredPageStatement(Generation(), TreeSolId, Condition, PageSize, Offset);
    // Moves on by the page size whatever the answer brings: with 100, the offsets are 0, 100, 200.
    Offset += PageSize;
    SendCommand("sqlSelect", statement);
}

void TFilteredTreeCMM::Stop(const std::string& error) {
    LoadState = ftsIdle;
    AncestorStep = asNone;
    PendingNodes.clear();
    ErrorText = error;
}

void TFilteredTreeCMM::ProcessCommand(TPrcResponse& response) {
    // Every answer to these statements is a stream; a text reply is the
    // server's failure (an SQL error): loading ends, the tree stays.
    Stop(response.Params.empty() ? response.Event : response.Event + " " + response.Params);
}

void TFilteredTreeCMM::ProcessStream(TPrcResponse& response) {
    // After Stop or Cancel the state is idle, so a late answer is ignored.
    if (LoadState == ftsIdle || !Tree) return;
    DoResponse(true);
    XmlDocument doc;
    try {
        doc = XmlDocument::LoadMemory(response.Stream, "sqlSelect");
    } catch (const EKxError& e) {
        Stop(e.what());
        return;
    }
    const std::vector<XmlNode> rows = doc.select("//DATASET/R");
    if (AncestorStep == asFirst || AncestorStep == asFurther)
        ReadAncestors(rows);
    else if (LoadState == ftsPages)
        ReadPage(rows);
}

// The data is left for the caller to fill, though the key is indexed at once. A record with parent
// ID 0 is a root and visible; another without a known parent stays hidden until ReadAncestors
// moves it.
PTreeNode TFilteredTreeCMM::AddNode(const TObjectData& record, bool& parentFound) {
    const auto parent = KeyIndex.find(NodeKeyText(record.ParentKey));
    parentFound = parent != KeyIndex.end();
    PTreeNode node = Tree->AddChild(parentFound ? parent->second : nullptr);
    Tree->SetVisible(node, parentFound || record.ParentKey.ID == 0);
    KeyIndex[NodeKeyText(record.Key)] = node;
    return node;
}

void TFilteredTreeCMM::SetImage(TSelObjectData& data) const {
    data.ImageIndex = Session ? Session->IconImageIndex(data.IconKey) : -1;
}

// Relies on GetNext visiting a subtree right after its top. Keys are read and handles dropped from
// the lists before the node goes, as both would be unusable afterwards.
void TFilteredTreeCMM::DeleteIndexed(PTreeNode node) {
    std::vector<PTreeNode> gone;
    for (PTreeNode n = node; n; n = Tree->GetNext(n)) {
        if (n != node && !IsUnder(n, node)) break;
        gone.push_back(n);
    }
    for (PTreeNode n : gone) {
        KeyIndex.erase(NodeKeyText(Tree->Data(n).Key));
        std::erase(PendingNodes, n);
        std::erase(WaitingNodes, n);
    }
    Tree->DeleteNode(node);
}

int TFilteredTreeCMM::CountMatches(PTreeNode node) const {
    int count = 0;
    for (PTreeNode n = node; n && (n == node || IsUnder(n, node)); n = Tree->GetNext(n))
        count += Tree->Data(n).Matches ? 1 : 0;
    return count;
}

bool TFilteredTreeCMM::IsUnder(PTreeNode node, PTreeNode ancestor) const {
    for (PTreeNode n = Tree->Parent(node); n; n = Tree->Parent(n))
        if (n == ancestor) return true;
    return false;
}

void TFilteredTreeCMM::ReadPage(const std::vector<XmlNode>& rows) {
    // Only an empty page ends the load; one that is merely short is followed by another request.
    if (rows.empty()) {
        LoadState = ftsFinished;
        return;
    }
    const int gen = Generation();
    {
        TTreeUpdate<TSelObjectData> update(*Tree);
        for (const XmlNode& row : rows) {
            TObjectData record;
            ReadObjectData(gen, row, &record);
            const auto found = KeyIndex.find(NodeKeyText(record.Key));
            PTreeNode node = nullptr;
            bool parentFound = true;
            if (found == KeyIndex.end()) {
                // A record with a StateFlag other than 0 gets no node, and if an earlier one
                // exists it goes with its subtree.
                if (record.StateFlag != 0) continue;
                node = AddNode(record, parentFound);
                // The parent may still come later in the same page; if the ancestor request
                // returns it again, ReadAncestors uses its existing node.
                if (!parentFound && record.ParentKey.ID != 0) PendingNodes.push_back(node);
            } else if (record.StateFlag != 0) {
                DeleteIndexed(found->second);
                continue;
            } else {
                node = found->second;
            }
            TSelObjectData& data = Tree->Data(node);
            static_cast<TObjectData&>(data) = std::move(record);
            // An object first added as an ancestor keeps its node and becomes a match here.
            data.Matches = true;
            SetImage(data);
        }
    }
    if (!PendingNodes.empty()) {
        LoadState = ftsAncestors;
        RequestAncestors(asFirst);
    } else {
        RequestPage();
    }
}

void TFilteredTreeCMM::RequestAncestors(uint8_t step) {
    const bool g3 = Generation() == 3;
    std::string list;
    TRPL_KEY last;
    bool any = false;
    for (auto it = PendingNodes.rbegin(); it != PendingNodes.rend(); ++it) {
        const TRPL_KEY parent = Tree->Data(*it).ParentKey;
        if (IsEmptyKey(parent)) continue;
        WaitingNodes.push_back(*it);
        // Leaves out only neighbouring repeats. Pending parents 7, 7, 9 are read from the back and
        // give "(ot.OBJECT_ID=9)or(ot.OBJECT_ID=7)or" in 4.x; the last two characters are cut off
        // below.
        if (any && parent == last) continue;
        list += g3 ? "(obj.RPL_GUID_DB=" + std::to_string(parent.DbID) +
                         " and obj.RPL_GUID_ID=" + std::to_string(parent.ID) + ")or"
                   : "(ot.OBJECT_ID=" + std::to_string(parent.ID) + ")or";
        last = parent;
        any = true;
    }
    PendingNodes.clear();
    if (!any) {
        LoadState = ftsPages;
        AncestorStep = asDone;
        RequestPage();
        return;
    }
    list.resize(list.size() - 2);
    AncestorStep = step;
    SendCommand("sqlSelect", FilteredAncestorStatement(Generation(), TreeSolId, list));
}

void TFilteredTreeCMM::ReadAncestors(const std::vector<XmlNode>& rows) {
    const int gen = Generation();
    bool kept = false;
    {
        TTreeUpdate<TSelObjectData> update(*Tree);
        for (const XmlNode& row : rows) {
            TObjectData record;
            ReadObjectData(gen, row, &record);
            const auto found = KeyIndex.find(NodeKeyText(record.Key));
            const bool created = found == KeyIndex.end();
            bool parentFound = true;
            PTreeNode node = created ? AddNode(record, parentFound) : found->second;
            if (created) {
                static_cast<TObjectData&>(Tree->Data(node)) = record;
                Tree->Data(node).Matches = false;
            }
            int moved = 0;
            // Runs backwards so that erasing an entry leaves the indexes still to come valid; one
            // ancestor can take several waiting nodes.
            for (size_t i = WaitingNodes.size(); i-- > 0;) {
                PTreeNode waiting = WaitingNodes[i];
                if (!SameKey(Tree->Data(waiting).ParentKey, record.Key)) continue;
                Tree->MoveTo(waiting, node);
                Tree->SetVisible(waiting, true);
                WaitingNodes.erase(WaitingNodes.begin() + static_cast<std::ptrdiff_t>(i));
                ++moved;
            }
            // An ancestor already in the tree has its own place or climb, so taking the waiting
            // nodes is enough.
            if (!created) continue;
            // 3.x rows carry no selection right: their ancestors count as selectable.
            const bool selectable = gen == 3 || record.RightSelect;
            if (moved > 0 && record.StateFlag == 0 && selectable) {
                kept = true;
                SetImage(Tree->Data(node));
                if (!parentFound && record.ParentKey.ID != 0) PendingNodes.push_back(node);
            } else {
                // Counted before the deletion, which takes the matches just moved under the node
                // along.
                LeftOutCount += CountMatches(node);
                DeleteIndexed(node);
            }
        }
    }
    if (!WaitingNodes.empty()) {
        // A parent never came (no right, a class kept out of trees, the
        // recycle bin, another solution): the load stops for good.
        LoadState = ftsIdle;
        AncestorStep = asNone;
        PendingNodes.clear();
        LeftOutCount += static_cast<int>(WaitingNodes.size());
        return;
    }
    // Without a kept ancestor there is no further level. If one was kept but was a root,
    // RequestAncestors finds nothing pending and resumes paging itself.
    if (!kept) {
        AncestorStep = asDone;
        LoadState = ftsPages;
        RequestPage();
    } else {
        RequestAncestors(asFurther);
    }
}

}  // namespace kx
