#include "server/providers/firebird/fb_sql_text.h"

#include <cctype>

#include "server/providers/firebird/fb_error.h"

namespace kx::fb {

namespace {

const char* const kConnectKeys[] = {"database_name", "user_name", "password", "sql_role_name",
                                    "lc_ctype", "page_size", "force_write"};

std::string Lower(std::string_view s) {
    std::string r(s);
    for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

std::string Upper(std::string_view s) {
    std::string r(s);
    for (char& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return r;
}

std::string_view TrimView(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= 32) s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= 32) s.remove_suffix(1);
    return s;
}

bool StartsWithKnownKey(std::string_view rest) {
    rest = TrimView(rest);
    if (rest.empty()) return true;
    size_t eq = rest.find('=');
    if (eq == std::string_view::npos) return false;
    std::string key = Lower(TrimView(rest.substr(0, eq)));
    for (const char* k : kConnectKeys)
        if (key == k) return true;
    return false;
}

bool IsIdentChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$';
}

// Skips a literal, quoted name or comment that starts at i; returns its end,
// or i when none starts there.
size_t SkipNonCode(std::string_view sql, size_t i) {
    const size_t n = sql.size();
    char c = sql[i];
    if (c == '\'' || c == '"') {
        size_t k = i + 1;
        while (k < n) {
            if (sql[k] == c) {
                if (k + 1 < n && sql[k + 1] == c) {
                    k += 2;
                    continue;
                }
                return k + 1;
            }
            ++k;
        }
        return n;
    }
    if (sql.compare(i, 2, "--") == 0) {
        size_t e = sql.find('\n', i);
        return e == std::string_view::npos ? n : e;
    }
    if (sql.compare(i, 2, "/*") == 0) {
        size_t e = sql.find("*/", i + 2);
        return e == std::string_view::npos ? n : e + 2;
    }
    return i;
}

// The first words of the statement, upper-cased, after blanks and comments.
std::string LeadingWords(std::string_view sql, int count) {
    std::string words;
    size_t i = 0;
    while (i < sql.size() && count > 0) {
        size_t skip = SkipNonCode(sql, i);
        if (skip != i && sql[i] != '\'' && sql[i] != '"') {
            i = skip;
            continue;
        }
        if (std::isspace(static_cast<unsigned char>(sql[i]))) {
            ++i;
            continue;
        }
        size_t start = i;
        while (i < sql.size() && IsIdentChar(sql[i])) ++i;
        if (i == start) break;
        if (!words.empty()) words += ' ';
        words += Upper(sql.substr(start, i - start));
        --count;
    }
    return words;
}

bool KeepsColonReferences(std::string_view sql) {
    std::string w = LeadingWords(sql, 2);
    return w.rfind("CREATE", 0) == 0 || w.rfind("ALTER", 0) == 0 ||
           w.rfind("RECREATE", 0) == 0 || w == "EXECUTE BLOCK";
}

}  // namespace

std::map<std::string, std::string> ParseConnectString(std::string_view text) {
    std::map<std::string, std::string> result;
    size_t i = 0;
    while (i < text.size()) {
        size_t eq = text.find('=', i);
        if (eq == std::string_view::npos) break;
        std::string key = Lower(TrimView(text.substr(i, eq - i)));
        size_t end = eq + 1;
        for (;;) {
            size_t semi = text.find(';', end);
            if (semi == std::string_view::npos) {
                end = text.size();
                break;
            }
            if (StartsWithKnownKey(text.substr(semi + 1))) {
                end = semi;
                break;
            }
            end = semi + 1;
        }
        // A value that ends in ";name=..." would set that parameter after
        // the server set it: a user name or role could name another file.
        if (!key.empty() && !result.emplace(key, std::string(text.substr(eq + 1, end - eq - 1))).second)
            throw FbError("Connection parameter " + key + " given twice");
        i = end + 1;
    }
    return result;
}

std::string PreprocessParams(std::string_view sql, std::vector<std::string>& names) {
    names.clear();
    const bool keepColons = KeepsColonReferences(sql);
    std::string out;
    out.reserve(sql.size());
    const size_t n = sql.size();
    size_t i = 0;
    while (i < n) {
        size_t skip = SkipNonCode(sql, i);
        if (skip != i) {
            out.append(sql.substr(i, skip - i));
            i = skip;
            continue;
        }
        char c = sql[i];
        if (c == '?') {
            names.push_back(std::to_string(names.size() + 1));
            out += '?';
            ++i;
        } else if (c == ':' && !keepColons && i + 1 < n &&
                   (IsIdentChar(sql[i + 1]) || sql[i + 1] == '"') &&
                   !std::isdigit(static_cast<unsigned char>(sql[i + 1]))) {
            size_t start = i + 1, end;
            std::string name;
            if (sql[start] == '"') {
                end = SkipNonCode(sql, start);
                name = std::string(sql.substr(start + 1, end - start - 2));
            } else {
                end = start;
                while (end < n && IsIdentChar(sql[end])) ++end;
                name = Upper(sql.substr(start, end - start));
            }
            names.push_back(name);
            out += '?';
            i = end;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

std::string_view StripTerminator(std::string_view sql) {
    sql = TrimView(sql);
    while (!sql.empty() && sql.back() == ';') sql = TrimView(sql.substr(0, sql.size() - 1));
    return sql;
}

std::string QuoteLiteral(std::string_view text) {
    std::string out = "'";
    for (char c : text) {
        out += c;
        if (c == '\'') out += '\'';
    }
    return out + "'";
}

bool IsPlainIdentifier(std::string_view name) {
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) return false;
    for (char c : name)
        if (!IsIdentChar(c)) return false;
    return true;
}

}  // namespace kx::fb
