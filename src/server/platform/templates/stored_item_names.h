#pragma once
// Names of copied templates and selections: "Sales" becomes "Sales 2", a
// counted name keeps its base and counts on; the first free counter wins.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace kx {

// Splits "base N" where N is a positive whole number after the last blank;
// false (base = name, number 0) otherwise.
bool SplitCountedName(std::string_view name, std::string& base, int64_t& number);

// A template copy: from a counted name its counter raised by one, else
// counter 2, raised while taken(candidate) says so. "Sales 0" → "Sales 0 2".
std::string FreeTemplateName(const std::string& location, const std::function<bool(const std::string&)>& taken);
// The header name of that copy: base of the name and the same counter.
std::string CountedHeaderName(const std::string& name, const std::string& freeLocation);

// A selection copy: the base (the name before a trailing counter that
// follows its first character) and the first free counter from 2.
std::string FreeSelectionName(const std::string& name, const std::function<bool(const std::string&)>& taken);

}  // namespace kx

namespace kx {
// The template document with its root's name attribute set to name (when
// it had one), in the document's own encoding.
std::string RenameTemplateDocument(const std::string& document, const std::string& name);
}  // namespace kx
