/*
 * Keeps an owned search tree height-balanced while items are added. Insert walks down by Compare,
 * links the new leaf into the owning pointer it reached, and on the way back up the grew flag
 * tells each level whether its subtree became taller. The two rebalance steps use that flag: they
 * adjust Balance or rotate, and clear it once the height is back to what it was. Find follows the
 * same left and right rule without changing anything.
 */
#include "server/platform/objects/balanced_tree.h"

#include <algorithm>
#include <utility>

namespace kx {

void TBinTree::Insert(std::unique_ptr<TBinTreeItem>& item, std::unique_ptr<TBinTreeItem>& node,
                      bool& found, bool& grew, TBinTreeItem*& existing) {
    if (!node) {
        // Links the item brought along are destroyed: a new leaf must start with no children and
        // an even balance.
        item->Left.reset();
        item->Right.reset();
        item->Balance = 0;
        node = std::move(item);
        found = false;
        existing = nullptr;
        grew = true;
        return;
    }
    const int r = item->Compare(*node);
    // A positive result means node's key is the greater one, so smaller keys go left; Find must
    // keep the same direction.
    if (r > 0) {
        Insert(item, node->Left, found, grew, existing);
        if (grew && !found) RebalanceLeftGrowth(node, grew);
    } else if (r < 0) {
        Insert(item, node->Right, found, grew, existing);
        if (grew && !found) RebalanceRightGrowth(node, grew);
    } else {
        found = true;
        existing = node.get();
        grew = false;
    }
}

void TBinTree::RebalanceLeftGrowth(std::unique_ptr<TBinTreeItem>& node, bool& grew) {
    if (node->Balance == 1) {
        node->Balance = 0;
        grew = false;
        return;
    }
    if (node->Balance == 0) {
        node->Balance = -1;
        return;
    }
    // Node was left-deep already and is now two levels off. Inserting 3, 2, 1 leaves 2 with
    // Balance -1, and one rotation puts 2 above 1 and 3.
    std::unique_ptr<TBinTreeItem> left = std::move(node->Left);
    if (left->Balance == -1) {
        node->Left = std::move(left->Right);
        node->Balance = 0;
        left->Balance = 0;
        left->Right = std::move(node);
        node = std::move(left);
    } else {
        std::unique_ptr<TBinTreeItem> r = std::move(left->Right);
        left->Right = std::move(r->Left);
        node->Left = std::move(r->Right);
        // If r was left-deep, its shorter right part went to node, which ends up right-deep; the
        // next line is the mirror case.
        node->Balance = r->Balance == -1 ? 1 : 0;
        left->Balance = r->Balance == 1 ? -1 : 0;
        r->Balance = 0;
        r->Left = std::move(left);
        r->Right = std::move(node);
        node = std::move(r);
    }
    grew = false;
}

void TBinTree::RebalanceRightGrowth(std::unique_ptr<TBinTreeItem>& node, bool& grew) {
    if (node->Balance == -1) {
        node->Balance = 0;
        grew = false;
        return;
    }
    if (node->Balance == 0) {
        node->Balance = 1;
        return;
    }
    std::unique_ptr<TBinTreeItem> right = std::move(node->Right);
    if (right->Balance == 1) {
        node->Right = std::move(right->Left);
        node->Balance = 0;
        right->Balance = 0;
        right->Left = std::move(node);
        node = std::move(right);
    } else {
        std::unique_ptr<TBinTreeItem> l = std::move(right->Left);
        right->Left = std::move(l->Right);
        node->Right = std::move(l->Left);
        node->Balance = l->Balance == 1 ? -1 : 0;
        right->Balance = l->Balance == -1 ? 1 : 0;
        l->Balance = 0;
        l->Right = std::move(right);
        l->Left = std::move(node);
        node = std::move(l);
    }
    grew = false;
}

TBinTreeItem* TBinTree::Find(const TBinTreeItem& probe) const {
    TBinTreeItem* node = Root.get();
    while (node) {
        const int r = probe.Compare(*node);
        if (r == 0) return node;
        node = r > 0 ? node->Left.get() : node->Right.get();
    }
    return nullptr;
}

int TBinTree::HeightOf(const TBinTreeItem* node) {
    if (!node) return 0;
    return 1 + std::max(HeightOf(node->Left.get()), HeightOf(node->Right.get()));
}

}  // namespace kx
