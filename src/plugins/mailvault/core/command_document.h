#pragma once
// Steps of the database setup scripts (DBSETUP documents) by which the
// plug-in writes records: each appends one step element to its parent and
// returns it, so steps nest (under an IF). Texts go in as given; the
// document escapes element text and attributes when it is saved, CDATA
// sections carry their text unchanged ("]]>" is split across two sections).
#include <string_view>

#include "common/xml/xml_document.h"

namespace mailvault {

kx::XmlNode AddIfElement(const kx::XmlNode& parent, std::string_view condition);
kx::XmlNode AddSelectElement(const kx::XmlNode& parent, std::string_view name, std::string_view sql);
kx::XmlNode AddExpressionElement(const kx::XmlNode& parent, std::string_view name, std::string_view value,
                                 bool asCData);
kx::XmlNode AddForSelectElement(const kx::XmlNode& parent, std::string_view sql);
kx::XmlNode AddInsertElement(const kx::XmlNode& parent, std::string_view sql);
kx::XmlNode AddUpdateElement(const kx::XmlNode& parent, std::string_view sql);
kx::XmlNode AddDataElement(const kx::XmlNode& parent, std::string_view name, bool encoded, bool asExpression,
                           std::string_view value, bool asCData);

// Appends text as CDATA sections to element, split where it holds "]]>".
void AppendCData(const kx::XmlNode& element, std::string_view text);

}  // namespace mailvault
