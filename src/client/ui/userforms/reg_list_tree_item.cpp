/*
 * Keeps two parallel vectors in step, so that the value at index i belongs to the node at index i:
 * Add appends to both, and Remove erases the same index from both.
 */
#include "client/ui/userforms/reg_list_tree_item.h"

#include <algorithm>

namespace kx {

namespace {

template <class T>
std::ptrdiff_t IndexIn(const std::vector<T>& list, const T& item) {
    const auto it = std::find(list.begin(), list.end(), item);
    return it == list.end() ? -1 : it - list.begin();
}

void OutOfStep() { throw EKxError("TRegListTreeItem.Add - out of index"); }

}  // namespace

void TRegListTreeItem::Add(TRegListValue* value, PVirtualNode node) {
    Values.push_back(value);
    Nodes.push_back(node);
    if (Values.size() != Nodes.size()) OutOfStep();
}

void TRegListTreeItem::Remove(TRegListValue* value, PVirtualNode node) {
    const std::ptrdiff_t v = IndexIn(Values, value), n = IndexIn(Nodes, node);
    if (v != n) OutOfStep();
    // A pair found in neither list gives -1 twice and is ignored.
    if (v < 0) return;
    Values.erase(Values.begin() + v);
    Nodes.erase(Nodes.begin() + n);
}

void TRegListTreeItem::Clear() {
    Values.clear();
    Nodes.clear();
}

}  // namespace kx
