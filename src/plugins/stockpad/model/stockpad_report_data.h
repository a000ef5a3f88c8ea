#pragma once
// The XML data documents of the documents' reports: the report rows the
// objects write of themselves, under one element per document kind.
#include <string>

#include "common/text/date_time.h"
#include "common/xml/xml_document.h"

namespace kx::stockpad {

class TMoveable;

// A new report data document: its root, the save time and the user.
XmlDocument NewReportDataDocument(const std::string& userName, TDateTime saveTime);
// Appends the document's row under the element of its kind in data (the
// element appended when data has none yet); false when a row fails.
bool AppendReportRow(XmlDocument& data, TMoveable& document);
// The document's bytes as the report engine and xsltproc read them.
std::string ReportDataText(const XmlDocument& data);

}  // namespace kx::stockpad
