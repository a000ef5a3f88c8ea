/*
 * Turns request macros in a filter's SQL into named parameters, then fills those parameters once
 * the statement is prepared. ReplaceFilterMacros walks the text once, tracks whether it is inside
 * a quoted literal and appends a name and value to params for each replaced occurrence.
 * BindMacroParams must get that same list, because the generated names are the only link between
 * the two steps.
 */
#include "server/engines/filter_macros.h"

#include <cctype>
#include <cstdlib>

#include "server/db/ib_sql.h"

namespace kx {

namespace {

bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The longest macro name starting at pos and not running on into a longer
// name; -1 when none.
int MatchMacro(std::string_view sql, size_t pos, const StringList& macros, size_t& length) {
    int best = -1;
    length = 0;
    for (size_t i = 0; i < macros.size(); ++i) {
        const size_t eq = macros[i].find('=');
        const std::string_view name = std::string_view(macros[i]).substr(0, eq);
        // A name needs the "$" and at least one more character, so an empty entry or a lone "$"
        // never matches.
        if (name.size() < 2 || sql.compare(pos, name.size(), name) != 0) continue;
        const size_t end = pos + name.size();
        if (end < sql.size() && IsNameChar(sql[end]) && IsNameChar(name.back())) continue;
        // The strict comparison keeps the first entry when the same name is listed twice.
        if (name.size() > length) {
            length = name.size();
            best = static_cast<int>(i);
        }
    }
    return best;
}

}  // namespace

// Digits are required before the point and, if there is one, after it: "-12" and "3.5" pass, "5.",
// ".5", "+1" and "1e3" do not.
bool IsMacroNumber(std::string_view t) {
    size_t i = 0;
    if (i < t.size() && t[i] == '-') ++i;
    const size_t digits = i;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i;
    if (i == digits) return false;
    if (i < t.size() && t[i] == '.') {
        const size_t frac = ++i;
        while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i;
        if (i == frac) return false;
    }
    return i == t.size();
}

std::string ReplaceFilterMacros(std::string_view sql, int64_t solutionId, const StringList& macros,
                                std::vector<TMacroParam>& params) {
    static constexpr std::string_view kSol = "$SOL_ID";
    std::string out;
    out.reserve(sql.size());
    bool quoted = false;
    for (size_t i = 0; i < sql.size();) {
        const char c = sql[i];
        if (c == '\'') {
            quoted = !quoted;  // a doubled quote toggles twice
            out += c;
            ++i;
            continue;
        }
        if (c != '$') {
            out += c;
            ++i;
            continue;
        }
        // Tested before the macro list, so an entry named "$SOL_ID" there has no effect.
        if (sql.compare(i, kSol.size(), kSol) == 0 &&
            (i + kSol.size() >= sql.size() || !IsNameChar(sql[i + kSol.size()]))) {
            const std::string number = std::to_string(solutionId);
            out += number;
            i += kSol.size();
            continue;
        }
        size_t length = 0;
        const int m = MatchMacro(sql, i, macros, length);
        if (m < 0) {
            out += c;
            ++i;
            continue;
        }
        // Numbering goes on from what params already holds, so one list can serve several texts
        // without a name clash.
        const std::string name = "MACRO_" + std::to_string(params.size() + 1);
        params.push_back({name, macros[m].substr(macros[m].find('=') + 1)});
        // With $A as the first macro, '%$A%' becomes '%' || cast(:MACRO_1 as varchar(4096)) ||
        // '%'.
        if (quoted)
            out += "' || cast(:" + name + " as varchar(4096)) || '";
        else
            out += ":" + name;
        i += length;
    }
    return out;
}

void BindMacroParams(TIBSQL& sql, const std::vector<TMacroParam>& params) {
    for (const TMacroParam& p : params) {
        // A name this statement does not contain is skipped.
        TIBXSQLVAR* var = sql.FindParam(p.Name);
        if (!var) continue;
        const int type = var->GetSQLType();
        const bool numeric = type == 496 || type == 500 || type == 580 || type == 482 || type == 480;
        if (numeric && IsMacroNumber(p.Value)) {
            if (p.Value.find('.') == std::string::npos)
                var->SetAsInt64(std::strtoll(p.Value.c_str(), nullptr, 10));
            else
                var->SetAsDouble(std::strtod(p.Value.c_str(), nullptr));
        } else {
            var->SetAsString(p.Value);
        }
    }
}

}  // namespace kx
