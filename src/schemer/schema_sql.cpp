/*
 * Turns item definitions into SQL text and prepares statement texts read from elements and files.
 * Names and clauses cannot be bound as parameters in DDL, so the builders pass them through
 * CheckIdentifier, CheckClause or SqlQuote before joining them into a statement. The checks throw
 * EBadSchemaItem, so a builder either returns a full statement or nothing. CompleteForeignKey and
 * CompleteIndex fill in defaults and belong before ForeignKeySql and IndexSql, which reject empty
 * names.
 */
#include "schemer/schema_sql.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <vector>

#include "schemer/schema_names.h"
#include "schemer/schemer_errors.h"

namespace kx::schemer {

namespace {

bool IsIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool IsIdentChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '$';
}

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string TrimBlanks(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
    return s.substr(b, e - b);
}

// Returns the normalised rule, so " set null" becomes "SET NULL". Blank text means CASCADE. Blanks
// inside a rule are not collapsed, so two between the words make it invalid.
std::string CheckRule(const std::string& rule) {
    std::string r = Upper(TrimBlanks(rule));
    if (r.empty()) return "CASCADE";
    static const char* kRules[] = {"CASCADE", "SET NULL", "SET DEFAULT", "NO ACTION"};
    for (const char* k : kRules)
        if (r == k) return r;
    throw EBadSchemaItem("Invalid foreign key rule \"" + rule + "\"");
}

}  // namespace

// Accepts a letter followed by letters, digits, "_" or "$", up to kMaxIdentifier characters. The
// result refers to the argument itself, so it must not be kept longer than the string passed in.
const std::string& CheckIdentifier(const std::string& name, const char* what) {
    bool ok = !name.empty() && name.size() <= kMaxIdentifier && IsIdentStart(name[0]) &&
              std::all_of(name.begin(), name.end(), IsIdentChar);
    if (!ok) throw EBadSchemaItem(std::string("Invalid ") + what + " name \"" + name + "\"");
    return name;
}

// Looser than CheckIdentifier, for column lists, privileges and objects such as "PROCEDURE CALC".
// Quotes, semicolons, operators and line breaks are refused, which keeps a clause from ending its
// statement or opening a text literal. Like CheckIdentifier, it returns a reference to its
// argument.
const std::string& CheckClause(const std::string& text, const char* what) {
    bool ok = !TrimBlanks(text).empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return IsIdentChar(c) || c == ' ' || c == ',' || c == '(' || c == ')';
    });
    if (!ok) throw EBadSchemaItem(std::string("Invalid ") + what + " \"" + text + "\"");
    return text;
}

std::string SqlQuote(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        // A quote inside the text is doubled, so it's becomes 'it''s'.
        if (c == '\'') out += '\'';
        out += c;
    }
    return out + "'";
}

int64_t GeneratorValue(const std::string& from) {
    int64_t value = 0;
    const char* first = from.data();
    const char* last = from.data() + from.size();
    // std::from_chars accepts a minus sign but no plus sign, so a leading plus is skipped by hand.
    if (first != last && *first == '+') ++first;
    auto [ptr, ec] = std::from_chars(first, last, value);
    // The whole text has to be a number that fits: "+5" gives 5, while "", "12x" and an
    // overflowing value all give 1.
    if (from.empty() || ec != std::errc() || ptr != last) return 1;
    return value;
}

std::string CreateGeneratorSql(const std::string& name) {
    return "CREATE GENERATOR " + CheckIdentifier(name, "generator");
}

std::string SetGeneratorSql(const std::string& name, int64_t value) {
    return "SET GENERATOR " + CheckIdentifier(name, "generator") + " TO " + std::to_string(value);
}

std::string GeneratorBelowSql(const std::string& name, int64_t value) {
    // RDB$DATABASE holds exactly one row, so the query returns a row only if the condition is
    // true. gen_id with a step of 0 reads the counter without moving it.
    return "SELECT cast(1 as smallint) as Below1 FROM RDB$DATABASE where gen_id(" +
           CheckIdentifier(name, "generator") + ", 0) < " + std::to_string(value);
}

std::string DropTriggerSql(const std::string& name) {
    return "DROP TRIGGER " + CheckIdentifier(name, "trigger");
}

std::string CreateExceptionSql(const std::string& name, const std::string& message) {
    return "CREATE EXCEPTION " + CheckIdentifier(name, "exception") + " " + SqlQuote(message);
}

std::string AlterExceptionSql(const std::string& name, const std::string& message) {
    return "ALTER EXCEPTION " + CheckIdentifier(name, "exception") + " " + SqlQuote(message);
}

std::string GrantSql(const std::string& object, const std::string& grantee, const std::string& privilege) {
    std::string sql = "GRANT " + CheckClause(privilege, "privilege") + " ON " +
                      CheckClause(object, "grant object") + " TO " + CheckClause(grantee, "grantee");
    // The comparison is exact, including letter case and blanks.
    if (grantee == "DBADMIN") sql += " WITH GRANT OPTION";
    return sql;
}

std::string CreateRoleSql(const std::string& name) { return "CREATE ROLE " + CheckIdentifier(name, "role"); }

std::string GrantExecuteToPublicSql(const std::string& procedure) {
    return "GRANT EXECUTE ON PROCEDURE " + CheckIdentifier(procedure, "procedure") + " TO  PUBLIC";
}

TForeignKeyDef CompleteForeignKey(TForeignKeyDef fk) {
    // An omitted column list means that the referencing columns have the same names as the
    // referenced ones.
    if (fk.columns.empty()) fk.columns = fk.refColumns;
    if (fk.updateRule.empty()) fk.updateRule = "CASCADE";
    if (fk.deleteRule.empty()) fk.deleteRule = "CASCADE";
    if (fk.name.empty()) fk.name = ForeignKeyName(fk.table, fk.refTable);
    return fk;
}

std::string ForeignKeySql(const TForeignKeyDef& fk) {
    return "ALTER TABLE " + CheckIdentifier(fk.table, "table") + " ADD CONSTRAINT " +
           CheckIdentifier(fk.name, "foreign key") + " FOREIGN KEY (" + CheckClause(fk.columns, "column list") +
           ")" + " REFERENCES " + CheckIdentifier(fk.refTable, "table") + " (" +
           CheckClause(fk.refColumns, "column list") + ") ON UPDATE " + CheckRule(fk.updateRule) +
           " ON DELETE " + CheckRule(fk.deleteRule);
}

TIndexDef CompleteIndex(TIndexDef idx) {
    // A computed index has no columns to derive a name from, so it stays unnamed here and IndexSql
    // rejects it unless the description names it.
    if (idx.name.empty() && idx.computed.empty()) idx.name = IndexName(idx.table, idx.columns);
    return idx;
}

namespace {

// A clause whose brackets pair up, so that it cannot close the statement's own.
const std::string& CheckExpression(const std::string& text) {
    int depth = 0;
    for (char c : CheckClause(text, "index expression")) {
        depth += c == '(' ? 1 : c == ')' ? -1 : 0;
        // Stops at the first bracket that closes too much. ")(" would add up to 0 at the end, but
        // leaving the loop at -1 gets it refused.
        if (depth < 0) break;
    }
    if (depth != 0) throw EBadSchemaItem("Invalid index expression \"" + text + "\"");
    return text;
}

// The part of a statement after the table: its columns or its expression.
std::string IndexKeySql(const TIndexDef& idx) {
    if (idx.computed.empty()) return " (" + CheckClause(idx.columns, "column list") + ")";
    if (idx.unique || !TrimBlanks(idx.columns).empty())
        throw EBadSchemaItem("Computed index " + idx.name + " takes neither columns nor unique");
    return " COMPUTED BY (" + CheckExpression(idx.computed) + ")";
}

// Letter case and blanks do not change an expression without texts, except
// for a blank between two words.
std::string ExpressionKey(const std::string& text) {
    std::string key;
    bool blank = false;
    for (char c : Upper(text)) {
        if (static_cast<unsigned char>(c) <= ' ') {
            blank = true;
            continue;
        }
        // A blank is kept only between two identifier characters: "upper( name )" becomes
        // "UPPER(NAME)", while "YEAR FROM" keeps its blank. Ignoring case is sound because
        // CheckClause admits no quoted text.
        if (blank && !key.empty() && IsIdentChar(key.back()) && IsIdentChar(c)) key += ' ';
        blank = false;
        key += c;
    }
    return key;
}

}  // namespace

std::string IndexSql(const TIndexDef& idx) {
    const std::string& table = CheckIdentifier(idx.table, "table");
    const std::string& name = CheckIdentifier(idx.name, "index");
    const std::string key = IndexKeySql(idx);
    // A unique index is created as a table constraint, so replacing it later needs
    // DropConstraintSql rather than DropIndexSql.
    if (idx.unique) return "alter table " + table + " add constraint " + name + " unique" + key;
    return std::string("CREATE") + (idx.descending ? " DESCENDING" : "") + " INDEX " + name + " ON " + table + key;
}

// True only if the stored index can stand in for the described one. The description's
// "UPPER(NAME)" matches a stored "(upper(name))". A different direction, an inactive index or one
// tied to a constraint gives false, and CreateIndex then replaces it.
bool SameComputedIndex(const TIndexDef& idx, const TStoredIndex& stored) {
    if (idx.computed.empty() || stored.expression.empty()) return false;
    // The catalogue keeps the expression with the brackets of COMPUTED BY.
    const std::string key = ExpressionKey(stored.expression);
    const bool sameExpression = key == ExpressionKey("(" + idx.computed + ")") || key == ExpressionKey(idx.computed);
    return sameExpression && stored.descending == idx.descending && !stored.unique && !stored.inactive &&
           stored.constraint.empty();
}

std::string DropIndexSql(const std::string& name) { return "DROP INDEX " + CheckIdentifier(name, "index"); }

std::string DropConstraintSql(const std::string& table, const std::string& name) {
    return "ALTER TABLE " + CheckIdentifier(table, "table") + " DROP CONSTRAINT " +
           CheckIdentifier(name, "constraint");
}

namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t from = 0;
    // The "<=" lets text ending in a line break yield a final empty line, and empty text yield one
    // empty line.
    while (from <= text.size()) {
        size_t nl = text.find('\n', from);
        if (nl == std::string::npos) {
            lines.push_back(text.substr(from));
            break;
        }
        lines.push_back(text.substr(from, nl - from));
        from = nl + 1;
    }
    return lines;
}

// Removes the first case-insensitive occurrence of what from line; true when found.
bool EraseNoCase(std::string& line, const std::string& what, size_t keepFrom, size_t eraseLen) {
    // The search runs on an uppercase copy, so what must be given in uppercase. Upper keeps the
    // length, so the position found also holds in line.
    std::string upper = Upper(line);
    size_t pos = upper.find(what);
    if (pos == std::string::npos) return false;
    line.erase(pos + keepFrom, eraseLen);
    return true;
}

}  // namespace

// Trims each line, drops blank ones and joins the rest without a trailing line break, so text of
// blanks only gives an empty statement.
std::string ElementStatement(const std::string& text) {
    std::string out;
    for (const auto& raw : Lines(text)) {
        std::string line = TrimBlanks(raw);
        if (line.empty()) continue;
        if (!out.empty()) out += "\n";
        out += line;
    }
    return out;
}

// Makes a script file fit for sending as a single statement. SET TERM is a command of the isql
// tool that the server does not understand, so both forms are removed, along with the "^" that
// ends the body after END.
std::string FileStatement(const std::string& text) {
    std::string out;
    for (std::string line : Lines(text)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        bool changed = EraseNoCase(line, "SET TERM ^ ;", 0, 12);
        // The call stands before "|| changed" so that it runs even when an earlier marker was
        // found; the other order would skip it.
        changed = EraseNoCase(line, "SET TERM ; ^", 0, 12) || changed;
        changed = EraseNoCase(line, "END^", 3, 1) || changed;
        // Only lines that held a marker are uppercased, so "end^" becomes "END"; other lines keep
        // their case and indentation.
        if (changed) line = Upper(line);
        out += line + "\n";
    }
    return out;
}

}  // namespace kx::schemer
