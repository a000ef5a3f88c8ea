#pragma once
// DATASET documents from open statements, and statement parameters from
// DATASET column elements.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

#include "common/records/dataset_writer.h"

namespace kx {

class TIBSQL;
class TIBXSQLVAR;
class XmlNode;

// The wire text of a non-NULL field as a DATASET of that type carries it:
// floats with ".", dates "yyyy-mm-dd hh:nn:ss" (date or time alone when the
// other part is empty), booleans "true"/"false", integers exact (64-bit),
// binary values with every byte (fetched blobs included), other texts without
// the blanks that pad CHAR columns. buffer holds the text when the field's
// own storage cannot.
std::string_view FieldDataSetValue(TIBXSQLVAR& field, TDataSetFieldType type, std::string& buffer);
// The same as a DATASET document carries it: a text blob in a binary column
// as its windows-1250 bytes (the document's encoding), which the writer puts
// in Base64.
std::string_view FieldDocumentValue(TIBXSQLVAR& field, TDataSetFieldType type, std::string& buffer);

// The range rule of the select writers: with firstRow > 0 skips firstRow - 1
// rows and allows lastRow - firstRow + 1 rows (one row when lastRow is below
// firstRow); with firstRow <= 0 allows every row (-1).
int64_t ApplyRowRange(TIBSQL& sql, int firstRow, int lastRow);
// Moves to the next row count times or until the end.
void SkipSQLRows(TIBSQL& sql, int64_t count);

// A whole document for an executed statement through the streaming writer
// (element names upper-cased, indented when the setting XMLIndent is on).
// Consumes the written rows. Without types the column elements carry no
// attributes.
void WriteDataSetXML(TIBSQL& sql, std::ostream& out, int firstRow, int lastRow, bool withTypes,
                     const TXmlAttributes& rootAttributes = {});

// The current row as one element named rowName, with one child per column
// except the excluded ones (a comma-separated list of whole column names,
// letter case ignored). Closes the row only when closeRow is set, so that a
// caller can add children of its own.
void WriteDataSetRowXML(TDataSetWriter& writer, TIBSQL& sql, bool withTypes, bool closeRow,
                        std::string_view rowName = kDataSetRow, const TXmlAttributes& rowAttributes = {},
                        std::string_view excludedColumns = {});
// The same, writing only the listed columns.
void WriteDataSetRowFieldsXML(TDataSetWriter& writer, TIBSQL& sql, bool withTypes, bool closeRow,
                              std::string_view rowName, const TXmlAttributes& rowAttributes,
                              std::string_view columns);
// One column element.
void WriteFieldElementXML(TIBXSQLVAR& field, std::string_view elementName, TDataSetWriter& writer,
                          bool withTypes);

// The plain-text document of the generic select reply: column names as the
// provider reports them, line breaks after the root, the rows and each
// non-binary value. The root is closed also when a row fails (the error
// still goes to the caller).
void WriteDataSetStream(TIBSQL& sql, std::ostream& out, int firstRow, int lastRow);
// The current row as plain text, every column, always closed.
void WriteDataSetRowStream(TIBSQL& sql, TDataSetWriter& writer, std::string_view rowName = kDataSetRow);

// How a CDATA value of a column element binds: by its type (text for type
// "text" or none, Base64 bytes otherwise), or always as its text.
enum class TCDataBinding { ByType, AsText };

// Sets a statement parameter from a DATASET column element: isNull="1" or no
// type attribute gives NULL; a CDATA value binds as cdata says (malformed
// Base64 raises EConvertError); float and date types are read by the wire
// readers; other types set the text without trailing blanks and controls.
void SetParamFromXML(const XmlNode& element, TIBXSQLVAR& param, TCDataBinding cdata = TCDataBinding::ByType);

}  // namespace kx
