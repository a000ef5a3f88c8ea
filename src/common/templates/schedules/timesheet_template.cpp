/*
 * Reads and edits a TIMESHEET document kept by the TTemplate base, and converts the short texts
 * stored in it to and from values. Statements sit as CDATA under GROUPS and ITEMS, view settings
 * as attributes of STYLE, and user parameters under PARAMETERS. Reading without a root gives empty
 * results, while the methods that add statements or change STYLE throw ETemplateError, so a root
 * has to exist before them. The free functions at the end do not touch the document; they parse
 * the date, form, insert and key texts that callers take from it.
 */
#include "common/templates/schedules/timesheet_template.h"

#include <array>
#include <cctype>
#include <charconv>

#include "common/text/date_time_utils.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"
#include "common/text/time_utils.h"
#include "common/xml/xml_utils.h"

namespace kx {

namespace {

// The position is the kind number, so the order must not change. SELECT stands at 1 and 7 and
// INSERT at 4 and 12: only the parent element tells the group part from the item part.
constexpr std::array<std::string_view, kTimeSheetDefinitionKinds> kDefinitionNames{
    "GROUPS",      "SELECT",        "GROUP_UPD_TEXT",  "GROUP_DEL", "INSERT",    "GROUP_FORM", "ITEMS",
    "SELECT",      "ITEM_UPD_TEXT", "ITEM_UPD_TIME",   "ITEM_CHNG_GROUP", "ITEM_DEL", "INSERT", "ITEM_FORM"};
constexpr std::array<std::string_view, 7> kViewNames{"", "day", "week", "month", "year", "timeline", "sheet"};
// The positions are the case numbers in DateFromInitText; a macro moved here would silently select
// another date there.
constexpr std::array<std::string_view, 10> kDateMacros{"$TODAY",     "$THISWEEK", "$THISMONTH", "$THISYEAR",
                                                       "$NEXTWEEK",  "$NEXTMONTH", "$NEXTYEAR", "$PASTWEEK",
                                                       "$PASTMONTH", "$PASTYEAR"};
constexpr const char* kNoKind = "No template kind specified.";

// Trims the left side only, so trailing blanks of a statement survive. The cast is needed because
// isspace is undefined for negative char values.
std::string_view TrimLeftIsSpace(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    return text;
}

std::string CData(const XmlNode& element) { return FindCDATASection(element).value_or(std::string()); }

// The whole text must be a number: "12" gives 12, but "12a", "+12", an empty text and a value
// beyond 64 bits all give 0.
int64_t ToInt(std::string_view text) {
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() ? value : 0;
}

}  // namespace

std::string_view TimeSheetDefinitionName(int kind) {
    return kind >= 0 && kind < kTimeSheetDefinitionKinds ? kDefinitionNames[kind] : std::string_view();
}

int TTimeSheetTemplate::count(std::string_view path) const {
    return HasRoot() ? static_cast<int>(Root().select(path).size()) : 0;
}

int TTimeSheetTemplate::GetGroupSelectCount() const { return count("GROUPS/SELECT"); }
int TTimeSheetTemplate::GetGroupInsertCount() const { return count("GROUPS/INSERT"); }
int TTimeSheetTemplate::GetItemSelectCount() const { return count("ITEMS/SELECT"); }
int TTimeSheetTemplate::GetItemInsertCount() const { return count("ITEMS/INSERT"); }

// The element is written on every call, null when nothing is found, so a caller can tell a missing
// statement from an empty one and never keeps an old node.
std::string TTimeSheetTemplate::statement(std::string_view path, int index, XmlNode* element) const {
    XmlNode found;
    if (HasRoot() && index >= 0) {
        const std::vector<XmlNode> nodes = Root().select(path);
        if (static_cast<size_t>(index) < nodes.size()) found = nodes[static_cast<size_t>(index)];
    }
    if (element) *element = found;
    // The trimmed view points into the temporary string from CData, so it has to be copied within
    // this same expression.
    return found ? std::string(TrimLeftIsSpace(CData(found))) : std::string();
}

std::string TTimeSheetTemplate::GetGroupSelect(int index, XmlNode* element) const {
    return statement("GROUPS/SELECT", index, element);
}
std::string TTimeSheetTemplate::GetGroupInsert(int index, XmlNode* element) const {
    return statement("GROUPS/INSERT", index, element);
}
std::string TTimeSheetTemplate::GetItemSelect(int index, XmlNode* element) const {
    return statement("ITEMS/SELECT", index, element);
}
std::string TTimeSheetTemplate::GetItemInsert(int index, XmlNode* element) const {
    return statement("ITEMS/INSERT", index, element);
}

// Appends without looking for an equal statement; the container is created on first use.
XmlNode TTimeSheetTemplate::addStatement(std::string_view container, std::string_view name, std::string_view text) {
    if (!HasRoot()) throw ETemplateError(kNoKind);
    XmlNode element = SelectOrCreateElement(Root(), container).appendChild(name);
    SetCDATAText(element, text);
    return element;
}

XmlNode TTimeSheetTemplate::AddGroupSelect(std::string_view text) { return addStatement("GROUPS", "SELECT", text); }
XmlNode TTimeSheetTemplate::AddGroupInsert(std::string_view text) { return addStatement("GROUPS", "INSERT", text); }
XmlNode TTimeSheetTemplate::AddItemSelect(std::string_view text) { return addStatement("ITEMS", "SELECT", text); }
XmlNode TTimeSheetTemplate::AddItemInsert(std::string_view text) { return addStatement("ITEMS", "INSERT", text); }

// Always appends, even if parent already has a part of this kind; GetDefinitionPart reads just the
// first. An unknown kind gives a null node, as a null parent does.
XmlNode TTimeSheetTemplate::AddDefinitionPart(int kind, XmlNode parent, std::string_view text) {
    const std::string_view name = TimeSheetDefinitionName(kind);
    if (!parent || name.empty()) return {};
    XmlNode element = parent.appendChild(name);
    SetCDATAText(element, text);
    return element;
}

std::string TTimeSheetTemplate::GetDefinitionPart(const XmlNode& parent, int kind) const {
    const std::string_view name = TimeSheetDefinitionName(kind);
    if (!parent || name.empty()) return {};
    const XmlNode child = parent.child(name);
    return child ? std::string(TrimIsSpaceView(CData(child))) : std::string();
}

XmlNode TTimeSheetTemplate::style() const { return HasRoot() ? Root().child("STYLE") : XmlNode(); }

std::string TTimeSheetTemplate::GetStyleAttribute(std::string_view name) const {
    const XmlNode s = style();
    return s ? s.attr(name) : std::string();
}

// Removing from a template without STYLE returns early, so that clearing a setting does not leave
// an empty STYLE element behind.
void TTimeSheetTemplate::SetStyleAttribute(std::string_view name, std::string_view value, bool remove) {
    if (!HasRoot()) throw ETemplateError(kNoKind);
    XmlNode s = style();
    if (!s) {
        if (remove) return;
        s = Root().appendChild("STYLE");
    }
    if (remove) s.removeAttr(name);
    else s.setAttr(name, value);
}

int TTimeSheetTemplate::GetView() const { return ViewFromText(GetStyleAttribute("view")); }

// View 0 and numbers out of range have an empty name, which removes the attribute; GetView then
// reads 0 again.
void TTimeSheetTemplate::SetView(int view) {
    const std::string_view name = TimeSheetViewName(view);
    SetStyleAttribute("view", name, name.empty());
}

std::string TTimeSheetTemplate::GetInitDate() const { return GetStyleAttribute("initdate"); }

void TTimeSheetTemplate::SetInitDate(std::string_view text) { SetStyleAttribute("initdate", text, text.empty()); }

int TTimeSheetTemplate::GetRangeMode() const {
    return static_cast<int>(ToInt(TrimIsSpaceView(GetStyleAttribute("rangemode"))));
}

// Off is stored as a missing attribute, not as "0"; GetRangeMode turns the missing text into 0.
void TTimeSheetTemplate::SetRangeMode(bool on) { SetStyleAttribute("rangemode", "1", !on); }

// CDATA wins; the plain element text is used only when the CDATA is missing or blank.
std::string TTimeSheetTemplate::GetHint() const {
    const XmlNode s = style();
    const XmlNode hint = s ? s.child("HINT") : XmlNode();
    if (!hint) return {};
    const std::string text(TrimIsSpaceView(CData(hint)));
    return text.empty() ? std::string(TrimIsSpaceView(hint.text())) : text;
}

// An empty text removes HINT but leaves STYLE, which may hold the view and date attributes.
void TTimeSheetTemplate::SetHint(std::string_view text) {
    if (!HasRoot()) throw ETemplateError(kNoKind);
    XmlNode s = style();
    if (text.empty()) {
        if (s)
            if (XmlNode hint = s.child("HINT")) hint.remove();
        return;
    }
    if (!s) s = Root().appendChild("STYLE");
    SetCDATAText(SelectOrCreateElement(s, "HINT"), text);
}

// Without a root this does nothing, unlike the statement and style setters, which throw.
void TTimeSheetTemplate::SetParameter(std::string_view name, TQueryParam& param) {
    if (!HasRoot()) return;
    XmlNode params = Root().child("PARAMETERS");
    XmlNode element;
    // Compared as attributes, not inside an XPath text: any name is found.
    if (params)
        for (const XmlNode& p : params.children("PARAMETER"))
            if (p.attr("name") == name) {
                element = p;
                break;
            }
    if (!element) {
        // PARAMETERS is created only when a parameter is really appended, so there is no empty
        // container otherwise.
        if (!params) params = Root().appendChild("PARAMETERS");
        element = params.appendChild("PARAMETER");
    }
    WriteQueryParam(element, param);
}

TQueryParamList TTimeSheetTemplate::GetParameters() const {
    const XmlNode params = HasRoot() ? Root().child("PARAMETERS") : XmlNode();
    return params ? ReadQueryParamList(params) : TQueryParamList();
}

int ViewFromText(std::string_view text) {
    const std::string lower = AsciiLowerCase(text);
    for (size_t i = 0; i < kViewNames.size(); ++i)
        if (lower == kViewNames[i]) return static_cast<int>(i);
    return 0;
}

std::string_view TimeSheetViewName(int view) {
    return view > 0 && view < static_cast<int>(kViewNames.size()) ? kViewNames[view] : std::string_view();
}

std::string_view TimeSheetDateMacro(int index) {
    return index >= 0 && index < static_cast<int>(kDateMacros.size()) ? kDateMacros[index] : std::string_view();
}

int IndexOfDateMacro(std::string_view text) {
    for (size_t i = 0; i < kDateMacros.size(); ++i)
        if (text == kDateMacros[i]) return static_cast<int>(i);
    return -1;
}

// Text without a leading "$" goes to the date parser. Relative macros first shift now and then go
// back to the start of the period: "$NEXTWEEK" takes the start of the week seven days ahead,
// "$PASTYEAR" the start of the year twelve months back. Taking now as an argument lets one moment
// serve for the whole calculation.
TDateTime DateFromInitText(std::string_view text, TDateTime now) {
    if (text.empty()) return now;
    if (text.front() != '$') return DEF_DateTimeFormatToDateTime(text);
    const TDateTime today = static_cast<double>(DatePart(now));
    switch (IndexOfDateMacro(text)) {
    case 0: return today;
    case 1: return StartOfWeek(now);
    case 2: return StartOfMonth(now);
    case 3: return StartOfYear(now);
    case 4: return StartOfWeek(now + 7);
    case 5: return StartOfMonth(IncMonth(now, 1));
    case 6: return StartOfYear(IncMonth(now, 12));
    case 7: return StartOfWeek(now - 7);
    case 8: return StartOfMonth(IncMonth(now, -1));
    case 9: return StartOfYear(IncMonth(now, -12));
    default: return now;
    }
}

TDateTime DateFromInitText(std::string_view text) { return DateFromInitText(text, Now()); }

TTimeSheetForm ParseTimeSheetForm(std::string_view text) {
    TTimeSheetForm form;
    // The parameters are cut off first, because they may contain commas that would otherwise be
    // counted as field separators.
    const size_t question = text.find('?');
    if (question != std::string_view::npos) {
        form.Params = std::string(text.substr(question + 1));
        text = text.substr(0, question);
    }
    std::array<std::string_view, 3> parts{};
    size_t part = 0;
    // At most three commas are split off, so further commas stay in the name:
    // "1,loc,usr,a,b?x=1,y=2" gives location "loc", user "usr", name "a,b" and parameters
    // "x=1,y=2".
    while (part < parts.size()) {
        const size_t comma = text.find(',');
        if (comma == std::string_view::npos) break;
        parts[part++] = text.substr(0, comma);
        text = text.substr(comma + 1);
    }
    // text is now the flag alone (no comma) or the remainder: the name.
    if (part == 0) {
        form.UseForm = text == "1";
        return form;
    }
    form.UseForm = parts[0] == "1";
    // Shorter forms are accepted: "1,loc" sets the location alone and "1,loc,usr" adds the user;
    // the fields not given stay empty.
    if (part == 1) {
        form.Location = std::string(text);
    } else if (part == 2) {
        form.Location = std::string(parts[1]);
        form.User = std::string(text);
    } else {
        form.Location = std::string(parts[1]);
        form.User = std::string(parts[2]);
        form.Name = std::string(text);
    }
    return form;
}

// Location, user and name are written together, empty ones included, so that each keeps its
// position when parsed: location "loc" alone gives "1,loc,,". Without a location none of the three
// is written.
std::string TimeSheetFormText(const TTimeSheetForm& form) {
    std::string text = form.UseForm ? "1" : "0";
    if (!form.Location.empty()) text += "," + form.Location + "," + form.User + "," + form.Name;
    if (!form.Params.empty()) text += "?" + form.Params;
    return text;
}

// The first "///" divides the text and later ones belong to the statement. HasStatement stays true
// for "a=1///", where the statement is empty but the marker is present. The header is kept
// untrimmed.
TTimeSheetInsert SplitTimeSheetInsert(std::string_view text) {
    TTimeSheetInsert insert;
    const size_t marker = text.find("///");
    if (marker == std::string_view::npos) {
        insert.Header = std::string(text);
        return insert;
    }
    insert.Header = std::string(text.substr(0, marker));
    insert.Statement = TrimIsSpaceView(text.substr(marker + 3));
    insert.HasStatement = true;
    return insert;
}

bool KeyIsEmpty(const TRPL_KEY& key) { return key.IsEmpty(); }

bool KeysEqual(const TRPL_KEY& a, const TRPL_KEY& b) { return a == b; }

// Splits at the first comma and trims both halves: "3, 15" gives 3 and 15, but "3,15,2" gives 3
// and 0, since "15,2" is not a whole number.
TRPL_KEY ParseKeyPair(std::string_view text) {
    const size_t comma = text.find(',');
    if (comma == std::string_view::npos) return {};
    return {ToInt(TrimIsSpaceView(text.substr(0, comma))), ToInt(TrimIsSpaceView(text.substr(comma + 1)))};
}

}  // namespace kx
