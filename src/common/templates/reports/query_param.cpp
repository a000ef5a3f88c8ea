#include "common/templates/reports/query_param.h"

#include <libxml/tree.h>

#include <array>
#include <cmath>

#include "common/logging/errors.h"
#include "common/text/date_format.h"
#include "common/text/float_format.h"
#include "common/text/text_case.h"
#include "common/text/time_utils.h"
#include "common/text/whole_number.h"
#include "common/xml/xml_document.h"
#include "common/xml/xml_utils.h"

namespace kx {

namespace {

constexpr std::array<std::string_view, kQueryParamTypeCount> kTypeNames = {
    "string", "string-set", "text", "integer", "float", "date", "time", "datetime", "sql"};
constexpr std::array<std::string_view, 5> kStyleNames = {"simple", "fixed", "radio", "set", "set_one"};

template <size_t N>
uint8_t IndexOfName(const std::array<std::string_view, N>& names, std::string_view name) {
    const std::string lower = AsciiLowerCase(name);
    for (size_t i = 0; i < N; ++i)
        if (names[i] == lower) return static_cast<uint8_t>(i);
    return 0;
}

std::string Replaced(std::string text, std::string_view from, std::string_view to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Line breaks as the literal texts the stored documents carry.
std::string LiteralBreaks(std::string text) { return Replaced(Replaced(std::move(text), "\r", "&#13;"), "\n", "&#10;"); }

void SetNonZeroOrRemove(XmlNode& e, std::string_view name, const std::string& value) {
    if (value.empty() || value == "0") e.removeAttr(name);
    else e.setAttr(name, value);
}

bool IsOptionGroup(std::string_view name) { return name.rfind("SELECT_", 0) == 0; }

TQueryParamEnum ReadEnum(const XmlNode& e) {
    TQueryParamEnum item;
    item.Value = e.attr("value");
    item.Selected = e.attr("selected") == "1";
    for (XmlNode c = XmlNode(e.raw()->children); c; c = XmlNode(c.raw()->next))
        if (c.isText()) item.Text += c.text();
    for (const XmlNode& col : e.children("COL")) item.Cols.emplace_back(col.attr("name"), col.text());
    return item;
}

void WriteEnum(XmlNode parent, const TQueryParamEnum& item) {
    XmlNode e = parent.appendChild("ENUM");
    e.setAttr("value", item.Value);
    if (item.Selected) e.setAttr("selected", "1");
    e.appendText(item.Text);
    for (const auto& [name, text] : item.Cols) e.appendChild("COL", text).setAttr("name", name);
}

void RemoveChildren(XmlNode e, std::string_view name) {
    for (XmlNode c : e.children(name)) c.remove();
}

const FormatSettings& Regional() {
    static thread_local std::shared_ptr<const FormatSettings> keep;
    keep = RegionalSettings();
    return *keep;
}

// Reads an entered text of a date or time type; false when it does not convert.
bool ReadDateTimeText(std::string_view text, TDateTime& value) {
    return TryStrToDateTime(text, value, Regional());
}

std::string WireDateTime(int type, TDateTime value) {
    switch (type) {
        case qptDate: return FormatDateTime("yyyy-mm-dd", value, InvariantSettings());
        case qptTime: return FormatDateTime("hh:nn:ss", value, InvariantSettings());
        default: return FormatDateTime("yyyy-mm-dd hh:nn:ss", value, InvariantSettings());
    }
}

}  // namespace

std::string_view QueryParamTypeName(int type) {
    return type >= 0 && type < kQueryParamTypeCount ? kTypeNames[type] : kTypeNames[0];
}
uint8_t QueryParamTypeFromName(std::string_view name) { return IndexOfName(kTypeNames, name); }
std::string_view QueryParamEnumStyleName(int style) {
    return style >= 0 && style < 5 ? kStyleNames[style] : kStyleNames[0];
}
uint8_t QueryParamEnumStyleFromName(std::string_view name) { return IndexOfName(kStyleNames, name); }

TQueryParam ReadQueryParam(const XmlNode& e) {
    TQueryParam p;
    p.Type = QueryParamTypeFromName(e.attr("kind"));
    p.Special = AsciiUpperCase(e.attr("special"));
    p.Name = e.attr("name");
    p.Alias = e.attr("alias");
    p.Description = e.attr("description");
    if (p.Type == qptSql) p.Value = ReadCDATAText(e);  // XML keeps LF only
    else p.Value = e.attr("value");
    p.ValueAlias = e.attr("value_alias");
    p.Formatted = e.attr("formatted");
    p.DtFormat = e.attr("dtformat");
    p.DtHelper = WholeNumberOr(e.attr("dthelper"), 0);
    p.Hidden = e.attr("hidden") == "1";
    p.AllowEmpty = e.attr("allow_empty");
    p.Separator = e.attr("separator");
    p.Operator = e.attr("operator");
    if (XmlNode sql = e.child("SQL_EXPR")) p.SqlExpr = sql.text();
    p.EnumStyle = QueryParamEnumStyleFromName(e.attr("enum_style"));
    p.EnumSetHeight = WholeNumberOr(e.attr("enum_set_height"), 0);
    for (const XmlNode& item : e.children("ENUM")) p.EnumItems.push_back(ReadEnum(item));
    for (const XmlNode& group : e.children())
        if (IsOptionGroup(group.name()))
            for (const XmlNode& option : group.children()) p.Options[group.name()][option.name()] = option.text();
    return p;
}

TQueryParamList ReadQueryParamList(const XmlNode& element, bool hiddenOnly) {
    TQueryParamList list;
    if (!element) return list;
    for (const XmlNode& e : element.children("PARAMETER")) {
        TQueryParam p = ReadQueryParam(e);
        if (!hiddenOnly || p.Hidden) list.push_back(std::move(p));
    }
    return list;
}

TQueryParamList ReadQueryParamListFromStream(std::string_view stream) {
    const XmlDocument doc = LoadXMLDocumentFromStream(stream);
    return ReadQueryParamList(doc.root());
}

void WriteQueryParam(XmlNode e, TQueryParam& p) {
    e.setAttr("name", p.Name);
    e.setAttr("kind", QueryParamTypeName(p.Type));
    e.setAttr("alias", p.Alias);
    e.setAttr("description", p.Description);
    if (p.Type == qptSql) {
        e.removeAttr("value");
        SetCDATAText(e, p.Value);
    } else {
        p.Value = LiteralBreaks(p.Value);
        e.setAttr("value", p.Value);
    }
    const bool special = !p.Special.empty();
    SetNonZeroOrRemove(e, "special", special ? p.Special : "");
    SetNonZeroOrRemove(e, "value_alias", special ? p.ValueAlias : "");
    SetNonZeroOrRemove(e, "formatted", p.Formatted);
    SetNonZeroOrRemove(e, "dtformat", p.DtFormat);
    SetNonZeroOrRemove(e, "dthelper", std::to_string(p.DtHelper));
    SetNonZeroOrRemove(e, "hidden", p.Hidden ? "1" : "");
    SetNonZeroOrRemove(e, "allow_empty", p.AllowEmpty);
    RemoveChildren(e, "SQL_EXPR");
    if (p.Type == qptStringSet) {
        e.setAttr("separator", p.Separator);
        e.setAttr("operator", p.Operator);
        SetCDATAText(e.appendChild("SQL_EXPR"), p.SqlExpr);
    }
    if (!p.EnumItems.empty() || p.EnumStyle != qesSimple) e.setAttr("enum_style", QueryParamEnumStyleName(p.EnumStyle));
    if (p.EnumStyle == qesSet || p.EnumStyle == qesSetOne)
        SetNonZeroOrRemove(e, "enum_set_height", std::to_string(p.EnumSetHeight));
    RemoveChildren(e, "ENUM");
    for (const TQueryParamEnum& item : p.EnumItems) WriteEnum(e, item);
    for (const auto& [group, options] : p.Options) {
        RemoveChildren(e, group);
        XmlNode g = e.appendChild(group);
        for (const auto& [name, text] : options) g.appendChild(name, text);
    }
}

std::string WriteQueryParamList(TQueryParamList& list) {
    XmlDocument doc = CreateXMLDocument();
    XmlNode root = doc.setRoot("QUERY_PARAMS");
    for (TQueryParam& p : list) WriteQueryParam(root.appendChild("PARAMETER"), p);
    std::string out;
    SaveXMLDocumentToStream(doc, out, true);
    return out;
}

void CopyQueryParam(const TQueryParam& source, TQueryParam& dest) { dest = source; }

int IndexOfQueryParamSpecial(const TQueryParamList& list, std::string_view special) {
    for (size_t i = 0; i < list.size(); ++i)
        if (SameTextAscii(list[i].Special, special)) return static_cast<int>(i);
    return -1;
}

int IndexOfQueryParamEnumValue(const TQueryParam& p, std::string_view text) {
    for (size_t i = 0; i < p.EnumItems.size(); ++i)
        if (p.EnumItems[i].Value == text) return static_cast<int>(i);
    return -1;
}

int IndexOfQueryParamEnumText(const TQueryParam& p, std::string_view text) {
    for (size_t i = 0; i < p.EnumItems.size(); ++i)
        if (p.EnumItems[i].Text == text) return static_cast<int>(i);
    return -1;
}

std::string QueryParamDisplayText(const TQueryParam& p) {
    if (p.Value.empty() || p.Type == qptStringSet || p.Type > qptSql) return {};
    const FormatSettings& fs = Regional();
    switch (p.Type) {
        case qptInteger: return std::to_string(QueryParamAsInteger(p));
        case qptFloat: return FloatToStrGeneral(DotStrToFloat(p.Value), fs.decimalSeparator);
        case qptDate: return FormatDateTime(fs.shortDateFormat, IsoStrToDateTime(p.Value), fs);
        case qptTime: return FormatDateTime(fs.longTimeFormat, IsoStrToDateTime(p.Value), fs);
        case qptDateTime:
            return FormatDateTime(fs.shortDateFormat + " " + fs.longTimeFormat, IsoStrToDateTime(p.Value), fs);
        default: return p.Value;
    }
}

bool IsValidQueryParamText(const TQueryParam& p, std::string_view text) {
    int i = 0;
    double f = 0;
    TDateTime d = 0;
    switch (p.Type) {
        case qptInteger: return TryStrToInt(text, i);
        case qptFloat: return TryStrToFloat(text, f, Regional());
        case qptDate:
        case qptTime:
        case qptDateTime: return ReadDateTimeText(text, d);
        default: return true;
    }
}

void SetQueryParamText(TQueryParam& p, std::string_view text) {
    int i = 0;
    double f = 0;
    TDateTime d = 0;
    switch (p.Type) {
        case qptStringSet: return;
        case qptInteger:
            if (!TryStrToInt(text, i)) throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
            p.Value = std::to_string(i);
            return;
        case qptFloat:
            if (!TryStrToFloat(text, f, Regional()))
                throw EConvertError("'" + std::string(text) + "' is not a valid floating point value");
            p.Value = FloatToDotStr(f);
            return;
        case qptDate:
        case qptTime:
        case qptDateTime:
            if (!ReadDateTimeText(text, d)) throw EConvertError("'" + std::string(text) + "' is not a valid date and time");
            p.Value = WireDateTime(p.Type, d);
            return;
        default:
            if (p.Type <= qptDateTime) p.Value = text;
    }
}

void SetQueryParamDateTime(TQueryParam& p, TDateTime value) {
    if (p.Type >= qptDate && p.Type <= qptDateTime) p.Value = WireDateTime(p.Type, value);
}

int64_t QueryParamAsInteger(const TQueryParam& p) {
    if (p.Value.empty() || p.Type == qptStringSet || p.Type == qptTime || p.Type > qptDateTime) return 0;
    if (p.Type == qptFloat) return std::llround(DotStrToFloat(p.Value));
    if (p.Type == qptDate || p.Type == qptDateTime) return std::llround(IsoStrToDateTime(p.Value));
    int value = 0;
    return TryStrToInt(p.Value, value) ? value : 0;
}

double QueryParamAsFloat(const TQueryParam& p) {
    if (p.Type >= qptDate && p.Type <= qptDateTime) return IsoStrToDateTime(p.Value);
    return DotStrToFloat(p.Value);
}

int QueryParamFieldType(int type) {
    return type >= qptText && type <= qptDateTime ? type - 1 : 0;
}

void ResolveQueryParamMacros(TQueryParamList& list, const StringList& values, TDateTime now) {
    const FormatSettings& fs = Regional();
    const TDateTime today = std::floor(now);
    for (TQueryParam& p : list) {
        if (p.Value.find('$') == std::string::npos) continue;
        const bool wire = p.Type >= qptDate && p.Type <= qptDateTime;
        if (wire || p.Type == qptString || p.Type == qptText) {
            auto text = [&](TDateTime v, const std::string& pattern) {
                return wire ? DateTimeToIsoStr(kDefDateTimeFormat, v) : FormatDateTime(pattern, v, fs);
            };
            p.Value = Replaced(p.Value, "$NOW", text(now, fs.shortDateFormat + " " + fs.longTimeFormat));
            p.Value = Replaced(p.Value, "$DATE", text(today, fs.shortDateFormat));
            p.Value = Replaced(p.Value, "$TIME", text(now - today, fs.longTimeFormat));
        }
        if (p.Value.size() > 1 && p.Value[0] == '$') {
            const std::string value = ParamValue(values, std::string_view(p.Value).substr(1));
            if (!value.empty()) p.Value = value;
        }
    }
}

void ResolveQueryParamMacros(TQueryParamList& list, const StringList& values) {
    ResolveQueryParamMacros(list, values, Now());
}

}  // namespace kx
