/*
 * Turns an SQL text into a flat list of upper-case words and compares runs of neighbouring words
 * with the few statements that are refused. The scanner steps over comments and quoted parts
 * first, so nothing written inside them can match. The checks then see only the word list, and a
 * text that matches no pattern gives an empty refusal.
 */
#include "server/platform/sql/user_sql_guard.h"

#include <cstddef>

#include "common/text/text_case.h"

namespace kx {
namespace {

// Bytes from 0x80 up count as word characters, so a multi-byte letter does not split a word. The
// unsigned cast keeps them from comparing as negative where char is signed.
bool IsWordChar(char ch) {
    const unsigned char c = static_cast<unsigned char>(ch);
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
           c >= 0x80;
}

// The closing character of an alternative string literal q'<open>...<close>'.
char QuoteClose(char open) {
    switch (open) {
    case '(': return ')';
    case '[': return ']';
    case '{': return '}';
    case '<': return '>';
    default: return open;
    }
}

// Index past a literal or name quoted by q that starts at at (the quote).
size_t SkipQuoted(std::string_view sql, size_t at, char q) {
    size_t i = at + 1;
    while (i < sql.size()) {
        if (sql[i] != q) {
            ++i;
            continue;
        }
        // A doubled quote is one quote inside the literal: in 'a''b' the scan passes the pair and
        // ends after the last quote. An unclosed literal runs to the end of the text.
        if (i + 1 < sql.size() && sql[i + 1] == q) {
            i += 2;
            continue;
        }
        return i + 1;
    }
    return sql.size();
}

// Index past q'<open>...<close>' whose quote is at at.
size_t SkipAlternativeLiteral(std::string_view sql, size_t at) {
    if (at + 1 >= sql.size()) return sql.size();
    const char close = QuoteClose(sql[at + 1]);
    // Only the closing character directly followed by a quote ends the literal, so the inner quote
    // in q'(it's)' is passed over.
    for (size_t i = at + 2; i + 1 < sql.size(); ++i)
        if (sql[i] == close && sql[i + 1] == '\'') return i + 2;
    return sql.size();
}

size_t SkipComment(std::string_view sql, size_t at) {
    if (sql[at] == '-') {
        const size_t end = sql.find('\n', at);
        return end == std::string_view::npos ? sql.size() : end + 1;
    }
    // The search starts past the two opening characters, so their star cannot also serve as the
    // star of the closing pair.
    const size_t end = sql.find("*/", at + 2);
    return end == std::string_view::npos ? sql.size() : end + 2;
}

bool StartsComment(std::string_view sql, size_t i) {
    return i + 1 < sql.size() && ((sql[i] == '-' && sql[i + 1] == '-') || (sql[i] == '/' && sql[i + 1] == '*'));
}

// False when the list ends before the pattern does, so a caller may test at any index.
bool Has(const std::vector<std::string>& w, size_t i, std::initializer_list<const char*> words) {
    for (const char* word : words) {
        if (i >= w.size() || w[i] != word) return false;
        ++i;
    }
    return true;
}

// GEN_ID(name, 0) only reads the sequence; any other step moves it.
bool MovesSequence(const std::vector<std::string>& w, size_t i) {
    if (w[i] != "GEN_ID") return false;
    // GEN_ID(G, 0) gives six words, with the step at i + 4 and the bracket right after it. A step
    // of 1, or an expression such as 0 + 1, counts as a move.
    return !(i + 5 < w.size() && w[i + 1] == "(" && w[i + 3] == "," && w[i + 4] == "0" && w[i + 5] == ")");
}

}  // namespace

std::vector<std::string> SqlWords(std::string_view sql) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < sql.size()) {
        const char ch = sql[i];
        if (StartsComment(sql, i)) {
            i = SkipComment(sql, i);
        } else if (ch == '\'' || ch == '"') {
            i = SkipQuoted(sql, i, ch);
            words.emplace_back(1, ch);
        } else if ((ch == 'q' || ch == 'Q') && i + 1 < sql.size() && sql[i + 1] == '\'' &&
                   (i == 0 || !IsWordChar(sql[i - 1]))) {
            // Tested before the word branch: q is itself a word character and would otherwise be
            // read as a word followed by a plain literal.
            i = SkipAlternativeLiteral(sql, i + 1);
            words.emplace_back(1, '\'');
        } else if (IsWordChar(ch)) {
            const size_t start = i;
            while (i < sql.size() && IsWordChar(sql[i])) ++i;
            words.push_back(AsciiUpperCase(std::string(sql.substr(start, i - start))));
        } else {
            // Each other visible character is a word of its own, so GEN_ID(A,1) gives the same
            // list with or without blanks.
            if (static_cast<unsigned char>(ch) > ' ') words.emplace_back(1, ch);
            ++i;
        }
    }
    return words;
}

std::string UserSqlRefusal(std::string_view sql) {
    const std::vector<std::string> w = SqlWords(sql);
    // The patterns are tried at every word, so a statement nested in a block is found too.
    for (size_t i = 0; i < w.size(); ++i) {
        if (Has(w, i, {"EXECUTE", "STATEMENT"}))
            return "Příkaz EXECUTE STATEMENT smí v SQL spouštět jen správce databáze.";
        if (MovesSequence(w, i) || Has(w, i, {"NEXT", "VALUE", "FOR"}) || Has(w, i, {"ALTER", "SEQUENCE"}) ||
            Has(w, i, {"ALTER", "GENERATOR"}) || Has(w, i, {"SET", "GENERATOR"}))
            return "Generátory klíčů smí v SQL posouvat jen správce databáze.";
    }
    return {};
}

}  // namespace kx
