#pragma once
// The node tree that loaders fill: a tree of nodes, each holding one record
// of the loader's kind. The loaders of client core fill trees through this
// interface only, so they run the same over a tree list on a window and over
// the in-memory tree below (what tests and windowless callers use).
#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "client/core/records/node_arr_data.h"

namespace kx {

// A node handle; opaque: each tree knows what its nodes are (the same
// handles that TNodeArrData indexes).
using PTreeNode = TTreeNode;

template <class TData>
class TNodeTree {
public:
    virtual ~TNodeTree() = default;

    // A new last child of parent (nullptr: the top level), visible, collapsed,
    // with a default record.
    virtual PTreeNode AddChild(PTreeNode parent) = 0;
    // Deletes the node with everything under it.
    virtual void DeleteNode(PTreeNode node) = 0;
    virtual void DeleteChildren(PTreeNode node) = 0;
    // Moves the node (with its children) to be the last child of parent.
    virtual void MoveTo(PTreeNode node, PTreeNode parent) = 0;
    virtual void Clear() = 0;

    // nullptr for a top-level node.
    virtual PTreeNode Parent(PTreeNode node) const = 0;
    // The first child of parent (nullptr: the first top-level node).
    virtual PTreeNode FirstChild(PTreeNode parent) const = 0;
    virtual PTreeNode NextSibling(PTreeNode node) const = 0;
    virtual TData& Data(PTreeNode node) = 0;

    // The node's own flag (its ancestors may still hide it).
    virtual bool Visible(PTreeNode node) const = 0;
    virtual void SetVisible(PTreeNode node, bool visible) = 0;
    virtual bool Expanded(PTreeNode node) const = 0;
    virtual void SetExpanded(PTreeNode node, bool expanded) = 0;

    virtual PTreeNode FocusedNode() const = 0;
    // Clears the selection, then selects and focuses the node.
    virtual void FocusNode(PTreeNode node) = 0;
    virtual void ScrollIntoView(PTreeNode node, bool centre) {}
    // Sorts the children of parent (nullptr: the top level) by less.
    virtual void SortChildren(PTreeNode parent, const std::function<bool(PTreeNode, PTreeNode)>& less) = 0;

    // Inserts between a BeginUpdate and its EndUpdate are shown once.
    virtual void BeginUpdate() = 0;
    virtual void EndUpdate() = 0;

    // Depth first, collapsed children included; nullptr after the last.
    PTreeNode GetFirst() const { return FirstChild(nullptr); }
    PTreeNode GetNext(PTreeNode node) const {
        if (PTreeNode child = FirstChild(node)) return child;
        for (PTreeNode n = node; n; n = Parent(n))
            if (PTreeNode sibling = NextSibling(n)) return sibling;
        return nullptr;
    }
    // The node before in depth-first order; nullptr before the first.
    PTreeNode GetPrevious(PTreeNode node) const {
        PTreeNode parent = Parent(node);
        PTreeNode prev = nullptr;
        for (PTreeNode n = FirstChild(parent); n && n != node; n = NextSibling(n)) prev = n;
        if (!prev) return parent;
        for (PTreeNode last = LastChild(prev); last; last = LastChild(prev)) prev = last;
        return prev;
    }
    PTreeNode GetLast() const {
        PTreeNode last = LastChild(nullptr);
        for (PTreeNode n = last; n; n = LastChild(n)) last = n;
        return last;
    }
    PTreeNode LastChild(PTreeNode parent) const {
        PTreeNode last = nullptr;
        for (PTreeNode n = FirstChild(parent); n; n = NextSibling(n)) last = n;
        return last;
    }
    size_t ChildCount(PTreeNode parent) const {
        size_t count = 0;
        for (PTreeNode n = FirstChild(parent); n; n = NextSibling(n)) ++count;
        return count;
    }
    size_t TotalCount() const {
        size_t count = 0;
        for (PTreeNode n = GetFirst(); n; n = GetNext(n)) ++count;
        return count;
    }
    // Shown: its own flag set and every ancestor shown.
    bool IsVisible(PTreeNode node) const {
        for (PTreeNode n = node; n; n = Parent(n))
            if (!Visible(n)) return false;
        return true;
    }
};

// Holds a tree in one update bracket for the lifetime of the guard.
template <class TData>
class TTreeUpdate {
public:
    explicit TTreeUpdate(TNodeTree<TData>& tree) : tree_(tree) { tree_.BeginUpdate(); }
    ~TTreeUpdate() { tree_.EndUpdate(); }
    TTreeUpdate(const TTreeUpdate&) = delete;
    TTreeUpdate& operator=(const TTreeUpdate&) = delete;

private:
    TNodeTree<TData>& tree_;
};

// The tree in memory, without a window.
template <class TData>
class TMemoryNodeTree : public TNodeTree<TData> {
public:
    PTreeNode AddChild(PTreeNode parent) override {
        auto node = std::make_unique<Node>();
        node->parent = Of(parent);
        Node* raw = node.get();
        ChildrenOf(parent).push_back(std::move(node));
        return Handle(raw);
    }
    void DeleteNode(PTreeNode node) override {
        if (Of(node) == focused_ || Contains(node, Handle(focused_))) focused_ = nullptr;
        Detach(node);
    }
    void DeleteChildren(PTreeNode node) override {
        while (PTreeNode child = FirstChild(node)) DeleteNode(child);
    }
    void MoveTo(PTreeNode node, PTreeNode parent) override {
        std::unique_ptr<Node> owned = Detach(node);
        owned->parent = Of(parent);
        ChildrenOf(parent).push_back(std::move(owned));
    }
    void Clear() override {
        top_.clear();
        focused_ = nullptr;
    }
    PTreeNode Parent(PTreeNode node) const override { return Handle(Of(node)->parent); }
    PTreeNode FirstChild(PTreeNode parent) const override {
        const auto& list = ChildrenOf(parent);
        return list.empty() ? nullptr : Handle(list.front().get());
    }
    PTreeNode NextSibling(PTreeNode node) const override {
        const auto& list = ChildrenOf(Parent(node));
        for (size_t i = 0; i + 1 < list.size(); ++i)
            if (list[i].get() == Of(node)) return Handle(list[i + 1].get());
        return nullptr;
    }
    TData& Data(PTreeNode node) override { return Of(node)->data; }
    bool Visible(PTreeNode node) const override { return Of(node)->visible; }
    void SetVisible(PTreeNode node, bool visible) override { Of(node)->visible = visible; }
    bool Expanded(PTreeNode node) const override { return Of(node)->expanded; }
    void SetExpanded(PTreeNode node, bool expanded) override { Of(node)->expanded = expanded; }
    PTreeNode FocusedNode() const override { return Handle(focused_); }
    void FocusNode(PTreeNode node) override { focused_ = Of(node); }
    void SortChildren(PTreeNode parent, const std::function<bool(PTreeNode, PTreeNode)>& less) override {
        auto& list = ChildrenOf(parent);
        std::stable_sort(list.begin(), list.end(), [&](const auto& a, const auto& b) {
            return less(Handle(a.get()), Handle(b.get()));
        });
    }
    void BeginUpdate() override {
        if (updateDepth_++ == 0) ++updateBrackets_;
    }
    void EndUpdate() override { --updateDepth_; }

    // Outermost update brackets opened so far, and whether one is open.
    int UpdateBrackets() const { return updateBrackets_; }
    bool Updating() const { return updateDepth_ > 0; }

private:
    struct Node {
        Node* parent = nullptr;
        std::vector<std::unique_ptr<Node>> children;
        TData data{};
        bool visible = true;
        bool expanded = false;
    };
    static Node* Of(PTreeNode node) { return static_cast<Node*>(node); }
    static PTreeNode Handle(Node* node) { return node; }
    std::vector<std::unique_ptr<Node>>& ChildrenOf(PTreeNode parent) {
        return parent ? Of(parent)->children : top_;
    }
    const std::vector<std::unique_ptr<Node>>& ChildrenOf(PTreeNode parent) const {
        return parent ? Of(parent)->children : top_;
    }
    bool Contains(PTreeNode ancestor, PTreeNode node) const {
        for (PTreeNode n = node; n; n = Parent(n))
            if (n == ancestor) return true;
        return false;
    }
    std::unique_ptr<Node> Detach(PTreeNode node) {
        auto& list = ChildrenOf(Parent(node));
        for (auto it = list.begin(); it != list.end(); ++it)
            if (it->get() == Of(node)) {
                std::unique_ptr<Node> owned = std::move(*it);
                list.erase(it);
                return owned;
            }
        return nullptr;
    }

    std::vector<std::unique_ptr<Node>> top_;
    Node* focused_ = nullptr;
    int updateDepth_ = 0;
    int updateBrackets_ = 0;
};

}  // namespace kx
