// What the property actions confirm and send.
#include <QButtonGroup>
#include <QCheckBox>
#include <QRadioButton>

#include "client/core/records/record_keys.h"
#include "client/core/records/typed_values.h"
#include "client/ui/groupactions/group_actions.h"
#include "common/language/language_manager.h"

namespace kx {
namespace {

std::string GpQuoted(const std::string& text) { return "\"" + text + "\""; }

// An index beyond the end is ignored, so a shorter list of lines does no harm.
void GpDeleteLine(std::vector<std::string>& lines, size_t index) {
    if (index < lines.size()) lines.erase(lines.begin() + static_cast<long>(index));
}

std::string GpJoinLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += (out.empty() ? "" : "\n") + line;
    return out;
}

}  // namespace

// Fills the property part of the confirmation. Lines from index 3 on belong to the target texts,
// and those without a text to show are deleted. An empty KeyA means every property, and Parameter
// then keeps what the caller put there.
void TfrmGroupActions::PropertyConfirmItems(TGroupConfirmItems& items) {
    items.TargetBeside = true;
    switch (Action) {
    case gaAddProperty: {
        // The ids are those given to the radio buttons in BuildPropertyPages; 2 adds without a
        // condition and so leaves CountCondition alone.
        const int condition = rgbAddPropCondition->checkedId();
        if (condition == 0) items.CountCondition = LangConst("STR_ADDPROPIFNOTEMPTY");
        if (condition == 1) items.CountCondition = LangConst("STR_ADDPROPIFNOTEXIST");
        items.Parameter = NameA;
        items.Target = FormatObjPropValue(OldValue);
        if (items.Target.empty()) GpDeleteLine(items.Lines, 3);
        break;
    }
    case gaChangeProperty: {
        const bool newValue = rbtEditPropNewValue->isChecked();
        const TGroupValueTicks fresh = Ticks(EditPropNew);
        // The filter counts only when the box is on and at least one part is ticked.
        const bool filter = chkEditPropOldFindByValue->isChecked() && Ticks(EditPropOld).Any();
        const bool keep[] = {filter, !IsEmptyKey(KeyB), newValue && fresh.Data, newValue && fresh.DataTo,
                             newValue && fresh.Extension};
        const std::string texts[] = {GpQuoted(FormatObjPropValue(OldValue)), NameB,
                                     GpQuoted(FormatValueText(NewValue.Data, NewValue.Kind, NewValue.SpecialKind, false)),
                                     GpQuoted(FormatValueText(NewValue.DataTo, NewValue.Kind, NewValue.SpecialKind, false)),
                                     GpQuoted(NewValue.Extension)};
        std::vector<std::string> target;
        for (int i = 0; i < 5; ++i)
            if (keep[i]) target.push_back(texts[i]);
        for (int i = 4; i >= 0; --i)
            if (!keep[i]) GpDeleteLine(items.Lines, static_cast<size_t>(3 + i));
        items.Target = GpJoinLines(target);
        if (!IsEmptyKey(KeyA)) items.Parameter = NameA;
        break;
    }
    case gaDeleteProperty:
        if (chkDelPropByValue->isChecked() && Ticks(DelProp).Any())
            items.Target = GpQuoted(FormatObjPropValue(OldValue));
        else
            GpDeleteLine(items.Lines, 3);
        if (!IsEmptyKey(KeyA)) items.Parameter = NameA;
        break;
    default: break;
    }
}

// Sends the property action over the key document of the whole set. The document only names the
// objects; the properties, values and conditions travel in the parameters.
void TfrmGroupActions::SendPropertyAction() {
    const std::string keys = WriteObjectKeys(Objects, DbVersion(), GetSolId());
    switch (Action) {
    case gaAddProperty:
        // Adding needs a definite property, while change and delete accept an empty KeyA as any
        // property.
        if (IsEmptyKey(KeyA)) return;
        SendStream(keys, "AddObjectsProperty", AddPropertyParams(KeyA, OldValue, rgbAddPropCondition->checkedId()));
        break;
    case gaChangeProperty: {
        TChangePropertyRequest r;
        r.OldProperty = KeyA;
        r.NewProperty = KeyB;
        // The request borrows pointers to the form's own values, which outlive this call.
        r.OldValue = &OldValue;
        r.NewValue = &NewValue;
        r.FindByValue = chkEditPropOldFindByValue->isChecked();
        r.OldTicks = Ticks(EditPropOld);
        r.SetNewValue = rbtEditPropNewValue->isChecked();
        r.NewTicks = Ticks(EditPropNew);
        r.CreateIfNeed = chkEditPropAddIfNotExist->isChecked();
        SendStream(keys, "ChangeObjectsProperty", ChangePropertyParams(r));
        break;
    }
    case gaDeleteProperty:
        SendStream(keys, "DeleteObjectsProperty",
                   DeletePropertyParams(KeyA, OldValue, chkDelPropByValue->isChecked(), Ticks(DelProp)));
        break;
    default: break;
    }
}

}  // namespace kx
