#pragma once
// Nested DATASET documents of the object reads: the document frame within
// the transaction pattern, and the rows of a select as an element nested in
// the row being written.
#include <functional>
#include <iosfwd>
#include <string>

#include "common/records/dataset_writer.h"

namespace kx {

class TIBSQL;
class TPlatform;

// Begins a document on out (indented when the setting XMLIndent is on), runs
// body and ends the document also when body fails. A read: the transaction
// it started is committed. Without out: "Invalid parameter list".
bool WriteNestedDocument(TPlatform& platform, std::ostream* out, std::string& errorText,
                         const std::function<void(TDataSetWriter&)>& body, std::string_view root = kDataSetRoot);

// Each row of a select as a row element, with the children that inner (when
// given) adds before the row is closed; bind (when given) sets the select's
// parameters. Inside the caller's transaction; raises on failure.
void WriteRowsWithChildren(TPlatform& platform, TDataSetWriter& writer, const std::string& sql,
                           const std::function<void(TIBSQL&)>& inner,
                           const std::function<void(TIBSQL&)>& bind = {});

// The rows of a select as an element nested in the writer's current row,
// written only when rows come; inner (when given) adds children to each row
// before it is closed, bind (when given) sets the select's parameters.
// Inside the caller's transaction; raises on failure.
void WriteNestedRows(TPlatform& platform, TDataSetWriter& writer, const std::string& element,
                     const std::string& sql, const TXmlAttributes& attributes = {},
                     const std::function<void(TIBSQL&)>& inner = {},
                     const std::function<void(TIBSQL&)>& bind = {});

}  // namespace kx
