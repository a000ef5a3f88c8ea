// The tree's further walking, moving and copying nodes, iterating a subtree,
// the view's offsets and node sizes, and its content as text or HTML.
#include <QCursor>
#include <QScrollBar>

#include <algorithm>

#include "client/ui/scripting/bindings/tree/virtual_tree_node_stream.h"
#include "client/ui/scripting/bindings/tree/virtual_tree_script_nodes.h"
#include "common/language/language_manager.h"

namespace kx {

namespace {

using A = TScriptPropertyAccess;
using TWalk = PVirtualNode (*)(TVirtualStringTree&, PVirtualNode);

// Scripts pass the mode as an ordinal that is compared with these values, so the order has to
// match the script's TVTNodeAttachMode: amNoWhere is 0 and amAddChildLast is 4.
enum TAttachMode : int { amNoWhere, amInsertBefore, amInsertAfter, amAddChildFirst, amAddChildLast };
// Compared with the ordinal of the script's TVSTTextSourceType. ContentRows treats tstAll and
// tstInitialized alike.
enum TTextSource : int { tstAll, tstInitialized, tstSelected, tstCutCopySet, tstVisible };

// Follows the last child downwards until a node has none. With top-level nodes A and B, and B1
// under B, no node gives B1, while A gives A itself because it has no children. An empty tree ends
// at the root and gives null.
PVirtualNode Last(TVirtualStringTree& t, PVirtualNode n) {
    n = n ? n : t.RootNode();
    while (!n->Children.empty()) n = n->Children.back().get();
    return n == t.RootNode() ? nullptr : n;
}

// Goes through the whole subtree in depth-first order and keeps the latest visible node, so the
// start node itself is the answer when nothing below it shows. Null means that no node is visible.
PVirtualNode LastShown(TVirtualStringTree& t, PVirtualNode n) {
    PVirtualNode found = nullptr;
    std::vector<PVirtualNode> all;
    CollectNodes(n ? n : t.RootNode(), all);
    for (PVirtualNode x : all)
        if (x != t.RootNode() && t.IsVisible(x)) found = x;
    return found;
}

// The neighbour before n in depth-first order: with A holding A1, followed by B, the one before B
// is A1 and the one before A is null. The list is built anew on each call, so walking a whole tree
// backwards takes quadratic time.
PVirtualNode Previous(TVirtualStringTree& t, PVirtualNode n) {
    const std::vector<PVirtualNode> order = NodesInOrder(t);
    const auto at = std::find(order.begin(), order.end(), n);
    return at == order.begin() || at == order.end() ? nullptr : *(at - 1);
}

// The child of parent (the top level for none) with its own visible flag, first or last.
PVirtualNode VisibleChild(TVirtualStringTree& t, PVirtualNode parent, bool first) {
    auto& kids = (parent ? parent : t.RootNode())->Children;
    const auto visible = [](const std::unique_ptr<TVirtualNode>& k) { return k->Visible; };
    if (first) {
        auto it = std::find_if(kids.begin(), kids.end(), visible);
        return it == kids.end() ? nullptr : it->get();
    }
    // Searching from the back finds the last visible child without passing over the earlier ones.
    auto it = std::find_if(kids.rbegin(), kids.rend(), visible);
    return it == kids.rend() ? nullptr : it->get();
}

// Needs a real node, since its parent's children are read at once. The index is signed and 64 bits
// wide so that stepping back from index 0 gives -1 and ends the loop instead of wrapping round to
// a huge number.
PVirtualNode VisibleSibling(TVirtualStringTree& t, PVirtualNode n, int step) {
    auto& kids = n->Parent->Children;
    for (int64_t i = static_cast<int64_t>(n->Index) + step; i >= 0 && i < static_cast<int64_t>(kids.size()); i += step)
        if (kids[static_cast<size_t>(i)]->Visible) return kids[static_cast<size_t>(i)].get();
    return nullptr;
}

// One script function and the walk behind it. The walk is a plain function pointer, so a lambda in
// the table cannot capture anything.
struct TWalkName {
    const char* name;
    TWalk walk;
    bool nodeNeeded;  // 0 is no node for it (else: the whole tree)
};

// A walk that reads through its node without a test, such as the sibling walks and
// GetVisibleParent, must have nodeNeeded true, because otherwise a script's 0 reaches it as null.
// The walks marked false put the root in place of null themselves.
const TWalkName kWalks[] = {
    {"GetNextNoInit", [](TVirtualStringTree& t, PVirtualNode n) { return t.GetNext(n); }, true},
    {"GetNextInitialized", [](TVirtualStringTree& t, PVirtualNode n) { return t.GetNext(n); }, true},
    {"GetPreviousNoInit", Previous, true},
    {"GetPreviousInitialized", Previous, true},
    {"GetNextVisibleNoInit", [](TVirtualStringTree& t, PVirtualNode n) { return t.GetNextVisible(n); }, true},
    {"GetPreviousVisibleNoInit", [](TVirtualStringTree& t, PVirtualNode n) { return t.GetPreviousVisible(n); }, true},
    {"GetLastNoInit", Last, false},
    {"GetLastInitialized", Last, false},
    {"GetLastVisible", LastShown, false},
    {"GetLastVisibleNoInit", LastShown, false},
    {"GetLastChildNoInit",
     [](TVirtualStringTree& t, PVirtualNode n) {
         // Looks at direct children only, unlike Last, which goes on down to the deepest last
         // node.
         auto& kids = (n ? n : t.RootNode())->Children;
         return kids.empty() ? nullptr : kids.back().get();
     },
     false},
    {"GetFirstVisibleChild", [](TVirtualStringTree& t, PVirtualNode n) { return VisibleChild(t, n, true); }, false},
    {"GetFirstVisibleChildNoInit", [](TVirtualStringTree& t, PVirtualNode n) { return VisibleChild(t, n, true); }, false},
    {"GetLastVisibleChild", [](TVirtualStringTree& t, PVirtualNode n) { return VisibleChild(t, n, false); }, false},
    {"GetLastVisibleChildNoInit", [](TVirtualStringTree& t, PVirtualNode n) { return VisibleChild(t, n, false); }, false},
    {"GetNextVisibleSibling", [](TVirtualStringTree& t, PVirtualNode n) { return VisibleSibling(t, n, 1); }, true},
    {"GetNextVisibleSiblingNoInit", [](TVirtualStringTree& t, PVirtualNode n) { return VisibleSibling(t, n, 1); }, true},
    {"GetPreviousVisibleSibling", [](TVirtualStringTree& t, PVirtualNode n) { return VisibleSibling(t, n, -1); }, true},
    {"GetPreviousVisibleSiblingNoInit", [](TVirtualStringTree& t, PVirtualNode n) { return VisibleSibling(t, n, -1); }, true},
    // The nearest ancestor a user sees.
    {"GetVisibleParent",
     [](TVirtualStringTree& t, PVirtualNode n) {
         // Starts at the parent, so the node itself is never the answer, and a top-level node gets
         // null.
         for (PVirtualNode p = n->Parent; p && p != t.RootNode(); p = p->Parent)
             if (t.IsVisible(p)) return p;
         // The cast gives both returns the same type, which the lambda needs for its return type
         // to be deduced.
         return static_cast<PVirtualNode>(nullptr);
     },
     true},
};

void DeclareWalks(TScriptBinding& unit, const char* cls) {
    for (const TWalkName& w : kWalks) {
        // The row is captured by value, so the handler doesn't depend on the loop variable, which
        // is gone when a script calls it.
        unit.Method(cls, std::string("Function ") + w.name + "( Node : PVirtualNode) : PVirtualNode", [w](TScriptCall& c) {
            TVirtualStringTree& t = ScriptTree(c);
            // Argument 0 is the tree and argument 1 the node. The node is checked before the walk
            // sees it, and a walk that ends in null becomes 0 for the script.
            c.Result() = TScriptValue::Int(NodeNumber(c, t, w.walk(t, NodeOf(c, t, c.Arg(1), !w.nodeNeeded))));
        });
    }
    for (const char* name : {"GetFirstNoInit", "GetFirstInitialized"})
        unit.Method(cls, std::string("Function ") + name + " : PVirtualNode",
                    [](TScriptCall& c) { c.Result() = TScriptValue::Int(NodeNumber(c, ScriptTree(c), ScriptTree(c).GetFirst())); });
    unit.Method(cls, "Function GetFirstVisibleNoInit : PVirtualNode", [](TScriptCall& c) {
        TVirtualStringTree& t = ScriptTree(c);
        PVirtualNode first = t.GetFirst();
        // The first node may itself be hidden, and only then does the search go on from it. An
        // empty tree gives 0 without asking for a next node.
        c.Result() = TScriptValue::Int(NodeNumber(c, t, first && t.IsVisible(first) ? first : first ? t.GetNextVisible(first) : nullptr));
    });
}

// The node placed as mode says against target (the top level for none);
// false when the place is inside the node itself.
bool Attach(TVirtualStringTree& t, PVirtualNode node, PVirtualNode target, int mode) {
    // Starts at the target itself, so placing a node against itself is refused as well. Moving A
    // to a target A1 below it meets A on the way up and returns false before anything in the tree
    // has changed.
    for (PVirtualNode p = target; p; p = p->Parent)
        if (p == node) return false;
    // For the child modes the target becomes the parent; for the insert modes the node joins the
    // target's siblings. Without a target the parent stays null, which means the top level.
    PVirtualNode parent = mode == amAddChildFirst || mode == amAddChildLast || !target ? target : target->Parent;
    t.MoveTo(node, parent == t.RootNode() ? nullptr : parent);
    if (target && (mode == amInsertBefore || mode == amInsertAfter)) {
        // Read after MoveTo, because taking the node out of the same list can shift the target's
        // index. If the children are then B, C, A and A belongs after C, at is 1 + 1 = 2, and A
        // goes behind B and C.
        const uint32_t at = target->Index + (mode == amInsertAfter ? 1 : 0);
        std::vector<PVirtualNode> order;
        // The wanted order is first built from the other children, so that the node appears in it
        // once, at its new place.
        for (const auto& k : node->Parent->Children)
            if (k.get() != node) order.push_back(k.get());
        // The position is capped at the end of the list, so the insertion never goes past it.
        order.insert(order.begin() + std::min<size_t>(at, order.size()), node);
        // The sort is used to impose a ready-made order: a child ranks by its position in the
        // list. Each comparison searches the list twice, which makes long child lists slow.
        t.SortChildren(node->Parent == t.RootNode() ? nullptr : node->Parent, [&order](PVirtualNode a, PVirtualNode b) {
            return std::find(order.begin(), order.end(), a) < std::find(order.begin(), order.end(), b);
        });
    } else if (mode == amAddChildFirst) {
        // Only the moved node ranks before others. The rest compare as equal, so keeping their
        // order depends on how SortChildren treats ties.
        t.SortChildren(parent == t.RootNode() ? nullptr : parent,
                       [node](PVirtualNode a, PVirtualNode b) { return a == node && b != node; });
    }
    return true;
}

// A copy of source (its children only, when childrenOnly) placed in tree as mode says.
PVirtualNode CopyNode(TVirtualStringTree& tree, PVirtualNode source, PVirtualNode target, int mode, bool childrenOnly) {
    // Nothing is copied for this mode, and the callers hand the null on to the script as 0.
    if (mode == amNoWhere) return nullptr;
    std::vector<PVirtualNode> nodes;
    if (childrenOnly) for (const auto& k : source->Children) nodes.push_back(k.get());
    else nodes.push_back(source);
    // The source is written out before anything is added to the tree, so a copy placed inside its
    // own source doesn't contain itself.
    const std::string bytes = SaveTreeNodes(nodes);
    // A temporary top-level node receives the loaded copies, so they can be told apart from
    // existing nodes until each has been placed.
    PVirtualNode holder = tree.AddChild(tree.RootNode());
    size_t pos = 0;
    LoadTreeNodes(tree, holder, bytes, pos);
    // Taken before the loop empties the holder. It is null when there was nothing to copy, as with
    // childrenOnly on a leaf.
    PVirtualNode first = holder->Children.empty() ? nullptr : holder->Children.front().get();
    // In order: after the target (or first under it) each copy goes after the one before.
    PVirtualNode previous = nullptr;
    // Each round moves the front child out of the holder, which is what ends the loop. Attach
    // can't refuse here, because the target is never inside a fresh copy.
    while (!holder->Children.empty()) {
        PVirtualNode n = holder->Children.front().get();
        // Copies X and Y inserted before T give X, Y, T: X goes before T, then Y after X. Using
        // the target again for Y would reverse the pair when inserting after it or as first child.
        // Adding as last child keeps the order by itself.
        if (previous && mode != amAddChildLast) Attach(tree, n, previous, amInsertAfter);
        else Attach(tree, n, target, mode);
        previous = n;
    }
    // By now the holder is empty, so deleting it takes none of the copies along.
    tree.DeleteNode(holder);
    return first;
}

// TVirtualNodeState, in the order scripts declare it.
enum TNodeState : int { vsInitialized, vsChecking, vsCutOrCopy, vsDisabled, vsDeleting, vsExpanded, vsHasChildren, vsVisible, vsSelected };

// A node passes an empty filter, or one that holds any of its states.
bool MatchesFilter(TVirtualStringTree& t, PVirtualNode n, const TScriptValue& filter) {
    // A filter value without a box counts as an empty set, and an empty set lets every node
    // through.
    if (!filter.box || filter.box->bits.none()) return true;
    const std::bitset<256>& f = filter.box->bits;
    // Every node counts as initialized, so a filter with vsInitialized passes them all, whatever
    // else it holds. vsChecking, vsCutOrCopy and vsDeleting are not tested, so a filter made only
    // of these passes none. vsVisible asks for the node's own flag, not whether its ancestors are
    // open.
    return f.test(vsInitialized) || (f.test(vsDisabled) && n->Disabled) || (f.test(vsExpanded) && n->Expanded) ||
           (f.test(vsHasChildren) && !n->Children.empty()) || (f.test(vsVisible) && n->Visible) || (f.test(vsSelected) && t.Selected(n));
}

void DeclareMoves(TScriptBinding& unit, const char* cls) {
    unit.Method(cls, "Procedure MoveTo( Source, Target : PVirtualNode; Mode : TVTNodeAttachMode; ChildrenOnly : Boolean)",
                [](TScriptCall& c) {
                    TVirtualStringTree& t = ScriptTree(c);
                    // The source has to be a node, while 0 as target stands for the top level.
                    PVirtualNode source = NodeOf(c, t, c.Arg(1), false), target = NodeOf(c, t, c.Arg(2));
                    const int mode = static_cast<int>(c.Arg(3).i);
                    std::vector<PVirtualNode> nodes;
                    // The children are listed before the first move, because moving them changes
                    // the very list being read.
                    if (c.Arg(4).i) for (const auto& k : source->Children) nodes.push_back(k.get());
                    else nodes.push_back(source);
                    PVirtualNode previous = nullptr;
                    // With amNoWhere the loop runs over an empty list, so the call does nothing
                    // once its arguments have been checked.
                    for (PVirtualNode n : mode == amNoWhere ? std::vector<PVirtualNode>{} : nodes) {
                        // After the first node each one follows its predecessor, which keeps the
                        // order of the children as in CopyNode.
                        const bool placed = previous && mode != amAddChildLast ? Attach(t, n, previous, amInsertAfter) : Attach(t, n, target, mode);
                        // The test is made node by node, so children that were placed before the
                        // refused one stay at their new place.
                        if (!placed) c.Run().Fail(LangConst("ERR_SCRIPT_TREEMOVE", "Uzel nelze přesunout do jeho vlastního podstromu."));
                        previous = n;
                    }
                });
    unit.Method(cls, "Function CopyTo2( Source, Target : PVirtualNode; Mode : TVTNodeAttachMode; ChildrenOnly : Boolean) : PVirtualNode",
                [](TScriptCall& c) {
                    TVirtualStringTree& t = ScriptTree(c);
                    PVirtualNode source = NodeOf(c, t, c.Arg(1), false), target = NodeOf(c, t, c.Arg(2));
                    // The script gets the number of the first copy, or 0 when nothing was copied.
                    c.Result() = TScriptValue::Int(NodeNumber(c, t, CopyNode(t, source, target, static_cast<int>(c.Arg(3).i), c.Arg(4).i != 0)));
                });
    unit.Method(cls, "Function CopyTo( Source : PVirtualNode; Tree : TBaseVirtualTree; Mode : TVTNodeAttachMode; ChildrenOnly : Boolean) : PVirtualNode",
                [](TScriptCall& c) {
                    TVirtualStringTree& from = ScriptTree(c);
                    PVirtualNode source = NodeOf(c, from, c.Arg(1), false);
                    // The source is checked against the tree of the call, but the copy's number is
                    // registered against this one, since that is where the copy lives.
                    TVirtualStringTree& to = ScriptTree(c, 2);
                    // Into another tree, a place is the top level.
                    c.Result() = TScriptValue::Int(NodeNumber(c, to, CopyNode(to, source, nullptr, c.Arg(3).i == amNoWhere ? amNoWhere : amAddChildLast,
                                                                             c.Arg(4).i != 0)));
                });
    // Into another tree a copy goes to its top level and the source goes away.
    unit.Method(cls, "Procedure MoveTo2( Node : PVirtualNode; Tree : TBaseVirtualTree; Mode : TVTNodeAttachMode; ChildrenOnly : Boolean)",
                [](TScriptCall& c) {
                    TVirtualStringTree& from = ScriptTree(c);
                    PVirtualNode node = NodeOf(c, from, c.Arg(1), false);
                    TVirtualStringTree& to = ScriptTree(c, 2);
                    const int mode = static_cast<int>(c.Arg(3).i);
                    // Leaving here matters: going on would delete the source although no copy had
                    // been asked for.
                    if (mode == amNoWhere) return;
                    const bool childrenOnly = c.Arg(4).i != 0;
                    // Within one tree the nodes are moved to the end of the top level, with no
                    // copying or deleting. Their list is made first, since each move changes the
                    // children being read.
                    if (&to == &from) {
                        std::vector<PVirtualNode> nodes{node};
                        if (childrenOnly) {
                            nodes.clear();
                            for (const auto& k : node->Children) nodes.push_back(k.get());
                        }
                        for (PVirtualNode n : nodes) Attach(from, n, nullptr, amAddChildLast);
                        return;
                    }
                    // Any mode that gets here is treated as amAddChildLast, because the source
                    // tree's nodes are no places in the other tree.
                    CopyNode(to, node, nullptr, amAddChildLast, childrenOnly);
                    // Deleting comes after the copy has been made from the source. With
                    // childrenOnly the node itself stays, and its children are removed from the
                    // back until none is left.
                    if (!childrenOnly) from.DeleteNode(node);
                    else while (!node->Children.empty()) from.DeleteNode(node->Children.back().get());
                });
    unit.Method(cls, "Procedure InvertSelection( VisibleOnly : Boolean)", [](TScriptCall& c) {
        TVirtualStringTree& t = ScriptTree(c);
        // Runs over a list made beforehand. With VisibleOnly, hidden nodes keep the selection
        // state they had.
        for (PVirtualNode n : NodesInOrder(t))
            if (!c.Arg(1).i || t.IsVisible(n)) t.SetSelected(n, !t.Selected(n));
    });
    // The callback gets each node of the subtree (the whole tree for 0) until it aborts.
    unit.Method(cls, "Function IterateSubtree( Node : PVirtualNode; Callback : TVTGetNodeProc; Data : XPointer; Filter : TVirtualNodeStates; DoInit : Boolean; ChildNodesOnly : Boolean) : PVirtualNode",
                [](TScriptCall& c) {
                    TVirtualStringTree& t = ScriptTree(c);
                    PVirtualNode from = NodeOf(c, t, c.Arg(1));
                    const TScriptValue callback = c.Arg(2);
                    // Checked before any node is visited, so a missing callback fails the script
                    // even when the subtree is empty.
                    if (callback.kind != TScriptValueKind::Routine || !callback.routine) c.Run().Fail("Procedural value is nil");
                    std::vector<PVirtualNode> nodes;
                    CollectNodes(from ? from : t.RootNode(), nodes);
                    // The first entry is the start node. It is dropped when it is the hidden root,
                    // which scripts must not see, or when only the nodes below it are wanted.
                    if (!from || c.Arg(6).i) nodes.erase(nodes.begin());
                    for (PVirtualNode n : nodes) {
                        // The callback may delete nodes that are still in the list. This test only
                        // compares addresses, so it has to come before the filter, which reads the
                        // node. Nodes added on the way are not in the list, and the test walks the
                        // tree again for every entry.
                        if (!TreeHolds(t, n)) continue;
                        if (!MatchesFilter(t, n, c.Arg(4))) continue;
                        TScriptValue abort = TScriptValue::Bool(false);
                        // The callback gets the tree, the node's number, the script's Data
                        // unchanged and a reference through which it can set the abort flag. The
                        // flag starts as false for each node.
                        TScriptValues args{c.Arg(0), TScriptValue::Int(NodeNumber(c, t, n)), c.Arg(3), TScriptValue::Ref(&abort)};
                        c.Run().Call(*callback.routine, args);
                        if (abort.i) {
                            // The node at which the callback stopped is the result; a run to the
                            // end gives 0.
                            c.Result() = TScriptValue::Int(NodeNumber(c, t, n));
                            return;
                        }
                    }
                    c.Result() = TScriptValue::Int(0);
                });
}

// The lines of the nodes the source names, their columns split by separator,
// under a line of the column captions when the tree has columns.
std::vector<std::vector<std::string>> ContentRows(TVirtualStringTree& t, int source) {
    std::vector<std::vector<std::string>> rows;
    // A tree without columns is read as having one, column 0, but gets no caption line.
    const int columns = std::max(1, t.ColumnCount());
    if (t.ColumnCount() > 0) {
        std::vector<std::string> head;
        for (int col = 0; col < columns; ++col) head.push_back(t.model()->headerData(col, Qt::Horizontal).toString().toStdString());
        rows.push_back(head);
    }
    for (PVirtualNode n : NodesInOrder(t)) {
        // Only nodes are filtered, never the caption line. With two columns, three nodes and one
        // of them selected, tstSelected gives two rows of two cells.
        if (source == tstSelected && !t.Selected(n)) continue;
        if (source == tstVisible && !t.IsVisible(n)) continue;
        // No node belongs to this source, so at most the caption line remains.
        if (source == tstCutCopySet) continue;
        std::vector<std::string> row;
        for (int col = 0; col < columns; ++col) row.push_back(t.Text(n, col));
        rows.push_back(row);
    }
    return rows;
}

std::string HtmlEscaped(const std::string& text) { return QString::fromStdString(text).toHtmlEscaped().toStdString(); }

// RTF's text of UTF-8: the escapes RTF needs and the other letters as \uN?.
std::string RtfEscaped(const std::string& text) {
    std::string out;
    for (const QChar ch : QString::fromStdString(text)) {
        const char16_t u = ch.unicode();
        // These three are below 128 too, so they have to be caught before the plain ASCII case;
        // unescaped, they would be read as RTF control characters.
        if (u == '\\' || u == '{' || u == '}') out += std::string("\\") + static_cast<char>(u);
        else if (u < 128) out += static_cast<char>(u);
        else out += "\\u" + std::to_string(static_cast<int16_t>(u)) + "?";
    }
    return out;
}

void DeclareContent(TScriptBinding& unit, const char* cls) {
    for (const char* decl : {"Function ContentToText( Source : TVSTTextSourceType; Separator : Char) : string",
                             "Function ContentToUnicode( Source : TVSTTextSourceType; Separator : WideChar) : WideString"}) {
        // One handler serves both names, as strings are held as UTF-8 in either case.
        unit.Method(cls, decl, [](TScriptCall& c) {
            std::string out;
            for (const auto& row : ContentRows(ScriptTree(c), static_cast<int>(c.Arg(1).i))) {
                // The separator goes before every cell but the first, and every row ends in a line
                // break, the last one too: the cells a and b with a semicolon give a;b and the
                // break.
                for (size_t i = 0; i < row.size(); ++i) out += (i ? c.Arg(2).s : std::string()) + row[i];
                out += "\r\n";
            }
            c.Result() = TScriptValue::Str(out);
        });
    }
    unit.Method(cls, "Function ContentToHTML( Source : TVSTTextSourceType; Caption : String) : string", [](TScriptCall& c) {
        TVirtualStringTree& t = ScriptTree(c);
        std::string out = "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\"></head><body><table>";
        if (!c.Arg(2).s.empty()) out += "<caption>" + HtmlEscaped(c.Arg(2).s) + "</caption>";
        // ContentRows puts the captions first exactly when the tree has columns, so only then is
        // the first row written with header cells. The flag is cleared after that row.
        bool head = t.ColumnCount() > 0;
        for (const auto& row : ContentRows(t, static_cast<int>(c.Arg(1).i))) {
            out += "<tr>";
            for (const std::string& cell : row) out += (head ? "<th>" : "<td>") + HtmlEscaped(cell) + (head ? "</th>" : "</td>");
            out += "</tr>";
            head = false;
        }
        c.Result() = TScriptValue::Str(out + "</table></body></html>");
    });
    unit.Method(cls, "Function ContentToRTF( Source : TVSTTextSourceType) : string", [](TScriptCall& c) {
        // Opens the RTF group that the closing brace after the last row ends. Font 0 is both the
        // default and the only font in the table.
        std::string out = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\r\n";
        for (const auto& row : ContentRows(ScriptTree(c), static_cast<int>(c.Arg(1).i))) {
            // The space after \tab ends the control word and is not shown; without it a following
            // letter would be read as part of the word.
            for (size_t i = 0; i < row.size(); ++i) out += (i ? "\\tab " : "") + RtfEscaped(row[i]);
            out += "\\par\r\n";
        }
        c.Result() = TScriptValue::Str(out + "}");
    });
}

// Offsets of the view as the tree counts them: 0 or less, the content moved up and left.
void DeclareView(TScriptBinding& unit, const char* cls) {
    // The handlers capture only the horizontal flag, by value. The references to the unit and to
    // this lambda are used while declaring and not later, when a script runs the handlers.
    const auto offset = [&unit, cls](const char* name, bool horizontal) {
        unit.Property(
            cls, name, "Integer", A::ReadWrite,
            [horizontal](TScriptCall& c) {
                TVirtualStringTree& t = ScriptTree(c);
                // A scroll bar at 120 reads as -120. The setter turns the sign back, and Qt keeps
                // the value within the bar's range, so a positive offset ends at the bar's
                // minimum.
                c.Result() = TScriptValue::Int(-(horizontal ? t.horizontalScrollBar() : t.verticalScrollBar())->value());
            },
            [horizontal](TScriptCall& c) {
                TVirtualStringTree& t = ScriptTree(c);
                (horizontal ? t.horizontalScrollBar() : t.verticalScrollBar())->setValue(static_cast<int>(-c.Arg(1).i));
            });
    };
    offset("OffsetX", true);
    offset("OffsetY", false);
    unit.Property(
        cls, "OffsetXY", "TPoint", A::ReadWrite,
        [](TScriptCall& c) {
            TVirtualStringTree& t = ScriptTree(c);
            c.Result() = PointValue(QPoint(-t.horizontalScrollBar()->value(), -t.verticalScrollBar()->value()));
        },
        [](TScriptCall& c) {
            TVirtualStringTree& t = ScriptTree(c);
            const QPoint p = PointOf(c.Arg(1));
            // Each bar is set by itself and limited to its own range, so the point read back may
            // differ from the one written.
            t.horizontalScrollBar()->setValue(-p.x());
            t.verticalScrollBar()->setValue(-p.y());
        });
    unit.Property(
        cls, "TopNode", "PVirtualNode", A::ReadWrite,
        [](TScriptCall& c) {
            TVirtualStringTree& t = ScriptTree(c);
            // The node just inside the viewport's upper left corner; an empty spot there gives 0.
            c.Result() = TScriptValue::Int(NodeNumber(c, t, t.NodeAt(QPoint(1, 1))));
        },
        [](TScriptCall& c) {
            TVirtualStringTree& t = ScriptTree(c);
            // Writing 0 is allowed and leaves the view where it is, but a number that names no
            // node of the tree fails the script.
            if (PVirtualNode n = NodeOf(c, t, c.Arg(1))) t.scrollTo(NodeIndex(t, n), QAbstractItemView::PositionAtTop);
        });
    // Declares a property indexed by a node. In the getter the node is argument 1; in the setter
    // the new value is argument 1 and the node moves to argument 2.
    const auto path = [&unit, cls](const char* name, bool ownFlags) {
        unit.Property(
            cls, name, "Boolean PVirtualNode", A::ReadWrite,
            [ownFlags](TScriptCall& c) {
                TVirtualStringTree& t = ScriptTree(c);
                PVirtualNode n = NodeOf(c, t, c.Arg(1), false);
                // VisiblePath looks at the ancestors only, so a hidden node below expanded parents
                // still answers True. FullyVisible also asks whether the node itself shows.
                bool open = !ownFlags || t.IsVisible(n);
                // Stops at the first collapsed ancestor. The hidden root is left out, so a
                // top-level node always has an open path.
                for (PVirtualNode p = n->Parent; open && p && p != t.RootNode(); p = p->Parent) open = p->Expanded;
                c.Result() = TScriptValue::Bool(open);
            },
            // True opens the way to the node: its ancestors expanded (and shown, for FullyVisible).
            [ownFlags](TScriptCall& c) {
                TVirtualStringTree& t = ScriptTree(c);
                PVirtualNode n = NodeOf(c, t, c.Arg(2), false);
                // Writing False closes and hides nothing. The node has been checked by then, so a
                // bad number fails the script for either value.
                if (!c.Arg(1).i) return;
                if (ownFlags) t.SetVisible(n, true);
                for (PVirtualNode p = n->Parent; p && p != t.RootNode(); p = p->Parent) {
                    if (ownFlags) t.SetVisible(p, true);
                    t.SetExpanded(p, true);
                }
            });
    };
    path("VisiblePath", false);
    path("FullyVisible", true);
    unit.Method(cls, "Function GetMaxColumnWidth( Column : TColumnIndex) : Integer", [](TScriptCall& c) {
        TVirtualStringTree& t = ScriptTree(c);
        // A negative column, such as -1 for none, is measured as column 0.
        const int col = static_cast<int>(std::max<int64_t>(0, c.Arg(1).i));
        int width = 0;
        // Measures the texts of visible nodes alone, without indentation or images. A widest text
        // of 80 pixels with a TextMargin of 4 gives 88; with no visible node only the two margins
        // remain.
        for (PVirtualNode n : NodesInOrder(t))
            if (t.IsVisible(n)) width = std::max(width, t.fontMetrics().horizontalAdvance(QString::fromStdString(t.Text(n, col))));
        c.Result() = TScriptValue::Int(width + 2 * t.TextMargin);
    });
    unit.Method(cls, "Function InvalidateNode( Node : PVirtualNode) : TRect", [](TScriptCall& c) {
        TVirtualStringTree& t = ScriptTree(c);
        // The rectangle returned is that of column 0, while the repaint covers the whole viewport.
        // Qt's update only schedules the painting, so it has not happened yet when the script goes
        // on.
        const QRect r = t.CellRect(NodeOf(c, t, c.Arg(1), false), 0);
        t.viewport()->update();
        c.Result() = RectValue(r);
    });
    // What the tree would paint again or measure anew: it paints from its model.
    for (const char* decl : {"Procedure InvalidateChildren( Node : PVirtualNode; Recursive : Boolean)",
                             "Procedure InvalidateColumn( Column : TColumnIndex)", "Procedure InvalidateToBottom( Node : PVirtualNode)",
                             "Procedure RepaintNode( Node : PVirtualNode)", "Procedure ReinitNode( Node : PVirtualNode; Recursive : Boolean)",
                             "Procedure ReinitChildren( Node : PVirtualNode; Recursive : Boolean)",
                             "Procedure ValidateNode( Node : PVirtualNode; Recursive : Boolean)",
                             "Procedure ValidateChildren( Node : PVirtualNode; Recursive : Boolean)",
                             "Procedure UpdateHorizontalScrollBar( DoRepaint : Boolean)", "Procedure UpdateScrollBars( DoRepaint : Boolean)",
                             "Procedure UpdateVerticalScrollBar( DoRepaint : Boolean)", "Procedure BeginSynch", "Procedure EndSynch"})
        unit.Method(cls, decl, [](TScriptCall& c) { ScriptTree(c).viewport()->update(); });
    // A reset node loses its children.
    unit.Method(cls, "Procedure ResetNode( Node : PVirtualNode)", [](TScriptCall& c) {
        TVirtualStringTree& t = ScriptTree(c);
        // With 0 refused, the loop below always has a node to empty. It deletes from the back
        // until no child is left, and the node itself stays in the tree.
        PVirtualNode n = NodeOf(c, t, c.Arg(1), false);
        while (!n->Children.empty()) t.DeleteNode(n->Children.back().get());
    });
    unit.Method(cls, "Function DoCancelEdit : Boolean", [](TScriptCall& c) { c.Result() = TScriptValue::Bool(ScriptTree(c).CancelEditNode()); });
    unit.Method(cls, "Function DoEndEdit : Boolean", [](TScriptCall& c) { c.Result() = TScriptValue::Bool(ScriptTree(c).EndEditNode()); });
    // Both answer False for any tree. ScriptTree is still called for its check, so that a call on
    // something else fails the script.
    for (const char* decl : {"Function Dragging : Boolean", "Function IsMouseSelecting : Boolean"})
        unit.Method(cls, decl, [](TScriptCall& c) { ScriptTree(c); c.Result() = TScriptValue::Bool(false); });
    unit.Method(cls, "Function UseRightToLeftReading : Boolean",
                [](TScriptCall& c) { c.Result() = TScriptValue::Bool(ScriptTree(c).layoutDirection() == Qt::RightToLeft); });
    unit.Property(cls, "ChildrenInitialized", "Boolean PVirtualNode", A::ReadOnly, [](TScriptCall& c) {
        // The result is not used; the call is there so that 0 or a bad number fails the script
        // instead of answering True.
        NodeOf(c, ScriptTree(c), c.Arg(1), false);
        c.Result() = TScriptValue::Bool(true);
    });
    unit.Property(cls, "HotNode", "PVirtualNode", A::ReadOnly, [](TScriptCall& c) {
        TVirtualStringTree& t = ScriptTree(c);
        // The cursor's screen position is turned into viewport coordinates, which NodeAt is given.
        // With the cursor outside the viewport no node is looked up, and the answer is 0.
        const QPoint at = t.viewport()->mapFromGlobal(QCursor::pos());
        c.Result() = TScriptValue::Int(NodeNumber(c, t, t.viewport()->rect().contains(at) ? t.NodeAt(at) : nullptr));
    });
    unit.Property(cls, "DropTargetNode", "PVirtualNode", A::ReadOnly, [](TScriptCall& c) {
        // Called for its check of the object alone; the answer is 0 for every tree.
        ScriptTree(c);
        c.Result() = TScriptValue::Int(0);
    });
}

}  // namespace

// Registers everything on the class named by cls. The four groups do not depend on one another,
// but the types their declarations name, such as TVTNodeAttachMode, TVTGetNodeProc and
// TVSTTextSourceType, are not declared here and have to come from elsewhere.
void DeclareTreeWalkingMore(TScriptBinding& unit, const char* cls) {
    DeclareWalks(unit, cls);
    DeclareMoves(unit, cls);
    DeclareContent(unit, cls);
    DeclareView(unit, cls);
}

}  // namespace kx
