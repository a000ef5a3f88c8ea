/*
 * Splits script text into lines, strips comments, gathers lines into statements and sends these
 * one after another to the provider. Running and validating both remove comments first and then
 * pull statements through the same reader, which keeps its position in next_. Replacing the lines
 * through the methods here sets that position back to the start. Starting and ending the
 * transaction is left to the caller.
 */
#include "server/db/ib_script.h"

#include "server/db/db_errors.h"

namespace kx {

namespace {

// Everything up to byte 32 counts as blank, control characters included. The result is a view into
// the argument and must not outlive it.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= 32) s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= 32) s.remove_suffix(1);
    return s;
}

// Accepts LF and CR LF. "a\r\nb\r\n" gives "a" and "b" without an empty third line, while an empty
// text gives one empty line.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos
                                                                       : end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (end == std::string::npos && line.empty() && !lines.empty()) break;  // final line end
        lines.push_back(std::move(line));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

// Removes comments outside string literals and quoted names: /* */ and (* *)
// blocks ("(*)" as in count(*) is no comment), and // and -- to the line end.
std::string StripComments(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        char c = text[i];
        if (c == '\'' || c == '"') {
            size_t end = i + 1;
            while (end < n) {
                if (text[end] == c) {
                    // A doubled quote stands for one quote inside the literal, so the scan goes on
                    // behind both; in 'it''s -- x' the dashes therefore stay.
                    if (end + 1 < n && text[end + 1] == c) {
                        end += 2;
                        continue;
                    }
                    break;
                }
                ++end;
            }
            // A literal that is never closed is copied up to the end of the text.
            size_t stop = end < n ? end + 1 : n;
            out.append(text, i, stop - i);
            i = stop;
        } else if (text.compare(i, 2, "/*") == 0 ||
                   (text.compare(i, 2, "(*") == 0 && text.compare(i, 3, "(*)") != 0)) {
            const char* close = c == '/' ? "*/" : "*)";
            size_t end = text.find(close, i + 2);
            // A block that is never closed swallows the rest of the text.
            i = end == std::string::npos ? n : end + 2;
        } else if (text.compare(i, 2, "//") == 0 || text.compare(i, 2, "--") == 0) {
            size_t end = text.find('\n', i);
            // Stops at the line feed and not behind it, so the next line is not joined to this
            // one.
            i = end == std::string::npos ? n : end;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

}  // namespace

void TIBScript::SetText(const std::string& text) {
    Script = SplitLines(text);
    next_ = 0;
}

std::string TIBScript::Text() const {
    std::string out;
    for (const auto& line : Script) out += line + "\r\n";
    return out;
}

void TIBScript::RemoveComments() {
    // Trim returns a view of the temporary made by Text(); the new string copies it before that
    // temporary is gone.
    std::string text(Trim(Text()));
    std::vector<std::string> lines;
    for (auto& line : SplitLines(StripComments(text)))
        if (!Trim(line).empty()) lines.push_back(std::move(line));
    Script = std::move(lines);
    next_ = 0;
}

bool TIBScript::NextStatement(std::string& statement) {
    statement.clear();
    if (next_ >= Script.size()) return false;
    while (next_ < Script.size()) {
        const std::string& line = Script[next_++];
        std::string_view trimmed = Trim(line);
        if (trimmed.empty()) continue;
        statement += line + "\r\n";
        // The statement ends at a line whose first ";" is also its last visible character. "SELECT
        // 1" followed by "FROM t;" thus comes back as one statement of two lines, with the ";"
        // kept.
        size_t semicolon = trimmed.find(';');
        if (semicolon != std::string_view::npos && semicolon == trimmed.size() - 1) break;
    }
    // Lines left over at the end without a ";" still count as a last statement.
    return true;
}

void TIBScript::ExecuteScript() {
    if (!Database || !Database->Library() || !Transaction)
        throw EAssertionFailed("Script without an open database and a transaction");
    TDBLIBRARY& lib = *Database->Library();
    RemoveComments();
    std::string statement;
    while (NextStatement(statement)) {
        if (Trim(statement).empty()) continue;
        // No callback is passed, so script statements run without parameters. When one fails,
        // those before it have already run, and undoing them is up to the owner of the
        // transaction.
        int32_t result = lib.ExecSQL(Database->Handle(), statement, nullptr, nullptr);
        CheckDBResult(result != -1, &lib, "Script error!");
    }
}

bool TIBScript::Validate() {
    // Works on a copy, so that neither the lines nor the read position of this script change.
    // Nothing is sent to the provider.
    TIBScript copy;
    copy.Script = Script;
    copy.RemoveComments();
    std::string statement;
    int count = 0;
    while (copy.NextStatement(statement)) {
        std::string_view s = Trim(statement);
        // The terminator is taken off before the test, so a lone ";" counts as an empty statement
        // and makes the script invalid.
        if (!s.empty() && s.back() == ';') s.remove_suffix(1);
        if (Trim(s).empty()) return false;
        ++count;
    }
    return count > 0;
}

}  // namespace kx
