/*
 * Runs the modal pickers for scripts: the starting key and title are read from the call's
 * arguments, the picker fills a local record, and SetChosen copies that record back. Without a
 * connection the call answers false before a picker opens.
 */
#include "client/ui/scripting/script_picker_calls.h"

#include "client/ui/pickers/class_popup.h"
#include "client/ui/pickers/object_popup.h"
#include "client/ui/pickers/prop_popup.h"
#include "client/ui/scripting/script_sender_helpers.h"
#include "common/script/script_objects.h"

namespace kx {

namespace {

QPoint PickerPointOf(TScriptCall& c) { return ScriptPickerPoint(ScriptHostAs<QObject>(c.Arg(0))); }

// The chosen key into arguments first and first + 1, the name into first + 2; the result.
void SetChosen(TScriptCall& c, bool ok, const TRPL_KEY& key, const std::string& name) {
    // On false, arguments 4 to 6 keep what the script had in them.
    if (ok) {
        c.Arg(4) = TScriptValue::Int(key.DbID);
        c.Arg(5) = TScriptValue::Int(key.ID);
        c.Arg(6) = TScriptValue::Str(name);
    }
    c.Result() = TScriptValue::Bool(ok);
}

}  // namespace

void ScriptSelectAnObject(TScriptCall& c, TConnectionRec* connection, bool places) {
    if (!connection) return void(c.Result() = TScriptValue::Bool(false));
    TObjectData object;
    object.Key = {c.Arg(1).i, c.Arg(2).i};
    // Arguments 8 and 9 are read only with places, since the shorter form of the call does not
    // carry them. A picker that answers true but leaves an empty key still counts as no choice.
    const bool ok = SelectObjectKeyAt(connection, PickerPointOf(c), object, c.Arg(3).s,
                                      places ? c.Arg(8).s : std::string(), places ? c.Arg(9).s : std::string()) &&
                    !object.Key.IsEmpty();
    if (ok) c.Arg(7) = TScriptValue::Str(object.ClassName);
    SetChosen(c, ok, object.Key, object.Name);
}

void ScriptSelectAnClass(TScriptCall& c, TConnectionRec* connection) {
    if (!connection) return void(c.Result() = TScriptValue::Bool(false));
    TClassData data;
    data.Key = {c.Arg(1).i, c.Arg(2).i};
    const bool ok = SelectClass(connection, PickerPointOf(c), data, c.Arg(3).s);
    SetChosen(c, ok, data.Key, data.Name);
}

void ScriptSelectAnProperty(TScriptCall& c, TConnectionRec* connection, bool ofClass) {
    if (!connection) return void(c.Result() = TScriptValue::Bool(false));
    const TRPL_KEY initial{c.Arg(1).i, c.Arg(2).i};
    // Here arguments 7 and 8 are input, the class key, whereas the object picker writes the class
    // name into argument 7.
    const TRPL_KEY cls = ofClass ? TRPL_KEY{c.Arg(7).i, c.Arg(8).i} : TRPL_KEY{};
    TPropertyData data;
    SelectPropertyOfClass(connection, PickerPointOf(c), &initial, ofClass ? &cls : nullptr, {}, data);
    // The picker's outcome is read from the key: data starts fresh, and a key still empty
    // afterwards means nothing was chosen.
    SetChosen(c, !IsEmptyKey(data.Key), data.Key, data.Name);
}

}  // namespace kx
