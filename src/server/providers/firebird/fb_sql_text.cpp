/*
 * Turns connect strings and SQL text into the forms the provider works with, using plain character
 * scans and no SQL parser. One skipping routine steps over literals, quoted names and comments;
 * the parameter rewriting and the reading of a statement's first words both rest on it, so they
 * agree on what counts as code. Those first words decide whether a statement changes definitions,
 * sets a role or keeps its colons. Nothing here holds state between calls.
 */
#include "server/providers/firebird/fb_sql_text.h"

#include <cctype>

#include "server/providers/firebird/fb_error.h"

namespace kx::fb {

namespace {

std::string Lower(std::string_view s) {
    std::string r(s);
    // The cast matters: a byte above 127 can be a negative char, and the ctype functions are
    // undefined for that.
    for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

std::string Upper(std::string_view s) {
    std::string r(s);
    for (char& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return r;
}

// Cuts bytes up to 32, control characters included, from both ends. The result points into the
// caller's text and must not outlive it.
std::string_view TrimView(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= 32) s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= 32) s.remove_suffix(1);
    return s;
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
                // A doubled quote stays inside the literal: in 'it''s' the scan jumps both middle
                // quotes and ends after the last one.
                if (k + 1 < n && sql[k + 1] == c) {
                    k += 2;
                    continue;
                }
                return k + 1;
            }
            ++k;
        }
        // An unclosed literal or block comment runs to the end of the text, so nothing after it is
        // taken for code.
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
        // Only comments are skipped here. A quoted name or literal is not a keyword, so it falls
        // through to the break below and ends the words.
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
    // Two words are needed to tell EXECUTE BLOCK from EXECUTE PROCEDURE, whose ":NAME" is a real
    // parameter. CREATE OR ALTER is caught by its first word.
    std::string w = LeadingWords(sql, 2);
    return w.rfind("CREATE", 0) == 0 || w.rfind("ALTER", 0) == 0 ||
           w.rfind("RECREATE", 0) == 0 || w == "EXECUTE BLOCK";
}

}  // namespace

bool ChangesDefinitions(std::string_view sql) {
    const std::string w = LeadingWords(sql, 1);
    for (const char* word : {"CREATE", "ALTER", "RECREATE", "DROP", "COMMENT", "GRANT", "REVOKE", "DECLARE"})
        if (w == word) return true;
    return false;
}

bool SetsRole(std::string_view sql) { return LeadingWords(sql, 2) == "SET ROLE"; }

std::map<std::string, std::string> ParseConnectString(std::string_view text) {
    std::map<std::string, std::string> result;
    size_t i = 0;
    while (i < text.size()) {
        const size_t eq = text.find('=', i);
        if (eq == std::string_view::npos) break;
        const std::string key = Lower(TrimView(text.substr(i, eq - i)));
        std::string value;
        size_t j = eq + 1;
        // Traced on "password=a;;b;role=x": the double ";" adds one ";" and moves on, the single
        // one ends the value, giving password "a;b" and role "x". Values keep their blanks; only
        // names are trimmed.
        for (; j < text.size(); ++j) {
            if (text[j] != ';') {
                value += text[j];
            } else if (j + 1 < text.size() && text[j + 1] == ';') {
                value += ';';
                ++j;
            } else {
                break;
            }
        }
        // An entry with an empty name is dropped. A repeated name raises an error, so a later
        // entry cannot quietly replace an earlier one.
        if (!key.empty() && !result.emplace(key, std::move(value)).second)
            throw FbError("Connection parameter " + key + " given twice");
        i = j + 1;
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
            // The number counts all parameters so far, named ones included: "a = :X and b = ?"
            // gives the names "X" and "2".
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
            // A name used twice is listed twice, because each "?" is a parameter of its own to the
            // engine and the list must match them by position.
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

// Blanks and terminators may alternate: "select 1 ; ; " becomes "select 1". The result is a view
// into the argument.
std::string_view StripTerminator(std::string_view sql) {
    sql = TrimView(sql);
    while (!sql.empty() && sql.back() == ';') sql = TrimView(sql.substr(0, sql.size() - 1));
    return sql;
}

// O'Brien becomes 'O''Brien'.
std::string QuoteLiteral(std::string_view text) {
    std::string out = "'";
    for (char c : text) {
        out += c;
        if (c == '\'') out += '\'';
    }
    return out + "'";
}

// exec_proc appends the name to its SQL text unquoted, so a blank, quote or ";" has to fail here.
// An empty name fails too.
bool IsPlainIdentifier(std::string_view name) {
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) return false;
    for (char c : name)
        if (!IsIdentChar(c)) return false;
    return true;
}

}  // namespace kx::fb
