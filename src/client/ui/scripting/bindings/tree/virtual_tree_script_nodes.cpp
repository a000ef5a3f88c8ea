/*
 * Turns the numbers scripts hold into tree nodes and back. NodeNumber registers a node in the
 * run's object table together with a liveness test, and NodeOf resolves a number and then checks
 * that the node belongs to the tree at hand. Both rest on TreeHolds, which searches a fresh
 * depth-first list, so each check costs a walk over the whole tree. NodeIndex leads from a node to
 * Qt's model.
 */
#include "client/ui/scripting/bindings/tree/virtual_tree_script_nodes.h"

#include <QPointer>

#include <algorithm>

#include "common/language/language_manager.h"

namespace kx {

TVirtualStringTree& ScriptTree(TScriptCall& c, size_t arg) {
    auto* t = qobject_cast<TVirtualStringTree*>(ScriptHostAs<QObject>(c.Arg(arg)));
    if (!t) ScriptNotA(c, "TBaseVirtualTree");
    return *t;
}

void CollectNodes(PVirtualNode node, std::vector<PVirtualNode>& out) {
    out.push_back(node);
    for (const auto& child : node->Children) CollectNodes(child.get(), out);
}

// Only compares addresses and never reads through node, so a pointer to an already deleted node
// may be passed. The hidden root counts as held.
bool TreeHolds(TVirtualStringTree& tree, PVirtualNode node) {
    std::vector<PVirtualNode> all;
    CollectNodes(tree.RootNode(), all);
    return std::find(all.begin(), all.end(), node) != all.end();
}

std::vector<PVirtualNode> NodesInOrder(TVirtualStringTree& tree) {
    std::vector<PVirtualNode> all;
    CollectNodes(tree.RootNode(), all);
    // CollectNodes puts its start node first, so the first entry exists and is the root even in an
    // empty tree.
    all.erase(all.begin());
    return all;
}

int64_t NodeNumber(TScriptCall& c, TVirtualStringTree& tree, PVirtualNode node) {
    if (!node) return 0;
    // The test is kept with the handle and may run after the tree is gone; the QPointer is null by
    // then and the test answers false.
    QPointer<TVirtualStringTree> t(&tree);
    return c.Run().objects->Handle(node, [t, node] { return t && TreeHolds(*t, node); });
}

PVirtualNode NodeOf(TScriptCall& c, TVirtualStringTree& tree, const TScriptValue& v, bool allowNone) {
    if (v.i == 0) {
        if (!allowNone) c.Run().Fail("Node must not be nil.");
        return nullptr;
    }
    auto* node = static_cast<PVirtualNode>(c.Run().objects->Resolve(static_cast<uint32_t>(v.i)));
    if (!node || !TreeHolds(tree, node)) ScriptBadNode(c, v.i);
    return node;
}

void ScriptBadNode(TScriptCall& c, int64_t number) {
    c.Run().Fail(LangFormat("ERR_SCRIPT_BADNODE", {std::to_string(number)}, "Neplatný uzel: %s"));
}

TScriptValue TreePartValue(TScriptEngine& engine, TScriptCall& c, TVirtualStringTree& tree, const char* cls) {
    return WidgetPartValue(engine, c, tree, cls);
}

TVirtualStringTree& TreeOfPart(TScriptCall& c, const char* cls) {
    auto* tree = qobject_cast<TVirtualStringTree*>(&WidgetOfPart(c, 0, cls));
    if (!tree) ScriptNotA(c, cls);
    return *tree;
}

QModelIndex NodeIndex(TVirtualStringTree& tree, PVirtualNode node, int column) {
    // The recursion ends at the hidden root, whose invalid index is what Qt expects as the parent
    // of top-level rows. Parents are taken in column 0, and a column of -1 counts as 0.
    if (!node || node == tree.RootNode() || !tree.model()) return {};
    const QModelIndex parent = NodeIndex(tree, node->Parent, 0);
    return tree.model()->index(static_cast<int>(node->Index), std::max(0, column), parent);
}

}  // namespace kx
