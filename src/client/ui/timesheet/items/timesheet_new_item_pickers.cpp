// The pickers of an insert definition: a class (CLASS_SELECT), a parent
// (PARENT_SELECT) and an object (OBJECT_SELECT), each preset from its own
// pairs or from a time sheet parameter named ":NAME".
#include <QCursor>

#include "client/ui/pickers/class_popup.h"
#include "client/ui/pickers/object_popup.h"
#include "client/ui/timesheet/editors/timesheet_editors.h"
#include "client/ui/timesheet/timesheet_window.h"
#include "common/language/language_manager.h"
#include "common/records/object_records.h"
#include "common/templates/schedules/timesheet_template.h"
#include "common/text/str_utils.h"

namespace kx {

namespace {

// atoll reads an empty or non-numeric text as 0 without an error, so a preset whose pairs are
// missing becomes an empty half of a key, not a failure.
int64_t PairNumber(const StringList& values, std::string_view name) {
    return std::atoll(ParamValue(values, name).c_str());
}

std::string KeyHalf(int64_t value) { return std::to_string(value); }

}  // namespace

// Writes each picked key back into the pairs, from which miNewItemClick then builds the insert
// request. A refused picker ends it with false, and pairs set by an earlier picker stay changed,
// so the caller must drop the values then. The order counts: the parent picker sets SOL_ID before
// the object picker reads its own preset from it.
bool TfrmTimeSheet::PickNewItemKeys(StringList& values) {
    // An initial key as "db,id", or ":NAME" for the value of that parameter.
    const auto initial = [&](std::string_view selInit, std::string_view db, std::string_view id) {
        std::string text = ParamValue(values, selInit);
        // With the value ":ORDER" the key is read from the value of the parameter ORDER. A name
        // that no parameter has leaves the text empty.
        if (!text.empty() && text[0] == ':') {
            const std::string name = text.substr(1);
            text.clear();
            for (const TQueryParam& p : Editors->Params)
                if (p.Name == name) text = p.Value;
        }
        const TRPL_KEY key = ParseKeyPair(text);
        // An initial key that is missing or empty gives way to the definition's own pairs, named
        // by db and id.
        return KeyIsEmpty(key) ? TRPL_KEY{PairNumber(values, db), PairNumber(values, id)} : key;
    };
    const std::string solId = KeyHalf(GetSolId());
    if (ParamValue(values, "CLASS_SELECT") == "1") {
        TRPL_KEY chosen;
        // A class is required: an empty key counts as a refusal even if the picker returned true.
        if (!PickClass(initial("CLASS_SELINIT", "CSOL_ID", "CLASS_ID"), chosen) || KeyIsEmpty(chosen)) return false;
        SetParamValue(values, "CSOL_ID", KeyHalf(chosen.DbID));
        SetParamValue(values, "CLASS_ID", KeyHalf(chosen.ID));
    }
    if (ParamValue(values, "PARENT_SELECT") == "1") {
        std::string title = ParamValue(values, "PARENT_SELTITLE");
        if (title.empty()) title = LangConst("STR_SELECTOBJPARENT");
        TRPL_KEY chosen;
        if (!PickParent(initial("PARENT_SELINIT", "SOL_ID", "PARENT_ID"), title,
                        TrimWhiteSpace(ParamValue(values, "COND_PATH")), TrimWhiteSpace(ParamValue(values, "COND_DATA")),
                        chosen))
            return false;
        // The database half comes from GetSolId, and only the ID of the picked key is used. The
        // class above keeps both halves of its key.
        SetParamValue(values, "SOL_ID", solId);
        // Here an empty key is a valid answer, meaning no parent, and goes into the pairs as the
        // word NULL. Only a false from the picker cancels the insert.
        SetParamValue(values, "PARENT_ID", KeyIsEmpty(chosen) ? "NULL" : KeyHalf(chosen.ID));
    }
    if (ParamValue(values, "OBJECT_SELECT") == "1") {
        std::string title = ParamValue(values, "OBJECT_SELTITLE");
        if (title.empty()) title = LangConst("STR_SELECTOBJECT2");
        TRPL_KEY chosen;
        if (!PickObject(initial("OBJECT_SELINIT", "SOL_ID", "OBJECT_ID"), title, chosen)) return false;
        SetParamValue(values, "SOL_ID", solId);
        SetParamValue(values, "OBJECT_ID", KeyIsEmpty(chosen) ? "NULL" : KeyHalf(chosen.ID));
    }
    return true;
}

// The pickers of the connection, until a test puts its own in.
void TfrmTimeSheet::SetDefaultItemPickers() {
    // Connection is read when the picker runs, not when it is set, so a later change of connection
    // is followed.
    PickClass = [this](const TRPL_KEY& initial, TRPL_KEY& chosen) {
        chosen = SelectClassKey(Connection, QCursor::pos(), KeyIsEmpty(initial) ? nullptr : &initial, {});
        return !KeyIsEmpty(chosen);
    };
    PickParent = [this](const TRPL_KEY& initial, const std::string& title, const std::string& condPath,
                        const std::string& condData, TRPL_KEY& chosen) {
        // The same record carries the preset into the dialog and the choice out of it. The
        // caller's key is written only after the dialog was accepted.
        TObjectData data;
        data.Key = initial;
        if (!SelectObjectData(Connection, QCursor::pos(), data, condData, title, condPath, {})) return false;
        chosen = data.Key;
        return true;
    };
    PickObject = [this](const TRPL_KEY& initial, const std::string& title, TRPL_KEY& chosen) {
        TObjectData data;
        data.Key = initial;
        if (!SelectObjectKey(Connection, QCursor::pos(), data, title, {}, {})) return false;
        chosen = data.Key;
        return true;
    };
}

}  // namespace kx
