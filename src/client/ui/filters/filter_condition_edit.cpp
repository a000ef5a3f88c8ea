/*
 * Edits condition items as plain lists of fields: an operator field is followed by the inputs it
 * governs, one for a simple comparison, two for a range, any number for a list. NewConditionItem
 * makes the fields from a display template, ChangeOperator fits their number to a new operator,
 * and SetInputValue adds, replaces or removes values by looking back to the governing operator.
 * The functions on a whole filter work through its condition calls, and UpdateAllSameInputs writes
 * a changed copy back with SetCondition.
 */
#include "client/ui/filters/filter_condition_edit.h"

#include <algorithm>

#include "common/text/text_case.h"

namespace kx {

namespace {

// The comparison is case-sensitive, so operator keys read from fields are upper-cased before they
// get here.
bool IsOneOfCodes(const std::string& code, std::initializer_list<std::string_view> codes) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}
bool IsRangeCode(const std::string& code) { return IsOneOfCodes(code, {"BETWEEN", "NOT_BETWEEN"}); }
bool IsListCode(const std::string& code) { return IsOneOfCodes(code, {"IN", "NOT_IN"}); }

// Conditions over dates and numbers start as equals.
bool StartsAsEqual(const std::string& tag) {
    return IsOneOfCodes(tag, {"OBJECT_LOCATED", "OBJECT_LAST_UPDATE", "OBJECT_LEVEL_INDEX", "OBJECT_PROPERTY_LAST_UPDATE",
                         "OBJECT_ANY_PROPERTY_LAST_UPDATE", "OBJECT_PROPERTY_2"});
}

// Walks back from j to the nearest operator, so in IN, a, b, c each of the three inputs finds IN.
// Empty when no operator precedes j.
std::string GoverningOperator(const TConditionItem& item, int j) {
    for (int k = j - 1; k >= 0; --k)
        if (item.Fields[size_t(k)].Kind == cfkOperator) return AsciiUpperCase(item.Fields[size_t(k)].Key);
    return {};
}

std::string ReplaceFirstCaption(std::string text, std::string_view what, std::string_view with) {
    const size_t at = text.find(what);
    if (at != std::string::npos) text.replace(at, what.size(), with);
    return text;
}

}  // namespace

bool IsListInput(const TConditionItem& item, int j) { return IsListCode(GoverningOperator(item, j)); }

// "FI_OBJECT_NAME" gives the tag "OBJECT_NAME". A template "Name $OPERATOR $INPUT" then gives an
// operator field and an input field, in that order; the template text itself is not kept in the
// item.
TConditionItem NewConditionItem(const std::string& key, const StringList& extensions, const TLangLookup& lang) {
    TConditionItem item;
    const size_t underscore = key.find('_');
    item.Tag = underscore == std::string::npos ? key : key.substr(underscore + 1);
    item.Kind = item.Tag == "OR" ? cikOr : item.Tag == "AND" ? cikAnd : item.Tag == "UNION" ? cikUnion : cikCondition;
    if (item.Kind != cikCondition) return item;
    std::string t = lang(key);
    // A lookup that returns the key itself has no text for it, and the extensions are asked
    // instead.
    if (t == key) {
        if (const auto ext = FindParamValue(extensions, key)) t = *ext;
    }
    for (size_t at = t.find('$'); at != std::string::npos; at = t.find('$', at)) {
        // A placeholder runs to the next space, so punctuation directly behind it becomes part of
        // the tag: "$INPUT," would make a key field, not an input.
        size_t end = t.find(' ', at);
        if (end == std::string::npos) end = t.size();
        TConditionItemField field;
        field.Tag = AsciiUpperCase(t.substr(at + 1, end - at - 1));
        field.Kind = field.Tag == "OPERATOR" ? cfkOperator : field.Tag == "INPUT" ? cfkInput : cfkKey;
        if (field.Kind == cfkOperator && StartsAsEqual(item.Tag)) {
            field.Key = "EQUAL";
            field.Text = lang("FO_EQUAL");
        }
        t.erase(at, end - at);
        item.Fields.push_back(std::move(field));
    }
    return item;
}

void AddConditionByKey(TFilterTemplate& filter, const std::string& key, int row, const StringList& extensions,
                       const TLangLookup& lang) {
    filter.AddCondition(NewConditionItem(key, extensions, lang));
    // The new item is the last one, which is why the count is read after the adding.
    if (row >= 0) filter.MoveCondition(filter.GetConditionCount() - 1, row);
}

// The fields shrink for the old operator before they grow for the new one. IN, a, b, c changed to
// BETWEEN is first cut to IN, a and then gets a copy of a as its upper bound. BETWEEN to
// NOT_BETWEEN keeps both inputs, as both are range codes. The inputs must be the last fields,
// since the range steps work on the end of the vector.
bool ChangeOperator(TConditionItem& item, int j, const std::string& code, const TLangLookup& lang) {
    if (j < 0 || size_t(j) >= item.Fields.size()) return false;
    const std::string old = AsciiUpperCase(item.Fields[size_t(j)].Key);
    if (code == old) return false;
    auto& fields = item.Fields;
    if (IsRangeCode(old) && !IsRangeCode(code) && !fields.empty()) fields.pop_back();
    if (IsListCode(old) && !IsListCode(code) && fields.size() > size_t(j) + 2) fields.resize(size_t(j) + 2);
    if (IsRangeCode(code) && !IsRangeCode(old) && !fields.empty()) fields.push_back(fields.back());
    fields[size_t(j)].Key = code;
    fields[size_t(j)].Text = lang("FO_" + code);
    return true;
}

void SetInputValue(TConditionItem& item, int j, const std::string& text, uint8_t storedAs) {
    if (j < 0 || size_t(j) >= item.Fields.size()) return;
    auto& fields = item.Fields;
    TConditionItemField& field = fields[size_t(j)];
    if (field.Text.empty() || !IsListCode(GoverningOperator(item, j))) {
        field.Text = text;
        field.StoredAs = storedAs;
        return;
    }
    if (!text.empty()) {
        // Confirming the same text again must not add it to the list a second time.
        if (text == field.Text) {
            field.StoredAs = storedAs;
            return;
        }
        // The copy carries over the tag and kind, which mark the new field as an input. It goes to
        // the end, not behind j.
        TConditionItemField added = field;
        added.Text = text;
        added.StoredAs = storedAs;
        fields.push_back(std::move(added));
        return;
    }
    // The last remaining value is emptied instead of erased, because the condition's display needs
    // one input to fill "$INPUT". So IN, a, b without a becomes IN, b, and that without b becomes
    // IN and an empty input.
    const bool firstOfList = j == 0 || fields[size_t(j) - 1].Kind == cfkOperator;
    const bool inputFollows = size_t(j) + 1 < fields.size() && fields[size_t(j) + 1].Kind == cfkInput;
    if (firstOfList && !inputFollows) {
        field.Text.clear();
        field.StoredAs = storedAs;
    } else {
        fields.erase(fields.begin() + j);
    }
}

bool UpdateAllSameInputs(TFilterTemplate& filter, int condition, const std::string& oldText,
                         const std::string& newText, uint8_t storedAs) {
    bool changed = false;
    const int count = filter.GetConditionCount();
    for (int i = 0; i < count; ++i) {
        if (i == condition) continue;
        TConditionItem item = filter.GetCondition(i);
        if (item.Kind != cikCondition) continue;
        bool hit = false;
        // Runs backwards because SetInputValue can erase field j or append one; either way the
        // fields still to be visited keep their indexes.
        for (int j = int(item.Fields.size()) - 1; j >= 0; --j) {
            const TConditionItemField& f = item.Fields[size_t(j)];
            if (f.Kind != cfkInput || f.Text != oldText) continue;
            SetInputValue(item, j, newText, storedAs);
            hit = true;
        }
        if (hit) {
            filter.SetCondition(i, item);
            changed = true;
        }
    }
    return changed;
}

bool NormalizeConditions(TFilterTemplate& filter) {
    bool removed = false;
    const auto kindAt = [&](int i) { return filter.GetCondition(i).Kind; };
    // Connectives are told from conditions by kind <= cikOr, which relies on the order of the
    // enum. A filter of nothing but connectives is emptied by this loop.
    while (filter.GetConditionCount() > 0 && kindAt(filter.GetConditionCount() - 1) <= cikOr) {
        filter.DeleteCondition(filter.GetConditionCount() - 1);
        removed = true;
    }
    while (filter.GetConditionCount() > 0 && kindAt(0) <= cikOr) {
        filter.DeleteCondition(0);
        removed = true;
    }
    // Of two connectives the later one stays: A AND OR B becomes A OR B. After a deletion i does
    // not move, so the item that slid into its place is checked too.
    for (int i = 0; i + 1 < filter.GetConditionCount();) {
        const uint8_t kind = kindAt(i), next = kindAt(i + 1);
        const bool drop = ((kind == cikAnd || kind == cikOr) && next <= cikOr) || (kind == cikUnion && next == cikUnion);
        if (drop) {
            filter.DeleteCondition(i);
            removed = true;
        } else {
            ++i;
        }
    }
    if (removed) filter.ClearCache();
    return removed;
}

std::string CleanFilterName(std::string_view name) {
    std::string out;
    for (char c : name)
        if (c != '.' && c != '/' && c != '\\') out += c;
    return out;
}

// With "=" as the text of FO_EQUAL, "Property $PROPERTY $OPERATOR $INPUT" turns into "Property
// $PROPERTY = ..." and, once the remaining placeholder and the doubled space are gone, "Property =
// ...".
std::string ConditionMenuCaption(const std::string& key, const std::string& text, bool equalMarked,
                                 const TLangLookup& lang) {
    std::string t = ReplaceFirstCaption(text, "$OPERATOR", lang(equalMarked ? "FO_EQUAL" : "FO_CONTAINING"));
    t = ReplaceFirstCaption(t, "$INPUT", equalMarked && key != "FI_OBJECT_PROPERTY_2" ? "..." : lang("FD_INPUT"));
    bool removedWord = false;
    for (size_t at = t.find('$'); at != std::string::npos; at = t.find('$', at)) {
        size_t end = t.find(' ', at);
        if (end == std::string::npos) end = t.size();
        t.erase(at, end - at);
        removedWord = true;
    }
    while (!t.empty() && t.back() == ' ') t.pop_back();
    if (removedWord && t.find("...") == std::string::npos) t += " ...";
    // Erases one space at a time and searches again, so longer runs shrink to one as well.
    for (size_t at = t.find("  "); at != std::string::npos; at = t.find("  ")) t.erase(at, 1);
    return t;
}

// The codes serve as the Key of operator fields and, after "FO_", as language keys, so their
// spelling has to agree in those places.
const std::vector<std::vector<std::string>>& OperatorGroups() {
    static const std::vector<std::vector<std::string>> groups = {
        {"CONTAINING", "NOT_CONTAINING", "STARTING", "NOT_STARTING", "LIKE", "NOT_LIKE"},
        {"EQUAL", "NOT_EQUAL", "GREATER", "LOWER", "GRATER_EQUAL", "LOWER_EQUAL", "BETWEEN", "NOT_BETWEEN", "IN",
         "NOT_IN"},
        {"EMPTY", "NOT_EMPTY"}};
    return groups;
}

std::vector<std::string> OperatorsOfTag(const std::string& tag) {
    const auto& g = OperatorGroups();
    std::vector<std::string> codes;
    const auto add = [&](const std::vector<std::string>& group) { codes.insert(codes.end(), group.begin(), group.end()); };
    if (IsOneOfCodes(tag, {"OBJECT_NOTE", "OBJECT_PROPERTY_DOC", "OBJECT_PROPERTY_DOC_WAS", "OBJECT_RELATION_PROPERTY_DOC",
                      "OBJECT_RELATION_PROPERTY_DOC_WAS"})) {
        add(g[0]);
        add(g[2]);
    } else if (IsOneOfCodes(tag, {"OBJECT_LOCATED", "OBJECT_LAST_UPDATE", "OBJECT_PROPERTY_LAST_UPDATE",
                             "OBJECT_ANY_PROPERTY_LAST_UPDATE"})) {
        add(g[1]);
        add(g[2]);
    } else if (tag == "OBJECT_PROPERTY_2") {
        codes = {"BETWEEN", "NOT_BETWEEN", "IN", "NOT_IN", "LIKE", "NOT_LIKE", "EMPTY", "NOT_EMPTY"};
    } else {
        // Any other tag gets the full set of 18 codes, written out.
        add(g[0]);
        add(g[1]);
        add(g[2]);
    }
    return codes;
}

}  // namespace kx
