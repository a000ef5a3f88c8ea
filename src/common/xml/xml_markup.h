#pragma once
// Markup written by hand into our own documents: text escaped for element
// content and attribute values, and CDATA sections.
#include <string>
#include <string_view>

namespace kx {

// &, <, > and " as entities; characters XML does not allow (controls other
// than tab, line feed and carriage return) are dropped.
std::string XmlEscapeText(std::string_view text);
// The same for an attribute value, where readers would turn tabs and line
// breaks into blanks: those, and ', go as character references.
std::string XmlAttrValue(std::string_view text);
// One CDATA section, split where the text holds "]]>".
std::string CDataSection(std::string_view text);

}  // namespace kx
