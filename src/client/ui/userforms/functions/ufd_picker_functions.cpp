// The pickers of a user form's scripts: objects, classes, properties and
// relations of the form's connection. Each opens at the bottom-right corner
// of its Sender (the mouse without a control); a cancel changes no variable
// and answers false. The new-object callbacks of the "Ex2" forms are not
// handed on: the picker offers its own creation of objects.
#include "client/ui/pickers/object_popup.h"
#include "client/ui/pickers/picker_placement.h"
#include "client/ui/pickers/rel_popup.h"
#include "client/ui/scripting/script_picker_calls.h"
#include "client/ui/scripting/script_sender_helpers.h"
#include "client/ui/userforms/functions/ufd_function_map.h"
#include "client/ui/userforms/ufd_form.h"

namespace kx {

namespace {

QPoint PickerPoint(TScriptCall& c) { return ScriptPickerPoint(UfdSenderArg(c)); }

void SetKey(TScriptCall& c, size_t first, const TRPL_KEY& key) {
    c.Arg(first) = TScriptValue::Int(key.DbID);
    c.Arg(first + 1) = TScriptValue::Int(key.ID);
}

// SelectObjectEx and SelectObjectEx2: the full picker with a data condition.
void UfdSelectObjectData(TfrmUFDForm& f, TScriptCall& c) {
    TConnectionRec* rec = f.GetConnection();
    if (!rec) return SetUfdResult(c, false);
    TObjectData object;
    object.Key = {c.Arg(1).i, c.Arg(2).i};
    const bool ok = SelectObjectDataAt(rec, PickerPoint(c), object, c.Arg(11).s, c.Arg(3).s, c.Arg(12).s, c.Arg(13).s) &&
                    !object.Key.IsEmpty();
    if (ok) {
        SetKey(c, 4, object.Key);
        c.Arg(6) = TScriptValue::Str(object.Name);
        c.Arg(7) = TScriptValue::Int(object.IconKey.ID);
        SetKey(c, 8, object.ClassKey);
        c.Arg(10) = TScriptValue::Str(object.ClassName);
    }
    SetUfdResult(c, ok);
}

void UfdSelectRelation(TfrmUFDForm& f, TScriptCall& c) {
    TConnectionRec* rec = f.GetConnection();
    if (!rec) return SetUfdResult(c, false);
    const QPoint at = PickerPoint(c);
    const TRPL_KEY initial{f.GetSolId(), c.Arg(2).i};
    TRelationData relation;
    SelectRelation(rec, TPickerRect{at.x(), at.y(), 0, 0}, c.Arg(2).i != 0 ? &initial : nullptr, false, relation);
    const bool ok = relation.Key.ID != 0;
    if (ok) {
        c.Arg(2) = TScriptValue::Int(relation.Key.ID);
        c.Arg(3) = TScriptValue::Str(relation.Name);
    }
    SetUfdResult(c, ok);
}

}  // namespace

void AddUfdPickerFunctions(TfrmUFDForm& f, TUfdFunctionMap& map) {
    map["SelectAnObject"] = [&f](TScriptCall& c) { ScriptSelectAnObject(c, f.GetConnection(), false); };
    map["SelectAnObjectEx"] = [&f](TScriptCall& c) { ScriptSelectAnObject(c, f.GetConnection(), true); };
    map["SelectAnObjectEx2"] = map["SelectAnObjectEx"];
    map["SelectObjectEx"] = [&f](TScriptCall& c) { UfdSelectObjectData(f, c); };
    map["SelectObjectEx2"] = map["SelectObjectEx"];
    map["SelectAnClass"] = [&f](TScriptCall& c) { ScriptSelectAnClass(c, f.GetConnection()); };
    map["SelectAnProperty"] = [&f](TScriptCall& c) { ScriptSelectAnProperty(c, f.GetConnection(), false); };
    map["SelectAnPropertyEx"] = [&f](TScriptCall& c) { ScriptSelectAnProperty(c, f.GetConnection(), true); };
    map["SelectAnRelation"] = [&f](TScriptCall& c) { UfdSelectRelation(f, c); };
}

}  // namespace kx
