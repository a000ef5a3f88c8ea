#pragma once
// Whole-tree helpers of the string tree: check marks, expansion, finding a
// child by index, stepping over a subtree, and the common header look that
// list windows delegate their two header-draw events to.
#include <cstdint>

#include "common/ui/virtual_tree/virtual_tree.h"

namespace kx {

void VTSetCheckStateAll(TVirtualStringTree* tree, TCheckState checkState, bool onlyVisible);
int VTCountCheckState(TVirtualStringTree* tree, TCheckState checkState, bool onlyVisible, bool onlyLeaves);
void VTSetExpandedAll(TVirtualStringTree* tree, bool expanded);
PVirtualNode VTFindChildByIndex(TVirtualStringTree* tree, PVirtualNode parent, uint32_t index);
// The node that follows node's whole subtree; nil at the end of the tree.
PVirtualNode VTGetNextNoChild(TVirtualStringTree* tree, PVirtualNode node);

void VTHeaderDrawQueryElements(TVTHeader* sender, THeaderPaintInfo& paintInfo, THeaderPaintElements& elements);
void VTAdvancedHeaderDraw(TVTHeader* sender, THeaderPaintInfo& paintInfo, THeaderPaintElements elements);

}  // namespace kx
