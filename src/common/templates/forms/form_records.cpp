/*
 * Converts XML elements of a form into records and back, for field mappings, scripts and events,
 * and scans script text for the names it depends on. Each reader first resets its record, so
 * nothing from an earlier element remains, and returns false for an empty node. The writers change
 * an existing element in place: they drop the attributes or children that could be stale and then
 * write the current values. ParseScriptDependencies works on plain text alone, splitting it into
 * words that the helpers before it search for an ORDER directive and for "$" names.
 */
#include "common/templates/forms/form_records.h"

#include <libxml/tree.h>

#include <algorithm>
#include <array>
#include <charconv>

#include "common/text/text_case.h"
#include "common/xml/xml_utils.h"

namespace kx {

namespace {

// The position is the value of Selection.Kind, used in both directions: "sql" is 1 and "curr" is
// 6. Reordering the list would change the meaning of existing records.
constexpr std::array<std::string_view, 7> kSelectionKinds{"", "sql", "flt", "qry", "bkm", "srch", "curr"};
// Attributes of a filled form that a stored template never carries.
constexpr std::array<std::string_view, 3> kFilledFormAttributes{"not-exists", "def-null", "right"};
// The attributes WriteUserFormMapping owns.
constexpr std::array<std::string_view, 18> kMappingAttributes{
    "kind",     "source",     "index",       "key_db",  "key_id",   "title",
    "barcode_type", "formatted", "data_part", "destination", "src-kind", "src-name",
    "src-sec",  "sel_c-data", "sel_place",   "is_array", "selected_column_name", "reg_type_id"};

// Missing, malformed or overflowing text gives 0, and so does a number with anything after it.
int64_t Int64Attr(const XmlNode& element, std::string_view name) {
    const std::string text = element.attr(name);
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() ? value : 0;
}

}  // namespace

void RemoveAllChildNodes(const XmlNode& element) {
    if (!element) return;
    // Taking the last child until none is left avoids stepping on from a freed node. Attributes
    // are kept, but any wrapper around a child is dangling afterwards.
    while (xmlNode* last = element.raw()->last) {
        xmlUnlinkNode(last);
        xmlFreeNode(last);
    }
}

void ClearUserFormMapping(TUserFormMapping& mapping, bool keepElementAndTag) {
    TUserFormMapping empty;
    // The kept members are copied into the fresh record before the assignment below wipes the old
    // one.
    if (keepElementAndTag) {
        empty.Element = mapping.Element;
        empty.Tag = mapping.Tag;
    }
    mapping = std::move(empty);
}

void ClearScriptData(TScriptData& script) { script = TScriptData(); }

void ClearEventExtraData(TUserFormEventExtraData& event, bool keepTag) {
    TUserFormEventExtraData empty;
    if (keepTag) empty.Tag = event.Tag;
    event = std::move(empty);
}

// SourceField is filled only from a source with a dot, so "OBJECT.FIELD" can be valid while
// "OBJECT" alone cannot.
bool IsValidUserFormMapping(const TUserFormMapping& m) {
    return m.Element && !m.Tag.empty() && !m.SourceField.empty();
}

bool IsValidEventExtraData(const TUserFormEventExtraData& e) {
    return !e.Tag.empty() && !e.Event.empty() && !e.Command.empty();
}

bool IsEmptyKey(const TRPL_KEY& key) { return key.IsEmpty(); }

// Two mappings are the same when they point to the same data; tag, title and format are not
// compared.
bool SameMapping(const TUserFormMapping& a, const TUserFormMapping& b) {
    return a.Kind == b.Kind && a.Source == b.Source && a.Key == b.Key && a.Index == b.Index;
}

bool ReadUserFormMapping(const XmlNode& element, TUserFormMapping& m) {
    ClearUserFormMapping(m);
    if (!element || !element.isElement()) return false;
    m.Element = element;
    m.Tag = element.name();
    m.Kind = element.attr("kind") == "sql" ? 1 : 0;
    m.Source = element.attr("source");
    // The first dot splits the source: "A.B.C" gives the object "A" and the field "B.C". Without a
    // dot the whole text is the object, and the final validity test returns false although the
    // record is filled.
    const size_t dot = m.Source.find('.');
    m.SourceObject = m.Source.substr(0, dot);
    if (dot != std::string::npos) m.SourceField = m.Source.substr(dot + 1);
    if (!element.attr("not-exists").empty()) m.Flag = ufmNotExists;
    else if (element.attr("def-null") == "1") m.Flag = ufmDefNull;
    const std::string right = element.attr("right");
    // Tested last, so a "right" of n-sel or n-upd replaces a flag set from not-exists or def-null.
    if (right == "n-sel") m.Flag = ufmNoSelect;
    else if (right == "n-upd") m.Flag = ufmNoUpdate;
    m.Index = GetAttributeInt(element, "index", 0);
    m.Key = {Int64Attr(element, "key_db"), Int64Attr(element, "key_id")};
    m.RegTypeId = GetAttributeInt(element, "reg_type_id", 0);
    m.Title = element.attr("title");
    m.BarcodeType = element.attr("barcode_type");
    m.Formatted = element.attr("formatted");
    m.DataPart = AsciiLowerCase(element.attr("data_part"));
    m.Destination = GetAttributeInt(element, "destination", 0);
    const std::string srcKind = AsciiLowerCase(element.attr("src-kind"));
    // A missing attribute matches the empty entry at 0, and an unknown word leaves the 0 set by
    // the reset.
    for (size_t i = 0; i < kSelectionKinds.size(); ++i)
        if (srcKind == kSelectionKinds[i]) m.Selection.Kind = static_cast<uint8_t>(i);
    m.Selection.Name = element.attr("src-name");
    m.Selection.Sec = element.attr("src-sec");
    m.SelCondData = GetAttributeBase64(element, "sel_c-data");
    m.SelPlace = GetAttributeBase64(element, "sel_place");
    m.IsArray = GetAttributeInt(element, "is_array", 0) != 0;
    m.SelectedColumnName = element.attr("selected_column_name");
    return IsValidUserFormMapping(m);
}

bool WriteUserFormMapping(const TUserFormMapping& m, XmlNode element) {
    // Clearing first lets the code below skip default values: an index of 0 or an empty title
    // leaves no old attribute behind. Attributes outside the two lists are untouched, and so are
    // the element's name and content.
    for (std::string_view name : kMappingAttributes) element.removeAttr(name);
    for (std::string_view name : kFilledFormAttributes) element.removeAttr(name);
    // The reader takes anything but "sql" as kind 0, so a kind above 1, written without the
    // attribute, comes back as 0.
    if (m.Kind <= 1) element.setAttr("kind", m.Kind == 0 ? "specific" : "sql");
    element.setAttr("source", m.Source);
    if (m.Index != 0) element.setAttr("index", std::to_string(m.Index));
    // Both halves of the key are written together, even if one of them is 0.
    if (!m.Key.IsEmpty()) {
        element.setAttr("key_db", std::to_string(m.Key.DbID));
        element.setAttr("key_id", std::to_string(m.Key.ID));
    }
    SetOrRemoveAttribute(element, "title", m.Title);
    SetOrRemoveAttribute(element, "barcode_type", m.BarcodeType);
    SetOrRemoveAttribute(element, "formatted", m.Formatted);
    SetOrRemoveAttribute(element, "data_part", m.DataPart);
    if (m.Destination != 0) element.setAttr("destination", std::to_string(m.Destination));
    // A selection needs both a kind and a name; without either, none of its three attributes is
    // written. The bound check keeps the index below inside kSelectionKinds.
    if (m.Selection.Kind != 0 && m.Selection.Kind < kSelectionKinds.size() && !m.Selection.Name.empty()) {
        element.setAttr("src-kind", kSelectionKinds[m.Selection.Kind]);
        element.setAttr("src-name", m.Selection.Name);
        SetOrRemoveAttribute(element, "src-sec", m.Selection.Sec);
    }
    SetOrRemoveAttribute(element, "sel_c-data",
                         m.SelCondData.empty() ? std::string() : EncodeBase64Text(m.SelCondData));
    SetOrRemoveAttribute(element, "sel_place", m.SelPlace.empty() ? std::string() : EncodeBase64Text(m.SelPlace));
    SetOrRemoveAttribute(element, "is_array", m.IsArray ? "1" : "");
    SetOrRemoveAttribute(element, "selected_column_name", m.SelectedColumnName);
    return true;
}

bool ReadScriptData(const XmlNode& element, TScriptData& s) {
    ClearScriptData(s);
    if (!element || !element.isElement()) return false;
    s.Element = element;
    const std::string tag = element.name();
    // The tag chooses the group: PASS is kind 1 and has an order, SIMPLE is kind 2, 3 or 4 by its
    // "kind" attribute, with 4 for any other word. Another tag returns false with just Element
    // set.
    if (tag == "PASS") {
        s.Kind = 1;
        s.Order = GetAttributeInt(element, "order", 0);
    } else if (tag == "SIMPLE") {
        const std::string kind = element.attr("kind");
        s.Kind = kind == "num" ? 2 : kind == "expr" ? 3 : 4;
    } else {
        return false;
    }
    s.Name = element.attr("name");
    s.Text = ReadCDATAText(element);
    if (const XmlNode depency = element.child("DEPENCY")) {
        // Each name is followed by a comma and the last comma is taken off again, so two DEPEND
        // children A and B give "A,B".
        for (const XmlNode& depend : depency.children("DEPEND")) s.Depends += depend.text() + ",";
        if (!s.Depends.empty()) s.Depends.pop_back();
    }
    return true;
}

// The element's name is not changed, so it must already be PASS for kind 1 and SIMPLE for the
// others; ReadScriptData goes by that name.
void WriteScriptData(const TScriptData& s, XmlNode element) {
    element.setAttr("name", s.Name);
    if (s.Kind == 1) {
        element.removeAttr("kind");
        element.setAttr("order", std::to_string(s.Order));
    } else {
        element.removeAttr("order");
        element.setAttr("kind", s.Kind == 2 ? "num" : s.Kind == 3 ? "expr" : "txt");
    }
    // Removes the old DEPENCY list along with the text, so it is gone even when Depends is empty
    // and is not doubled when it is not.
    RemoveAllChildNodes(element);
    SetCDATAText(element, s.Text);
    if (s.Depends.empty()) return;
    XmlNode depency = element.appendChild("DEPENCY");
    size_t start = 0;
    while (start <= s.Depends.size()) {
        size_t end = s.Depends.find(',', start);
        if (end == std::string::npos) end = s.Depends.size();
        // Empty names are skipped: "A,,B" writes two DEPEND elements.
        if (end > start) depency.appendChild("DEPEND", s.Depends.substr(start, end - start));
        start = end + 1;
    }
}

bool ReadEventExtraData(const XmlNode& element, TUserFormEventExtraData& e) {
    ClearEventExtraData(e);
    if (!element || !element.isElement()) return false;
    e.Tag = element.name();
    e.Event = AsciiLowerCase(element.attr("event"));
    e.Command = element.attr("command");
    e.Alias = element.attr("alias");
    // Walks the raw libxml2 nodes because the node type decides. A CDATA section replaces any
    // PARAM texts gathered before it and ends the loop; otherwise the PARAM texts are joined with
    // CR LF.
    for (xmlNode* child = element.raw()->children; child; child = child->next) {
        if (child->type == XML_CDATA_SECTION_NODE) {
            e.Params = child->content ? reinterpret_cast<const char*>(child->content) : "";
            e.ParamsInCDATA = true;
            break;
        }
        if (child->type == XML_ELEMENT_NODE && XmlNode(child).name() == "PARAM")
            e.Params += (e.Params.empty() ? "" : "\r\n") + XmlNode(child).text();
    }
    return IsValidEventExtraData(e);
}

namespace {

// Expects an upper-cased word, as ParseScriptDependencies supplies.
bool IsPascalHeaderEnd(const std::string& word) {
    static constexpr std::array<std::string_view, 6> kWords{"TYPE", "CONST", "VAR", "FUNCTION", "PROCEDURE", "BEGIN"};
    return std::find(kWords.begin(), kWords.end(), word) != kWords.end();
}

// The first ORDER directive: index of its first word and of its number
// word; -1, -1 when there is none.
std::pair<int, int> FindOrderDirective(const std::vector<std::string>& words) {
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        // The comment mark may stand apart or be joined to ORDER, which shifts the number: "//
        // ORDER 5" gives 0 and 2, "{ORDER 5}" gives 0 and 1.
        if ((w == "//" || w == "{") && i + 2 < words.size() && words[i + 1] == "ORDER")
            return {static_cast<int>(i), static_cast<int>(i + 2)};
        if ((w == "//ORDER" || w == "{ORDER") && i + 1 < words.size())
            return {static_cast<int>(i), static_cast<int>(i + 1)};
    }
    return {-1, -1};
}

int DirectiveNumber(std::string word) {
    // The closing brace may be attached to the number, so "5}" is read as 5. Anything else that is
    // not a whole number gives -1.
    if (!word.empty() && word.back() == '}') word.pop_back();
    int value = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    return !word.empty() && ec == std::errc() && end == word.data() + word.size() ? value : -1;
}

void CollectMacros(const std::string& word, std::vector<std::string>& names) {
    // A name runs over digits, capital letters and underscores, so "$A+$B_1" yields "A" and "B_1".
    // A "$" with no such character after it is skipped, and a name already in the list is not
    // added again.
    for (size_t pos = word.find('$'); pos != std::string::npos; pos = word.find('$', pos + 1)) {
        size_t end = pos + 1;
        while (end < word.size() && (std::isdigit(static_cast<unsigned char>(word[end])) ||
                                     (word[end] >= 'A' && word[end] <= 'Z') || word[end] == '_'))
            ++end;
        const std::string name = word.substr(pos + 1, end - pos - 1);
        if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
}

}  // namespace

void ParseScriptDependencies(std::string_view script, std::vector<std::string>& names, int& order) {
    order = -1;
    names.clear();
    // The prefix is compared with its exact case, on the text before it is upper-cased. Other
    // scripts are scanned to the end.
    const bool pascal = script.rfind("PascalScript:", 0) == 0;
    std::vector<std::string> words;
    bool orderSet = false;
    size_t start = 0;
    while (start < script.size()) {
        size_t end = script.find('\n', start);
        if (end == std::string_view::npos) end = script.size();
        const std::string line = AsciiUpperCase(script.substr(start, end - start));
        start = end + 1;
        // Words pile up over all lines, so a directive may continue on the next line; lineStart
        // marks where the words of the current line begin.
        const size_t lineStart = words.size();
        size_t pos = 0;
        while (pos < line.size()) {
            const size_t wordEnd = line.find_first_of(" \t\r", pos);
            const size_t stop = wordEnd == std::string::npos ? line.size() : wordEnd;
            if (stop > pos) words.push_back(line.substr(pos, stop - pos));
            pos = stop + 1;
        }
        const auto [first, number] = FindOrderDirective(words);
        // A directive counts once a word follows its number.
        if (!orderSet && number >= 0 && static_cast<size_t>(number) + 1 < words.size()) {
            order = DirectiveNumber(words[static_cast<size_t>(number)]);
            // Set even if the number was unreadable, so the first complete directive decides and a
            // later one cannot replace its -1.
            orderSet = true;
        }
        bool stop = false;
        for (size_t i = lineStart; i < words.size() && pascal && !stop; ++i) stop = IsPascalHeaderEnd(words[i]);
        // The line with the first declaration or BEGIN is dropped as a whole, including "$" names
        // ahead of that word. An ORDER directive completed on it has already been taken above.
        if (stop) break;
        for (size_t i = lineStart; i < words.size(); ++i) {
            // The words from the comment mark to the number belong to the directive and are not
            // searched for names.
            const bool inDirective = first >= 0 && i >= static_cast<size_t>(first) &&
                                     i <= static_cast<size_t>(number);
            if (!inDirective) CollectMacros(words[i], names);
        }
    }
    // Gives a result that does not depend on where in the script the names occur.
    std::sort(names.begin(), names.end());
}

}  // namespace kx
