/*
 * Reads and edits a filter held as an XML tree, where the tree is the real state and the C++
 * records are copies of its elements. Reading goes through Part and falls back to zero, empty text
 * or a count without elements when something is missing; writing mostly goes through WritableRoot
 * or WritablePart, which raise an error without a root and create a missing part. Column 0 stands
 * for the COLUMNS element itself, so column indexes start one above the child positions, while
 * condition indexes match them. Column records are cached by index in columns_ and filled on first
 * use; condition records are read anew for each request and kept until ClearCache.
 */
#include "common/templates/filters/filter_template.h"

#include <libxml/tree.h>

#include <charconv>

#include "common/logging/kx_assert.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"
#include "common/text/whole_number.h"
#include "common/xml/xml_utils.h"

namespace kx {

namespace {

constexpr std::string_view kNoMain = "Main part of template is not defined.";

[[noreturn]] void ListIndexError(int index) {
    throw EListError("List index out of bounds (" + std::to_string(index) + ")");
}

// The whole text must be a number: empty text, blanks, a leading "+", trailing characters and
// overflow all give nullopt. A leading "-" is accepted.
std::optional<int64_t> Decimal(std::string_view text) {
    int64_t value = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

// One part of a key text: 1 a number or the macro, 2 another "$" name, 0 invalid.
int KeyPart(std::string_view part, std::string_view macro, int64_t macroValue, int64_t& out) {
    // The macro starts with "$" itself, so it has to be compared before the test for other "$"
    // names. For results 2 and 0 out is left as it was.
    if (part == macro) {
        out = macroValue;
        return 1;
    }
    if (!part.empty() && part[0] == '$') return 2;
    if (const auto v = Decimal(part)) {
        out = *v;
        return 1;
    }
    return 0;
}

// Unknown or missing text counts as no sub-kind; case does not matter.
uint8_t SubKindFromText(std::string_view text) {
    const std::string lower = AsciiLowerCase(text);
    return lower == "parent" ? fskParent : lower == "custom" ? fskCustom : fskNone;
}

TConditionItem ReadConditionItem(const XmlNode& e) {
    TConditionItem item;
    item.Tag = e.name();
    item.Element = e;
    item.Kind = item.Tag == "UNION" ? cikUnion : item.Tag == "AND" ? cikAnd : item.Tag == "OR" ? cikOr : cikCondition;
    for (const XmlNode& c : e.children()) {
        TConditionItemField f;
        f.Tag = c.name();
        f.Text = c.text();
        f.Key = c.attr("key");
        // Any child that is neither OPERATOR nor INPUT is a key field, and its element name is
        // kept in Tag.
        f.Kind = f.Tag == "OPERATOR" ? cfkOperator : f.Tag == "INPUT" ? cfkInput : cfkKey;
        if (f.Kind != cfkOperator) {
            const int storedAs = WholeNumberOr(c.attr("stored-as"), 0);
            // Values outside 0 to 8 are read as 0, which also keeps the cast to uint8_t from
            // cutting a larger number down.
            f.StoredAs = static_cast<uint8_t>(storedAs >= 0 && storedAs <= 8 ? storedAs : 0);
        }
        item.Fields.push_back(std::move(f));
    }
    return item;
}

// A new element of that name in place of element.
XmlNode Retagged(XmlNode element, std::string_view tag) {
    // Children and attributes of the old element are not carried over when the name differs, so
    // the caller has to write them again. It must also go on with the returned node, as the old
    // one is removed.
    if (element.name() == tag) return element;
    // Appending to the parent creates the node in the right document; it is then unlinked and put
    // directly before the old element, so the position among the siblings is kept.
    XmlNode fresh = element.parent().appendChild(tag);
    xmlUnlinkNode(fresh.raw());
    xmlAddPrevSibling(element.raw(), fresh.raw());
    element.remove();
    return fresh;
}

// Moves node before `before`, or to the end of parent without one.
void MoveBefore(XmlNode parent, XmlNode node, XmlNode before) {
    // Without this test the node would be unlinked and then be its own anchor, with no place left
    // in the tree.
    if (node == before) return;
    xmlUnlinkNode(node.raw());
    if (before) xmlAddPrevSibling(before.raw(), node.raw());
    else xmlAddChild(parent.raw(), node.raw());
}

}  // namespace

XmlNode TFilterTemplate::Part(std::string_view name) const {
    const XmlNode root = Root();
    return root ? root.child(name) : XmlNode();
}

XmlNode TFilterTemplate::WritableRoot() {
    XmlNode root = Root();
    if (!root) throw ETemplateError(std::string(kNoMain));
    return root;
}

// Creates the part when it is missing, so even a write that fails later can leave an empty part
// behind.
XmlNode TFilterTemplate::WritablePart(std::string_view name) {
    XmlNode root = WritableRoot();
    if (XmlNode part = root.child(name)) return part;
    return root.appendChild(name);
}

int TFilterTemplate::IntAttr(std::string_view part, std::string_view name) const {
    const XmlNode e = Part(part);
    return e ? WholeNumberOr(e.attr(name), 0) : 0;
}

void TFilterTemplate::SetIntAttr(std::string_view part, std::string_view name, int value) {
    WritablePart(part).setAttr(name, std::to_string(value));
}

// Does nothing without a root, whereas setting the sort or group column raises an error in that
// case.
void TFilterTemplate::SetDescending(std::string_view part, bool descending) {
    if (HasRoot()) SetIntAttr(part, "descending", descending ? 1 : 0);
}

// The added 1 is the main column, which exists even when there is no COLUMNS part.
int TFilterTemplate::GetColumnCount() const {
    const XmlNode columns = Part("COLUMNS");
    return columns ? static_cast<int>(columns.children().size()) + 1 : 1;
}

// Index 1 is the first child of COLUMNS. Index 0 and anything past the end give an empty node,
// which callers turn into ListIndexError.
XmlNode TFilterTemplate::ColumnElement(int index) const {
    const XmlNode columns = Part("COLUMNS");
    if (!columns || index < 1) return {};
    XmlNode e = columns.child();
    for (int i = 1; e && i < index; ++i) e = e.nextSibling();
    return e;
}

TFilterColumn& TFilterTemplate::GetColumn(int index) {
    if (index < 0 || index >= GetColumnCount()) ListIndexError(index);
    // The slots hold pointers, so growing the vector moves the pointers and not the columns;
    // references handed out earlier stay valid.
    if (columns_.size() < static_cast<size_t>(GetColumnCount())) columns_.resize(GetColumnCount());
    auto& slot = columns_[index];
    if (slot) return *slot;
    slot = std::make_unique<TFilterColumn>();
    TFilterColumn& c = *slot;
    if (index == 0) {
        c.Kind = fckMain;
        c.Width = IntAttr("COLUMNS", "width");
        return c;
    }
    const XmlNode e = ColumnElement(index);
    c.Tag = e.name();
    c.Caption = e.text();
    c.Width = WholeNumberOr(e.attr("width"), 0);
    c.SubKind = SubKindFromText(e.attr("sub_kind"));
    // Key and SecondKey each serve two attributes, with key and pkey taking precedence over expr
    // and op. SetColumn picks the attribute names by Kind when it writes them back.
    c.Key = e.hasAttr("key") ? e.attr("key") : e.attr("expr");
    c.SecondKey = e.hasAttr("pkey") ? e.attr("pkey") : e.attr("op");
    // An attribute that is present but empty does not make a column keyed. The tags CALCULATED and
    // SUMMARY decide the kind ahead of this test.
    const bool keyed = !e.attr("key").empty() || !e.attr("expr").empty() || !e.attr("pkey").empty() ||
                       !e.attr("op").empty();
    c.Kind = c.Tag == "CALCULATED" ? fckCalculated : c.Tag == "SUMMARY" ? fckSummary : keyed ? fckKeyed : fckPlain;
    return c;
}

int TFilterTemplate::GetConditionCount() const {
    const XmlNode condition = Part("CONDITION");
    return condition ? static_cast<int>(condition.children().size()) : 0;
}

XmlNode TFilterTemplate::ConditionElement(int index) const {
    const XmlNode condition = Part("CONDITION");
    if (!condition || index < 0) return {};
    XmlNode e = condition.child();
    for (int i = 0; e && i < index; ++i) e = e.nextSibling();
    return e;
}

// Two calls with the same index give two separate items, and neither follows later changes of the
// tree. Items are held by pointer, so earlier references survive the growth of conditions_.
TConditionItem& TFilterTemplate::GetCondition(int index) {
    const XmlNode e = ConditionElement(index);
    if (!e) ListIndexError(index);
    conditions_.push_back(std::make_unique<TConditionItem>(ReadConditionItem(e)));
    return *conditions_.back();
}

std::string TFilterTemplate::GetSQL() const {
    const XmlNode sql = Part("SQL");
    return sql ? ReadCDATAText(sql) : std::string();
}

// A single condition is enough to make this false, even when an SQL text is stored beside it.
bool TFilterTemplate::IsSQLOnly() const {
    const XmlNode condition = Part("CONDITION");
    return HasRoot() && !GetSQL().empty() && (!condition || condition.children().empty());
}

// One number is the ID alone: "12" gives DbID 0 and ID 12, while "3,12" gives DbID 3 and ID 12.
// The key is reset first, but with results 0 and 2 it may be partly filled: "3,x" returns 0 with
// DbID 3 already set.
int TFilterTemplate::ParseFilterKeyText(std::string_view text, TRPL_KEY& key, std::string_view macro, int64_t macroValue) {
    KxAssert(macroValue >= 0, "Assertion failure");
    key = {};
    const size_t comma = text.find(',');
    if (comma == std::string_view::npos) return KeyPart(text, macro, macroValue, key.ID);
    const int first = KeyPart(text.substr(0, comma), macro, macroValue, key.DbID);
    if (first == 0) return 0;
    const std::string_view second = text.substr(comma + 1);
    // The macro in second place makes the text a key even if the first part is another "$" name;
    // DbID then stays 0. With a plain number in second place such a first part gives 2.
    if (second == macro) {
        key.ID = macroValue;
        return 1;
    }
    const int result = KeyPart(second, macro, macroValue, key.ID);
    return result == 1 && first == 2 ? 2 : result;
}

int TFilterTemplate::ParseKey(std::string_view text, TRPL_KEY& key) const {
    return ParseFilterKeyText(text, key, "$SOL_ID", SolutionID);
}

TFilterColumn* TFilterTemplate::FindColumnByText(std::string_view text) {
    // Missing parts read as empty text and so as 0 or no sub-kind. The text is upper-cased but the
    // column tag is not, so a tag with small letters is not found. An empty text finds column 0,
    // whose tag and key are empty.
    const StringList parts = SplitStr(AsciiUpperCase(text), ",", true);
    auto part = [&](size_t i) { return i < parts.size() ? parts[i] : std::string(); };
    const int64_t db = Decimal(part(1)).value_or(0), id = Decimal(part(2)).value_or(0);
    const uint8_t subKind = SubKindFromText(part(3));
    for (int i = 0; i < GetColumnCount(); ++i) {
        TFilterColumn& c = GetColumn(i);
        if (c.Tag != part(0) || c.SubKind != subKind) continue;
        if (id == 0 && c.Key.empty()) return &c;
        TRPL_KEY key;
        ParseKey(c.Key, key);
        // A database number of 0 on either side fits any database: "TAG,0,12" finds a column with
        // the key "3,12", and "TAG,3,12" finds one with the key "12".
        if (key.ID == id && (key.DbID == db || key.DbID == 0 || db == 0)) return &c;
    }
    return nullptr;
}

bool TFilterTemplate::FindConditionKey(std::string_view path, std::string& keyText) const {
    const StringList parts = SplitStr(AsciiUpperCase(path), ",", true);
    auto part = [&](size_t i) { return i < parts.size() ? parts[i] : std::string(); };
    // The index counts from 1 over the matching fields of all matching conditions, in document
    // order. A missing or unreadable index means 1; 0 or one past the end returns false and leaves
    // keyText untouched.
    const int64_t index = parts.size() > 3 ? Decimal(parts[3]).value_or(1) : 1;
    std::vector<XmlNode> nodes;
    if (const XmlNode condition = Part("CONDITION"))
        for (const XmlNode& item : condition.children(part(0)))
            for (const XmlNode& field : item.children(part(1))) nodes.push_back(field);
    if (index < 1 || static_cast<size_t>(index) > nodes.size()) return false;
    const XmlNode node = nodes[index - 1];
    const std::string key = node.attr("key");
    const size_t comma = key.find(',');
    if (part(2) == "KEYID") keyText = comma == std::string::npos ? std::string() : key.substr(comma + 1);
    else if (part(2) == "KEYDB") keyText = key.substr(0, comma);
    else keyText = node.text();
    return true;
}

void TFilterTemplate::SetColumn(int index, const TFilterColumn& c) {
    XmlNode columns = WritablePart("COLUMNS");
    // The width of the main column is an attribute of COLUMNS; the other members of c are ignored
    // for index 0.
    if (index == 0) {
        SetOrRemoveAttribute(columns, "width", c.Width ? std::to_string(c.Width) : "");
        if (columns_.size() > 0 && columns_[0]) columns_[0]->Width = c.Width;
        return;
    }
    XmlNode e = ColumnElement(index);
    if (!e) ListIndexError(index);
    e = Retagged(e, c.Tag);
    e.setText(c.Caption);
    SetOrRemoveAttribute(e, "width", c.Width ? std::to_string(c.Width) : "");
    // Attributes that belong to another kind are removed, because GetColumn derives Kind and Key
    // from whichever are present. A leftover key would hide the expr of a calculated column.
    switch (c.Kind) {
        case fckKeyed:
            e.setAttr("key", c.Key);
            SetOrRemoveAttribute(e, "pkey", c.SecondKey);
            e.removeAttr("op");
            e.removeAttr("expr");
            break;
        case fckCalculated:
            e.setAttr("expr", c.Key);
            for (auto name : {"op", "key", "pkey"}) e.removeAttr(name);
            break;
        case fckSummary:
            e.setAttr("expr", c.Key);
            e.setAttr("op", c.SecondKey);
            e.removeAttr("key");
            e.removeAttr("pkey");
            break;
        default:
            break;
    }
    SetOrRemoveAttribute(e, "sub_kind", c.SubKind == fskParent ? "parent" : c.SubKind == fskCustom ? "custom" : "");
    // The cached object is overwritten in place, so pointers from GetColumn stay valid and show
    // the new values. An empty slot needs nothing, as it will be read from the element.
    if (static_cast<size_t>(index) < columns_.size() && columns_[index]) *columns_[index] = c;
}

int TFilterTemplate::AddColumn(const TFilterColumn& c) {
    XmlNode columns = WritablePart("COLUMNS");
    // Bringing the cache to the old count first makes the push_back below land exactly at the new
    // index. With 3 columns the new one gets index 3 in both the tree and the cache.
    columns_.resize(GetColumnCount());
    columns.appendChild(c.Tag);
    const int index = GetColumnCount() - 1;
    SetColumn(index, c);
    columns_.push_back(std::make_unique<TFilterColumn>(c));
    return index;
}

void TFilterTemplate::DeleteColumn(int index) {
    // The main column cannot be deleted; the request is ignored without an error.
    if (index == 0) return;
    WritableRoot();
    XmlNode e = ColumnElement(index);
    if (!e) ListIndexError(index);
    e.remove();
    // Erasing the slot shifts the later ones down, just as the removal shifted the elements.
    if (static_cast<size_t>(index) < columns_.size()) columns_.erase(columns_.begin() + index);
}

void TFilterTemplate::FillCache() {
    for (int i = 0; i < GetColumnCount(); ++i) GetColumn(i);
}

// The main column has no element of its own, so 0 is refused for both indexes.
void TFilterTemplate::MoveColumn(int index1, int index2) {
    XmlNode columns = WritablePart("COLUMNS");
    const XmlNode moved = ColumnElement(index1);
    if (!moved) ListIndexError(index1);
    if (index2 < 1 || index2 >= GetColumnCount()) ListIndexError(index2);
    FillCache();
    std::swap(columns_[index1], columns_[index2]);
    MoveBefore(columns, moved, ColumnElement(index2 == index1 + 1 ? index2 + 1 : index2));
}

void TFilterTemplate::SetCondition(int index, const TConditionItem& item) {
    WritableRoot();
    // An item without a tag must be a UNION, AND or OR, whose tag follows from Kind; a plain
    // condition has to name its own.
    std::string tag = item.Tag;
    if (tag.empty()) {
        if (item.Kind > cikOr) throw ETemplateError("Error in template definition.");
        tag = item.Kind == cikUnion ? "UNION" : item.Kind == cikAnd ? "AND" : "OR";
    }
    XmlNode e = ConditionElement(index);
    if (!e) ListIndexError(index);
    e = Retagged(e, tag);
    if (item.Kind != cikCondition) return;
    // The fields are written from scratch, so the element ends up with the item's fields in the
    // item's order. A key field without a tag is skipped, since no name can be derived for it.
    for (XmlNode c : e.children()) c.remove();
    for (const TConditionItemField& f : item.Fields) {
        std::string fieldTag = f.Tag;
        if (fieldTag.empty()) fieldTag = f.Kind == cfkOperator ? "OPERATOR" : f.Kind == cfkInput ? "INPUT" : "";
        if (fieldTag.empty()) continue;
        XmlNode field = e.appendChild(fieldTag, f.Text);
        if (f.Kind == cfkOperator) field.setAttr("key", f.Key);
        else if (f.Kind == cfkInput) field.setAttr("stored-as", std::to_string(f.StoredAs));
        else {
            field.setAttr("key", f.Key);
            // For key fields 8 is the one value stored; with any other the attribute is left out
            // and reads back as 0.
            if (f.StoredAs == 8) field.setAttr("stored-as", "8");
        }
    }
}

void TFilterTemplate::AddCondition(const TConditionItem& item) {
    XmlNode condition = WritablePart("CONDITION");
    std::string tag = item.Tag;
    if (tag.empty() && item.Kind <= cikOr) tag = item.Kind == cikUnion ? "UNION" : item.Kind == cikAnd ? "AND" : "OR";
    // Checked before the child is appended, so a refused item leaves no half-made condition.
    if (tag.empty()) throw ETemplateError("Error in template definition.");
    condition.appendChild(tag);
    SetCondition(GetConditionCount() - 1, item);
}

void TFilterTemplate::DeleteCondition(int index) {
    WritableRoot();
    XmlNode e = ConditionElement(index);
    if (!e) ListIndexError(index);
    // conditions_ needs no change, as it holds items in the order they were read and not by index.
    e.remove();
}

void TFilterTemplate::MoveCondition(int from, int to) {
    WritableRoot();
    XmlNode condition = Part("CONDITION");
    XmlNode e = ConditionElement(from);
    if (!condition || !e) ListIndexError(from);
    // Unlinking first means that "to" counts positions without the moved element. Moving 0 to 1 in
    // A B C looks up index 1 in B C, finds C and gives B A C. An index with no element moves it to
    // the end.
    xmlUnlinkNode(e.raw());
    MoveBefore(condition, e, ConditionElement(to));
}

void TFilterTemplate::ClearConditions() {
    WritableRoot();
    if (XmlNode condition = Part("CONDITION"))
        for (XmlNode c : condition.children()) c.remove();
}

void TFilterTemplate::SetSQL(std::string_view text) { SetCDATAText(WritablePart("SQL"), text); }

bool TFilterTemplate::HasParameters() {
    const XmlNode condition = Part("CONDITION");
    if (!condition) return false;
    for (const XmlNode& e : condition.children()) {
        // Read directly and not through GetCondition, which would add an item to conditions_ with
        // every check.
        const TConditionItem item = ReadConditionItem(e);
        for (size_t i = 0; i < item.Fields.size(); ++i) {
            const TConditionItemField& f = item.Fields[i];
            if (f.Kind == cfkInput && TrimWhiteSpace(f.Text).empty()) {
                // The operators EMPTY and NOT_EMPTY take no value, so a blank input right after
                // one of them is not an open parameter.
                const bool mayBeEmpty = i > 0 && item.Fields[i - 1].Kind == cfkOperator &&
                                        (item.Fields[i - 1].Key == "EMPTY" || item.Fields[i - 1].Key == "NOT_EMPTY");
                if (!mayBeEmpty) return true;
            }
            TRPL_KEY key;
            // A key made of another "$" name is parsed to zeros, so it counts as a parameter still
            // to be filled in.
            if (f.Kind == cfkKey && (ParseKey(f.Key, key), key.IsEmpty())) return true;
        }
    }
    return false;
}

// Kind, caption and width are not compared, so a column is found again after it was renamed or
// resized. The first match wins.
TFilterColumn* TFilterTemplate::FindColumn(const TFilterColumn& column) {
    for (int i = 0; i < GetColumnCount(); ++i) {
        TFilterColumn& c = GetColumn(i);
        if (c.Tag == column.Tag && c.SubKind == column.SubKind && c.Key == column.Key && c.SecondKey == column.SecondKey)
            return &c;
    }
    return nullptr;
}

// Ends the life of every column and condition handed out so far; references to them must not be
// used afterwards.
void TFilterTemplate::ClearCache() {
    columns_.clear();
    conditions_.clear();
}

}  // namespace kx
