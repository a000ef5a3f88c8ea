#pragma once
// Reading the DATASET documents of stream replies: the rows are the
// children of the root element, the columns the rows' children.
#include <cstdint>
#include <string>
#include <string_view>

#include "common/xml/xml_document.h"

namespace kx {

// The parsed document with its first row; First is null for an empty
// stream, a stream that is no XML, and a document without root or rows.
// Further rows are First's following siblings (First.nextSibling()).
struct TXmlRows {
    XmlDocument Document;
    XmlNode First;
};
TXmlRows XmlStreamFirstNode(std::string_view stream);

// The text of row's column name; fallback when the row has no such column.
std::string GetChildNodeText(const XmlNode& row, std::string_view name, std::string_view fallback = {});
// That text as an integer; fallback when missing or no number.
int32_t GetChildNodeInt(const XmlNode& row, std::string_view name, int32_t fallback = 0);
// That text as a number ("." or "," as the decimal point); fallback when
// missing or no number.
long double GetChildNodeFloat(const XmlNode& row, std::string_view name, long double fallback = 0);

}  // namespace kx
