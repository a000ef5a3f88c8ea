#pragma once
// Writing DATASET documents (query results, object lists) and TREE_GRID
// documents (what a grid shows) to a dBase table or to semicolon-separated
// text. Errors of the document, the table or the files raise (EKxError and
// its kinds); the calling window shows them.
#include <filesystem>
#include <string>
#include <string_view>

#include "client/core/exports/dbf_table.h"
#include "common/xml/xml_document.h"

namespace kx {

// DATASET type name ("string", "text", "integer", ...) -> field type.
TDbfFieldType DatasetTypeToFieldType(std::string_view typeName);
// The first row element of a DATASET, COMPLEX_QUERY_RESULT or TREE_GRID
// document; null when there is none.
XmlNode GetFirstRowElement(const XmlDocument& doc);
// The number of the element's R children, counted up to 2.
int CountRowChildren(const XmlNode& element);

// A new table FileName (and its memo file) from the rows of the document's
// first dataset. A document without rows creates no table.
void ExportDatasetToDbf(const XmlDocument& doc, const std::filesystem::path& fileName);
// Semicolon-separated text, lines ended by CR LF, in windows-1250. columns,
// when not empty, lists the columns to write as ",A,B,".
void ExportDatasetToText(const XmlDocument& doc, const std::filesystem::path& fileName,
                         std::string_view columns = {});

}  // namespace kx
