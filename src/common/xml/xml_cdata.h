#pragma once
// CDATA sections of DATASET column elements: text and binary values travel
// in them (a value holding "]]>" in two adjacent ones).
#include <string>
#include <string_view>

#include "common/xml/xml_document.h"

namespace kx {

// The text of the element's leading CDATA sections, joined; false (text
// untouched) when its first child is not a CDATA section.
bool GetCDataText(const XmlNode& element, std::string& text);

// Makes text the element's only text content, as one CDATA section; with
// remove, the element is left without text or CDATA content.
void SetCDataText(const XmlNode& element, std::string_view text, bool remove = false);

}  // namespace kx
