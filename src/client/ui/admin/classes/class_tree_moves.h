#pragma once
// What the class trees send to move, delete and restore classes: the
// parameter text of a single move and the DATASET documents of several
// classes, with the key columns the generation's server reads.
#include <string>
#include <vector>

#include "common/records/rpl_key.h"
#include "common/ui/virtual_tree/virtual_tree.h"

namespace kx {

// "key=..","parentKey=.." (each pair inside double quotes).
std::string MoveClassParams(const TRPL_KEY& key, const TRPL_KEY& parent);
// One row per key with the new parent; the parent columns are null for the top level.
std::string MoveClassesDocument(const std::vector<TRPL_KEY>& keys, const TRPL_KEY& parent, bool v4);
// One row per key; with STATE_FLAG 0 to restore them.
std::string ClassKeysDocument(const std::vector<TRPL_KEY>& keys, bool v4, bool undelete);
// Within one tree a class cannot move under itself, its own parent or its subtree.
bool SameTreeMoveRefused(PVirtualNode moved, PVirtualNode newParent);

}  // namespace kx
