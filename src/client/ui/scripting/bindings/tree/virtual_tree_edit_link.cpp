// In-place editing of tree cells for scripts: the edit-link interface, the
// string edit link with its editor, and the link the tree edits with. A
// link a script starts edits through the tree, so that its keys end and
// cancel the edit as the tree's own editors do.
#include "client/ui/scripting/bindings/tree/virtual_tree_script_nodes.h"
#include "common/language/language_manager.h"
#include "common/text/text_case.h"
#include "common/ui/components/component_factory_props.h"
#include "common/ui/components/component_factory_state.h"
#include "common/ui/virtual_tree/vt_edit_links.h"

namespace kx {

// Lets scripts edit tree cells in place and tells whether a tree takes edits at all. A script's
// link value points to a TScriptEditLink, which pairs the shared edit link with a tree, node and
// column; PrepareEdit fills these in and the later calls rely on them. BeginEdit hands the link to
// the tree through a temporary create-editor handler. While the tree edits with that link, ending
// and cancelling go through the tree, otherwise to the link itself. A link read from the tree's
// EditLink property comes with the edited cell already filled in.
bool TreeTakesEdits(const TVirtualStringTree& tree) {
    const TComponentState* state = TComponentState::Of(&tree);
    const TComponentProperty* options = state ? state->StoredProperty("TreeOptions.MiscOptions") : nullptr;
    // A tree without stored options takes edits; only a stored set can forbid them.
    if (!options) return true;
    bool editable = false, readOnly = false;
    for (const std::string& option : SetOf(options->Value)) {
        editable = editable || SameTextAscii(option, "toEditable");
        readOnly = readOnly || SameTextAscii(option, "toReadOnly");
    }
    // toReadOnly wins over toEditable, and a stored set with neither name refuses edits too.
    return editable && !readOnly;
}

namespace {

using A = TScriptPropertyAccess;

// Tree turns null when the widget is destroyed, but Node is a raw pointer, so Usable asks the tree
// whether it still holds the node before anything is done with it.
struct TScriptEditLink {
    std::shared_ptr<IVTEditLink> Link;
    QPointer<TVirtualStringTree> Tree;
    PVirtualNode Node = nullptr;
    int Column = -1;
    bool Editing() const { return Tree && Tree->EditLink() == Link; }
    // Prepared for a tree that still holds the node.
    bool Usable() const { return Tree && Node && TreeHolds(*Tree, Node); }
};

// The script value owns the heap object through its deleter, while the edit link inside is shared
// and may live on in the tree. Two reads of one link give two objects, each with its own tree,
// node and column.
TScriptValue LinkValue(TScriptEngine& engine, TScriptCall& c, TScriptEditLink link, const char* cls) {
    auto* ref = new TScriptEditLink(std::move(link));
    TScriptValue v = c.Run().objects->ValueOf(ref, {}, [ref] { delete ref; });
    if (v.box) v.box->classType = engine.FindType(cls);
    return v;
}

// Raises the script error for a value that is no link or holds none. The return dereferences ref,
// so it counts on ScriptNotA not coming back.
TScriptEditLink& Link(TScriptCall& c, size_t arg = 0) {
    auto* ref = ScriptHostAs<TScriptEditLink>(c.Arg(arg));
    if (!ref || !ref->Link) ScriptNotA(c, "TStringEditLink");
    return *ref;
}

// Null when the link is not built on TVTEditLinkBase.
QWidget* EditorOf(const TScriptEditLink& link) {
    auto* base = dynamic_cast<TVTEditLinkBase*>(link.Link.get());
    return base ? base->Editor() : nullptr;
}

// The tree edits the node's cell with this link (its create-editor handler
// gives it for this one edit).
bool EditWith(TScriptEditLink& link) {
    TVirtualStringTree& tree = *link.Tree;
    // The temporary handler holds link by reference and must not outlast this call. Moving the
    // tree's own handler back replaces it, also when EditNode refuses the edit.
    auto creator = std::move(tree.OnCreateEditor);
    tree.OnCreateEditor = [&link](TVirtualStringTree*, PVirtualNode, int, std::shared_ptr<IVTEditLink>& out) { out = link.Link; };
    const bool started = tree.EditNode(link.Node, link.Column);
    tree.OnCreateEditor = std::move(creator);
    return started;
}

void DeclareLinkMembers(TScriptBinding& unit, const char* cls) {
    unit.Method(cls, "Function PrepareEdit( Tree : TBaseVirtualTree; Node : PVirtualNode; Column : TColumnIndex) : Boolean",
                [](TScriptCall& c) {
                    TScriptEditLink& link = Link(c);
                    TVirtualStringTree& tree = ScriptTree(c, 1);
                    // The cell stays stored whatever PrepareEdit answers.
                    link.Tree = &tree;
                    link.Node = NodeOf(c, tree, c.Arg(2), false);
                    link.Column = static_cast<int>(c.Arg(3).i);
                    c.Result() = TScriptValue::Bool(link.Link->PrepareEdit(&tree, link.Node, link.Column));
                });
    unit.Method(cls, "Function BeginEdit : Boolean", [](TScriptCall& c) {
        TScriptEditLink& link = Link(c);
        if (!link.Usable()) {
            c.Result() = TScriptValue::Bool(false);
            return;
        }
        // A link the tree already edits with is begun directly, and an idle tree starts an edit
        // with it. A tree busy with another link gives False and keeps its edit.
        c.Result() = TScriptValue::Bool(link.Editing() ? link.Link->BeginEdit() : !link.Tree->IsEditing() && EditWith(link));
    });
    unit.Method(cls, "Function EndEdit : Boolean", [](TScriptCall& c) {
        TScriptEditLink& link = Link(c);
        // Ending through the tree lets the tree close its own edit. A link that was never prepared
        // answers False.
        c.Result() = TScriptValue::Bool(link.Editing() ? link.Tree->EndEditNode() : link.Usable() && link.Link->EndEdit());
    });
    unit.Method(cls, "Function CancelEdit : Boolean", [](TScriptCall& c) {
        TScriptEditLink& link = Link(c);
        c.Result() = TScriptValue::Bool(link.Editing() ? link.Tree->CancelEditNode() : link.Usable() && link.Link->CancelEdit());
    });
    unit.Method(cls, "Function GetBounds : TRect", [](TScriptCall& c) { c.Result() = RectValue(Link(c).Link->GetBounds()); });
    unit.Method(cls, "Procedure SetBounds( R : TRect)", [](TScriptCall& c) {
        // Does nothing on a link without a usable cell.
        if (Link(c).Usable()) Link(c).Link->SetBounds(RectOf(c.Arg(1)));
    });
}

void DeclareStringEditLink(TScriptBinding& unit, TScriptEngine& engine) {
    const char* cls = "TStringEditLink";
    unit.Method(cls, "Constructor Create", [&engine](TScriptCall& c) {
        // Tree, node and column keep their defaults, so BeginEdit answers False until PrepareEdit
        // has run.
        c.Result() = LinkValue(engine, c, TScriptEditLink{TStringEditLinkEx::Create(clWindow, true, {})}, "TStringEditLink");
    });
    DeclareLinkMembers(unit, cls);
    unit.Property(
        cls, "Edit", "TVTEdit", A::ReadWrite,
        [&engine](TScriptCall& c) { c.Result() = ClassedValue(engine, *c.Run().objects, EditorOf(Link(c)), "TVTEdit"); },
        // A link edits with the editor it was made with.
        [](TScriptCall& c) {
            // Assigning the link's own editor back is accepted and changes nothing.
            if (ScriptHostAs<QObject>(c.Arg(1)) != EditorOf(Link(c)))
                c.Run().Fail(LangConst("ERR_SCRIPT_EDITLINKEDIT", "Editor úprav uzlu nelze vyměnit."));
        });
    // Creates no widget: the script gets the editor the link already has.
    unit.Method("TVTEdit", "Constructor Create( Link : TStringEditLink)",
                [&engine](TScriptCall& c) { c.Result() = ClassedValue(engine, *c.Run().objects, EditorOf(Link(c, 0)), "TVTEdit"); });
    // The editor goes with its link; released, it no longer shows.
    unit.Method("TVTEdit", "Procedure Release", [](TScriptCall& c) {
        if (auto* w = qobject_cast<QWidget*>(ScriptHostAs<QObject>(c.Arg(0)))) w->hide();
    });
}

}  // namespace

void DeclareTreeEditLinkTypes(TScriptBinding& unit, TScriptEngine& engine) {
    unit.Interface("IVTEditLink", "", "{2BE3EAFA-5ACB-45B4-9D9A-B58BCC496E17}");
    DeclareLinkMembers(unit, "IVTEditLink");
    unit.Class("TInterfacedObject");
    unit.Class("TCustomEdit", "TWinControl");
    unit.Class("TStringEditLink", "TInterfacedObject");
    unit.Class("TVTEdit", "TCustomEdit");
    // Runs last, since it adds members to TStringEditLink and TVTEdit, declared just above.
    DeclareStringEditLink(unit, engine);
}

void DeclareTreeEditLink(TScriptBinding& unit, TScriptEngine& engine, const char* cls) {
    unit.Property(cls, "EditLink", "IVTEditLink", A::ReadOnly, [&engine](TScriptCall& c) {
        TVirtualStringTree& t = ScriptTree(c);
        if (!t.EditLink()) {
            c.Result() = TScriptValue::NullValue();
            return;
        }
        // A string link gets the class that has the Edit property; other links show only the
        // interface's members.
        const bool text = dynamic_cast<TStringEditLinkEx*>(t.EditLink().get()) != nullptr;
        c.Result() = LinkValue(engine, c, TScriptEditLink{t.EditLink(), &t, t.EditedNode(), t.EditedColumn()},
                               text ? "TStringEditLink" : "IVTEditLink");
    });
}

// A handler already set is left in place. The colour is read when an edit starts, so a later
// change of the tree's colour reaches the next editor.
void GiveDefaultEditor(TVirtualStringTree& tree) {
    if (tree.OnCreateEditor) return;
    tree.OnCreateEditor = [](TVirtualStringTree* t, PVirtualNode, int, std::shared_ptr<IVTEditLink>& link) {
        link = TStringEditLinkEx::Create(t->Color, true, {});
    };
}

}  // namespace kx
