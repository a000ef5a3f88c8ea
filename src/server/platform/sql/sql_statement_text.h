#pragma once
// Texts of the generic SQL operations: the row range in front of a select,
// statement templates, names that go into SQL text, and the parameter
// document that carries statement values.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/xml/xml_document.h"

namespace kx {

class TIBSQL;

struct TRowRange {
    int first = 0;  // 0: every row
    int last = 0;
};

// Takes "first [last] " from the front of sql: when the text before the
// first blank is an integer above 0 it is the first row and goes with the
// blank; then the same for the last row. Otherwise nothing is taken.
TRowRange TakeRowRangePrefix(std::string& sql);

// Letters, digits, "_" and "$", not starting with a digit: the names that may
// enter an SQL text as column, parameter, table or generator names.
bool IsSqlIdentifier(std::string_view name);

// Whether a comma-separated list of names holds name (blanks around an item
// and ASCII letter case ignored).
bool InNameList(std::string_view list, std::string_view name);

// The template with each "%s" replaced by the next argument and "%%" by "%";
// EDBError when the template asks for more arguments than given.
std::string FormatSqlTemplate(std::string_view sqlTemplate, const std::vector<std::string>& args);
// The statement of a record template of the given kind (GetSQLStatementKind)
// over the column names: an insert's two "%s" get "A,B" and ":A,:B", an
// update's one "%s" gets "A=:A,B=:B"; any other template is the statement.
std::string RecordStatementText(const std::string& sqlTemplate, int kind, const std::vector<std::string>& names);

// A parameter document (a DATASET whose root may begin with a CDATA section
// holding an SQL text, then one row). Empty bytes give no document; bytes
// that do not parse raise EXmlError.
std::optional<XmlDocument> LoadParamDocument(std::string_view bytes);
// The SQL text of the root's leading CDATA section, leading blanks and
// controls removed; empty when there is none.
std::string ParamDocumentSQL(const XmlDocument& doc);
// The row: the root's first child element; null when there is none.
XmlNode ParamDocumentRow(const XmlDocument& doc);

// Clears every parameter of the prepared statement, then sets each one (and
// its same-named siblings) from the row's child of that name (exact name
// first, then ignoring ASCII case) by the DATASET value rules. A parameter
// without an element is NULL with missingIsNull, else raises EDBError
// "Param 'X' not found in the parameter document."; without a row nothing is
// set.
void FillParamsFromRow(TIBSQL& sql, const XmlNode& row, bool missingIsNull = false);

}  // namespace kx
