// The tree's clipboard and streams: the selected nodes with their subtrees
// are copied (or cut) to the clipboard as the tree's own data and as text;
// pasting adds them under the focused node, and a cut's nodes go once
// pasted. Streams hold the same node data.
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPointer>

#include <algorithm>

#include "client/ui/scripting/bindings/memory_stream_binding.h"
#include "client/ui/scripting/bindings/tree/virtual_tree_node_stream.h"
#include "client/ui/scripting/bindings/tree/virtual_tree_script_nodes.h"
#include "common/language/language_manager.h"

namespace kx {

namespace {

// Paste accepts only this format; the plain text stored beside it is for other programs.
constexpr const char* kTreeMime = "application/x-kx-virtual-tree";  // "Virtual Tree Data"

// The nodes marked by the last copy or cut of a tree, kept on the tree.
class TCutCopySet : public QObject {
public:
    // Of finds the set again by this name. Without it each call would make a new, empty set and
    // the marks would be lost. As a child of the tree, the set is freed with it.
    explicit TCutCopySet(QObject* tree) : QObject(tree) { setObjectName("kxCutCopySet"); }
    std::vector<PVirtualNode> Nodes;
    bool Cut = false;
    static TCutCopySet& Of(TVirtualStringTree& tree) {
        auto* set = tree.findChild<TCutCopySet*>("kxCutCopySet", Qt::FindDirectChildrenOnly);
        return set ? *set : *new TCutCopySet(&tree);
    }
    // The marked nodes that still live, in tree order.
    std::vector<PVirtualNode> Living(TVirtualStringTree& tree) {
        // Walks the nodes the tree has now and only compares addresses with Nodes, so a pointer to
        // a deleted node is never followed. With A, B, C in the tree and Nodes holding C, a
        // deleted node and A, the result is A, C. Nodes is pruned to the same list.
        std::vector<PVirtualNode> out;
        for (PVirtualNode n : NodesInOrder(tree))
            if (std::find(Nodes.begin(), Nodes.end(), n) != Nodes.end()) out.push_back(n);
        Nodes = out;
        return out;
    }
};

// The selected nodes without those under another selected one.
std::vector<PVirtualNode> ResolvedSelection(TVirtualStringTree& tree) {
    std::vector<PVirtualNode> out;
    for (PVirtualNode n : tree.SelectedNodes()) {
        bool under = false;
        // Climbs to the root and stops at the first selected ancestor. If A, its child and its
        // grandchild are all selected, only A stays; its subtree is saved with it, so the others
        // would otherwise be stored twice.
        for (PVirtualNode p = n->Parent; p && p != tree.RootNode() && !under; p = p->Parent) under = tree.Selected(p);
        if (!under) out.push_back(n);
    }
    return out;
}

std::string NodesText(TVirtualStringTree& tree, const std::vector<PVirtualNode>& nodes) {
    std::string out;
    for (PVirtualNode top : nodes) {
        std::vector<PVirtualNode> all;
        CollectNodes(top, all);
        for (PVirtualNode n : all) {
            // One line per node, cells parted by tabs: "a" and "b" give a, tab, b and a line end.
            // A tree without columns still gives the text of column 0.
            for (int col = 0; col < std::max(1, tree.ColumnCount()); ++col) out += (col ? "\t" : "") + tree.Text(n, col);
            out += "\r\n";
        }
    }
    return out;
}

void ToClipboard(TVirtualStringTree& tree, bool cut) {
    TCutCopySet& set = TCutCopySet::Of(tree);
    set.Nodes = ResolvedSelection(tree);
    set.Cut = cut;
    // With nothing selected the earlier marks are already gone by now, but the clipboard keeps
    // what it held.
    if (set.Nodes.empty()) return;
    auto* data = new QMimeData;
    const std::string bytes = SaveTreeNodes(set.Nodes);
    // The size is given explicitly because the node data is binary and may contain zero bytes.
    data->setData(kTreeMime, QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    data->setText(QString::fromStdString(NodesText(tree, set.Nodes)));
    // The clipboard takes ownership of data, so it must not be deleted or used after this.
    QApplication::clipboard()->setMimeData(data);
}

bool Paste(TVirtualStringTree& tree) {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (!data || !data->hasFormat(kTreeMime)) return false;
    const QByteArray raw = data->data(kTreeMime);
    const std::string bytes(raw.constData(), static_cast<size_t>(raw.size()));
    size_t pos = 0;
    PVirtualNode target = tree.FocusedNode();
    TCutCopySet& set = TCutCopySet::Of(tree);
    // A cut node cannot take itself in.
    for (PVirtualNode n : set.Cut ? set.Living(tree) : std::vector<PVirtualNode>{})
        for (PVirtualNode p = target; p; p = p->Parent)
            if (p == n) return false;
    // Loading comes before any deletion: when the data is refused, the cut nodes and their marks
    // stay as they were and the paste can be tried again.
    if (!LoadTreeNodes(tree, target, bytes, pos)) return false;
    if (set.Cut) {
        for (PVirtualNode n : set.Living(tree)) tree.DeleteNode(n);
        // With the marks cleared, pasting the same data once more only adds nodes and deletes
        // none.
        set.Nodes.clear();
        set.Cut = false;
    }
    return true;
}

// Scripts hold nodes as numbers from NodeNumber, not as addresses, so the array is filled with
// integers.
TScriptValue NodeArray(TScriptCall& c, TVirtualStringTree& tree, const std::vector<PVirtualNode>& nodes) {
    auto box = std::make_shared<TScriptBox>();
    for (PVirtualNode n : nodes) box->items.push_back(TScriptValue::Int(NodeNumber(c, tree, n)));
    return TScriptValue::Boxed(TScriptValueKind::Array, std::move(box));
}

void DeclareStreams(TScriptBinding& unit, const char* cls) {
    // The node and its subtree (the whole tree for 0) at the stream's position.
    unit.Method(cls, "Procedure SaveToStream( Stream : TStream; Node : PVirtualNode)", [](TScriptCall& c) {
        TVirtualStringTree& t = ScriptTree(c);
        TScriptMemoryStream& s = ScriptStream(c, 1);
        PVirtualNode node = NodeOf(c, t, c.Arg(2));
        // The invisible root itself is not saved. Without a node its direct children are listed,
        // and each brings its own subtree.
        std::vector<PVirtualNode> nodes;
        if (node) nodes.push_back(node);
        else for (const auto& child : t.RootNode()->Children) nodes.push_back(child.get());
        StreamWrite(s, SaveTreeNodes(nodes));
    });
    // A stream of bad bytes leaves the tree as it was.
    const auto load = [](TScriptCall& c, TVirtualStringTree& t, PVirtualNode target, bool clear) {
        TScriptMemoryStream& s = ScriptStream(c, 1);
        // Clearing is handed in as a callback instead of being done first. Emptying the tree up
        // front would lose its nodes when the bytes turn out to be bad.
        if (!LoadTreeNodes(t, target, s.Bytes, s.Position, [&t, clear] {
                if (clear) t.Clear();
            }))
            c.Run().Fail(LangConst("ERR_SCRIPT_TREESTREAM", "Strom nelze načíst, data nemají správný tvar."));
    };
    unit.Method(cls, "Procedure LoadFromStream( Stream : TStream)", [load](TScriptCall& c) {
        // Replaces the whole content, whereas AddFromStream passes false for clear and keeps the
        // nodes already there.
        load(c, ScriptTree(c), nullptr, true);
    });
    unit.Method(cls, "Procedure AddFromStream( Stream : TStream; TargetNode : PVirtualNode)", [load](TScriptCall& c) {
        TVirtualStringTree& t = ScriptTree(c);
        load(c, t, NodeOf(c, t, c.Arg(2)), false);
    });
}

}  // namespace

void DeclareTreeClipboard(TScriptBinding& unit, const char* cls) {
    unit.Method(cls, "Procedure CopyToClipBoard", [](TScriptCall& c) { ToClipboard(ScriptTree(c), false); });
    unit.Method(cls, "Procedure CutToClipBoard", [](TScriptCall& c) { ToClipboard(ScriptTree(c), true); });
    unit.Method(cls, "Function PasteFromClipboard : Boolean", [](TScriptCall& c) {
        c.Result() = TScriptValue::Bool(Paste(ScriptTree(c)));
    });
    unit.Method(cls, "Procedure CancelCutOrCopy", [](TScriptCall& c) {
        // Forgets the marks only: the nodes stay in the tree and the data on the clipboard, so a
        // later paste adds them as a copy would.
        TCutCopySet& set = TCutCopySet::Of(ScriptTree(c));
        set.Nodes.clear();
        set.Cut = false;
    });
    // A cut is finished by deleting its nodes; a copy only forgets them.
    unit.Method(cls, "Procedure FinishCutOrCopy", [](TScriptCall& c) {
        TVirtualStringTree& t = ScriptTree(c);
        TCutCopySet& set = TCutCopySet::Of(t);
        if (set.Cut)
            for (PVirtualNode n : set.Living(t)) t.DeleteNode(n);
        set.Nodes.clear();
        set.Cut = false;
    });
    unit.Method(cls, "Procedure FlushClipboard", [](TScriptCall&) {});
    unit.Method(cls, "Function GetFirstCutCopy : PVirtualNode", [](TScriptCall& c) {
        TVirtualStringTree& t = ScriptTree(c);
        // Living is asked anew on each call, so nodes deleted since the copy or the last step are
        // left out.
        const std::vector<PVirtualNode> nodes = TCutCopySet::Of(t).Living(t);
        c.Result() = TScriptValue::Int(NodeNumber(c, t, nodes.empty() ? nullptr : nodes.front()));
    });
    unit.Method(cls, "Function GetNextCutCopy( Node : PVirtualNode) : PVirtualNode", [](TScriptCall& c) {
        TVirtualStringTree& t = ScriptTree(c);
        PVirtualNode from = NodeOf(c, t, c.Arg(1), false);
        const std::vector<PVirtualNode> nodes = TCutCopySet::Of(t).Living(t);
        auto it = std::find(nodes.begin(), nodes.end(), from);
        // With A, C and D marked, A leads to C, and D to no node. A node that is not marked, such
        // as B, also ends the walk, because find then returns end; that is tested first, since end
        // + 1 may not be formed.
        PVirtualNode next = it == nodes.end() || it + 1 == nodes.end() ? nullptr : *(it + 1);
        c.Result() = TScriptValue::Int(NodeNumber(c, t, next));
    });
    unit.Method(cls, "Function GetSortedCutCopySet( Resolve : Boolean) : TNodeArray", [](TScriptCall& c) {
        TVirtualStringTree& t = ScriptTree(c);
        // Living already returns tree order, so no sorting is needed here.
        c.Result() = NodeArray(c, t, TCutCopySet::Of(t).Living(t));
    });
    DeclareStreams(unit, cls);
}

}  // namespace kx
