#pragma once
// TSAX_objectChildren: reads the 4.x reply `objectChildren` as a stream of
// reader events (no document is built) and puts the children under the node
// that was expanded. Root objects replace the database's placeholder node.
#include <cstdint>
#include <string>
#include <string_view>

#include "client/core/records/client_records.h"
#include "client/core/records/node_arr_data.h"
#include "client/core/records/node_tree.h"

namespace kx {

class TKartexOpenDatabase;

using TObjectTree = TNodeTree<TObjectData>;

// The keys of an object tree's nodes, for TNodeArrData.
class TObjectTreeKeys : public TNodeKeySource {
public:
    explicit TObjectTreeKeys(TObjectTree& tree) : tree_(tree) {}
    TNodeRead ReadNodeKey(TTreeNode node, TRPL_KEY& key) const override;

private:
    TObjectTree& tree_;
};

class TSAX_objectChildren {
public:
    TSAX_objectChildren(bool* keepFocus, TObjectTree* tree, TNodeArrData* refreshNodes, TNodeArrData* expandingNodes);
    ~TSAX_objectChildren();
    TSAX_objectChildren(const TSAX_objectChildren&) = delete;
    TSAX_objectChildren& operator=(const TSAX_objectChildren&) = delete;

    // Reads one reply. False when reading broke off (a damaged reply, or a
    // reply for a node that is not there); ErrorText then says why. Never raises.
    bool Parse(int64_t solId, TKartexOpenDatabase* session, TRPL_KEY* focusKey, const TRPL_KEY* movedRoot,
               std::string_view stream, const TRPL_KEY& parentKey);
    // A children request that failed: the node leaves the expanding list
    // and can be expanded again.
    void ChildrenRequestFailed(const TRPL_KEY& parentKey);

    std::string ErrorText;
    // The header's sort direction of the first column.
    bool SortDescending = false;

private:
    struct TParse;
    void StartElement(TParse& p, const std::string& name);
    void EndElement(TParse& p, const std::string& name);
    void SetField(TParse& p, const std::string& name, const std::string& text);
    void Begin(TParse& p);
    void EndRow(TParse& p);
    void EndDataset(TParse& p);
    PTreeNode FindNode(const TRPL_KEY& key) const;
    void Forget(PTreeNode node);
    void DeleteNode(PTreeNode node);
    void Focus(PTreeNode node, bool centre);

    bool* keepFocus_;
    TObjectTree* tree_;
    TNodeArrData* refreshNodes_;
    TNodeArrData* expandingNodes_;
};

}  // namespace kx
