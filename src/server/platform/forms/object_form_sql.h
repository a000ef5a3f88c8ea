#pragma once
// The SQL sources of a filled object form: each SELECT_SQL statement of the
// form runs in the session's transaction and its rows follow its text; the
// sql-kind MAPPING entries take their value from the first row.
#include <cstdint>

#include "common/xml/xml_document.h"

namespace kx {

class TIBSQL;
class TPlatform;

// Runs every SELECT_SQL statement of the form root. The object's id is bound
// to a parameter named OBJECT_ID when the statement has one. Each row is one
// R element with one child per column; a failing statement keeps no rows and
// gets error="1" and error-msg (Base64 of the message).
void RunFormSelects(TPlatform& platform, XmlNode form, int64_t objectID);

// The current row of q as one R element of parent, one child per column
// (upper-cased name, trimmed text, empty for NULL).
void AppendFormRow(XmlNode parent, TIBSQL& q);

// An sql-kind MAPPING entry ("statement.COLUMN"): a copy of that column of the
// statement's first row; nothing when the statement or the column is missing.
void FillFormSqlEntry(XmlNode form, XmlNode entry);

}  // namespace kx
