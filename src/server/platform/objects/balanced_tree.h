#pragma once
// TBinTree: a small height-balanced (AVL) search tree of owned items that
// define their own order. Insertion refuses duplicates; the tree owns what
// it links in.
#include <cstdint>
#include <memory>

namespace kx {

class TBinTreeItem {
public:
    virtual ~TBinTreeItem() = default;
    // Positive when other's key is greater than this item's, negative when
    // smaller, 0 when equal.
    virtual int Compare(const TBinTreeItem& other) const = 0;
    virtual void CopyTo(TBinTreeItem& other) const = 0;

    std::unique_ptr<TBinTreeItem> Left, Right;
    int8_t Balance = 0;  // -1 left deeper, 0 even, +1 right deeper
};

class TBinTree {
public:
    virtual ~TBinTree() = default;

    // Inserts item below node (pass Root). found: an equal item exists
    // (existing points to it; item is handed back untouched in item).
    // Otherwise the tree takes item.
    void Insert(std::unique_ptr<TBinTreeItem>& item, std::unique_ptr<TBinTreeItem>& node, bool& found,
                bool& grew, TBinTreeItem*& existing);
    // The item whose key equals probe's, or null.
    TBinTreeItem* Find(const TBinTreeItem& probe) const;
    void Clear() { Root.reset(); }
    // Levels of the tallest branch (0 when empty).
    int Height() const { return HeightOf(Root.get()); }

    std::unique_ptr<TBinTreeItem> Root;

private:
    static int HeightOf(const TBinTreeItem* node);
    static void RebalanceLeftGrowth(std::unique_ptr<TBinTreeItem>& node, bool& grew);
    static void RebalanceRightGrowth(std::unique_ptr<TBinTreeItem>& node, bool& grew);
};

}  // namespace kx
