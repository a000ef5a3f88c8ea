// The string tree for scripts: nodes cross as numbers (handles of the
// engine's object table, 0 for none), checked at every use, so a forged or
// stale number is a script error, never a dangling node. The search helpers
// follow the tree's incremental search.
#include <QApplication>
#include <QPointer>

#include <algorithm>
#include <set>
#include <vector>

#include "client/ui/scripting/bindings/script_bindings.h"
#include "common/script/script_binding.h"
#include "common/ui/virtual_tree/virtual_tree.h"

namespace kx {

namespace {

using A = TScriptPropertyAccess;

// The numbers are the ordinals of the script type TVTIncrementalSearch, because the
// IncrementalSearch property stores the script's value as it comes. A tree where nothing was
// stored reads as 0, so isAll is the default. SearchOrder and SearchKey branch only on isNone and
// isVisibleOnly; isInitializedOnly walks the same nodes as isAll.
enum TIncrementalSearch : int { isAll = 0, isNone = 1, isInitializedOnly = 2, isVisibleOnly = 3 };
// Same rule as above: script ordinals, with forward as the value of a tree that never had a
// direction set.
enum TSearchDirection : int { sdForward = 0, sdBackward = 1 };

// The search state of a tree, kept on the tree.
constexpr const char* kSearchBuffer = "kxSearchBuffer";
// These are names of dynamic QObject properties. Reading one that was never set gives an invalid
// QVariant, which turns into 0 or an empty string, so no tree needs preparing before its first
// search.
constexpr const char* kIncrementalSearch = "kxIncrementalSearch";
constexpr const char* kSearchDirection = "kxSearchDirection";

// Argument 0 is the object a member is called on, or the first parameter of a plain routine.
// qobject_cast gives null for a missing object as well as for one of another class, so both end in
// the same script error. The return relies on Fail not coming back.
TVirtualStringTree& Tree(TScriptCall& c) {
    auto* t = qobject_cast<TVirtualStringTree*>(ScriptHostAs<QObject>(c.Arg(0)));
    if (!t) c.Run().Fail("Invalid object: not a tree");
    return *t;
}

// Every node of the tree, hidden root first, depth first; no stale pointer
// is ever followed.
void CollectNodes(PVirtualNode node, std::vector<PVirtualNode>& out) {
    // The node goes in before its children: a root R with A (holding A1) and B gives R, A, A1, B.
    // SearchOrder relies on the starting node being at the front.
    out.push_back(node);
    for (const auto& child : node->Children) CollectNodes(child.get(), out);
}

// Compares addresses only and never reads through node, so it may be asked about a pointer whose
// node is already gone. The hidden root counts as held. Each call walks the whole tree, which
// matters when it is used in a loop.
bool Holds(TVirtualStringTree& tree, PVirtualNode node) {
    std::vector<PVirtualNode> all;
    CollectNodes(tree.RootNode(), all);
    return std::find(all.begin(), all.end(), node) != all.end();
}

// Registers the node in the object table together with a test of whether it still lives. The test
// holds the tree through a QPointer, which turns null when the tree is destroyed, and it must
// check that before Holds walks the tree.
int64_t NodeNumber(TScriptCall& c, TVirtualStringTree& tree, PVirtualNode node) {
    if (!node) return 0;
    QPointer<TVirtualStringTree> t(&tree);
    return c.Run().objects->Handle(node, [t, node] { return t && Holds(*t, node); });
}

// The node of a number: 0 gives none; a number that names no living node of
// this tree fails the script.
PVirtualNode NodeOf(TScriptCall& c, TVirtualStringTree& tree, const TScriptValue& v, bool allowNone = true) {
    // With allowNone the caller gets a null pointer for 0 and has to give it a meaning, such as
    // the hidden root or no focus. Callers that use the node straight away pass false.
    if (v.i == 0) {
        if (!allowNone) c.Run().Fail("Node must not be nil.");
        return nullptr;
    }
    auto* node = static_cast<PVirtualNode>(c.Run().objects->Resolve(static_cast<uint32_t>(v.i)));
    // Resolving is not enough: the number may belong to a node of another tree, and handing that
    // node to this tree's methods would mix the two.
    if (!node || !Holds(tree, node)) c.Run().Fail("Invalid node: " + std::to_string(v.i));
    return node;
}

// Lists the candidates in the order in which a search visits them, so SearchKey only has to count
// upwards whatever the direction.
std::vector<PVirtualNode> SearchOrder(TVirtualStringTree& tree, int mode, int direction) {
    std::vector<PVirtualNode> all;
    CollectNodes(tree.RootNode(), all);
    // Drops the hidden root, which CollectNodes puts first; the list therefore has at least one
    // entry here, even for an empty tree.
    all.erase(all.begin());
    if (mode == isVisibleOnly)
        all.erase(std::remove_if(all.begin(), all.end(), [&tree](PVirtualNode n) { return !tree.IsVisible(n); }), all.end());
    // Nodes A, A1, B become B, A1, A.
    if (direction == sdBackward) std::reverse(all.begin(), all.end());
    return all;
}

// A prefix test that respects case: rfind from position 0 can only match at the start, so "Item"
// fits "Item 3" but not "My Item". With no focused column (-1) the text of column 0 is compared.
bool Matches(TVirtualStringTree& tree, PVirtualNode node, const std::string& text) {
    const int column = std::max(0, tree.FocusedColumn());
    return tree.Text(node, column).rfind(text, 0) == 0;
}

// The tree's handling of one key of an incremental search with buffer and
// start node; the node found, or lastHit unchanged.
PVirtualNode SearchKey(TVirtualStringTree& tree, std::string buffer, char key, PVirtualNode start, PVirtualNode lastHit) {
    // An unsuccessful search leaves buffer, focus and selection as they were; they change
    // together, and only on a hit.
    const int mode = tree.property(kIncrementalSearch).toInt();
    if (mode == isNone) return lastHit;
    // A hidden start node is not in the filtered order, so the search runs from the beginning as
    // if there were no start.
    if (mode == isVisibleOnly && start && !tree.IsVisible(start)) start = nullptr;
    const std::vector<PVirtualNode> order = SearchOrder(tree, mode, tree.property(kSearchDirection).toInt());
    if (order.empty()) return lastHit;
    std::string text = buffer + key;
    // Pressing the same letter again steps through the nodes beginning with it. With buffer "a",
    // key "a" and start "apple", "aa" does not fit the start, so the text stays "a" and the search
    // moves on. If the start is "aardvark", "aa" fits and the text grows normally.
    const bool sameLetter = buffer.size() == 1 && buffer[0] == key && start && !Matches(tree, start, text);
    if (sameLetter) text = buffer;
    const auto at = start ? std::find(order.begin(), order.end(), start) : order.end();
    const size_t startIndex = at == order.end() ? 0 : static_cast<size_t>(at - order.begin());
    // Tells whether the start node itself is left out. It is for a first letter or a repeated one,
    // which should move on; when a longer text is being typed, the start is tried first and is
    // kept while it still fits.
    const bool after = buffer.empty() || !start || sameLetter;
    size_t first = startIndex;
    // Stepping past the last node goes back to the first.
    if (start && after) first = startIndex + 1 < order.size() ? startIndex + 1 : 0;
    // When the start is skipped there is one candidate fewer, so the round ends just before it.
    // With 5 nodes and the start at index 4, first is 0 and the 4 steps visit 0, 1, 2 and 3. A
    // tree with a single node then has no steps at all.
    const size_t steps = start ? (after ? order.size() - 1 : order.size()) : order.size();
    for (size_t k = 0; k < steps; ++k) {
        // With a start the index wraps round the end; without one it runs once from the first node
        // to the last.
        const size_t i = start ? (first + k) % order.size() : first + k;
        if (i >= order.size()) break;
        PVirtualNode node = order[i];
        if (!Matches(tree, node, text)) continue;
        // The old selection goes first, so that the hit ends as the only selected node.
        for (PVirtualNode s : tree.SelectedNodes()) tree.SetSelected(s, false);
        // Stores the text that was really searched for: after a repeated letter this is still the
        // single "a", which lets the next "a" be recognised as a repeat too.
        tree.setProperty(kSearchBuffer, QString::fromStdString(text));
        tree.SetFocusedNode(node);
        tree.SetSelected(node, true);
        return node;
    }
    // The beep needs a start node that does not fit either. A start that is itself the only match
    // stays silent, and so does a search without a start.
    if (start && !Matches(tree, start, text)) QApplication::beep();
    return lastHit;
}

// Plays a whole text as the last key of an incremental search: "abc" becomes buffer "ab" and key
// "c". The split is by byte, but SearchKey joins the parts again before comparing, so a UTF-8
// character cut in two does no harm. With next, a search that finds nothing returns from itself,
// so a script loop must compare the result with the node it passed in; without next it returns
// none.
PVirtualNode Search(TVirtualStringTree& tree, const std::string& text, PVirtualNode from, bool next) {
    // An empty text has no last character, so it has to be answered before the split below.
    if (text.empty()) return next ? from : nullptr;
    return SearchKey(tree, text.substr(0, text.size() - 1), text.back(), next ? from : nullptr, next ? from : nullptr);
}

// Levels 1 to level - 1 expanded, level and level + 1 collapsed; deeper
// levels keep their state; the first selected node's visible ancestor ends
// focused and selected.
void CollapseTree(TVirtualStringTree& tree, int level) {
    // The first selected node is noted before anything is collapsed, as the selection is rebuilt
    // around it at the end.
    const std::vector<PVirtualNode> selected = tree.SelectedNodes();
    PVirtualNode keep = selected.empty() ? nullptr : selected.front();
    // A std::function, since a lambda held in auto could not name itself for the recursion. Depth
    // counts the hidden root as 0 and top-level nodes as 1.
    std::function<void(PVirtualNode, int)> walk = [&](PVirtualNode node, int depth) {
        for (const auto& child : node->Children) {
            const int d = depth + 1;
            // Ends the descent two levels below the requested one. For level 2, depth 1 is
            // expanded, depths 2 and 3 are collapsed and depth 4 is not visited. For level 0 only
            // the top-level nodes are collapsed, and a negative level touches no node.
            if (d - 1 > level) continue;
            tree.SetExpanded(child.get(), d < level);
            walk(child.get(), d);
        }
    };
    // Must run before the loop below, which reads the new Expanded states. That loop climbs while
    // the direct parent is collapsed and stops under the hidden root: with level 1, a selected
    // node at depth 3 gives way to its ancestor at depth 1.
    walk(tree.RootNode(), 0);
    while (keep && keep->Parent && keep->Parent != tree.RootNode() && !keep->Parent->Expanded) keep = keep->Parent;
    for (PVirtualNode s : tree.SelectedNodes()) tree.SetSelected(s, false);
    // Nothing was selected before, so the focus is removed as well.
    if (!keep) {
        tree.SetFocusedNode(nullptr);
        return;
    }
    tree.SetFocusedNode(keep);
    tree.SetSelected(keep, true);
}

// Checks that the chain of parents comes to an end. None and the hidden root count as good.
bool TestNodeParent(TVirtualStringTree& tree, PVirtualNode node) {
    if (!node || node == tree.RootNode()) return true;
    std::set<PVirtualNode> passed;
    for (PVirtualNode n = node; n; n = n->Parent) {
        if (n == tree.RootNode() || !n->Parent) return true;
        // insert reports false for a node already passed, which means the parents form a ring;
        // without this set the loop would never end on one.
        if (!passed.insert(n).second) return false;
    }
    return true;
}

// Finds the owner by asking each string tree among the application's widgets. Only addresses are
// compared, so a node that is gone simply gives null.
TVirtualStringTree* TreeHolding(PVirtualNode node) {
    for (QWidget* w : QApplication::allWidgets())
        if (auto* t = qobject_cast<TVirtualStringTree*>(w); t && Holds(*t, node)) return t;
    return nullptr;
}

// A type has to stand before the declarations that use it, as XPointer does before PVirtualNode
// and PVirtualNode before TNodeArray.
void DeclareTypes(TScriptBinding& unit) {
    unit.Type("XPointer = Cardinal");
    unit.Constant("VTVersion = '4.3.0'");
    unit.Constant("NoColumn = -1");
    unit.Constant("InvalidColumn = -2");
    // The CheckState property casts between these ordinals and the C++ enum, so the order here
    // must agree with it.
    unit.Type("TCheckState = ( csUncheckedNormal, csUncheckedPressed, csCheckedNormal, csCheckedPressed, csMixedNormal, "
              "csMixedPressed )");
    unit.Type("TCheckType = ( ctNone, ctTriStateCheckBox, ctCheckBox, ctRadioButton, ctButton )");
    unit.Type("TVTNodeAttachMode = ( amNoWhere, amInsertBefore, amInsertAfter, amAddChildFirst, amAddChildLast )");
    unit.Class("TBaseVirtualTree", "TWinControl");
    unit.Type("PVirtualNode = XPointer");
    unit.Type("TColumnIndex = Integer");
    unit.Type("TNodeArray = array of PVirtualNode");
    unit.Type("TSortDirection = ( sdAscending, sdDescending )");
    // This order and the next one must agree with TIncrementalSearch and TSearchDirection above.
    unit.Type("TVTIncrementalSearch = ( isAll, isNone, isInitializedOnly, isVisibleOnly )");
    unit.Type("TVTSearchDirection = ( sdForward, sdBackward )");
    unit.Type("TVTSearchStart = ( ssAlwaysStartOver, ssLastHit, ssFocusedNode )");
    unit.Type("TVSTTextSourceType = ( tstAll, tstInitialized, tstSelected, tstCutCopySet, tstVisible )");
}

using TNodeStep = PVirtualNode (TVirtualStringTree::*)(PVirtualNode) const;

// Adds the members to the script class cls. In the handlers argument 0 is the tree and the
// declared parameters start at argument 1.
void DeclareTreeMembers(TScriptBinding& unit, const char* cls) {
    unit.Method(cls, "Function SearchNode( aText : String) : PVirtualNode", [](TScriptCall& c) {
        TVirtualStringTree& t = Tree(c);
        c.Result() = TScriptValue::Int(NodeNumber(c, t, Search(t, c.Arg(1).s, nullptr, false)));
    });
    unit.Method(cls, "Function SearchNodeNext( aText : String; fromNode : PVirtualNode) : PVirtualNode", [](TScriptCall& c) {
        TVirtualStringTree& t = Tree(c);
        PVirtualNode from = NodeOf(c, t, c.Arg(2));
        c.Result() = TScriptValue::Int(NodeNumber(c, t, Search(t, c.Arg(1).s, from, true)));
    });
    unit.Method(cls, "Function intTestNodeParent( Node : PVirtualNode) : Boolean", [](TScriptCall& c) {
        TVirtualStringTree& t = Tree(c);
        c.Result() = TScriptValue::Bool(TestNodeParent(t, NodeOf(c, t, c.Arg(1))));
    });
    unit.Method(cls, "Function AddChild( Parent : PVirtualNode; UserData : XPointer) : PVirtualNode", [](TScriptCall& c) {
        TVirtualStringTree& t = Tree(c);
        PVirtualNode parent = NodeOf(c, t, c.Arg(1));
        // Parent 0 puts the new node at the top level, under the hidden root.
        c.Result() = TScriptValue::Int(NodeNumber(c, t, t.AddChild(parent ? parent : t.RootNode())));
    });
    unit.Method(cls, "Procedure DeleteNode( Node : PVirtualNode; Reindex : Boolean)", [](TScriptCall& c) {
        TVirtualStringTree& t = Tree(c);
        t.DeleteNode(NodeOf(c, t, c.Arg(1), false));
    });
    unit.Method(cls, "Procedure Clear", [](TScriptCall& c) { Tree(c).Clear(); });
    unit.Method(cls, "Procedure ClearSelection", [](TScriptCall& c) {
        for (PVirtualNode s : Tree(c).SelectedNodes()) Tree(c).SetSelected(s, false);
    });
    unit.Method(cls, "Function GetFirst : PVirtualNode",
                [](TScriptCall& c) { c.Result() = TScriptValue::Int(NodeNumber(c, Tree(c), Tree(c).GetFirst())); });
    // Registers one handler for each navigation method. The inner lambda copies op because it runs
    // long after this function has returned, while unit is only needed during the declaration. A
    // null result, such as at the end of the tree, reaches the script as 0.
    const auto step = [&unit, cls](const char* name, TNodeStep op) {
        unit.Method(cls, std::string("Function ") + name + "( Node : PVirtualNode) : PVirtualNode", [op](TScriptCall& c) {
            TVirtualStringTree& t = Tree(c);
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
            TVirtualStringTree& t = Tree(c);
            // An invalid number fails here, before BeginUpdate, so a script error does not leave
            // the update open.
            PVirtualNode from = NodeOf(c, t, c.Arg(1));
            std::vector<PVirtualNode> nodes;
            // The nodes are collected before the first change, so the loop does not depend on the
            // tree's state while it expands or collapses. The hidden root and nodes without
            // children are passed over.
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
        TVirtualStringTree& t = Tree(c);
        PVirtualNode n = NodeOf(c, t, c.Arg(1));
        // From the given node, or the root for 0, the loop follows the last child down. A node
        // without children returns itself; an empty tree ends at the hidden root, which is
        // reported as 0.
        n = n ? n : t.RootNode();
        while (!n->Children.empty()) n = n->Children.back().get();
        c.Result() = TScriptValue::Int(NodeNumber(c, t, n == t.RootNode() ? nullptr : n));
    });
    unit.Method(cls, "Function GetFirstSelected : PVirtualNode", [](TScriptCall& c) {
        const std::vector<PVirtualNode> selected = Tree(c).SelectedNodes();
        c.Result() = TScriptValue::Int(NodeNumber(c, Tree(c), selected.empty() ? nullptr : selected.front()));
    });
    // For an indexed property the getter finds the node in argument 1. The setter gets the new
    // value there, and the node moves to argument 2.
    unit.Property(
        cls, "CheckState", "TCheckState PVirtualNode", A::ReadWrite,
        [](TScriptCall& c) { c.Result() = TScriptValue::Int(Tree(c).CheckState(NodeOf(c, Tree(c), c.Arg(1), false))); },
        [](TScriptCall& c) {
            // The range is checked on the script's full number, before the cast to the enum could
            // hide a wrong value.
            if (c.Arg(1).i < csUncheckedNormal || c.Arg(1).i > csMixedPressed) c.Run().Fail("Invalid check state");
            Tree(c).SetCheckState(NodeOf(c, Tree(c), c.Arg(2), false), static_cast<TCheckState>(c.Arg(1).i));
        });
    unit.Method(cls, "Function GetNodeLevel( Node : PVirtualNode) : Cardinal", [](TScriptCall& c) {
        TVirtualStringTree& t = Tree(c);
        int level = 0;
        // Counts the ancestors below the hidden root, so a top-level node is level 0 and its child
        // level 1. CollapseTree counts the same nodes from 1.
        for (PVirtualNode n = NodeOf(c, t, c.Arg(1), false); n && n->Parent && n->Parent != t.RootNode(); n = n->Parent) ++level;
        c.Result() = TScriptValue::Int(level);
    });
    // The hidden root gets a number like other nodes, and NodeOf accepts it because Holds counts
    // it as part of the tree.
    unit.Property(cls, "RootNode", "PVirtualNode", A::ReadOnly,
                  [](TScriptCall& c) { c.Result() = TScriptValue::Int(NodeNumber(c, Tree(c), Tree(c).RootNode())); });
    unit.Property(cls, "TotalCount", "Cardinal", A::ReadOnly,
                  [](TScriptCall& c) { c.Result() = TScriptValue::Int(Tree(c).TotalCount()); });
    unit.Property(cls, "SelectedCount", "Integer", A::ReadOnly,
                  [](TScriptCall& c) { c.Result() = TScriptValue::Int(static_cast<int64_t>(Tree(c).SelectedNodes().size())); });
    // Holds the text of the last search that found a node.
    unit.Property(cls, "SearchBuffer", "String", A::ReadOnly,
                  [](TScriptCall& c) { c.Result() = TScriptValue::Str(Tree(c).property(kSearchBuffer).toString().toStdString()); });
    // Setting 0 takes the focus away from all nodes.
    unit.Property(
        cls, "FocusedNode", "PVirtualNode", A::ReadWrite,
        [](TScriptCall& c) { c.Result() = TScriptValue::Int(NodeNumber(c, Tree(c), Tree(c).FocusedNode())); },
        [](TScriptCall& c) { Tree(c).SetFocusedNode(NodeOf(c, Tree(c), c.Arg(1))); });
    unit.Property(
        cls, "FocusedColumn", "TColumnIndex", A::ReadWrite, [](TScriptCall& c) { c.Result() = TScriptValue::Int(Tree(c).FocusedColumn()); },
        [](TScriptCall& c) { Tree(c).SetFocusedColumn(static_cast<int>(c.Arg(1).i)); });
    // Shared shape of the yes/no properties of a node. get and set are plain function pointers, so
    // the lambdas passed in must not capture anything.
    const auto flag = [&unit, cls](const char* name, bool (*get)(TVirtualStringTree&, PVirtualNode),
                                   void (*set)(TVirtualStringTree&, PVirtualNode, bool)) {
        unit.Property(
            cls, name, "Boolean PVirtualNode", A::ReadWrite,
            [get](TScriptCall& c) { c.Result() = TScriptValue::Bool(get(Tree(c), NodeOf(c, Tree(c), c.Arg(1), false))); },
            [set](TScriptCall& c) { set(Tree(c), NodeOf(c, Tree(c), c.Arg(2), false), c.Arg(1).i != 0); });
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
        // For 0 this counts the children of the hidden root, that is, the top-level nodes.
        PVirtualNode n = NodeOf(c, Tree(c), c.Arg(1));
        c.Result() = TScriptValue::Int((n ? n : Tree(c).RootNode())->ChildCount());
    });
    unit.Property(cls, "NodeParent", "PVirtualNode PVirtualNode", A::ReadOnly, [](TScriptCall& c) {
        PVirtualNode n = NodeOf(c, Tree(c), c.Arg(1), false);
        // A top-level node gives the number of the hidden root, not 0, so a script climbing the
        // tree should compare with RootNode.
        c.Result() = TScriptValue::Int(NodeNumber(c, Tree(c), n->Parent));
    });
    // SearchKey reads this and the direction anew on each search, so a change applies from the
    // next one.
    unit.Property(cls, "IncrementalSearch", "TVTIncrementalSearch", A::ReadWrite,
                  [](TScriptCall& c) { c.Result() = TScriptValue::Int(Tree(c).property(kIncrementalSearch).toInt()); },
                  [](TScriptCall& c) { Tree(c).setProperty(kIncrementalSearch, static_cast<int>(c.Arg(1).i)); });
    unit.Property(cls, "SearchDirection", "TVTSearchDirection", A::ReadWrite,
                  [](TScriptCall& c) { c.Result() = TScriptValue::Int(Tree(c).property(kSearchDirection).toInt()); },
                  [](TScriptCall& c) { Tree(c).setProperty(kSearchDirection, static_cast<int>(c.Arg(1).i)); });
}

}  // namespace

// Base classes are declared before the classes derived from them. Text belongs to the string tree
// class; the other members sit on the common base and are inherited.
void VirtualTreesCompImport(TScriptEngine& engine) {
    TScriptBinding unit(engine, "uPSI_VirtualTrees", TScriptBindingMode::Generated);
    DeclareTypes(unit);
    DeclareTreeMembers(unit, "TBaseVirtualTree");
    unit.Class("TCustomVirtualStringTree", "TBaseVirtualTree");
    unit.Property(
        "TCustomVirtualStringTree", "Text", "String PVirtualNode TColumnIndex", A::ReadWrite,
        [](TScriptCall& c) {
            TVirtualStringTree& t = Tree(c);
            // A negative column, such as NoColumn, reads column 0. The limit is applied to the
            // 64-bit number before it is narrowed to int.
            c.Result() = TScriptValue::Str(t.Text(NodeOf(c, t, c.Arg(1), false), static_cast<int>(std::max<int64_t>(0, c.Arg(2).i))));
        },
        [](TScriptCall& c) {
            TVirtualStringTree& t = Tree(c);
            // The value comes first, then the two indexes: node in argument 2, column in argument
            // 3.
            t.SetText(NodeOf(c, t, c.Arg(2), false), static_cast<int>(std::max<int64_t>(0, c.Arg(3).i)), c.Arg(1).s);
        });
    unit.Class("TVirtualStringTree", "TCustomVirtualStringTree");
    unit.Class("TVirtualDrawTree", "TBaseVirtualTree");
    unit.Routine("Function TreeFromNode( Node : PVirtualNode) : TBaseVirtualTree;", [](TScriptCall& c) {
        if (c.Arg(0).i == 0) c.Run().Fail("Node must not be nil.");
        // No tree is passed to check the number against, so the resolved address is looked for in
        // all trees.
        auto* node = static_cast<PVirtualNode>(c.Run().objects->Resolve(static_cast<uint32_t>(c.Arg(0).i)));
        TVirtualStringTree* tree = node ? TreeHolding(node) : nullptr;
        if (!tree) c.Run().Fail("Invalid node: " + std::to_string(c.Arg(0).i));
        // The QPointer lets the object table notice when the tree has been destroyed after the
        // script received it.
        QPointer<QObject> p(tree);
        c.Result() = c.Run().objects->ValueOf<QObject>(tree, [p] { return !p.isNull(); }, {}, false);
    });
    // The tree is the first parameter of a plain routine and so lands in argument 0, where Tree
    // expects it.
    unit.Routine("procedure  MACRO_CollapseTree(aVST : TVirtualStringTree; aLevel: Integer);", [](TScriptCall& c) {
        CollapseTree(Tree(c), static_cast<int>(c.Arg(1).i));
    });
}

}  // namespace kx
