/*
 * Turns the children of a form's MAPPING element into property and relation mappings and checks
 * the entered values against their kinds and rules. TMappingList::LoadFromXML builds a key from
 * each relevant element; a key already present feeds the existing mapping, a new one creates a
 * mapping that Add stores and indexes. The list owns the mappings, while its lookup maps, the
 * parts and the messages hold plain pointers to them, so messages must not be followed after the
 * list is cleared. A plain load starts from an empty list, and a later load with update set
 * refreshes current texts while keeping the old ones. CheckValues then runs every mapping's
 * CheckValue, which reports into a TCheckMsgs.
 */
#include "client/core/forms/data_mapping.h"

#include <algorithm>
#include <charconv>

#include "client/core/forms/data_mapping_rules.h"
#include "client/core/records/typed_values.h"
#include "common/language/language_manager.h"
#include "common/text/text_case.h"
#include "common/text/utf8_iter.h"
#include "common/xml/xml_utils.h"

namespace kx {

namespace {

// Compared with Utf8Length, so an accented letter of two bytes does not use up two of the 255.
constexpr size_t kMaxStringChars = 255;

// The whole text must be a decimal number in range: "12" gives 12, while "", "12a", " 12", "+12"
// and an overflowing number give nullopt. from_chars skips no blanks and takes no plus sign.
std::optional<int64_t> ParseInt64(std::string_view text) {
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// For optional numbers: a missing or malformed text reads as 0 and raises nothing, unlike key_id
// below.
int64_t IntOr0(std::string_view text) { return ParseInt64(text).value_or(0); }

// key_id: a text that is no number is a conversion error.
int64_t KeyIdAttr(const XmlNode& element) {
    const std::string text = element.attr("key_id");
    if (const auto value = ParseInt64(text)) return *value;
    throw EConvertError("'" + text + "' is not a valid integer value");
}

std::string ChildText(const XmlNode& element, std::string_view name) {
    const XmlNode child = element.child(name);
    return child ? child.text() : std::string();
}

// Compares the exact text, so "01" or " 1" gives 0 just as an unknown mode does.
uint8_t ArrayModeOf(const std::string& text) {
    return text == "1" ? 1 : text == "2" ? 2 : text == "3" ? 3 : 0;
}

// Splits at the first dot: "PROPERTY.DATA_TO" gives {"PROPERTY", "DATA_TO"}, "A.B.C" gives {"A",
// "B.C"}, and a text without a dot has an empty field.
std::pair<std::string, std::string> SplitSource(const std::string& source) {
    const size_t dot = source.find('.');
    if (dot == std::string::npos) return {source, ""};
    return {source.substr(0, dot), source.substr(dot + 1)};
}

// For key_id 12, index 1 and OPROP_ID 345 the key is "P_12_1_345". It must be composed exactly as
// in the TPropertyMapping constructor, or LoadFromXML would not find the mapping that a further
// element belongs to.
std::string PropertyKey(const XmlNode& element) {
    return "P_" + std::to_string(KeyIdAttr(element)) + "_" + std::to_string(IntOr0(element.attr("index"))) + "_" +
           ChildText(element, "OPROP_ID");
}

// Counterpart of the key built in TRelationMapping::Read; change the two together.
std::string RelationKey(const XmlNode& element) {
    return "R_" + std::to_string(KeyIdAttr(element)) + "_" + std::to_string(IntOr0(element.attr("index"))) + "_" +
           ChildText(element, "OREL_ID");
}

// The value text of a part: its first child named for the part, also in an
// array row R.
std::string PartText(const XmlNode& element, TPropValueDataPart part, bool isArray) {
    // Indexed by TPropValueDataPart, so the rows must follow the enum's order; the dpDisplay row
    // is a placeholder without real names.
    static const std::array<std::array<const char*, 2>, 4> kNames{
        {{"", ""}, {"VALUE_DATA", "DATA"}, {"VALUE_DATA_TO", "DATA_TO"}, {"VALUE_EXTENSION", "EXTENSION"}}};
    for (XmlNode child = element.child(); child; child = child.nextSibling()) {
        const std::string name = child.name();
        if (name == kNames[part][0] || name == kNames[part][1]) return child.text();
        // An R row without a matching cell does not end the search; the next siblings are still
        // tried, and the first match in document order wins.
        if (isArray && name == "R") {
            for (XmlNode cell = child.child(); cell; cell = cell.nextSibling()) {
                const std::string cellName = cell.name();
                if (cellName == kNames[part][0] || cellName == kNames[part][1]) return cell.text();
            }
        }
    }
    return {};
}

bool IsStringKind(int kind) { return kind == pkString || kind == pkLongString; }
bool IsWholeOrString(int kind) { return IsStringKind(kind) || kind == pkInteger; }
// Relies on the enum order: pkReal, pkDate, pkTime and pkDateTime are adjacent.
bool IsRealOrTime(int kind) { return kind >= pkReal && kind <= pkDateTime; }

}  // namespace

// ---- TCheckMsgs ----

int TCheckMsgs::AddMsg(TAbstractMapping* source, const std::string& text, TCheckMsgType type) {
    // Messages are held by unique_ptr so that the pointers in names_ stay valid when the vector
    // grows.
    messages_.push_back(std::make_unique<TCheckMsg>(source, type, text));
    const TCheckMsg* msg = messages_.back().get();
    // A message with no control is filed under the empty name, so a search for "" finds it.
    if (!source || source->ControlNames().empty()) names_.emplace_back("", msg);
    else
        for (const std::string& name : source->ControlNames()) names_.emplace_back(AsciiUpperCase(name), msg);
    // The stable sort keeps messages of the same control in the order they were added, which is
    // the order FindMsgByComponentName walks them in.
    std::stable_sort(names_.begin(), names_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return Count() - 1;
}

// An index out of range is ignored. Later messages move down by one, so indexes returned earlier
// by AddMsg may no longer fit.
void TCheckMsgs::Delete(int index) {
    if (index < 0 || index >= Count()) return;
    const TCheckMsg* msg = messages_[static_cast<size_t>(index)].get();
    // One message has an entry for each of its controls; all must go, or they would point to a
    // freed message.
    std::erase_if(names_, [msg](const auto& entry) { return entry.second == msg; });
    messages_.erase(messages_.begin() + index);
}

bool TCheckMsgs::FindMsgByComponentName(std::string_view control, const TCheckMsg*& msg) const {
    const std::string name = AsciiUpperCase(control);
    // With messages A and B for one control, null gives A, A gives B, and B gives false with msg
    // null. A msg that is not among the control's entries is never passed, so it also ends in
    // false.
    bool passed = msg == nullptr;
    for (const auto& [entryName, entry] : names_) {
        if (entryName != name) continue;
        if (passed) {
            msg = entry;
            return true;
        }
        passed = entry == msg;
    }
    msg = nullptr;
    return false;
}

std::string TCheckMsgs::GetText() const {
    std::string text;
    for (const auto& msg : messages_) text += msg->SourceMsg + "\r\n";
    return text;
}

// ---- TAbstractMapping ----

void TAbstractMapping::AddControlName(const std::string& name) {
    // The binary search needs the vector sorted, and inserting at the found place keeps it so. The
    // comparison is case-sensitive here; the lookups upper-case names themselves.
    const auto at = std::lower_bound(controlNames_.begin(), controlNames_.end(), name);
    if (at == controlNames_.end() || *at != name) controlNames_.insert(at, name);
}

// ---- TPropertyMapping ----

TPropertyMapping::TPropertyMapping(TMappingList* list, bool update, const XmlNode& element) {
    Mappings = list;
    Property_id = KeyIdAttr(element);
    Caption = element.attr("title");
    DataIndex = static_cast<int>(IntOr0(element.attr("index")));
    // Must be set before readChildren and AddPart, as both look into R rows only for an array
    // element.
    IsArray = IntOr0(element.attr("is_array")) != 0;
    readChildren(element);
    key_ = "P_" + std::to_string(Property_id) + "_" + std::to_string(DataIndex) + "_" + ChildText(element, "OPROP_ID");
    AddPart(element, update);
}

// Flags go back to their defaults before the children are read, while texts and kinds without a
// child keep what they had.
void TPropertyMapping::readChildren(const XmlNode& element) {
    Fixed_Values = false;
    ArrayMode = 0;
    Required = 0;
    for (XmlNode child = element.child(); child; child = child.nextSibling()) {
        const std::string name = child.name();
        const std::string text = child.text();
        if (name == "VALUE_KIND") {
            const int64_t kind = IntOr0(text);
            // A kind outside 0..pkLongString, like a text that is no number, is treated as a
            // string.
            Kind = kind >= 0 && kind <= pkLongString ? static_cast<int>(kind) : pkString;
        } else if (name == "VALUE_SPECIAL_KIND") {
            const int64_t kind = IntOr0(text);
            // Accepts 4 although the enum has no name for it; checkType lets such a value through
            // by its default case.
            Special_Kind = kind >= 0 && kind <= 4 ? static_cast<int>(kind) : pskNone;
        } else if (name == "DEF_FIXED_VALUES") Fixed_Values = IntOr0(text) != 0;
        else if (name == "FLAG_EMPTY") Required = static_cast<uint8_t>(IntOr0(text) != 0);
        else if (name == "FLAG_ARRAY") ArrayMode = ArrayModeOf(text);
        else if (name == "OPROP_ID") OPropId = text;
        else if (name == "EXPR_DATA") ExprData = text;
        else if (name == "MSG_DATA") MsgData = text;
        else if (name == "EXPR_DATA_TO") ExprDataTo = text;
        else if (name == "MSG_DATA_TO") MsgDataTo = text;
        else if (name == "EXPR_EXTENSION") ExprExtension = text;
        else if (name == "MSG_EXTENSION") MsgExtension = text;
        else if (name == "R" && IsArray) readChildren(child);
    }
}

// Creates the part on first need and fills both texts from the element, even during an update. An
// existing part is left alone unless reread is set.
void TPropertyMapping::ensurePart(TPropValueDataPart part, const XmlNode& element, bool update, bool reread) {
    auto& slot = parts_[part];
    const bool created = !slot;
    if (created) {
        slot = std::make_unique<TPropertyMappingPart>();
        slot->XML = element;
        slot->ControlName = element.name();
        slot->DataMapping = this;
        slot->DataPart = part;
    }
    if (!created && !reread) return;
    const std::string text = PartText(element, part, IsArray);
    // Only the current text follows an update. With "A" loaded and "B" sent later, OldValue stays
    // "A" and Value becomes "B", so the two can still be compared.
    if (update && !created) {
        slot->Value = text;
    } else {
        slot->OldValue = text;
        slot->Value = text;
    }
}

// Adds what one element contributes to this value. A source field VALUE covers data, data_to and
// extension at once; DATA, DATA_TO or EXTENSION cover the one part they name.
void TPropertyMapping::AddPart(const XmlNode& element, bool update) {
    const std::string field = SplitSource(element.attr("source")).second;
    if (field == "VALUE") {
        if (!update) {
            for (TPropValueDataPart part : {dpData, dpDataTo, dpExtension}) ensurePart(part, element, false, false);
            // The data part is sure to exist here, because the loop above has just ensured it.
            AddControlName(parts_[dpData]->ControlName);
            return;
        }
        const std::string named = AsciiLowerCase(element.attr("data_part"));
        // In an update data_part says which existing part is reread, and without it that is data.
        // An unknown name gives dpDisplay, which the loop never visits, so existing parts keep
        // their texts; missing parts are created either way.
        const TPropValueDataPart refreshed = named == "data_to" ? dpDataTo : named == "extension" ? dpExtension
                                             : named == "data" || named.empty() ? dpData
                                                                 : dpDisplay;
        for (TPropValueDataPart part : {dpData, dpDataTo, dpExtension})
            ensurePart(part, element, true, part == refreshed);
        return;
    }
    const TPropValueDataPart part = field == "DATA" ? dpData : field == "DATA_TO" ? dpDataTo
                                    : field == "EXTENSION" ? dpExtension
                                                           : dpDisplay;
    // dpDisplay stands for an unrecognised field here, and no part is made for it.
    if (part == dpDisplay) return;
    ensurePart(part, element, update, update);
    AddControlName(element.name());
}

// Adds a warning yet returns false, so the check of the value fails although no error is recorded.
bool TPropertyMapping::warnNoDataTo(TCheckMsgs& msgs) {
    msgs.AddWarning(this, LangFormat("UFD_NO_DATATO", {Caption}, "Není definována část data_to sloupce '%s'."));
    return false;
}

// The part must exist, as callers have to make sure. An empty text passes unless the value is
// required; strings are then tested for length alone, other kinds by IsValidValueText.
bool TPropertyMapping::checkPartValue(TCheckMsgs& msgs, TPropValueDataPart part) {
    const std::string& value = parts_[part]->Value;
    if (value.empty() && !Required) return true;
    if (IsStringKind(Kind)) {
        if (Utf8Length(value) <= kMaxStringChars) return true;
        msgs.AddError(this, LangFormat("UFD_INVALID_STR", {value, Caption},
                                       "Délka řetězce '%s' sloupce '%s' příliš velká."));
        return false;
    }
    if (IsValidValueText(value, Kind, Special_Kind, Required != 0, part)) return true;
    msgs.AddError(this, FormatInvalidValueMessage(value, Caption, Kind));
    return false;
}

// Tests the texts against the kind. Which parts count depends on the special kind: data alone,
// both ends of an interval, or data_to alone for a labeled list. Needs the data part, which
// CheckValue has tested before the call.
bool TPropertyMapping::checkType(TCheckMsgs& msgs) {
    const bool str = IsWholeOrString(Kind), real = IsRealOrTime(Kind), logic = Kind == pkLogic;
    // Kinds outside these groups, such as images and documents, have no text format to check.
    if (!str && !real && !logic) return true;
    const bool hasDataTo = parts_[dpDataTo] != nullptr;
    switch (Special_Kind) {
    case pskNone: return checkPartValue(msgs, dpData);
    case pskInterval: {
        if (logic) return true;
        bool ok = checkPartValue(msgs, dpData);
        // The call stands before "&& ok" so that a bad data_to is reported even when data has
        // already failed.
        if (hasDataTo) ok = checkPartValue(msgs, dpDataTo) && ok;
        else if (real) ok = warnNoDataTo(msgs);
        return ok;
    }
    case pskLabeledList:
        if (hasDataTo) return checkPartValue(msgs, dpDataTo);
        return str ? true : warnNoDataTo(msgs);
    default: return true;
    }
}

// Dereferences the part unchecked, so callers test that it exists first.
bool TPropertyMapping::checkRule(TCheckMsgs& msgs, TPropValueDataPart part, const std::string& expr,
                                 const std::string& msg) {
    const TRuleMatch match = MatchValueRule(expr, parts_[part]->Value);
    if (match.matched) return true;
    // A pattern that does not compile or runs out of its limits fails the
    // check with the rule's own message.
    msgs.AddError(this, msg);
    return false;
}

// The stages run from basic to specific: presence, type, range, rules, repetition. A failing stage
// ends the check, so later ones can count on the earlier results and the user does not get
// follow-up messages for the same mistake.
bool TPropertyMapping::CheckValue(TCheckMsgs& msgs) {
    TPropertyMappingPart* data = parts_[dpData].get();
    TPropertyMappingPart* dataTo = parts_[dpDataTo].get();
    if (Required && (!data || data->Value.empty())) {
        msgs.AddError(this, LangFormat("UFD_EMPTY_DATA", {Caption}, "Hodnota sloupce '%s' musí být vyplněná."));
        return false;
    }
    if (!data) return true;
    if (!checkType(msgs)) return false;
    // Covers kinds 1 to 5, integer to date-time; strings and logic values are not compared as
    // ranges. It comes after checkType, so non-empty ends already have a valid format.
    if (Special_Kind == pskInterval && Kind >= pkInteger && Kind <= pkDateTime && dataTo &&
        !IsValueRangeValid(data->Value, dataTo->Value, Kind)) {
        msgs.AddError(this, Caption + ": " + FormatValueRange(data->Value, dataTo->Value, "", Kind, Special_Kind));
        return false;
    }
    // A missing data_to part fails here only when a rule is there to check
    // it: an integer interval without data_to passes.
    auto dataToRule = [&] {
        if (dataTo) return checkRule(msgs, dpDataTo, ExprDataTo, MsgDataTo);
        return ExprDataTo.empty() ? true : warnNoDataTo(msgs);
    };
    bool ok = true;
    if (Special_Kind == pskNone) {
        ok = checkRule(msgs, dpData, ExprData, MsgData);
    } else if (Special_Kind == pskInterval) {
        ok = checkRule(msgs, dpData, ExprData, MsgData);
        // Calls the data_to rule first so that both ends can report in one pass.
        ok = dataToRule() && ok;
    } else if (Special_Kind == pskLabeledList) {
        ok = dataToRule();
    }
    if (!ok) return false;
    // Array mode 2 allows a single value: a filled text at index 2 or higher fails, while index 0
    // or 1 and empty repeats pass.
    if (ArrayMode == 2 && DataIndex > 1 && !data->Value.empty()) {
        msgs.AddError(this, LangFormat("UFD_ARRAY_DATA", {Caption},
                                       "Sloupec '%s' je zadán opakovaně (pole), ačkoliv by měl být zadán maximálně "
                                       "jednou."));
        return false;
    }
    return true;
}

// ---- TRelationMapping ----

TRelationMapping::TRelationMapping(TMappingList* list, bool, const XmlNode& element) {
    Mappings = list;
    Read(element);
}

// Serves both the first load and a refresh of an existing mapping. The two flags are reset, but
// target fields without a child in the element keep their earlier values. Control names add up, so
// one relation can be shown by several controls.
void TRelationMapping::Read(const XmlNode& element) {
    Relation_id = KeyIdAttr(element);
    Caption = element.attr("title");
    DataIndex = static_cast<int>(IntOr0(element.attr("index")));
    ArrayMode = 0;
    Required = 0;
    for (XmlNode child = element.child(); child; child = child.nextSibling()) {
        const std::string name = child.name();
        const std::string text = child.text();
        if (name == "OREL_ID") OrelId = text;
        else if (name == "TARGET_ID") TargetId = IntOr0(text);
        else if (name == "TARGET_NAME") TargetName = text;
        else if (name == "TARGET_ICON_ID") TargetIconId = IntOr0(text);
        else if (name == "FLAG_ARRAY") ArrayMode = ArrayModeOf(text);
        else if (name == "FLAG_EMPTY") Required = static_cast<uint8_t>(IntOr0(text) != 0);
    }
    key_ = "R_" + std::to_string(Relation_id) + "_" + std::to_string(DataIndex) + "_" + OrelId;
    AddControlName(element.name());
}

bool TRelationMapping::CheckValue(TCheckMsgs& msgs) {
    // A target id of 0 means no target, which is also what a missing or malformed TARGET_ID gives
    // on the first read.
    if (!Required || TargetId != 0) return true;
    msgs.AddError(this, LangFormat("UFD_EMPTY_RELATION", {Caption}, "Vazba '%s' musí být vyplněná."));
    return false;
}

// ---- TMappingList ----

void TMappingList::Clear() {
    // The maps point into items_, so they are emptied before the owned mappings are destroyed.
    byControl_.clear();
    byKey_.clear();
    props_.clear();
    rels_.clear();
    items_.clear();
}

// Takes ownership and indexes the mapping. Key and control names are read at this moment, so the
// mapping must be fully built before it is passed in. emplace does not overwrite: with a duplicate
// control name or key the first mapping stays the one found, though the second is still in items_.
void TMappingList::Add(std::unique_ptr<TAbstractMapping> mapping) {
    TAbstractMapping* m = mapping.get();
    m->Mappings = this;
    items_.push_back(std::move(mapping));
    for (const std::string& name : m->ControlNames()) byControl_.emplace(AsciiUpperCase(name), m);
    byKey_.emplace(m->Key(), m);
    if (auto* p = dynamic_cast<TPropertyMapping*>(m))
        props_.emplace(std::to_string(p->Property_id) + "_" + std::to_string(p->DataIndex), p);
    else if (auto* r = dynamic_cast<TRelationMapping*>(m))
        rels_.emplace(std::to_string(r->Relation_id) + "_" + std::to_string(r->DataIndex), r);
}

void TMappingList::LoadFromXML(const XmlDocument* doc, bool update) {
    // Clears before the document is checked, so a plain load that raises for a bad document leaves
    // the list empty. An update keeps the mappings and merges into them.
    if (!update) Clear();
    if (!doc) throw EMappingError("Invalid XMLDoc");
    const XmlNode root = doc->root();
    if (!root) throw EMappingError("Invalid xmlForm");
    const XmlNode mapping = root.child("MAPPING");
    // A form without a MAPPING part is no error; nothing is added or refreshed.
    if (!mapping) return;
    for (XmlNode element = mapping.child(); element; element = element.nextSibling()) {
        const auto [object, field] = SplitSource(element.attr("source"));
        if (object == "RELATION" && field == "TARGET") {
            // dynamic_cast gives null both for an unknown key and for a mapping of another type,
            // so either case leads to Add.
            if (auto* existing = dynamic_cast<TRelationMapping*>(ItemByKey(RelationKey(element))))
                existing->Read(element);
            else
                Add(std::make_unique<TRelationMapping>(this, update, element));
        } else if (object == "PROPERTY" &&
                   (field == "VALUE" || field == "DATA" || field == "DATA_TO" || field == "EXTENSION")) {
            // Built before the not-exists test, so a malformed key_id raises even for an element
            // that would be skipped.
            const std::string key = PropertyKey(element);
            if (element.attr("not-exists") == "1") continue;
            if (auto* existing = dynamic_cast<TPropertyMapping*>(ItemByKey(key)))
                existing->AddPart(element, update);
            else
                Add(std::make_unique<TPropertyMapping>(this, update, element));
        }
    }
}

// Names are stored upper-cased, so "edit1" finds "Edit1"; null when no mapping has the control.
TAbstractMapping* TMappingList::ItemByControl(std::string_view name) const {
    const auto it = byControl_.find(AsciiUpperCase(name));
    return it == byControl_.end() ? nullptr : it->second;
}

TAbstractMapping* TMappingList::ItemByKey(const std::string& key) const {
    const auto it = byKey_.find(key);
    return it == byKey_.end() ? nullptr : it->second;
}

// Returns the upper-cased name in sorted order, not as the form spells it, and an empty text when
// the index is out of range. It steps through the map from the start on each call.
std::string TMappingList::ControlNames(int index) const {
    if (index < 0 || index >= ControlCount()) return {};
    return std::next(byControl_.begin(), index)->first;
}

// Null when the property has no value at that index; the index must match the element's index
// attribute, which reads as 0 when absent.
TPropertyMapping* TMappingList::Props(int64_t propertyId, int index) const {
    const auto it = props_.find(std::to_string(propertyId) + "_" + std::to_string(index));
    return it == props_.end() ? nullptr : it->second;
}

TRelationMapping* TMappingList::Rels(int64_t relationId, int index) const {
    const auto it = rels_.find(std::to_string(relationId) + "_" + std::to_string(index));
    return it == rels_.end() ? nullptr : it->second;
}

bool TMappingList::CheckValues(TCheckMsgs& msgs) {
    bool ok = true;
    // CheckValue stands before "&& ok" so that short-circuiting does not skip the mappings after
    // the first failure. Messages are appended to what msgs already holds.
    for (const auto& mapping : items_) ok = mapping->CheckValue(msgs) && ok;
    return ok;
}

}  // namespace kx
