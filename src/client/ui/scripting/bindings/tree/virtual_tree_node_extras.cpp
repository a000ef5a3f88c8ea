// The tree's node data, inserted nodes, hit tests, node rectangles and
// scrolling a node into view.
#include <QHeaderView>
#include <QScrollBar>

#include <map>

#include "client/ui/scripting/bindings/tree/virtual_tree_script_nodes.h"

namespace kx {

namespace {

using A = TScriptPropertyAccess;

enum TAttachMode : int { amNoWhere, amInsertBefore, amInsertAfter, amAddChildFirst, amAddChildLast };
// THitPosition, in the order scripts declare it.
enum THitPosition : int {
    hiAbove, hiBelow, hiNowhere, hiOnItem, hiOnItemButton, hiOnItemCheckbox, hiOnItemIndent, hiOnItemLabel,
    hiOnItemLeft, hiOnItemRight, hiOnNormalIcon, hiOnStateIcon, hiToLeft, hiToRight
};

// Moves node to stand at position among its parent's children.
void PlaceAmongSiblings(TVirtualStringTree& tree, PVirtualNode node, size_t position) {
    std::map<PVirtualNode, size_t> rank;
    size_t i = 0;
    for (const auto& child : node->Parent->Children) {
        if (child.get() == node) continue;
        rank[child.get()] = (i < position ? i : i + 1) * 2;
        ++i;
    }
    rank[node] = position * 2;
    tree.SortChildren(node->Parent == tree.RootNode() ? nullptr : node->Parent,
                      [&rank](PVirtualNode a, PVirtualNode b) { return rank[a] < rank[b]; });
}

PVirtualNode InsertNode(TVirtualStringTree& tree, PVirtualNode at, int mode) {
    if (mode == amNoWhere) return nullptr;
    const bool child = mode == amAddChildFirst || mode == amAddChildLast;
    PVirtualNode parent = child ? (at ? at : tree.RootNode()) : (at ? at->Parent : tree.RootNode());
    PVirtualNode node = tree.AddChild(parent);
    if (mode == amAddChildFirst) PlaceAmongSiblings(tree, node, 0);
    if (at && (mode == amInsertBefore || mode == amInsertAfter))
        PlaceAmongSiblings(tree, node, at->Index + (mode == amInsertAfter ? 1 : 0));
    return node;
}

// The viewport point of script coordinates: relative to the client area,
// or (not relative) to the whole tree area scrolled away too.
QPoint ViewportPoint(TVirtualStringTree& tree, int x, int y, bool relative) {
    if (relative) return {x, y};
    return {x - tree.horizontalScrollBar()->value(), y - tree.verticalScrollBar()->value()};
}

TScriptValue HitInfoValue(int64_t node, const std::vector<THitPosition>& positions, int column) {
    auto set = std::make_shared<TScriptBox>();
    for (THitPosition p : positions) set->bits.set(static_cast<size_t>(p));
    auto box = std::make_shared<TScriptBox>();
    box->byValue = true;
    box->items.push_back(TScriptValue::Int(node));
    box->items.push_back(TScriptValue::Boxed(TScriptValueKind::Set, std::move(set)));
    box->items.push_back(TScriptValue::Int(column));
    return TScriptValue::Boxed(TScriptValueKind::Record, std::move(box));
}

std::vector<THitPosition> HitPositions(TVirtualStringTree& tree, PVirtualNode node, QPoint p) {
    const QRect area = tree.viewport()->rect();
    std::vector<THitPosition> out;
    if (p.y() < 0) out.push_back(hiAbove);
    if (p.y() >= area.height()) out.push_back(hiBelow);
    if (p.x() < 0) out.push_back(hiToLeft);
    if (p.x() >= area.width()) out.push_back(hiToRight);
    if (!out.empty()) return out;
    if (!node) return {hiNowhere};
    const QRect cell = tree.CellRect(node, 0);
    out.push_back(hiOnItem);
    if (p.x() < cell.left()) {
        out.push_back(p.x() >= cell.left() - tree.indentation() && !node->Children.empty() ? hiOnItemButton : hiOnItemIndent);
    } else if (tree.CheckSupport && p.x() < cell.left() + 20) {
        out.push_back(hiOnItemCheckbox);
    } else {
        const int textWidth = tree.fontMetrics().horizontalAdvance(QString::fromStdString(tree.Text(node, 0)));
        out.push_back(p.x() <= cell.left() + tree.TextMargin + textWidth ? hiOnItemLabel : hiOnItemRight);
    }
    return out;
}

}  // namespace

void DeclareTreeNodeExtras(TScriptBinding& unit, const char* cls) {
    // A node's data is the number the script gave it (AddChild's or InsertNode's UserData).
    unit.Method(cls, "Function GetNodeData( Node : PVirtualNode) : XPointer", [](TScriptCall& c) {
        c.Result() = TScriptValue::Int(static_cast<uint32_t>(NodeOf(c, ScriptTree(c), c.Arg(1), false)->Data));
    });
    unit.Method(cls, "Function InsertNode( Node : PVirtualNode; Mode : TVTNodeAttachMode; UserData : XPointer) : PVirtualNode",
                [](TScriptCall& c) {
                    TVirtualStringTree& t = ScriptTree(c);
                    PVirtualNode node = InsertNode(t, NodeOf(c, t, c.Arg(1)), static_cast<int>(c.Arg(2).i));
                    if (node) node->Data = static_cast<intptr_t>(static_cast<uint32_t>(c.Arg(3).i));
                    c.Result() = TScriptValue::Int(NodeNumber(c, t, node));
                });
    unit.Method(cls, "Function GetNodeAt( X, Y : Integer) : PVirtualNode", [](TScriptCall& c) {
        TVirtualStringTree& t = ScriptTree(c);
        c.Result() = TScriptValue::Int(NodeNumber(c, t, t.NodeAt(QPoint(int(c.Arg(1).i), int(c.Arg(2).i)))));
    });
    unit.Method(cls, "Function GetNodeAt2( X, Y : Integer; Relative : Boolean; var NodeTop : Integer) : PVirtualNode",
                [](TScriptCall& c) {
                    TVirtualStringTree& t = ScriptTree(c);
                    const bool relative = c.Arg(3).i != 0;
                    PVirtualNode node = t.NodeAt(ViewportPoint(t, int(c.Arg(1).i), int(c.Arg(2).i), relative));
                    int top = node ? t.CellRect(node, 0).top() : 0;
                    if (node && !relative) top += t.verticalScrollBar()->value();
                    c.Arg(4) = TScriptValue::Int(top);
                    c.Result() = TScriptValue::Int(NodeNumber(c, t, node));
                });
    unit.Method(cls, "Procedure GetHitTestInfoAt( X, Y : Integer; Relative : Boolean; var HitInfo : THitInfo)",
                [](TScriptCall& c) {
                    TVirtualStringTree& t = ScriptTree(c);
                    const QPoint p = ViewportPoint(t, int(c.Arg(1).i), int(c.Arg(2).i), c.Arg(3).i != 0);
                    PVirtualNode node = t.viewport()->rect().contains(p) ? t.NodeAt(p) : nullptr;
                    const int column = t.ColumnCount() == 0 ? -1 : t.header()->logicalIndexAt(p.x());
                    c.Arg(4) = HitInfoValue(NodeNumber(c, t, node), HitPositions(t, node, p), column);
                });
    unit.Method(cls, "Function GetDisplayRect( Node : PVirtualNode; Column : TColumnIndex; TextOnly : Boolean; Unclipped : Boolean) : TRect",
                [](TScriptCall& c) {
                    TVirtualStringTree& t = ScriptTree(c);
                    c.Result() = RectValue(t.CellRect(NodeOf(c, t, c.Arg(1), false), static_cast<int>(c.Arg(2).i)));
                });
    unit.Method(cls, "Function GetTreeRect : TRect", [](TScriptCall& c) {
        TVirtualStringTree& t = ScriptTree(c);
        int height = 0;
        for (PVirtualNode n : NodesInOrder(t)) height += t.CellRect(n, 0).isValid() ? t.CellRect(n, 0).height() : 0;
        c.Result() = RectValue(QRect(0, 0, std::max(t.header()->length(), t.viewport()->width()), height));
    });
    // Its ancestors are expanded, then the view scrolls to it; true when it moved.
    unit.Method(cls, "Function ScrollIntoView( Node : PVirtualNode; Center : Boolean; Horizontally : Boolean) : Boolean",
                [](TScriptCall& c) {
                    TVirtualStringTree& t = ScriptTree(c);
                    PVirtualNode node = NodeOf(c, t, c.Arg(1), false);
                    for (PVirtualNode p = node->Parent; p && p != t.RootNode(); p = p->Parent) t.SetExpanded(p, true);
                    const QPoint before(t.horizontalScrollBar()->value(), t.verticalScrollBar()->value());
                    t.scrollTo(NodeIndex(t, node), c.Arg(2).i ? QAbstractItemView::PositionAtCenter : QAbstractItemView::EnsureVisible);
                    if (!c.Arg(3).i) t.horizontalScrollBar()->setValue(before.x());
                    c.Result() = TScriptValue::Bool(before != QPoint(t.horizontalScrollBar()->value(), t.verticalScrollBar()->value()));
                });
}

}  // namespace kx
