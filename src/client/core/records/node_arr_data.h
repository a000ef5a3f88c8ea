#pragma once
// TNodeArrData: an index between the nodes of a tree view and the record
// keys they show, so a window can find the node of a key without walking the
// tree. Nodes are the tree's own handles; the tree tells the key of a node
// (the first two integers of its data) through TNodeKeySource.
#include <cstddef>
#include <vector>

#include "common/records/rpl_key.h"

namespace kx {

using TTreeNode = void*;

enum class TNodeRead { Ok, NoData, Failed };

class TNodeKeySource {
public:
    virtual ~TNodeKeySource() = default;
    // The key of a node; NoData when the node has no data any more (it was
    // deleted), Failed when the tree cannot be read.
    virtual TNodeRead ReadNodeKey(TTreeNode node, TRPL_KEY& key) const = 0;
};

class TNodeArrData {
public:
    explicit TNodeArrData(const TNodeKeySource* tree) : Tree(tree) {}
    ~TNodeArrData() { Clear(); }

    const TNodeKeySource* Tree;  // not owned
    std::vector<TTreeNode> Nodes;
    std::vector<TRPL_KEY> Keys;  // Keys[i] is the key of Nodes[i]
    TTreeNode Current = nullptr;

    void Clear();
    int Count() const { return static_cast<int>(Nodes.size()); }
    int IndexOfNode(TTreeNode node) const;
    bool ContainsNode(TTreeNode node) const { return IndexOfNode(node) >= 0; }
    // The node's index; a new entry when it is not there (-1 when its data
    // cannot be read).
    int AddNode(TTreeNode node);
    // The first node with that key whose data is still there; nullptr when
    // none or when the tree cannot be read.
    TTreeNode FindNodeByKey(const TRPL_KEY& key) const;
    bool ReplaceNode(const TRPL_KEY& key, TTreeNode node);
    bool RemoveKey(const TRPL_KEY& key);
    void RemoveNode(TTreeNode node);
    TTreeNode FirstNode() const;

private:
    void RemoveAt(size_t index);
};

}  // namespace kx
