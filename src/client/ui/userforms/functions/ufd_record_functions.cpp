// The script functions of a user form on records: link targets, refresh
// events, icons and the values of code-list trees.
#include <QVariant>

#include <vector>

#include "client/core/records/reg_lists.h"
#include "client/ui/userforms/functions/ufd_function_map.h"
#include "common/script/script_objects.h"
#include "client/ui/userforms/functions/ufd_refresh_events.h"
#include "client/ui/userforms/reg_list_tree_item.h"
#include "client/ui/userforms/ufd_form.h"
#include "common/ui/virtual_tree/virtual_tree.h"

namespace kx {

namespace {

// The code list a tree of the form shows; none for anything else.
const TRegList* BoundRegList(TScriptCall& c) {
    auto* tree = qobject_cast<TVirtualStringTree*>(UfdSenderArg(c));
    // The property holds a bare pointer to the list. A tree that never had it set gives null, the
    // same as a sender that is no tree.
    return tree ? static_cast<const TRegList*>(tree->property(kUfdRegListProperty).value<void*>()) : nullptr;
}

// aValue gets the value (its argument n) and the result says whether there was one.
void SetRegListValue(TScriptCall& c, size_t n, const TRegListValue* value) {
    // A missing value writes a null into the argument, so the script's variable does not keep what
    // it held before the call.
    c.Arg(n) = value ? c.Run().objects->Value(const_cast<TRegListValue*>(value), {}, {}, false)
                     : TScriptValue::NullValue();
    SetUfdResult(c, value != nullptr);
}

// The index counts the tree item's checked values, not those of the whole list.
const TRegListValue* CheckedValue(TfrmUFDForm& f, TScriptCall& c, int64_t index) {
    TRegListTreeItem* item = BoundRegList(c) ? f.CodeListTreeOf(UfdSenderArg(c)) : nullptr;
    // The size is made signed for the comparison, so a negative index is caught before the cast to
    // size_t.
    if (!item || index < 0 || index >= static_cast<int64_t>(item->Values.size())) return nullptr;
    return item->Values[static_cast<size_t>(index)];
}

// The focused node comes first, and the first selected one stands in when nothing has the focus.
const TRegListValue* CursorValue(TScriptCall& c) {
    auto* tree = qobject_cast<TVirtualStringTree*>(UfdSenderArg(c));
    // Node data is read as a code-list value below, which holds only for a tree bound to a list,
    // so other trees must leave here.
    if (!tree || !BoundRegList(c)) return nullptr;
    PVirtualNode node = tree->FocusedNode();
    if (!node) {
        const std::vector<PVirtualNode> selected = tree->SelectedNodes();
        node = selected.empty() ? nullptr : selected.front();
    }
    return node ? reinterpret_cast<const TRegListValue*>(node->Data) : nullptr;
}

void UfdRegListFunctions(TfrmUFDForm& f, TUfdFunctionMap& map) {
    map["RegListCount"] = [](TScriptCall& c) {
        const TRegList* list = BoundRegList(c);
        // -1 means that the sender shows no code list; an empty list gives 0.
        c.Result() = TScriptValue::Int(list ? list->Count() : -1);
    };
    map["RegListValue"] = [](TScriptCall& c) {
        const TRegList* list = BoundRegList(c);
        const int64_t index = c.Arg(1).i;
        // The range is checked in 64 bits before the cast to int; 4294967296 would otherwise turn
        // into index 0.
        SetRegListValue(c, 2, list && index >= 0 && index < list->Count() ? list->Values(static_cast<int>(index)) : nullptr);
    };
    map["RegListCheckedCount"] = [&f](TScriptCall& c) {
        TRegListTreeItem* item = BoundRegList(c) ? f.CodeListTreeOf(UfdSenderArg(c)) : nullptr;
        c.Result() = TScriptValue::Int(item ? static_cast<int64_t>(item->Values.size()) : -1);
    };
    map["RegListValueChecked"] = [&f](TScriptCall& c) { SetRegListValue(c, 2, CheckedValue(f, c, c.Arg(1).i)); };
    // There is no index argument here, so the value goes into argument 1 instead of 2.
    map["RegListCursorValue"] = [](TScriptCall& c) { SetRegListValue(c, 1, CursorValue(c)); };
}

}  // namespace

void AddUfdRecordFunctions(TfrmUFDForm& f, TUfdFunctionMap& map) {
    map["AssignTargetToComponentEx"] = [&f](TScriptCall& c) {
        // The script passes the target key (2, 3) before the icon key (4, 5), while the method
        // takes the icon first, hence the crossed pairs.
        if (QObject* control = UfdSenderArg(c))
            f.AssignTargetToComponent(control, c.Arg(1).s, false, {c.Arg(4).i, c.Arg(5).i}, {c.Arg(2).i, c.Arg(3).i});
    };
    map["FireRefreshEvent"] = [&f](TScriptCall& c) { f.BroadcastRefresh(UfdRefreshEvent(f, c.Arg(0).i, c.Arg(1).i, c.Arg(2).s)); };
    map["AssignIconByKey"] = [&f](TScriptCall& c) {
        try {
            f.AssignIconByKey(UfdSenderArg(c), {c.Arg(1).i, c.Arg(2).i});
        } catch (const std::exception& e) {
            // The icon call throws when the form has no database; that becomes a failure of the
            // script run. ImageIndexByIconsKey gives -1 in that case.
            c.Run().Fail(e.what());
        }
    };
    map["ImageIndexByIconsKey"] = [&f](TScriptCall& c) {
        c.Result() = TScriptValue::Int(f.ImageIndexByIconsKey({c.Arg(0).i, c.Arg(1).i}));
    };
    UfdRegListFunctions(f, map);
}

}  // namespace kx
