/*
 * Collects SQL conditions and the values they refer to, so that a listing can build its statement
 * text first and fill in the parameters later. Each value becomes a numbered placeholder in the
 * text and an entry in values_; Bind walks those entries once the statement is prepared.
 * Conditions and lists must therefore all be added before the text is taken.
 */
#include "server/platform/templates/template_sql_conditions.h"

#include <charconv>

#include "server/db/db_errors.h"
#include "server/db/ib_sql.h"

namespace kx {

namespace {

// The whole text must be one number that fits 64 bits: "-4" passes, while "4x", "+4" and " 4"
// fail.
bool IsInteger(std::string_view text) {
    int64_t value = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && r.ec == std::errc() && r.ptr == text.data() + text.size();
}

}  // namespace

TTemplateSqlConditions::TTemplateSqlConditions(const StringList& params, std::string prefix, bool collateLocation) {
    if (const std::string location = ParamValue(params, "location"); !location.empty())
        Add(prefix + "NAME" + (collateLocation ? " COLLATE PXW_CSY" : "") + "=" + BindValue(location));
    AddIn(prefix + "EXTENSION", SplitCommaQuoted(ParamValue(params, "extensions")));
    std::string attrs;
    for (const std::string& item : SplitCommaQuoted(ParamValue(params, "attrs"))) {
        // Integers go into the text as they are, after this check.
        if (!IsInteger(item)) throw EDBError("Invalid attribute list: " + ParamValue(params, "attrs"));
        // The number is written out afresh, so "007" becomes 7 and none of the request's own
        // characters enter the SQL.
        attrs += (attrs.empty() ? "" : ",") + std::to_string(std::stoll(item));
    }
    if (!attrs.empty()) Add(prefix + "ATTRIBUTES IN (" + attrs + ")");
}

void TTemplateSqlConditions::Add(std::string condition) { conditions_.push_back(std::move(condition)); }

std::string TTemplateSqlConditions::BindValue(std::string value) {
    // The name is the index the value is about to get: P0, then P1. As values_ only grows, no name
    // repeats.
    std::string name = "P" + std::to_string(values_.size());
    values_.emplace_back(name, std::move(value));
    return ":" + name;
}

// Binds the values but adds no condition, so the caller must put the returned text into the
// statement; Bind looks up these names there too.
std::string TTemplateSqlConditions::InList(const std::vector<std::string>& values) {
    std::string list;
    for (const std::string& v : values) list += (list.empty() ? "" : ",") + BindValue(v);
    return list;
}

void TTemplateSqlConditions::AddIn(const std::string& expression, const std::vector<std::string>& values) {
    // An empty list adds nothing, because "IN ()" is not valid SQL.
    if (!values.empty()) Add(expression + " IN (" + InList(values) + ")");
}

std::string TTemplateSqlConditions::AndText() const {
    std::string text;
    for (const std::string& c : conditions_) text += " AND " + c;
    return text;
}

std::string TTemplateSqlConditions::WhereText() const {
    const std::string text = AndText();
    // Cuts the four characters of the first " AND" and keeps the blank after it: " AND A=1 AND
    // B=2" becomes " WHERE A=1 AND B=2".
    return text.empty() ? text : " WHERE" + text.substr(4);
}

void TTemplateSqlConditions::Bind(TIBSQL& sql) const {
    for (const auto& [name, value] : values_) sql.ParamByName(name).SetAsString(value);
}

}  // namespace kx
