#pragma once
// The XML documents the server hands to its clients (database list, update
// list, session list): declared and encoded windows-1250, indented when the
// setting XMLIndent is on.
#include <string>

#include "common/xml/xml_document.h"

namespace kx {

std::string ServerXmlText(const XmlDocument& doc);

}  // namespace kx
