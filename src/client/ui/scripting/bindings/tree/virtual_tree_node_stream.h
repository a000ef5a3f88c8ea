#pragma once
// Nodes of the string tree as bytes, for the clipboard and the scripts'
// streams: each node with its texts, check state, expansion, visibility and
// data, then its children. The reader checks every length against what is
// left, so bad bytes never make more nodes than they hold.
#include <functional>
#include <string>
#include <vector>

#include "common/ui/virtual_tree/virtual_tree.h"

namespace kx {

// The nodes with their subtrees, in order.
std::string SaveTreeNodes(const std::vector<PVirtualNode>& nodes);
// Adds the nodes read from bytes at pos as the last children of parent and
// moves pos past them; false (nothing added) when the bytes are no nodes.
// beforeAdd runs once the bytes are known to be good, before the first node
// is added.
bool LoadTreeNodes(TVirtualStringTree& tree, PVirtualNode parent, const std::string& bytes, size_t& pos,
                   const std::function<void()>& beforeAdd = {});

}  // namespace kx
