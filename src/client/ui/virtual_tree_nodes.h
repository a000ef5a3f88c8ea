#pragma once
// The loaders' node tree (client core) over a tree list on a window: each
// node's record is kept here by node, and the node's first text follows the
// record whenever an update bracket ends.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "client/core/records/node_tree.h"
#include "common/ui/virtual_tree/virtual_tree.h"

namespace kx {

template <class TData>
class TVirtualTreeNodes : public TNodeTree<TData> {
public:
    using TTextOf = std::function<std::string(const TData&)>;
    TVirtualTreeNodes(TVirtualStringTree& tree, TTextOf textOf) : tree_(tree), textOf_(std::move(textOf)) {}

    PTreeNode AddChild(PTreeNode parent) override {
        PVirtualNode node = tree_.AddChild(Of(parent));
        records_[node] = std::make_unique<TData>();
        if (updates_ == 0) ShowText(node);
        return node;
    }
    void DeleteNode(PTreeNode node) override {
        Forget(Of(node));
        tree_.DeleteNode(Of(node));
    }
    void DeleteChildren(PTreeNode node) override {
        while (PTreeNode child = FirstChild(node)) DeleteNode(child);
    }
    void MoveTo(PTreeNode node, PTreeNode parent) override { tree_.MoveTo(Of(node), Of(parent)); }
    void Clear() override {
        tree_.Clear();
        records_.clear();
    }
    PTreeNode Parent(PTreeNode node) const override {
        PVirtualNode parent = Of(node)->Parent;
        return parent == tree_.RootNode() ? nullptr : parent;
    }
    PTreeNode FirstChild(PTreeNode parent) const override { return tree_.GetFirstChild(Of(parent)); }
    PTreeNode NextSibling(PTreeNode node) const override { return tree_.GetNextSibling(Of(node)); }
    TData& Data(PTreeNode node) override { return *records_.at(Of(node)); }
    // Whether the node is still one of the tree's (a deleted node is not).
    bool Contains(PTreeNode node) const { return node && records_.count(Of(node)) > 0; }
    bool Visible(PTreeNode node) const override { return Of(node)->Visible; }
    void SetVisible(PTreeNode node, bool visible) override { tree_.SetVisible(Of(node), visible); }
    bool Expanded(PTreeNode node) const override { return Of(node)->Expanded; }
    void SetExpanded(PTreeNode node, bool expanded) override { tree_.SetExpanded(Of(node), expanded); }
    PTreeNode FocusedNode() const override { return tree_.FocusedNode(); }
    void FocusNode(PTreeNode node) override {
        tree_.clearSelection();
        tree_.SetFocusedNode(Of(node));
    }
    void SortChildren(PTreeNode parent, const std::function<bool(PTreeNode, PTreeNode)>& less) override {
        tree_.SortChildren(Of(parent), [&less](PVirtualNode a, PVirtualNode b) { return less(a, b); });
    }
    void BeginUpdate() override {
        ++updates_;
        tree_.BeginUpdate();
    }
    void EndUpdate() override {
        tree_.EndUpdate();
        if (--updates_ == 0)
            for (PTreeNode n = this->GetFirst(); n; n = this->GetNext(n)) ShowText(Of(n));
    }
    // Shows the record's text again after a change outside a bracket.
    void ShowText(PVirtualNode node) {
        if (textOf_) tree_.SetText(node, 0, textOf_(*records_.at(node)));
    }

private:
    PVirtualNode Of(PTreeNode node) const { return node ? static_cast<PVirtualNode>(node) : tree_.RootNode(); }
    void Forget(PVirtualNode node) {
        for (const auto& child : node->Children) Forget(child.get());
        records_.erase(node);
    }

    TVirtualStringTree& tree_;
    TTextOf textOf_;
    std::unordered_map<PVirtualNode, std::unique_ptr<TData>> records_;
    int updates_ = 0;
};

}  // namespace kx
