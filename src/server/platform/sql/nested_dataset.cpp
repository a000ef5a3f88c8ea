/*
 * Writes documents in which rows hold the rows of further selects. The frame opens a transaction
 * and the root, and body fills it through the row writers, whose inner callback can call them
 * again for the next level down.
 */
#include "server/platform/sql/nested_dataset.h"

#include <ostream>

#include "server/platform/sql/dataset_sql.h"
#include "server/platform/sql/object_sql.h"

namespace kx {

namespace {

void WriteRowWithChildren(TDataSetWriter& writer, TIBSQL& row, const std::function<void(TIBSQL&)>& inner) {
    // The last argument leaves the row open, so what inner writes becomes its children; EndRow
    // must come after it.
    WriteDataSetRowXML(writer, row, true, false);
    if (inner) inner(row);
    writer.EndRow();
}

}  // namespace

bool WriteNestedDocument(TPlatform& platform, std::ostream* out, std::string& errorText,
                         const std::function<void(TDataSetWriter&)>& body, std::string_view root) {
    errorText.clear();
    if (!out) {
        errorText = "Invalid parameter list";
        return false;
    }
    return RunInOwnTransaction(platform, errorText, true, [&] {
        TDataSetWriter w(*out, {XmlIndent() ? TDataSetLayout::Indented : TDataSetLayout::Compact});
        w.BeginDocument(root);
        try {
            body(w);
        } catch (...) {
            // Ends the document first, then lets the error reach RunInOwnTransaction, which turns
            // it into errorText.
            w.EndDocument();
            throw;
        }
        w.EndDocument();
        return true;
    });
}

void WriteNestedRows(TPlatform& platform, TDataSetWriter& writer, const std::string& element,
                     const std::string& sql, const TXmlAttributes& attributes,
                     const std::function<void(TIBSQL&)>& inner, const std::function<void(TIBSQL&)>& bind) {
    bool open = false;
    ForEachRow(platform, sql, [&](TIBSQL& q) {
        // The element is begun at the first row, so a select without rows leaves no empty element
        // behind.
        if (!open) writer.BeginElement(element, attributes);
        open = true;
        WriteRowWithChildren(writer, q, inner);
    }, bind);
    if (open) writer.EndElement();
}

void WriteRowsWithChildren(TPlatform& platform, TDataSetWriter& writer, const std::string& sql,
                           const std::function<void(TIBSQL&)>& inner, const std::function<void(TIBSQL&)>& bind) {
    ForEachRow(platform, sql, [&](TIBSQL& q) { WriteRowWithChildren(writer, q, inner); }, bind);
}

}  // namespace kx
