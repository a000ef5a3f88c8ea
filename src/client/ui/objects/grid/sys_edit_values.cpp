/*
 * Writes an edited cell text into the property or object record behind the grid row. A property
 * text is checked first, then goes one of two ways: with fixed values the record takes over an
 * entry of the allowed list, otherwise the text itself is stored and a matching entry only adds to
 * it.
 */
#include "client/ui/objects/grid/sys_edit_values.h"

#include "client/core/forms/data_mapping.h"
#include "client/core/records/typed_values.h"

namespace kx {

namespace {

// Fills the value's other fields from an allowed value it now equals.
void TakeAllowedValueExtras(TObjPropData& value, const TPropValueData& allowed, bool byDataTo) {
    std::string& other = byDataTo ? value.Data : value.DataTo;
    const std::string& allowedOther = byDataTo ? allowed.Data : allowed.DataTo;
    // The half that was not typed is filled only when empty: with an allowed pair A and 1, typing
    // A sets an empty DataTo to 1 but leaves a 5 there alone.
    if (other.empty() && !allowedOther.empty()) other = allowedOther;
    if (!allowed.Extension.empty()) value.Extension = allowed.Extension;
    value.DataBinary = allowed.DataBinary;
}

void StoreFixedValue(TObjPropData& value, const std::string& text, bool byDataTo) {
    if (value.Values.empty()) return;
    const std::string stored = ValueTextToStorage(text, value.Kind, value.SpecialKind, byDataTo);
    int index = FindFixedValue(stored, value.Values, byDataTo);
    // A text that matches no allowed value falls back to the first one, so the record never holds
    // a value from outside the list.
    if (index < 0) index = 0;
    const TPropValueData& allowed = value.Values[static_cast<size_t>(index)];
    value.Data = allowed.Data;
    value.DataTo = allowed.DataTo;
    value.Extension = allowed.Extension;
    value.DataBinary = allowed.DataBinary;
}

void StoreFreeValue(TObjPropData& value, const std::string& text, bool byDataTo) {
    std::string& target = byDataTo ? value.DataTo : value.Data;
    // An emptied cell stays empty rather than becoming a zero or a false.
    target = text.empty() ? std::string() : ValueTextToStorage(text, value.Kind, value.SpecialKind, byDataTo);
    const int index = FindFixedValue(target, value.Values, byDataTo);
    if (index >= 0) TakeAllowedValueExtras(value, value.Values[static_cast<size_t>(index)], byDataTo);
}

}  // namespace

bool StoreSysEditPropertyText(TObjPropData& value, int column, const std::string& text, TCheckMsgs& msgs) {
    if (column == 3) {
        value.Extension = text;
        return true;
    }
    if (column != 1 && column != 2) return true;
    const bool byDataTo = column == 2;
    if (!IsValidValueText(text, value.Kind, value.SpecialKind, value.FlagEmpty, byDataTo ? kPartDataTo : kPartData)) {
        msgs.AddError(nullptr, FormatInvalidValueMessage(text, value.Name, value.Kind));
        (byDataTo ? value.DataTo : value.Data) = text;
        // Leaves before the allowed list is consulted, so an invalid text changes nothing but the
        // typed half.
        return false;
    }
    if (value.FixedValues)
        StoreFixedValue(value, text, byDataTo);
    else
        StoreFreeValue(value, text, byDataTo);
    return true;
}

void StoreSysEditObjectName(TObjectData& object, const std::string& text, bool v4) {
    if (!v4) {
        object.Name = text;
        return;
    }
    // An empty own name would be found at position 0 and put the new text in front of the display
    // name. The search needs the old OName, so that is overwritten last. Own name Pump in "Pump
    // 7", renamed to Valve, gives "Valve 7".
    if (!object.OName.empty()) {
        const size_t at = object.Name.find(object.OName);
        if (at != std::string::npos) object.Name.replace(at, object.OName.size(), text);
    }
    object.OName = text;
}

bool SysEditPropertyCellEditable(const TObjPropData& value, int column) {
    if (column == 3) return !value.FixedValues && value.SpecialKind != skLabeledList;
    return column == 1 || column == 2;
}

}  // namespace kx
