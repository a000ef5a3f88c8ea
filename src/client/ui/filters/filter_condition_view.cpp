/*
 * Renders a filter's conditions as an HTML table whose operators, inputs and keys are links, and
 * reads those links back. RenderConditions makes one row per item; ConditionCell takes the item's
 * display template and replaces its placeholders by links in field order. Each link carries the
 * condition and field index as "FILTER:i,j", which ParseFilterLink turns into numbers again. Texts
 * come through the lookup passed in, and they are escaped on the way into the table.
 */
#include "client/ui/filters/filter_condition_view.h"

#include <charconv>

#include "common/language/language_manager.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"
#include "common/text/time_utils.h"

namespace kx {

namespace {

bool ConditionOperatorIs(const TConditionItemField& f, std::initializer_list<std::string_view> codes) {
    if (f.Kind != cfkOperator) return false;
    const std::string key = AsciiUpperCase(f.Key);
    for (std::string_view code : codes)
        if (key == code) return true;
    return false;
}

// The text is escaped here, so callers pass it raw; text escaped before would show its entities.
// Field 1 of condition 2 gets the address "FILTER:2,1".
std::string ConditionLink(const std::string& cls, int i, int j, const std::string& text) {
    std::string a = "<a";
    if (!cls.empty()) a += " class=\"" + cls + "\"";
    return a + " href=\"FILTER:" + std::to_string(i) + "," + std::to_string(j) + "\">" + EscapeHtmlText(text) + "</a>";
}

// The shown form of an input's stored text.
std::string ConditionInputDisplay(const TConditionItemField& f, const TLangLookup& lang, std::string& cls) {
    cls = "input";
    if (f.Text.empty()) return lang("FD_INPUT");
    // A text such as "$TODAY" is shown as the language text "FV_TODAY" and gets its own class.
    // With StoredAs 0 or 8 it is taken literally.
    if (f.Text[0] == '$' && f.StoredAs != 0 && f.StoredAs != 8) {
        cls = "input7";
        return lang("FV_" + f.Text.substr(1));
    }
    switch (f.StoredAs) {
    case 2: return FormatDotFloatStr(f.Text);
    case 3: case 4: case 5: return IsoStrToDisplayStr(f.Text);
    // Text that is no number counts as no, while a number other than 0 and 1 is shown as it
    // stands.
    case 6: return f.Text == "1" ? lang("STR_YES") : (f.Text == "0" || !IsNumberText(f.Text) ? lang("STR_NO") : f.Text);
    default: return f.Text;
    }
}

std::string ConditionInputLink(const TConditionItemField& f, int i, int j, const TLangLookup& lang) {
    std::string cls;
    const std::string text = ConditionInputDisplay(f, lang, cls);
    return ConditionLink(cls, i, j, text);
}

// Replaces the first occurrence (case-sensitive) and tells whether it did.
bool ReplaceFirstPlaceholder(std::string& text, const std::string& what, const std::string& with) {
    const size_t at = text.find(what);
    if (at == std::string::npos) return false;
    text.replace(at, what.size(), with);
    return true;
}

// The display template escaped, with its placeholders kept for the links.
std::string EscapedConditionTemplate(const std::string& text) { return EscapeHtmlText(text); }

// The template is escaped before any link goes in, since escaping afterwards would destroy the
// links' own markup. For IN, a, b, c the first input replaces "$INPUT", and b and c, having no
// placeholder, are appended as "; b; c".
std::string ConditionCell(const TConditionItem& item, int i, bool afterCondition, const StringList& extensions,
                          const TLangLookup& lang) {
    std::string t = EscapedConditionTemplate(ConditionTemplateText(item.Tag, extensions, lang));
    // Two conditions in a row have no connective row between them, so the second one starts with
    // the joining word.
    if (afterCondition) t = EscapeHtmlText(lang("FLO_ANDITEM")) + " " + t;
    const auto& fields = item.Fields;
    for (size_t jj = 0; jj < fields.size(); ++jj) {
        const int j = int(jj);
        const TConditionItemField& f = fields[jj];
        if (f.Kind == cfkOperator) {
            const std::string key = AsciiUpperCase(f.Key);
            ReplaceFirstPlaceholder(t, "$OPERATOR", ConditionLink("operator", i, j, lang(key.empty() ? "FO_CONTAINING" : "FO_" + key)));
        } else if (f.Kind == cfkInput) {
            const TConditionItemField* prev = j > 0 ? &fields[jj - 1] : nullptr;
            const TConditionItemField* prev2 = j > 1 ? &fields[jj - 2] : nullptr;
            // These operators take no value: the empty link just removes the placeholder from the
            // text.
            if (prev && ConditionOperatorIs(*prev, {"EMPTY", "NOT_EMPTY"})) {
                ReplaceFirstPlaceholder(t, "$INPUT", ConditionLink("input", i, j, ""));
            } else if (prev2 && prev->Kind == cfkInput && ConditionOperatorIs(*prev2, {"BETWEEN", "NOT_BETWEEN"})) {
                t += " " + EscapeHtmlText(lang("STR_BETWEENTO")) + " " + ConditionInputLink(f, i, j, lang);
            } else if (prev2 && prev->Kind == cfkInput &&
                       (prev2->Kind == cfkInput || ConditionOperatorIs(*prev2, {"IN", "NOT_IN"}))) {
                t += "; " + ConditionInputLink(f, i, j, lang);
            } else {
                ReplaceFirstPlaceholder(t, "$INPUT", ConditionInputLink(f, i, j, lang));
            }
        } else {
            // A key not chosen yet shows the prompt for its tag.
            const std::string text = f.Key.empty() ? lang("FD_" + f.Tag) : f.Text;
            // The tag is escaped because the template it is searched in was escaped too.
            ReplaceFirstPlaceholder(t, "$" + EscapeHtmlText(f.Tag), ConditionLink("", i, j, text));
        }
    }
    return t;
}

}  // namespace

TLangLookup DefaultLangLookup() {
    return [](std::string_view key) { return LangConst(key); };
}

// Both kinds of quotes are replaced as well, so the result also fits inside an attribute value.
std::string EscapeHtmlText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string ConditionTemplateText(const std::string& tag, const StringList& extensions, const TLangLookup& lang) {
    const std::string key = "FI_" + tag;
    std::string text = lang(key);
    // The lookup returned the key itself, so it has no text. If the extensions have none either,
    // the key is what gets shown.
    if (text == key) {
        if (const auto ext = FindParamValue(extensions, "FEI_" + tag)) text = *ext;
    }
    return text;
}

// Row 0 is the root line and condition i is row i + 1, while the links count conditions from 0. A
// negative selectedRow marks no row.
std::string RenderConditions(TFilterTemplate& filter, const StringList& extensions, const TLangLookup& lang,
                             int selectedRow) {
    const auto td = [selectedRow](int row, const std::string& cls) {
        std::string cell = "<td";
        if (!cls.empty()) cell += " class=\"" + cls + "\"";
        if (row == selectedRow) cell += " bgcolor=\"" + std::string(kSelectedRowColor) + "\"";
        return cell + ">";
    };
    std::string html = "<table id=\"conditions\" width=\"100%\" cellspacing=\"0\"><tr>" + td(0, "union") +
                       EscapeHtmlText(lang("FLO_ROOT")) + "</td></tr>";
    if (!filter.IsSQLOnly()) {
        const int count = filter.GetConditionCount();
        bool previousCondition = false;
        for (int i = 0; i < count; ++i) {
            const TConditionItem& item = filter.GetCondition(i);
            // Indexed by Kind, so the order must match the enum: union 0, and 1, or 2.
            static const char* const kClasses[] = {"union", "and", "or"};
            if (item.Kind <= cikOr) {
                html += "<tr>" + td(i + 1, kClasses[item.Kind]) + EscapeHtmlText(lang("FLO_" + item.Tag)) + "</td></tr>";
                previousCondition = false;
            } else {
                html += "<tr>" + td(i + 1, "") + ConditionCell(item, i, previousCondition, extensions, lang) + "</td></tr>";
                previousCondition = true;
            }
        }
    }
    return html + "</table>";
}

bool IsFilterLink(std::string_view url) { return url.size() >= 7 && SameTextAscii(url.substr(0, 7), "FILTER:"); }

// Both parts must be numbers to their last character, so "FILTER:2,1x" fails. Negative numbers
// pass and nothing is checked against a filter, so the caller has to test the range; condition may
// already be set when the result is false.
bool ParseFilterLink(std::string_view url, int& condition, int& field) {
    if (!IsFilterLink(url)) return false;
    const std::string_view rest = url.substr(7);
    const size_t comma = rest.find(',');
    if (comma == std::string_view::npos) return false;
    const auto number = [](std::string_view part, int& out) {
        if (part.empty()) return false;
        const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), out);
        return ec == std::errc() && end == part.data() + part.size();
    };
    return number(rest.substr(0, comma), condition) && number(rest.substr(comma + 1), field);
}

}  // namespace kx
