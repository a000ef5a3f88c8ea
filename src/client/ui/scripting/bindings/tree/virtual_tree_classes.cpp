// The pack's classes that scripts make themselves: a tree's options, header
// and columns (the tree's own, as its members give them), the clipboard
// formats of a tree, and the hint window, a class without members.
#include "client/ui/scripting/bindings/tree/virtual_tree_script_nodes.h"
#include "common/script_ui/script_strings.h"

namespace kx {

namespace {

using A = TScriptPropertyAccess;

// The names of the formats a tree copies in, owned by the tree.
class TClipboardFormatList : public TScriptStringList {
public:
    explicit TClipboardFormatList(TVirtualStringTree& owner) : Owner(&owner) {}
    QPointer<TVirtualStringTree> Owner;
};

TClipboardFormatList& Formats(TScriptCall& c) {
    auto* list = dynamic_cast<TClipboardFormatList*>(ScriptHostAs<TScriptStrings>(c.Arg(0)));
    if (!list || !list->Owner) ScriptNotA(c, "TClipboardFormats");
    return *list;
}

}  // namespace

void DeclareTreeClasses(TScriptBinding& unit, TScriptEngine& engine) {
    unit.Method("TCustomVirtualTreeOptions", "Constructor Create( AOwner : TBaseVirtualTree)", [&engine](TScriptCall& c) {
        c.Result() = TreePartValue(engine, c, ScriptTree(c, 0), "TCustomVirtualTreeOptions");
    });
    unit.Method("TVTHeader", "Constructor Create( AOwner : TBaseVirtualTree)", [&engine](TScriptCall& c) {
        c.Result() = ClassedValue(engine, *c.Run().objects, ScriptTree(c, 0).Header(), "TVTHeader");
    });
    unit.Method("TVirtualTreeColumns", "Constructor Create( AOwner : TVTHeader)", [&engine](TScriptCall& c) {
        c.Result() = ClassedValue(engine, *c.Run().objects, &ScriptHeader(c), "TVirtualTreeColumns");
    });
    unit.Class("TClipboardFormats", "TStringList");
    unit.Method("TClipboardFormats", "Constructor Create( AOwner : TBaseVirtualTree)", [&engine](TScriptCall& c) {
        auto* list = new TClipboardFormatList(ScriptTree(c, 0));
        c.Result() = c.Run().objects->ValueOf(static_cast<TScriptStrings*>(list), {}, [list] { delete list; });
        if (c.Result().box) c.Result().box->classType = engine.FindType("TClipboardFormats");
    });
    unit.Property("TClipboardFormats", "Owner", "TBaseVirtualTree", A::ReadOnly, [&engine](TScriptCall& c) {
        c.Result() = ClassedValue(engine, *c.Run().objects, Formats(c).Owner.data(), "TVirtualStringTree");
    });
    unit.Class("TVirtualTreeHintWindow", "TWinControl");
}

void DeclareDrawTreeOptions(TScriptBinding& unit, TScriptEngine& engine) {
    unit.Property(
        "TVirtualDrawTree", "TreeOptions", "TVirtualTreeOptions", A::ReadWrite,
        [&engine](TScriptCall& c) { c.Result() = TreePartValue(engine, c, ScriptTree(c), "TVirtualTreeOptions"); },
        // The option classes have no members of their own: nothing to take over.
        [](TScriptCall& c) { ScriptTree(c); });
}

}  // namespace kx
