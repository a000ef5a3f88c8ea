#pragma once
// The DBSETUP script that saves the prepared documents in one transaction:
// new materials, the figures of loaded ones, the documents with their
// number, time and report, their items and relations, and the generator's
// counter. Names, numbers and document names travel as DATA parameters,
// never inside the SQL text. Loaded figures and the counter are written
// only while the database still holds the values that were loaded; when it
// does not, a failing step rolls the whole script back.
#include <string>
#include <string_view>

#include "common/text/date_time.h"
#include "common/xml/xml_document.h"

namespace kx::stockpad {

class TStockpadDM;

// Raises EKxError when a material or a document cannot be written.
XmlDocument BuildSaveScript(TStockpadDM& manager, TDateTime saveTime);

// Statement elements of a script (or of an IF inside it).
XmlNode AddScriptExpression(XmlNode parent, std::string_view name, std::string_view text);
XmlNode AddScriptSelect(XmlNode parent, std::string_view name, std::string_view sql);
XmlNode AddScriptUpdate(XmlNode parent, std::string_view sql);
// A parameter :name of the statement; encoded: value is bytes sent in Base64.
void AddScriptData(XmlNode statement, std::string_view name, std::string_view value, bool encoded = false);
// After an UPDATE: when it changed no row, the script fails with message.
void AddRowsWrittenCheck(XmlNode parent, const std::string& message);

}  // namespace kx::stockpad
