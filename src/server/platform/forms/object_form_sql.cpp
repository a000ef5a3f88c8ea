// Statements of a filled object form and the entries that show their values.
#include "server/platform/forms/object_form_sql.h"

#include <exception>
#include <stdexcept>
#include <string>

#include "common/text/base64.h"
#include "common/text/text_case.h"
#include "server/db/db_errors.h"
#include "server/db/ib_sql.h"
#include "server/platform/sql/object_sql.h"
#include "server/platform/platform.h"

namespace kx {
namespace {

// The statement is the element's text (its CDATA section); rows come after.
std::string StatementText(const XmlNode& select) {
    // Leading blanks must go because IsQuery looks at the first five characters of the text.
    const std::string text = select.text();
    const auto start = text.find_first_not_of(" \t\r\n");
    return start == std::string::npos ? std::string() : text.substr(start);
}

// The fill commits its transaction: a statement that could change data is
// refused before it runs.
bool IsQuery(const std::string& sql) {
    // A query that opens with a common table expression passes by its prefix; the blank is part of
    // the comparison, so a name that merely begins with WITH doesn't match.
    return GetSQLStatementKind(sql) == sqkSelect || AsciiUpperCase(sql.substr(0, 5)) == "WITH ";
}

// A failure is recorded on the statement's own element and not passed on, so RunFormSelects goes
// on with the statements that follow.
void RunSelect(TPlatform& platform, XmlNode select, int64_t objectID) {
    const std::string sql = StatementText(select);
    try {
        if (!IsQuery(sql)) throw std::runtime_error("Only a select statement may fill a form.");
        ForEachRow(platform, sql, [&](TIBSQL& q) { AppendFormRow(select, q); },
                   [&](TIBSQL& q) {
                       if (TIBXSQLVAR* id = q.FindParam("OBJECT_ID")) id->SetAsInt64(objectID);
                   });
    } catch (const std::exception& e) {
        // Rows appended before the failure are taken out again, so FillFormSqlEntry can't pick a
        // value from a partial result.
        for (XmlNode row : select.children("R")) row.remove();
        select.setAttr("error", "1");
        select.setAttr("error-msg", EncodeBase64(OneLineError(e.what())));
    }
}

}  // namespace

// The upper-cased column name becomes the element name, and FillFormSqlEntry upper-cases the
// column it looks for to match it.
void AppendFormRow(XmlNode parent, TIBSQL& q) {
    XmlNode row = parent.appendChild("R");
    for (int i = 0; i < q.FieldCount(); ++i) {
        TIBXSQLVAR& field = q.Fields(i);
        row.appendChild(AsciiUpperCase(field.GetName()), field.GetIsNull() ? std::string() : field.GetAsTrimString());
    }
}

void RunFormSelects(TPlatform& platform, XmlNode form, int64_t objectID) {
    for (XmlNode select : form.children("SELECT_SQL")) RunSelect(platform, select, objectID);
}

// Needs the rows that RunFormSelects adds, so it must run afterwards. The source is split at its
// first dot: "main.name" looks for the statement "main", compared with its case, and the column
// "NAME".
void FillFormSqlEntry(XmlNode form, XmlNode entry) {
    const std::string source = entry.attr("source");
    const auto dot = source.find('.');
    if (dot == std::string::npos) return;
    const std::string statement = source.substr(0, dot), column = AsciiUpperCase(source.substr(dot + 1));
    for (XmlNode select : form.children("SELECT_SQL")) {
        if (select.attr("name") != statement) continue;
        const XmlNode row = select.child("R");
        const XmlNode value = row ? row.child(column) : XmlNode();
        if (value) entry.appendChild(column, value.text());
        // The search ends at the first statement of that name even if it gave no value; a later
        // one with the same name is not consulted.
        return;
    }
}

}  // namespace kx
