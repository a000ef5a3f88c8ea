#pragma once
// Small routines over the current row of an open statement: statement
// builders from its fields, copying its values into another statement's
// parameters, and writing it into DOM elements.
#include <string>
#include <string_view>

#include "common/xml/xml_document.h"

namespace kx {

class TIBSQL;

// "host:path" gives host and path; a name with at most one ":" (a drive
// letter) gives "localhost" and the whole name.
void SplitServerPath(std::string_view name, std::string& server, std::string& path);

// "insert into T(A,B) values(:A,:B)" over the statement's fields, leaving out
// those named in skip (comma-separated whole names, exact case). Table and
// field names must be plain identifiers (letters, digits, "_", "$"), else
// EDBError is raised: they go into SQL text.
std::string BuildInsertSQL(TIBSQL& sql, std::string_view table, std::string_view skip = {});
// "update T set A=:A, B=:B"; the caller appends the WHERE clause.
std::string BuildUpdateSQL(TIBSQL& sql, std::string_view table, std::string_view skip = {});

// Clears every parameter of target, then sets each parameter (same-named ones
// together) from the non-NULL field of that name of source's current row,
// keeping its type: integers, floats and date-times as numbers, binary values
// byte for byte, texts without the blanks that pad CHAR columns.
void CopyFieldsToParams(TIBSQL& source, TIBSQL& target);

// Writes field index of the current row into the child of parent named like
// the field (created when missing) and returns it; a null node for an index
// outside the fields. With asPlainText the value is the field's text as it
// is shown, whatever its type. With withType the attributes type and isNull
// are set (isNull removed for a value), without it both are removed.
XmlNode FieldValueToXMLElement(int index, const XmlNode& parent, TIBSQL& sql, bool asPlainText,
                               bool withType);

// Appends an element R with one child per field of the current row.
XmlNode RecordToXMLElement(const XmlNode& parent, TIBSQL& sql, bool withType);

}  // namespace kx
