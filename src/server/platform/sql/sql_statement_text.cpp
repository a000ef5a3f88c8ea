#include "server/platform/sql/sql_statement_text.h"

#include <charconv>

#include "common/text/text_case.h"
#include "common/xml/xml_cdata.h"
#include "server/db/db_errors.h"
#include "server/db/ib_sql.h"
#include "server/platform/sql/dataset_sql.h"

namespace kx {
namespace {

// The integer before the first blank of text when it is above 0, else 0.
int LeadingRowNumber(std::string_view text, size_t& blank) {
    blank = text.find(' ');
    if (blank == std::string_view::npos || blank == 0) return 0;
    int value = 0;
    const char* end = text.data() + blank;
    const auto r = std::from_chars(text.data(), end, value);
    return r.ec == std::errc() && r.ptr == end && value > 0 ? value : 0;
}

XmlNode FindRowChild(const XmlNode& row, const std::string& name) {
    if (XmlNode exact = row.child(name)) return exact;
    for (const XmlNode& child : row.children())
        if (SameTextAscii(child.name(), name)) return child;
    return {};
}

}  // namespace

TRowRange TakeRowRangePrefix(std::string& sql) {
    TRowRange range;
    size_t blank = 0;
    range.first = LeadingRowNumber(sql, blank);
    if (range.first == 0) return range;
    sql.erase(0, blank + 1);
    range.last = LeadingRowNumber(sql, blank);
    if (range.last > 0) sql.erase(0, blank + 1);
    return range;
}

bool IsSqlIdentifier(std::string_view name) {
    if (name.empty() || (name[0] >= '0' && name[0] <= '9')) return false;
    for (char ch : name) {
        const bool ok = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') ||
                        ch == '_' || ch == '$';
        if (!ok) return false;
    }
    return true;
}

bool InNameList(std::string_view list, std::string_view name) {
    while (!list.empty()) {
        const size_t comma = list.find(',');
        std::string_view item = list.substr(0, comma);
        while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
        while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
        if (SameTextAscii(item, name)) return true;
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    return false;
}

std::string RecordStatementText(const std::string& sqlTemplate, int kind, const std::vector<std::string>& names) {
    std::string columns, values, assignments;
    for (const auto& name : names) {
        if (!columns.empty()) {
            columns += ',';
            values += ',';
            assignments += ',';
        }
        columns += name;
        values += ':' + name;
        assignments += name + "=:" + name;
    }
    if (kind == sqkInsert) return FormatSqlTemplate(sqlTemplate, {columns, values});
    if (kind == sqkUpdate) return FormatSqlTemplate(sqlTemplate, {assignments});
    return sqlTemplate;
}

std::string FormatSqlTemplate(std::string_view sqlTemplate, const std::vector<std::string>& args) {
    std::string out;
    size_t next = 0;
    for (size_t i = 0; i < sqlTemplate.size(); ++i) {
        const char ch = sqlTemplate[i];
        if (ch != '%' || i + 1 >= sqlTemplate.size()) {
            out += ch;
            continue;
        }
        const char spec = sqlTemplate[i + 1];
        if (spec == 's') {
            if (next >= args.size())
                throw EDBError("Too few values for the statement template: " + std::string(sqlTemplate));
            out += args[next++];
            ++i;
        } else if (spec == '%') {
            out += '%';
            ++i;
        } else {
            out += ch;
        }
    }
    return out;
}

std::optional<XmlDocument> LoadParamDocument(std::string_view bytes) {
    if (bytes.find_first_not_of(" \t\r\n") == std::string_view::npos) return std::nullopt;
    return XmlDocument::LoadMemory(bytes, "parameter document");
}

std::string ParamDocumentSQL(const XmlDocument& doc) {
    std::string sql;
    if (!doc.root() || !GetCDataText(doc.root(), sql)) return {};
    size_t start = 0;
    while (start < sql.size() && static_cast<unsigned char>(sql[start]) <= ' ') ++start;
    return sql.substr(start);
}

XmlNode ParamDocumentRow(const XmlDocument& doc) {
    return doc.root() ? doc.root().child() : XmlNode();
}

void FillParamsFromRow(TIBSQL& sql, const XmlNode& row, bool missingIsNull) {
    TIBXSQLDA& params = sql.Params();
    for (int i = 0; i < params.GetCount(); ++i) params[i].Clear();
    if (!row) return;
    for (int i = 0; i < params.GetCount(); ++i) {
        TIBXSQLVAR& param = params[i];
        if (param.IsSet()) continue;  // set together with a same-named one
        const std::string name = param.GetName();
        const XmlNode element = FindRowChild(row, name);
        if (element)
            SetParamFromXML(element, param);
        else if (missingIsNull)
            param.SetNull();
        else
            throw EDBError("Param '" + name + "' not found in the parameter document.");
    }
}

}  // namespace kx
