// The class search of the class picker: the words of a text against the
// class label, name, note or key; classes in the recycle bin only when asked.
#include <charconv>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "common/text/param_list.h"
#include "common/text/text_case.h"
#include "server/platform/sql/object_sql.h"
#include "server/platform/platform.h"

namespace kx {

namespace {

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// A LIKE pattern that holds the word anywhere: "*" and "?" are the
// wildcards, the SQL ones count as themselves (escaped by "\").
std::string ContainsPattern(const std::string& word) {
    std::string pattern = "%";
    for (const char c : word) {
        if (c == '*')
            pattern += '%';
        else if (c == '?')
            pattern += '_';
        else {
            if (c == '%' || c == '_' || c == '\\') pattern += '\\';
            pattern += c;
        }
    }
    return pattern + "%";
}

bool ParseInt(const std::string& text, int64_t& value) {
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

// The condition of the search and its text values W0, W1, ... in order.
struct TClassMatch {
    std::string Sql;
    std::vector<std::string> Values;
};

TClassMatch MatchText(const StringList& list, const std::string& text, bool v4) {
    const std::string scope = ParamValue(list, "scope"), match = ParamValue(list, "match");
    TClassMatch m;
    if (scope == "key") {
        int64_t id = 0;
        // A text that is no key finds nothing.
        m.Sql = ParseInt(text, id) ? std::string(v4 ? "C.CLASS_ID=" : "C.RPL_GUID_ID=") + SqlInt(id) : "1=0";
        return m;
    }
    const std::string column = scope == "note" ? "upper(C.NOTE)" : "upper(C.NAME)";
    if (match == "exact") {
        m.Sql = column + "=:W0";
        m.Values.push_back(UpperCaseUser(text));
        return m;
    }
    const char* joint = match == "any" ? " or " : " and ";
    for (const std::string& word : Words(text)) {
        if (!m.Values.empty()) m.Sql += joint;
        m.Sql += column + " like :W" + std::to_string(m.Values.size()) + " escape '\\'";
        m.Values.push_back(ContainsPattern(UpperCaseUser(word)));
    }
    m.Sql = "(" + m.Sql + ")";
    return m;
}

}  // namespace

bool TPlatform::SearchClass(std::ostream& out, const std::string& params, bool asText, std::string& errorText) {
    errorText.clear();
    const StringList list = ParseParamsText(params);
    const std::string text = ParamValue(list, "text");
    if (Words(text).empty()) {
        errorText = "No text to search";
        return false;
    }
    const bool v4 = Is4x();
    int64_t solID = 0;
    if (v4 && !ParseInt(ParamValue(list, "SOL_ID"), solID)) {
        errorText = "Invalid SOL_ID parameter";
        return false;
    }
    const TClassMatch match = MatchText(list, text, v4);
    std::string sql =
        v4 ? "select C.* from CLASSES C where C.SOL_ID=" + SqlInt(solID)
           : "select C.*, (select first 1 PATH from CLASS_PATH(C.RPL_GUID_DB, C.RPL_GUID_ID, ' ')) as FULL_NAME, "
             "(select first 1 PATH from CLASS_PATH_FULL(C.RPL_GUID_DB, C.RPL_GUID_ID, '\\')) as PATH from CLASSES C "
             "where 1=1";
    sql += " and " + match.Sql;
    // Classes in the recycle bin only when asked for ("deleted=1").
    if (ParamValue(list, "deleted") != "1") sql += " and C.STATE_FLAG=0";
    sql += " order by C.NAME";
    return RunInOwnTransaction(*this, errorText, true, [&] {
        WriteBoundSelect(
            *this, sql,
            [&](TIBSQL& q) {
                for (size_t i = 0; i < match.Values.size(); ++i)
                    q.ParamByName("W" + std::to_string(i)).SetAsString(match.Values[i]);
            },
            out, asText);
        return true;
    });
}

}  // namespace kx
