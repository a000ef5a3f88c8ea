#pragma once
// Rows of the wizard's trees found by their first column and chosen as a
// user clicks them.
#include <gtest/gtest.h>

#include <string>

#include "common/ui/virtual_tree/virtual_tree.h"

namespace kx::test {

inline PVirtualNode NodeNamed(TVirtualStringTree* tree, const std::string& text) {
    for (PVirtualNode node = tree->GetFirst(); node; node = tree->GetNext(node))
        if (tree->Text(node, 0) == text) return node;
    return nullptr;
}

inline void Choose(TVirtualStringTree* tree, PVirtualNode node) {
    ASSERT_NE(node, nullptr);
    tree->SetFocusedNode(node);
    tree->SetSelected(node, true);
}

}  // namespace kx::test
