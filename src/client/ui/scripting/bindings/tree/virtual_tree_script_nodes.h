#pragma once
// What the tree's binding files share: the tree a call is made on, and nodes
// as the numbers scripts hold (handles of the engine's object table, 0 for
// none), checked at every use, so a forged or stale number is a script
// error, never a dangling node.
#include <QModelIndex>
#include <QPointer>

#include <string>
#include <vector>

#include "client/ui/scripting/bindings/graphics_binding.h"
#include "client/ui/scripting/bindings/script_values.h"
#include "common/script/script_binding.h"
#include "common/ui/virtual_tree/virtual_tree.h"

namespace kx {

TVirtualStringTree& ScriptTree(TScriptCall& c, size_t arg = 0);
// Every node below node, node first, depth first.
void CollectNodes(PVirtualNode node, std::vector<PVirtualNode>& out);
bool TreeHolds(TVirtualStringTree& tree, PVirtualNode node);
// The tree's nodes in depth-first order without the hidden root.
std::vector<PVirtualNode> NodesInOrder(TVirtualStringTree& tree);
int64_t NodeNumber(TScriptCall& c, TVirtualStringTree& tree, PVirtualNode node);
// The node of a number: 0 gives none (or fails when allowNone is false); a
// number that names no living node of this tree fails the script.
PVirtualNode NodeOf(TScriptCall& c, TVirtualStringTree& tree, const TScriptValue& v, bool allowNone = true);
// The node's model index in the column (none for the hidden root).
QModelIndex NodeIndex(TVirtualStringTree& tree, PVirtualNode node, int column = 0);
// The script error of a number that names no node of the tree.
[[noreturn]] void ScriptBadNode(TScriptCall& c, int64_t number);

// A part of a tree scripts hold as an object of its own (its options,
// colours, scroll bar options): alive while the tree lives.
TScriptValue TreePartValue(TScriptEngine& engine, TScriptCall& c, TVirtualStringTree& tree, const char* cls);
// The tree of the part a bound call is made on; fails the script for anything else.
TVirtualStringTree& TreeOfPart(TScriptCall& c, const char* cls);

// The pack's constants (all but DefaultStringOptions) and the node record.
void DeclareTreeConstants(TScriptBinding& unit);
void DeclareTreeNodeRecord(TScriptBinding& unit);
// The enumerations, sets and aliases of its options, states and modes.
void DeclareTreeTypes(TScriptBinding& unit);
// The event procedure types (after the classes they name).
void DeclareTreeEventTypes(TScriptBinding& unit);
// The pack's records, scroll directions and the events of the header, the
// mouse, the keys and painting (after the header's classes).
void DeclareTreeRecords(TScriptBinding& unit);
// Members declared by the tree's other files (on TBaseVirtualTree).
void DeclareTreeNodeExtras(TScriptBinding& unit, const char* cls);
void DeclareTreeClipboard(TScriptBinding& unit, const char* cls);
// Check types, node heights and wrapped texts, the tree's states and
// update count; their types first.
void DeclareTreeStateTypes(TScriptBinding& unit);
void DeclareTreeNodeLooks(TScriptBinding& unit, const char* cls);
// TCustomVirtualStringTree's ComputeNodeHeight.
void DeclareStringTreeMeasuring(TScriptBinding& unit);
// IVTEditLink, TStringEditLink and TVTEdit, and the tree's edit link.
void DeclareTreeEditLinkTypes(TScriptBinding& unit, TScriptEngine& engine);
void DeclareTreeEditLink(TScriptBinding& unit, TScriptEngine& engine, const char* cls);
// Trees of user forms edit their texts with a string edit link, as the
// pack's string tree does when nobody gives another.
void GiveDefaultEditor(TVirtualStringTree& tree);
// The tree takes edits of its nodes: its form's MiscOptions hold toEditable
// and not toReadOnly (a form that names none has the pack's default, which
// is editable).
bool TreeTakesEdits(const TVirtualStringTree& tree);
// The walking variants (every node of ours is initialized: the NoInit and
// Initialized ones walk as the plain ones), moving and copying nodes,
// iterating, the view's offsets and node sizes, and the content as text.
void DeclareTreeWalkingMore(TScriptBinding& unit, const char* cls);
// TVTHeader, its columns and the option classes.
void DeclareTreeHeader(TScriptBinding& unit, TScriptEngine& engine);
// The header a bound call is made on, a column of it and what a column
// keeps beside its caption and width (on the tree).
TVTHeader& ScriptHeader(TScriptCall& c);
using TTreeColumnRef = TScriptColumnRef<TVirtualStringTree>;
TTreeColumnRef& ScriptTreeColumn(TScriptCall& c);
QByteArray TreeColumnKey(const TTreeColumnRef& col, const char* name);
// The header's option, state and style types, and its further members:
// font, images, options, streams and removing the columns.
void DeclareHeaderTypes(TScriptBinding& unit);
void DeclareHeaderMore(TScriptBinding& unit, TScriptEngine& engine);
// The constructors of the options, header and columns, TClipboardFormats,
// TVirtualTreeHintWindow, and the draw tree's options.
void DeclareTreeClasses(TScriptBinding& unit, TScriptEngine& engine);
void DeclareDrawTreeOptions(TScriptBinding& unit, TScriptEngine& engine);
// TVTColors and TScrollBarOptions.
void DeclareTreeColors(TScriptBinding& unit, TScriptEngine& engine);
// TVirtualStringTree's Header, TreeOptions, Colors and ScrollBarOptions.
void DeclareStringTreeParts(TScriptBinding& unit, TScriptEngine& engine);

}  // namespace kx
