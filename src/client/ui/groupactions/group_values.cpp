/*
 * Turns property value records into cell texts and back, and into the parameter texts of the group
 * commands. Kind, SpecialKind and FixedValues decide which parts of a value count and how they
 * read, and ValuePartApplicable is the test that display, editing and the change and delete texts
 * share. Cells are read with ValuePartText and written with StoreEnteredValueText, both of which
 * depend on the kind already set in the record. The command builders collect name and value pairs
 * in order and hand them to GroupParamsText.
 */
#include "client/ui/groupactions/group_values.h"

#include <vector>

#include "client/core/records/record_copies.h"
#include "client/core/records/typed_values.h"
#include "client/ui/groupactions/group_documents.h"
#include "common/text/str_utils.h"

namespace kx {
namespace {

std::string GvKeyPart(int64_t part) { return std::to_string(part); }

// The value's ticked parts that apply, trimmed and in double quotes of their own.
void GvAddQuotedParts(std::vector<TGroupPair>& pairs, const std::string& prefix, const TObjPropData& value,
                      const TGroupValueTicks& ticks) {
    // Data has no applicability test. The other two parts can be ticked and still be left out.
    if (ticks.Data) pairs.push_back({prefix + "Data", QuotedGroupValue(TrimWhiteSpace(value.Data))});
    if (ticks.DataTo && ValuePartApplicable(value, gvpDataTo))
        pairs.push_back({prefix + "DataTo", QuotedGroupValue(TrimWhiteSpace(value.DataTo))});
    if (ticks.Extension && ValuePartApplicable(value, gvpExtension))
        pairs.push_back({prefix + "Extension", QuotedGroupValue(TrimWhiteSpace(value.Extension))});
}

// A key takes two pairs: the prefix OldProp gives OldPropDB and OldPropID.
void GvAddKey(std::vector<TGroupPair>& pairs, const std::string& prefix, const TRPL_KEY& key) {
    pairs.push_back({prefix + "DB", GvKeyPart(key.DbID)});
    pairs.push_back({prefix + "ID", GvKeyPart(key.ID)});
}

}  // namespace

void InitValue(TObjPropData& value, const TObjPropData* property) {
    if (property) {
        CopyObjPropData(value, *property, true, true);
        return;
    }
    value.Extension.clear();
    value.Data.clear();
    value.DataTo.clear();
    value.Kind = 0;
    value.SpecialKind = 0;
    value.FixedValues = 0;
}

// The texts stay as they are and are merely read differently from now on. SpecialKind and
// FixedValues are reset because they described the value under its former kind.
void SetValueKind(TObjPropData& value, int kind) {
    value.Kind = static_cast<int16_t>(kind);
    value.SpecialKind = 0;
    value.FixedValues = 0;
}

bool ValueCarriesExtension(const TObjPropData& value) { return !ValueKindHidesExtension(value.Kind); }

bool ValuePartApplicable(const TObjPropData& value, int part) {
    if (part == gvpDataTo) return value.SpecialKind == skInterval;
    if (part == gvpExtension) return ValueCarriesExtension(value);
    return part == gvpData;
}

bool ValuePartEditable(const TObjPropData& value, int part) {
    if (!ValuePartApplicable(value, part)) return false;
    // In a restricted value the extension comes with the allowed value that StoreEnteredValueText
    // copies in, so it isn't typed on its own.
    if (part == gvpExtension) return value.FixedValues == 0 && value.SpecialKind != skLabeledList;
    return true;
}

std::string ValuePartText(const TObjPropData& value, int part) {
    if (!ValuePartApplicable(value, part)) return {};
    if (part == gvpData) return FormatValueText(value.Data, value.Kind, value.SpecialKind, false);
    if (part == gvpDataTo) return FormatValueText(value.DataTo, value.Kind, value.SpecialKind, false);
    return value.Extension;
}

void StoreEnteredValueText(TObjPropData& value, int part, const std::string& text) {
    if (part == gvpExtension) {
        value.Extension = text;
        return;
    }
    const bool dataTo = part == gvpDataTo;
    const std::string stored = ValueTextToStorage(text, value.Kind, value.SpecialKind, dataTo);
    // The search uses the stored form, not the typed text. A negative index means that no allowed
    // value matches.
    const int found = FindFixedValue(stored, value.Values, dataTo);
    if (value.FixedValues != 0 && !value.Values.empty()) {
        // All three parts are replaced together, so typing into one cell can change the others.
        // With found at -1 the index becomes 0.
        const TPropValueData& allowed = value.Values[found >= 0 ? static_cast<size_t>(found) : 0];
        value.Data = allowed.Data;
        value.DataTo = allowed.DataTo;
        value.Extension = allowed.Extension;
        return;
    }
    (dataTo ? value.DataTo : value.Data) = stored;
    // An unrestricted value keeps a text that matches nothing. A match just completes it: the
    // other end is filled if still empty, and a non-empty allowed extension replaces the present
    // one.
    if (found < 0) return;
    const TPropValueData& allowed = value.Values[static_cast<size_t>(found)];
    std::string& other = dataTo ? value.Data : value.DataTo;
    if (other.empty()) other = dataTo ? allowed.Data : allowed.DataTo;
    if (!allowed.Extension.empty()) value.Extension = allowed.Extension;
}

std::string AddPropertyParams(const TRPL_KEY& property, const TObjPropData& value, int condition) {
    std::vector<TGroupPair> pairs;
    GvAddKey(pairs, "Prop", property);
    // The blank test looks at the shown text, but the stored form is what gets sent. These values
    // skip the QuotedGroupValue step that the change and delete texts use.
    if (!TrimWhiteSpace(FormatValueText(value.Data, value.Kind, value.SpecialKind, false)).empty())
        pairs.push_back({"Data", TrimWhiteSpace(value.Data)});
    if (ValuePartApplicable(value, gvpDataTo)) pairs.push_back({"DataTo", TrimWhiteSpace(value.DataTo)});
    if (ValueCarriesExtension(value)) pairs.push_back({"Extension", TrimWhiteSpace(value.Extension)});
    pairs.push_back({"Condition", std::to_string(condition)});
    return GroupParamsText(pairs);
}

std::string ChangePropertyParams(const TChangePropertyRequest& r) {
    std::vector<TGroupPair> pairs;
    GvAddKey(pairs, "OldProp", r.OldProperty);
    // The filter needs both the flag and a record. With Data and Extension ticked it adds OldData
    // and, if the kind has one, OldExtension.
    if (r.FindByValue && r.OldValue) GvAddQuotedParts(pairs, "Old", *r.OldValue, r.OldTicks);
    GvAddKey(pairs, "NewProp", r.NewProperty);
    if (r.SetNewValue && r.NewValue) GvAddQuotedParts(pairs, "New", *r.NewValue, r.NewTicks);
    if (r.CreateIfNeed) pairs.push_back({"CreateIfNeed", "1"});
    return GroupParamsText(pairs);
}

std::string DeletePropertyParams(const TRPL_KEY& property, const TObjPropData& value, bool findByValue,
                                 const TGroupValueTicks& ticks) {
    std::vector<TGroupPair> pairs;
    GvAddKey(pairs, "Prop", property);
    // The empty prefix leaves the plain names Data, DataTo and Extension. Without findByValue the
    // property key stands alone.
    if (findByValue) GvAddQuotedParts(pairs, "", value, ticks);
    return GroupParamsText(pairs);
}

}  // namespace kx
