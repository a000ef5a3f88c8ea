// The string tree for scripts: its types, walking, selection, search
// helpers (the tree's incremental search), TreeFromNode and
// MACRO_CollapseTree; nodes cross as checked numbers.
#include <QApplication>
#include <QPointer>

#include <algorithm>
#include <functional>
#include <set>
#include <vector>

#include "client/ui/scripting/bindings/script_bindings.h"
#include "common/script/script_binding.h"
#include "client/ui/scripting/bindings/tree/virtual_tree_script_nodes.h"

namespace kx {

namespace {

using A = TScriptPropertyAccess;

// The ordinals are those of the script type TVTIncrementalSearch in DeclareTypes, because the
// property passes the bare number through; keep both lists in the same order. isAll must stay 0,
// since a tree whose property was never set reads as 0.
enum TIncrementalSearch : int { isAll = 0, isNone = 1, isInitializedOnly = 2, isVisibleOnly = 3 };
// Same order as TVTSearchDirection in the script types; 0 is also what an unset property yields,
// so a tree searches forward until a script says otherwise.
enum TSearchDirection : int { sdForward = 0, sdBackward = 1 };

// The search state of a tree, kept on the tree.
constexpr const char* kSearchBuffer = "kxSearchBuffer";
// These names are dynamic Qt properties: setProperty creates them on first use, and property()
// gives an invalid QVariant before that, which toInt() turns into 0.
constexpr const char* kIncrementalSearch = "kxIncrementalSearch";
constexpr const char* kSearchDirection = "kxSearchDirection";

// Lists the candidates of a search in the order they are to be tried, so that SearchKey can walk
// by index and need not know the direction. isInitializedOnly gets the same list as isAll.
std::vector<PVirtualNode> SearchOrder(TVirtualStringTree& tree, int mode, int direction) {
    std::vector<PVirtualNode> all;
    CollectNodes(tree.RootNode(), all);
    // CollectNodes puts the node it starts from first; here that is the root, which has no text of
    // its own to search.
    all.erase(all.begin());
    if (mode == isVisibleOnly)
        all.erase(std::remove_if(all.begin(), all.end(), [&tree](PVirtualNode n) { return !tree.IsVisible(n); }), all.end());
    // Reversing the finished list makes a backward search a forward walk: nodes A, B, C are tried
    // as C, B, A.
    if (direction == sdBackward) std::reverse(all.begin(), all.end());
    return all;
}

// A prefix test, case-sensitive and byte by byte: rfind with position 0 can only match at the
// start, so "ap" fits "apple" but neither "Apple" nor "grape". An empty text fits every node.
bool Matches(TVirtualStringTree& tree, PVirtualNode node, const std::string& text) {
    // With no column focused the number is negative (NoColumn is -1), and column 0 is searched
    // instead.
    const int column = std::max(0, tree.FocusedColumn());
    return tree.Text(node, column).rfind(text, 0) == 0;
}

// The tree's handling of one key of an incremental search with buffer and
// start node; the node found, or lastHit unchanged.
PVirtualNode SearchKey(TVirtualStringTree& tree, std::string buffer, char key, PVirtualNode start, PVirtualNode lastHit) {
    const int mode = tree.property(kIncrementalSearch).toInt();
    if (mode == isNone) return lastHit;
    // A start node that is not visible cannot be in the filtered list, so the search runs as if no
    // start had been given, from the top of the order.
    if (mode == isVisibleOnly && start && !tree.IsVisible(start)) start = nullptr;
    const std::vector<PVirtualNode> order = SearchOrder(tree, mode, tree.property(kSearchDirection).toInt());
    if (order.empty()) return lastHit;
    std::string text = buffer + key;
    // Pressing one letter repeatedly steps through the nodes that begin with it. With buffer "a",
    // key 'a' and start "apple", the text "aa" does not fit the start, so the search goes back to
    // "a" and moves on. With start "aardvark", "aa" does fit and is searched as typed.
    const bool sameLetter = buffer.size() == 1 && buffer[0] == key && start && !Matches(tree, start, text);
    if (sameLetter) text = buffer;
    // A start that is not in the list leaves the index at 0.
    const auto at = start ? std::find(order.begin(), order.end(), start) : order.end();
    const size_t startIndex = at == order.end() ? 0 : static_cast<size_t>(at - order.begin());
    // Tells whether the start node itself is passed over. A first letter or a repeated one looks
    // for another node; a longer text tries the start first, since the node found for "ap" may
    // still fit "app".
    const bool after = buffer.empty() || !start || sameLetter;
    size_t first = startIndex;
    if (start && after) first = startIndex + 1 < order.size() ? startIndex + 1 : 0;
    // One round at most, each node tried once. With 5 nodes and the start at index 3, passing over
    // the start tries 4, 0, 1, 2 (4 steps); including it tries 3, 4, 0, 1, 2 (5 steps). A tree
    // with one node that is passed over gets 0 steps.
    const size_t steps = start ? (after ? order.size() - 1 : order.size()) : order.size();
    for (size_t k = 0; k < steps; ++k) {
        const size_t i = start ? (first + k) % order.size() : first + k;
        if (i >= order.size()) break;
        PVirtualNode node = order[i];
        if (!Matches(tree, node, text)) continue;
        // The old selection goes first, so that the hit ends as the one selected node.
        for (PVirtualNode s : tree.SelectedNodes()) tree.SetSelected(s, false);
        // The stored buffer changes on a hit only; after a miss it still holds the text of the
        // last hit. For a repeated letter it holds the single letter, not the doubled one.
        tree.setProperty(kSearchBuffer, QString::fromStdString(text));
        tree.SetFocusedNode(node);
        tree.SetSelected(node, true);
        return node;
    }
    // No beep when the start already fits the text: it is then the only match, and staying on it
    // is no failure. Without a start node a miss is silent.
    if (start && !Matches(tree, start, text)) QApplication::beep();
    return lastHit;
}

// Runs a whole text through the one-key search by splitting off its last byte: "abc" becomes
// buffer "ab" and key 'c', which SearchKey joins again. So the key rules hold here too: with next,
// a one-character text passes over from, while a longer one tests from first. A miss or an empty
// text gives back from with next, and nullptr without.
PVirtualNode Search(TVirtualStringTree& tree, const std::string& text, PVirtualNode from, bool next) {
    if (text.empty()) return next ? from : nullptr;
    return SearchKey(tree, text.substr(0, text.size() - 1), text.back(), next ? from : nullptr, next ? from : nullptr);
}

// Levels 1 to level - 1 expanded, level and level + 1 collapsed; deeper
// levels keep their state; the first selected node's visible ancestor ends
// focused and selected.
void CollapseTree(TVirtualStringTree& tree, int level) {
    // Taken before anything is collapsed, so the node to keep is the one selected when the call
    // began.
    const std::vector<PVirtualNode> selected = tree.SelectedNodes();
    PVirtualNode keep = selected.empty() ? nullptr : selected.front();
    // A std::function because the lambda calls itself through the captured name. Depth counts from
    // the root at 0, so top-level nodes are at 1.
    std::function<void(PVirtualNode, int)> walk = [&](PVirtualNode node, int depth) {
        for (const auto& child : node->Children) {
            const int d = depth + 1;
            // With level 2, depth 1 is expanded, depths 2 and 3 are collapsed, and depth 4 is
            // skipped with all below it. Level 0 collapses the top-level nodes only; a negative
            // level changes no node.
            if (d - 1 > level) continue;
            tree.SetExpanded(child.get(), d < level);
            walk(child.get(), d);
        }
    };
    walk(tree.RootNode(), 0);
    while (keep && keep->Parent && keep->Parent != tree.RootNode() && !keep->Parent->Expanded) keep = keep->Parent;
    for (PVirtualNode s : tree.SelectedNodes()) tree.SetSelected(s, false);
    // With nothing selected at the start there is no node to return to, so the focus is cleared as
    // well.
    if (!keep) {
        tree.SetFocusedNode(nullptr);
        return;
    }
    tree.SetFocusedNode(keep);
    tree.SetSelected(keep, true);
}

// Checks that the parent links of a node come to an end. The walk upward remembers each node
// passed; meeting one a second time means the links form a ring, and only that gives false. No
// node, and the root itself, count as good.
bool TestNodeParent(TVirtualStringTree& tree, PVirtualNode node) {
    if (!node || node == tree.RootNode()) return true;
    std::set<PVirtualNode> passed;
    for (PVirtualNode n = node; n; n = n->Parent) {
        if (n == tree.RootNode() || !n->Parent) return true;
        if (!passed.insert(n).second) return false;
    }
    return true;
}

// Finds the owner of a node by asking every string tree among the application's widgets, shown or
// hidden, so the cost grows with the number of widgets. Gives nullptr when no tree holds the node.
TVirtualStringTree* TreeHolding(PVirtualNode node) {
    for (QWidget* w : QApplication::allWidgets())
        if (auto* t = qobject_cast<TVirtualStringTree*>(w); t && TreeHolds(*t, node)) return t;
    return nullptr;
}

// The node next to node in depth-first order (forward or back) that passes
// test; none at the end.
PVirtualNode StepInOrder(TVirtualStringTree& tree, PVirtualNode node, bool forward,
                         const std::function<bool(PVirtualNode)>& test) {
    const std::vector<PVirtualNode> order = NodesInOrder(tree);
    const auto at = std::find(order.begin(), order.end(), node);
    // A node outside the order has no neighbours; stopping here also keeps at + 1 below from
    // running past the end.
    if (at == order.end()) return nullptr;
    if (forward) {
        for (auto it = at + 1; it != order.end(); ++it)
            if (test(*it)) return *it;
    } else {
        // A reverse iterator made from at points to the element before it, so node itself is not
        // tested in this direction either. From index 2 of 5, forward tries 3 and 4, backward 1
        // and 0.
        for (auto it = std::make_reverse_iterator(at); it != order.rend(); ++it)
            if (test(*it)) return *it;
    }
    return nullptr;
}

// The nodes a user can see: visible, with every ancestor expanded.
std::vector<PVirtualNode> ShownNodes(TVirtualStringTree& tree) {
    // Built afresh on each call from the entire tree, with a climb to the root for each visible
    // node; callers that need it repeatedly should keep the result.
    std::vector<PVirtualNode> shown;
    for (PVirtualNode n : NodesInOrder(tree)) {
        bool open = tree.IsVisible(n);
        // The climb ends below the root, whose own expanded state is not asked. The first closed
        // or invisible ancestor ends it early.
        for (PVirtualNode p = n->Parent; open && p && p != tree.RootNode(); p = p->Parent) open = p->Expanded && tree.IsVisible(p);
        if (open) shown.push_back(n);
    }
    return shown;
}

// The ordinals follow the script type TSortDirection (sdAscending, sdDescending), whose number is
// compared directly in Sort and SortTree.
enum TSortOrder : int { sdAscendingOrder = 0, sdDescendingOrder = 1 };

// Children sorted by their texts in the column (the first for none); the
// whole subtree when deep.
void SortByText(TVirtualStringTree& tree, PVirtualNode parent, int column, bool descending, bool deep) {
    // NoColumn (-1) and InvalidColumn (-2) both become column 0.
    const int col = std::max(0, column);
    // Descending turns the comparison round instead of negating the ascending result: equal texts
    // must be "not less" both ways, or the ordering would be invalid for a sort.
    const auto less = [&tree, col, descending](PVirtualNode a, PVirtualNode b) {
        const int order = QString::fromStdString(tree.Text(a, col)).localeAwareCompare(QString::fromStdString(tree.Text(b, col)));
        return descending ? order > 0 : order < 0;
    };
    std::vector<PVirtualNode> parents{parent ? parent : tree.RootNode()};
    // The list of parents is complete before the first sort, so reordering children cannot disturb
    // the walk. It includes the starting node, whose direct children are sorted too.
    if (deep) {
        parents.clear();
        CollectNodes(parent ? parent : tree.RootNode(), parents);
    }
    for (PVirtualNode p : parents) tree.SortChildren(p, less);
}

// Registers the script-side names. A declaration that names another one from this list comes after
// it, as PVirtualNode after XPointer and THitInfo after THitPositions; keep that when adding
// types.
void DeclareTypes(TScriptBinding& unit, TScriptEngine& engine) {
    // Scripts hold a node as a plain 32-bit number, not as a pointer. The members below turn it
    // into a node with NodeOf and back with NodeNumber.
    unit.Type("XPointer = Cardinal");
    unit.Constant("VTVersion = '4.3.0'");
    unit.Constant("NoColumn = -1");
    unit.Constant("InvalidColumn = -2");
    DeclareTreeConstants(unit);
    // The order must stay that of the C++ TCheckState, because the CheckState property casts the
    // number straight to it.
    unit.Type("TCheckState = ( csUncheckedNormal, csUncheckedPressed, csCheckedNormal, csCheckedPressed, csMixedNormal, "
              "csMixedPressed )");
    unit.Type("TCheckType = ( ctNone, ctTriStateCheckBox, ctCheckBox, ctRadioButton, ctButton )");
    unit.Type("TVTNodeAttachMode = ( amNoWhere, amInsertBefore, amInsertAfter, amAddChildFirst, amAddChildLast )");
    unit.Class("TBaseVirtualTree", "TWinControl");
    unit.Type("PVirtualNode = XPointer");
    unit.Type("TColumnIndex = Integer");
    unit.Type("TNodeArray = array of PVirtualNode");
    unit.Type("TSortDirection = ( sdAscending, sdDescending )");
    unit.Type("TVTIncrementalSearch = ( isAll, isNone, isInitializedOnly, isVisibleOnly )");
    unit.Type("TVTSearchDirection = ( sdForward, sdBackward )");
    unit.Type("TVTSearchStart = ( ssAlwaysStartOver, ssLastHit, ssFocusedNode )");
    unit.Type("TVSTTextSourceType = ( tstAll, tstInitialized, tstSelected, tstCutCopySet, tstVisible )");
    unit.Type("TVirtualNodeState = ( vsInitialized, vsChecking, vsCutOrCopy, vsDisabled, vsDeleting, vsExpanded, vsHasChildren, "
              "vsVisible, vsSelected, vsOnFreeNodeCallRequired, vsAllChildrenHidden, vsClearing, vsMultiline, vsHeightMeasured, "
              "vsToggling )");
    unit.Type("TVirtualNodeStates = set of TVirtualNodeState");
    unit.Type("TVTGetNodeProc = Procedure ( Sender : TBaseVirtualTree; Node : PVirtualNode; Data : Cardinal; var Abort : Boolean)");
    unit.Type("THitPosition = ( hiAbove, hiBelow, hiNowhere, hiOnItem, hiOnItemButton, hiOnItemCheckbox, hiOnItemIndent, "
              "hiOnItemLabel, hiOnItemLeft, hiOnItemRight, hiOnNormalIcon, hiOnStateIcon, hiToLeft, hiToRight )");
    unit.Type("THitPositions = set of THitPosition");
    unit.Type("THitInfo = record HitNode : PVirtualNode; HitPositions : THitPositions; HitColumn : TColumnIndex; end");
    DeclareTreeNodeRecord(unit);
    DeclareTreeTypes(unit);
    DeclareTreeStateTypes(unit);
    DeclareTreeHeader(unit, engine);
    DeclareTreeEditLinkTypes(unit, engine);
    DeclareTreeEventTypes(unit);
    DeclareTreeRecords(unit);
}

using TNodeStep = PVirtualNode (TVirtualStringTree::*)(PVirtualNode) const;

// Walking, selection, updates and editing.
void DeclareMoreTreeMembers(TScriptBinding& unit, const char* cls) {
    using TNodeTest = bool (*)(TVirtualStringTree&, PVirtualNode);
    // Registers one walking function per call. The inner lambda runs long after this one has
    // returned, so it captures forward and test by value; unit and cls are needed only during
    // registration.
    const auto inOrder = [&unit, cls](const char* name, bool forward, TNodeTest test) {
        unit.Method(cls, std::string("Function ") + name + "( Node : PVirtualNode) : PVirtualNode",
                    [forward, test](TScriptCall& c) {
                        TVirtualStringTree& t = ScriptTree(c);
                        // With false as the last argument the node is used without a null test,
                        // here and below. Where the argument is left out, the code expects that
                        // there may be no node and mostly takes the root instead.
                        PVirtualNode from = NodeOf(c, t, c.Arg(1), false);
                        PVirtualNode found = StepInOrder(t, from, forward, [&t, test](PVirtualNode n) { return test(t, n); });
                        c.Result() = TScriptValue::Int(NodeNumber(c, t, found));
                    });
    };
    // The test accepts every node, so this is simply the preceding node in depth-first order.
    inOrder("GetPrevious", false, [](TVirtualStringTree&, PVirtualNode) { return true; });
    inOrder("GetNextSelected", true, [](TVirtualStringTree& t, PVirtualNode n) { return t.Selected(n); });
    unit.Method(cls, "Function GetPreviousVisible( Node : PVirtualNode) : PVirtualNode", [](TScriptCall& c) {
        TVirtualStringTree& t = ScriptTree(c);
        c.Result() = TScriptValue::Int(NodeNumber(c, t, t.GetPreviousVisible(NodeOf(c, t, c.Arg(1), false))));
    });
    unit.Method(cls, "Function GetLastChild( Node : PVirtualNode) : PVirtualNode", [](TScriptCall& c) {
        TVirtualStringTree& t = ScriptTree(c);
        PVirtualNode n = NodeOf(c, t, c.Arg(1));
        // No node means the tree itself: the result is then the last top-level node.
        n = n ? n : t.RootNode();
        c.Result() = TScriptValue::Int(NodeNumber(c, t, n->Children.empty() ? nullptr : n->Children.back().get()));
    });
    unit.Method(cls, "Function AbsoluteIndex( Node : PVirtualNode) : Cardinal", [](TScriptCall& c) {
        TVirtualStringTree& t = ScriptTree(c);
        PVirtualNode n = NodeOf(c, t, c.Arg(1), false);
        const std::vector<PVirtualNode> order = NodesInOrder(t);
        // Counted from 0 in depth-first order: for A with child A1, followed by B, A1 comes one
        // after A, and B one after A1.
        c.Result() = TScriptValue::Int(std::find(order.begin(), order.end(), n) - order.begin());
    });
    unit.Method(cls, "Function HasAsParent( Node, PotentialParent : PVirtualNode) : Boolean", [](TScriptCall& c) {
        TVirtualStringTree& t = ScriptTree(c);
        PVirtualNode n = NodeOf(c, t, c.Arg(1));
        PVirtualNode parent = NodeOf(c, t, c.Arg(2));
        bool found = false;
        // Looks at every ancestor, not just the direct parent, and starts above the node, so a
        // node is not its own parent. If either node is absent the loop does not run and the
        // answer is false.
        for (PVirtualNode p = n && parent ? n->Parent : nullptr; p && !found; p = p->Parent) found = p == parent;
        c.Result() = TScriptValue::Bool(found);
    });
    unit.Property(cls, "HasChildren", "Boolean PVirtualNode", A::ReadOnly, [](TScriptCall& c) {
        c.Result() = TScriptValue::Bool(!NodeOf(c, ScriptTree(c), c.Arg(1), false)->Children.empty());
    });
    unit.Method(cls, "Procedure DeleteChildren( Node : PVirtualNode; ResetHasChildren : Boolean)", [](TScriptCall& c) {
        TVirtualStringTree& t = ScriptTree(c);
        PVirtualNode n = NodeOf(c, t, c.Arg(1));
        n = n ? n : t.RootNode();
        // The loop below takes the last child each time and reads Children anew, as each deletion
        // shortens it. The update bracket spans all the deletions.
        t.BeginUpdate();
        while (!n->Children.empty()) t.DeleteNode(n->Children.back().get());
        t.EndUpdate();
    });
    unit.Method(cls, "Procedure DeleteSelectedNodes", [](TScriptCall& c) {
        TVirtualStringTree& t = ScriptTree(c);
        // A selected node under another selected one goes with it.
        for (PVirtualNode n : t.SelectedNodes())
            if (TreeHolds(t, n)) t.DeleteNode(n);
    });
    unit.Method(cls, "Procedure ToggleNode( Node : PVirtualNode)", [](TScriptCall& c) {
        TVirtualStringTree& t = ScriptTree(c);
        PVirtualNode n = NodeOf(c, t, c.Arg(1), false);
        t.SetExpanded(n, !t.Expanded(n));
    });
    unit.Method(cls, "Procedure SelectAll( VisibleOnly : Boolean)", [](TScriptCall& c) {
        TVirtualStringTree& t = ScriptTree(c);
        // Script Booleans arrive as integers; any value other than 0 is true.
        const bool visibleOnly = c.Arg(1).i != 0;
        // Adds to the selection and clears nothing: with VisibleOnly, an invisible node that was
        // selected stays selected.
        for (PVirtualNode n : NodesInOrder(t))
            if (!visibleOnly || t.IsVisible(n)) t.SetSelected(n, true);
    });
    // Selected nodes in tree order; resolved, a node under a selected one is left out.
    unit.Method(cls, "Function GetSortedSelection( Resolve : Boolean) : TNodeArray", [](TScriptCall& c) {
        TVirtualStringTree& t = ScriptTree(c);
        const bool resolve = c.Arg(1).i != 0;
        auto nodes = std::make_shared<TScriptBox>();
        for (PVirtualNode n : NodesInOrder(t)) {
            if (!t.Selected(n)) continue;
            bool under = false;
            // Runs only when resolving and climbs through all ancestors, not just the parent. With
            // A, its grandchild A11 and B selected, the result is A, B; unresolved it is A, A11,
            // B.
            for (PVirtualNode p = n->Parent; resolve && p && p != t.RootNode() && !under; p = p->Parent) under = t.Selected(p);
            if (!under) nodes->items.push_back(TScriptValue::Int(NodeNumber(c, t, n)));
        }
        c.Result() = TScriptValue::Boxed(TScriptValueKind::Array, std::move(nodes));
    });
    unit.Method(cls, "Function GetFirstVisible : PVirtualNode", [](TScriptCall& c) {
        TVirtualStringTree& t = ScriptTree(c);
        // Uses the same rule as VisibleCount: a node under a collapsed parent does not count as
        // visible here.
        const std::vector<PVirtualNode> shown = ShownNodes(t);
        c.Result() = TScriptValue::Int(NodeNumber(c, t, shown.empty() ? nullptr : shown.front()));
    });
    // Each read walks the whole tree through ShownNodes, so a script loop does better to read it
    // once beforehand.
    unit.Property(cls, "VisibleCount", "Cardinal", A::ReadOnly,
                  [](TScriptCall& c) { c.Result() = TScriptValue::Int(static_cast<int64_t>(ShownNodes(ScriptTree(c)).size())); });
    unit.Method(cls, "Procedure Sort( Node : PVirtualNode; Column : TColumnIndex; Direction : TSortDirection; DoInit : Boolean)",
                [](TScriptCall& c) {
                    TVirtualStringTree& t = ScriptTree(c);
                    // Sorts just the direct children of the node, or the top-level nodes when none
                    // is given; SortTree below does every level.
                    SortByText(t, NodeOf(c, t, c.Arg(1)), static_cast<int>(c.Arg(2).i), c.Arg(3).i == sdDescendingOrder, false);
                });
    unit.Method(cls, "Procedure SortTree( Column : TColumnIndex; Direction : TSortDirection; DoInit : Boolean)",
                [](TScriptCall& c) {
                    SortByText(ScriptTree(c), nullptr, static_cast<int>(c.Arg(1).i), c.Arg(2).i == sdDescendingOrder, true);
                });
    // Scripts get the bare pair and must call EndUpdate once for each BeginUpdate; members such as
    // FullExpand bracket their own work.
    unit.Method(cls, "Procedure BeginUpdate", [](TScriptCall& c) { ScriptTree(c).BeginUpdate(); });
    unit.Method(cls, "Procedure EndUpdate", [](TScriptCall& c) { ScriptTree(c).EndUpdate(); });
    unit.Method(cls, "Function EditNode( Node : PVirtualNode; Column : TColumnIndex) : Boolean", [](TScriptCall& c) {
        TVirtualStringTree& t = ScriptTree(c);
        PVirtualNode n = NodeOf(c, t, c.Arg(1), false);
        // Comes before the edit is started, so that the tree has an editor by the time EditNode
        // asks for one.
        GiveDefaultEditor(t);
        // A disabled node, or a tree its form made read-only, takes no edits.
        c.Result() = TScriptValue::Bool(!n->Disabled && TreeTakesEdits(t) && t.EditNode(n, static_cast<int>(c.Arg(2).i)));
    });
    unit.Method(cls, "Function EndEditNode : Boolean", [](TScriptCall& c) { c.Result() = TScriptValue::Bool(ScriptTree(c).EndEditNode()); });
    unit.Method(cls, "Function CancelEditNode : Boolean",
                [](TScriptCall& c) { c.Result() = TScriptValue::Bool(ScriptTree(c).CancelEditNode()); });
    unit.Method(cls, "Function IsEditing : Boolean", [](TScriptCall& c) { c.Result() = TScriptValue::Bool(ScriptTree(c).IsEditing()); });
}

void DeclareTreeMembers(TScriptBinding& unit, TScriptEngine& engine, const char* cls) {
    // Searches from the top of the order, or from its end when searching backward. A hit also
    // changes the focus, the selection and SearchBuffer, as a typed search would.
    unit.Method(cls, "Function SearchNode( aText : String) : PVirtualNode", [](TScriptCall& c) {
        TVirtualStringTree& t = ScriptTree(c);
        c.Result() = TScriptValue::Int(NodeNumber(c, t, Search(t, c.Arg(1).s, nullptr, false)));
    });
    unit.Method(cls, "Function SearchNodeNext( aText : String; fromNode : PVirtualNode) : PVirtualNode", [](TScriptCall& c) {
        TVirtualStringTree& t = ScriptTree(c);
        // May be no node; the search then starts at the top like SearchNode, and a miss yields no
        // node.
        PVirtualNode from = NodeOf(c, t, c.Arg(2));
        c.Result() = TScriptValue::Int(NodeNumber(c, t, Search(t, c.Arg(1).s, from, true)));
    });
    unit.Method(cls, "Function intTestNodeParent( Node : PVirtualNode) : Boolean", [](TScriptCall& c) {
        TVirtualStringTree& t = ScriptTree(c);
        c.Result() = TScriptValue::Bool(TestNodeParent(t, NodeOf(c, t, c.Arg(1))));
    });
    unit.Method(cls, "Function AddChild( Parent : PVirtualNode; UserData : XPointer) : PVirtualNode", [](TScriptCall& c) {
        TVirtualStringTree& t = ScriptTree(c);
        PVirtualNode parent = NodeOf(c, t, c.Arg(1));
        PVirtualNode node = t.AddChild(parent ? parent : t.RootNode());
        // The step through uint32_t keeps the value a Cardinal, as XPointer is declared: with a
        // 64-bit intptr_t, -1 from a script is stored as 4294967295 and not sign-extended.
        node->Data = static_cast<intptr_t>(static_cast<uint32_t>(c.Arg(2).i));
        c.Result() = TScriptValue::Int(NodeNumber(c, t, node));
    });
    unit.Method(cls, "Procedure DeleteNode( Node : PVirtualNode; Reindex : Boolean)", [](TScriptCall& c) {
        TVirtualStringTree& t = ScriptTree(c);
        t.DeleteNode(NodeOf(c, t, c.Arg(1), false));
    });
    unit.Method(cls, "Procedure Clear", [](TScriptCall& c) { ScriptTree(c).Clear(); });
    unit.Method(cls, "Procedure ClearSelection", [](TScriptCall& c) {
        // Only the selection goes; the focused node is not touched.
        for (PVirtualNode s : ScriptTree(c).SelectedNodes()) ScriptTree(c).SetSelected(s, false);
    });
    unit.Method(cls, "Function GetFirst : PVirtualNode",
                [](TScriptCall& c) { c.Result() = TScriptValue::Int(NodeNumber(c, ScriptTree(c), ScriptTree(c).GetFirst())); });
    // Wraps the tree's own walking methods, which share one signature, through a member pointer.
    // The pointer is captured by value because the handler outlives this call.
    const auto step = [&unit, cls](const char* name, TNodeStep op) {
        unit.Method(cls, std::string("Function ") + name + "( Node : PVirtualNode) : PVirtualNode", [op](TScriptCall& c) {
            TVirtualStringTree& t = ScriptTree(c);
            c.Result() = TScriptValue::Int(NodeNumber(c, t, (t.*op)(NodeOf(c, t, c.Arg(1), false))));
        });
    };
    step("GetNext", &TVirtualStringTree::GetNext);
    step("GetFirstChild", &TVirtualStringTree::GetFirstChild);
    step("GetNextSibling", &TVirtualStringTree::GetNextSibling);
    step("GetPreviousSibling", &TVirtualStringTree::GetPreviousSibling);
    step("GetNextVisible", &TVirtualStringTree::GetNextVisible);
    // Expands or collapses a node and everything below it (the whole tree for 0).
    const auto full = [&unit, cls](const char* name, bool expand) {
        unit.Method(cls, std::string("Procedure ") + name + "( Node : PVirtualNode)", [expand](TScriptCall& c) {
            TVirtualStringTree& t = ScriptTree(c);
            PVirtualNode from = NodeOf(c, t, c.Arg(1));
            std::vector<PVirtualNode> nodes;
            // The list includes the starting node, so FullExpand of a node opens that node as
            // well. The loop leaves out the root, and leaves, which have nothing to open.
            CollectNodes(from ? from : t.RootNode(), nodes);
            t.BeginUpdate();
            for (PVirtualNode n : nodes)
                if (n != t.RootNode() && !n->Children.empty()) t.SetExpanded(n, expand);
            t.EndUpdate();
        });
    };
    full("FullExpand", true);
    full("FullCollapse", false);
    unit.Method(cls, "Function GetLast( Node : PVirtualNode) : PVirtualNode", [](TScriptCall& c) {
        TVirtualStringTree& t = ScriptTree(c);
        PVirtualNode n = NodeOf(c, t, c.Arg(1));
        // Follows the last child down to a leaf, which is the last node of the subtree in
        // depth-first order; a leaf gives itself. In an empty tree n remains the root, and that is
        // reported as no node.
        n = n ? n : t.RootNode();
        while (!n->Children.empty()) n = n->Children.back().get();
        c.Result() = TScriptValue::Int(NodeNumber(c, t, n == t.RootNode() ? nullptr : n));
    });
    unit.Method(cls, "Function GetFirstSelected : PVirtualNode", [](TScriptCall& c) {
        // First in the order SelectedNodes gives, the same node CollapseTree keeps;
        // GetSortedSelection is the one that goes by tree order.
        const std::vector<PVirtualNode> selected = ScriptTree(c).SelectedNodes();
        c.Result() = TScriptValue::Int(NodeNumber(c, ScriptTree(c), selected.empty() ? nullptr : selected.front()));
    });
    // For an indexed property the getter finds the index in Arg(1), while the setter finds the new
    // value in Arg(1) and the index after it in Arg(2).
    unit.Property(
        cls, "CheckState", "TCheckState PVirtualNode", A::ReadWrite,
        [](TScriptCall& c) { c.Result() = TScriptValue::Int(ScriptTree(c).CheckState(NodeOf(c, ScriptTree(c), c.Arg(1), false))); },
        [](TScriptCall& c) {
            // Checked before the cast, so a number outside the enum is reported rather than turned
            // into a TCheckState.
            if (c.Arg(1).i < csUncheckedNormal || c.Arg(1).i > csMixedPressed) ScriptEnumRangeError(c, c.Arg(1).i, "TCheckState");
            ScriptTree(c).SetCheckState(NodeOf(c, ScriptTree(c), c.Arg(2), false), static_cast<TCheckState>(c.Arg(1).i));
        });
    unit.Method(cls, "Function GetNodeLevel( Node : PVirtualNode) : Cardinal", [](TScriptCall& c) {
        TVirtualStringTree& t = ScriptTree(c);
        // Top-level nodes are level 0 here and a child of one is level 1, whereas
        // MACRO_CollapseTree counts top-level nodes as 1.
        int level = 0;
        for (PVirtualNode n = NodeOf(c, t, c.Arg(1), false); n && n->Parent && n->Parent != t.RootNode(); n = n->Parent) ++level;
        c.Result() = TScriptValue::Int(level);
    });
    unit.Property(cls, "RootNode", "PVirtualNode", A::ReadOnly,
                  [](TScriptCall& c) { c.Result() = TScriptValue::Int(NodeNumber(c, ScriptTree(c), ScriptTree(c).RootNode())); });
    unit.Property(cls, "TotalCount", "Cardinal", A::ReadOnly,
                  [](TScriptCall& c) { c.Result() = TScriptValue::Int(ScriptTree(c).TotalCount()); });
    unit.Property(cls, "SelectedCount", "Integer", A::ReadOnly,
                  [](TScriptCall& c) { c.Result() = TScriptValue::Int(static_cast<int64_t>(ScriptTree(c).SelectedNodes().size())); });
    unit.Property(cls, "SearchBuffer", "String", A::ReadOnly,
                  [](TScriptCall& c) { c.Result() = TScriptValue::Str(ScriptTree(c).property(kSearchBuffer).toString().toStdString()); });
    // Unlike most node properties the setter accepts no node, which clears the focus.
    unit.Property(
        cls, "FocusedNode", "PVirtualNode", A::ReadWrite,
        [](TScriptCall& c) { c.Result() = TScriptValue::Int(NodeNumber(c, ScriptTree(c), ScriptTree(c).FocusedNode())); },
        [](TScriptCall& c) { ScriptTree(c).SetFocusedNode(NodeOf(c, ScriptTree(c), c.Arg(1))); });
    // The number is passed on as it is, so NoColumn can be set; the search then falls back to
    // column 0.
    unit.Property(
        cls, "FocusedColumn", "TColumnIndex", A::ReadWrite, [](TScriptCall& c) { c.Result() = TScriptValue::Int(ScriptTree(c).FocusedColumn()); },
        [](TScriptCall& c) { ScriptTree(c).SetFocusedColumn(static_cast<int>(c.Arg(1).i)); });
    // Registers a per-node Boolean from a getter and a setter. Both are plain function pointers,
    // so the lambdas given below must not capture anything.
    const auto flag = [&unit, cls](const char* name, bool (*get)(TVirtualStringTree&, PVirtualNode),
                                   void (*set)(TVirtualStringTree&, PVirtualNode, bool)) {
        unit.Property(
            cls, name, "Boolean PVirtualNode", A::ReadWrite,
            [get](TScriptCall& c) { c.Result() = TScriptValue::Bool(get(ScriptTree(c), NodeOf(c, ScriptTree(c), c.Arg(1), false))); },
            [set](TScriptCall& c) { set(ScriptTree(c), NodeOf(c, ScriptTree(c), c.Arg(2), false), c.Arg(1).i != 0); });
    };
    flag("Expanded", [](TVirtualStringTree& t, PVirtualNode n) { return t.Expanded(n); },
         [](TVirtualStringTree& t, PVirtualNode n, bool v) { t.SetExpanded(n, v); });
    flag("Selected", [](TVirtualStringTree& t, PVirtualNode n) { return t.Selected(n); },
         [](TVirtualStringTree& t, PVirtualNode n, bool v) { t.SetSelected(n, v); });
    flag("IsVisible", [](TVirtualStringTree& t, PVirtualNode n) { return t.IsVisible(n); },
         [](TVirtualStringTree& t, PVirtualNode n, bool v) { t.SetVisible(n, v); });
    flag("IsDisabled", [](TVirtualStringTree& t, PVirtualNode n) { return t.IsDisabled(n); },
         [](TVirtualStringTree& t, PVirtualNode n, bool v) { t.SetDisabled(n, v); });
    unit.Property(cls, "ChildCount", "Cardinal PVirtualNode", A::ReadOnly, [](TScriptCall& c) {
        // Without a node the count is that of the top-level nodes.
        PVirtualNode n = NodeOf(c, ScriptTree(c), c.Arg(1));
        c.Result() = TScriptValue::Int((n ? n : ScriptTree(c).RootNode())->ChildCount());
    });
    unit.Property(cls, "NodeParent", "PVirtualNode PVirtualNode", A::ReadOnly, [](TScriptCall& c) {
        PVirtualNode n = NodeOf(c, ScriptTree(c), c.Arg(1), false);
        // A top-level node gives the same number as RootNode, so a script climbing upward should
        // compare with RootNode to know where to stop.
        c.Result() = TScriptValue::Int(NodeNumber(c, ScriptTree(c), n->Parent));
    });
    // Kept as a plain number on the widget. SearchKey singles out isNone and isVisibleOnly; any
    // other value searches all nodes.
    unit.Property(cls, "IncrementalSearch", "TVTIncrementalSearch", A::ReadWrite,
                  [](TScriptCall& c) { c.Result() = TScriptValue::Int(ScriptTree(c).property(kIncrementalSearch).toInt()); },
                  [](TScriptCall& c) { ScriptTree(c).setProperty(kIncrementalSearch, static_cast<int>(c.Arg(1).i)); });
    // SearchOrder reverses its list for sdBackward alone; every other value searches forward.
    unit.Property(cls, "SearchDirection", "TVTSearchDirection", A::ReadWrite,
                  [](TScriptCall& c) { c.Result() = TScriptValue::Int(ScriptTree(c).property(kSearchDirection).toInt()); },
                  [](TScriptCall& c) { ScriptTree(c).setProperty(kSearchDirection, static_cast<int>(c.Arg(1).i)); });
    DeclareMoreTreeMembers(unit, cls);
    DeclareTreeNodeExtras(unit, cls);
    DeclareTreeClipboard(unit, cls);
    DeclareTreeWalkingMore(unit, cls);
    DeclareTreeNodeLooks(unit, cls);
    DeclareTreeEditLink(unit, engine, cls);
}

}  // namespace

// Registers the unit with an engine. Order matters: DeclareTypes brings in TBaseVirtualTree before
// members are added to it, and each class follows its base. Members declared on the base are meant
// for the string trees and TVirtualDrawTree alike.
void VirtualTreesCompImport(TScriptEngine& engine) {
    TScriptBinding unit(engine, "uPSI_VirtualTrees", TScriptBindingMode::Generated);
    DeclareTypes(unit, engine);
    DeclareTreeMembers(unit, engine, "TBaseVirtualTree");
    unit.Class("TCustomVirtualStringTree", "TBaseVirtualTree");
    unit.Property(
        "TCustomVirtualStringTree", "Text", "String PVirtualNode TColumnIndex", A::ReadWrite,
        [](TScriptCall& c) {
            TVirtualStringTree& t = ScriptTree(c);
            // The lower bound is applied to the 64-bit number before it is narrowed, so NoColumn
            // reads column 0, as the search does.
            c.Result() = TScriptValue::Str(t.Text(NodeOf(c, t, c.Arg(1), false), static_cast<int>(std::max<int64_t>(0, c.Arg(2).i))));
        },
        [](TScriptCall& c) {
            TVirtualStringTree& t = ScriptTree(c);
            // The new text comes first in a setter, which moves the node to Arg(2) and the column
            // to Arg(3).
            t.SetText(NodeOf(c, t, c.Arg(2), false), static_cast<int>(std::max<int64_t>(0, c.Arg(3).i)), c.Arg(1).s);
        });
    DeclareStringTreeMeasuring(unit);
    unit.Constant("DefaultStringOptions: LongInt = 2");
    unit.Class("TVirtualStringTree", "TCustomVirtualStringTree");
    DeclareStringTreeParts(unit, engine);
    unit.Class("TVirtualDrawTree", "TBaseVirtualTree");
    DeclareDrawTreeOptions(unit, engine);
    unit.Routine("Function TreeFromNode( Node : PVirtualNode) : TBaseVirtualTree;", [](TScriptCall& c) {
        // A routine has no object in front, so its parameters count from 0.
        if (c.Arg(0).i == 0) c.Run().Fail("Node must not be nil.");
        auto* node = static_cast<PVirtualNode>(c.Run().objects->Resolve(static_cast<uint32_t>(c.Arg(0).i)));
        // A number that resolves is not enough: a tree must hold the node now. A number without a
        // node and a node without a tree end in the same error.
        TVirtualStringTree* tree = node ? TreeHolding(node) : nullptr;
        if (!tree) ScriptBadNode(c, c.Arg(0).i);
        // QPointer becomes null when the widget is destroyed. The copy inside the lambda lets the
        // script value be tested for that later, when the script may have outlived the tree.
        QPointer<QObject> p(tree);
        c.Result() = c.Run().objects->ValueOf<QObject>(tree, [p] { return !p.isNull(); }, {}, false);
    });
    unit.Routine("procedure  MACRO_CollapseTree(aVST : TVirtualStringTree; aLevel: Integer);", [](TScriptCall& c) {
        // The tree is the first parameter and so sits where a method has its object; ScriptTree
        // therefore works unchanged, and aLevel is Arg(1).
        CollapseTree(ScriptTree(c), static_cast<int>(c.Arg(1).i));
    });
}

}  // namespace kx
