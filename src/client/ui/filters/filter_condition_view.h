#pragma once
// The condition view of the filter designer as one HTML table: a root row
// and one row per condition item, every editable word a link
// "FILTER:<condition>,<field>" that the view's widget turns into an edit
// command. Everything written into the page (values, names, extension
// texts) is escaped, so no markup of a value reaches the view.
#include <functional>
#include <string>
#include <string_view>

#include "common/templates/filters/filter_template.h"
#include "common/text/param_list.h"

namespace kx {

// The language texts of the view: by key, the key itself when missing.
using TLangLookup = std::function<std::string(std::string_view key)>;
TLangLookup DefaultLangLookup();

// The display template of a condition tag: "FI_" + tag, else the extension
// condition "FEI_" + tag of extensions ("FEI_<NAME>=<text>" lines).
std::string ConditionTemplateText(const std::string& tag, const StringList& extensions, const TLangLookup& lang);

// The table "conditions" (row 0 the root row); selectedRow gets the
// highlight colour, -1 none.
std::string RenderConditions(TFilterTemplate& filter, const StringList& extensions, const TLangLookup& lang,
                             int selectedRow = -1);
// The highlight of the selected row.
inline constexpr std::string_view kSelectedRowColor = "#c4e1ff";

// "FILTER:i,j" (case-insensitive prefix): true with both indexes when the
// url is such a link with decimal indexes.
bool IsFilterLink(std::string_view url);
bool ParseFilterLink(std::string_view url, int& condition, int& field);

// The text HTML shows for plain text.
std::string EscapeHtmlText(std::string_view text);

}  // namespace kx
