/*
 * Keeps nodes and their keys in two parallel vectors and searches them linearly from the front.
 * Keys are read from the tree once, when a node is added; later lookups match the stored key and
 * ask the tree only whether the node still has data. Additions and removals must change both
 * vectors together, which is why removal goes through RemoveAt.
 */
#include "client/core/records/node_arr_data.h"

namespace kx {

void TNodeArrData::Clear() {
    Current = nullptr;
    Nodes.clear();
    Keys.clear();
}

int TNodeArrData::IndexOfNode(TTreeNode node) const {
    for (size_t i = 0; i < Nodes.size(); ++i)
        if (Nodes[i] == node) return static_cast<int>(i);
    return -1;
}

int TNodeArrData::AddNode(TTreeNode node) {
    // Adding a known node again returns its index and does not refresh its stored key.
    const int existing = IndexOfNode(node);
    if (existing >= 0) return existing;
    TRPL_KEY key;
    // The key is read before either vector grows, so a failed read leaves the index unchanged.
    if (!Tree || Tree->ReadNodeKey(node, key) != TNodeRead::Ok) return -1;
    Nodes.push_back(node);
    Keys.push_back(key);
    return static_cast<int>(Nodes.size()) - 1;
}

TTreeNode TNodeArrData::FindNodeByKey(const TRPL_KEY& key) const {
    for (size_t i = 0; i < Nodes.size(); ++i) {
        // An entry may hold a null node, since ReplaceNode stores whatever handle it is given;
        // such entries are passed over.
        if (!(Keys[i] == key) || !Nodes[i]) continue;
        TRPL_KEY current;
        const TNodeRead read = Tree ? Tree->ReadNodeKey(Nodes[i], current) : TNodeRead::Failed;
        // A failed read ends the search, whereas NoData moves on to a later entry with the same
        // key.
        if (read == TNodeRead::Failed) return nullptr;
        if (read == TNodeRead::Ok) return Nodes[i];
    }
    return nullptr;
}

bool TNodeArrData::ReplaceNode(const TRPL_KEY& key, TTreeNode node) {
    for (size_t i = 0; i < Keys.size(); ++i) {
        if (Keys[i] == key) {
            // Only the handle changes; the entry keeps its key and its index.
            Nodes[i] = node;
            return true;
        }
    }
    return false;
}

bool TNodeArrData::RemoveKey(const TRPL_KEY& key) {
    for (size_t i = 0; i < Keys.size(); ++i) {
        if (Keys[i] == key) {
            RemoveAt(i);
            return true;
        }
    }
    return false;
}

void TNodeArrData::RemoveNode(TTreeNode node) {
    const int i = IndexOfNode(node);
    if (i >= 0) RemoveAt(static_cast<size_t>(i));
    // Also covers a current node that has no entry, for which RemoveAt was not called.
    if (Current == node) Current = nullptr;
}

TTreeNode TNodeArrData::FirstNode() const {
    for (TTreeNode node : Nodes)
        if (node) return node;
    return nullptr;
}

void TNodeArrData::RemoveAt(size_t index) {
    // Compared before the erase, while Nodes[index] still holds the handle being removed. Later
    // entries then move down by one, so indexes kept from AddNode or IndexOfNode no longer fit.
    if (Current == Nodes[index]) Current = nullptr;
    Nodes.erase(Nodes.begin() + static_cast<std::ptrdiff_t>(index));
    Keys.erase(Keys.begin() + static_cast<std::ptrdiff_t>(index));
}

}  // namespace kx
