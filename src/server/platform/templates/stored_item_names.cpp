/*
 * Works out names for copies by splitting a trailing counter off a name and counting on until the
 * caller's taken test says no. FreeTemplateName picks the location of a template copy,
 * CountedHeaderName puts that location's counter on the name inside the document, and
 * RenameTemplateDocument writes the result into the XML. Selections use FreeSelectionName alone.
 */
#include "server/platform/templates/stored_item_names.h"

#include <cctype>

namespace kx {

bool SplitCountedName(std::string_view name, std::string& base, int64_t& number) {
    base.assign(name);
    number = 0;
    const size_t blank = name.rfind(' ');
    if (blank == std::string_view::npos || blank + 1 == name.size()) return false;
    const std::string_view digits = name.substr(blank + 1);
    // Fifteen digits at most keep value far below the int64_t limit, so neither this loop nor a
    // later ++counter can overflow.
    if (digits.size() > 15) return false;
    int64_t value = 0;
    for (char c : digits) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        value = value * 10 + (c - '0');
    }
    if (value <= 0) return false;
    base.assign(name.substr(0, blank));
    number = value;
    return true;
}

std::string FreeTemplateName(const std::string& location, const std::function<bool(const std::string&)>& taken) {
    std::string base;
    int64_t counter = 0;
    // With no counter the name counts as number 1, so "Sales" tries "Sales 2" first, while "Sales
    // 7" tries "Sales 8".
    if (!SplitCountedName(location, base, counter)) counter = 1;
    std::string candidate;
    do candidate = base + " " + std::to_string(++counter);
    while (taken(candidate));
    return candidate;
}

std::string CountedHeaderName(const std::string& name, const std::string& freeLocation) {
    std::string base, ignored;
    int64_t number = 0, counter = 0;
    SplitCountedName(name, base, number);
    SplitCountedName(freeLocation, ignored, counter);
    return base + " " + std::to_string(counter);
}

std::string FreeSelectionName(const std::string& name, const std::function<bool(const std::string&)>& taken) {
    std::string base;
    int64_t number = 0;
    // A blank at the start is part of the name, not a counter's separator.
    if (name.rfind(' ') == 0 || !SplitCountedName(name, base, number)) base = name;
    for (int64_t counter = 2;; ++counter) {
        // Leading blanks go before the test, so taken sees the exact name returned: an empty name
        // gives " 2", then "2".
        std::string candidate = base + " " + std::to_string(counter);
        while (!candidate.empty() && candidate.front() == ' ') candidate.erase(0, 1);
        if (!taken(candidate)) return candidate;
    }
}

}  // namespace kx

#include "common/xml/xml_document.h"

namespace kx {

std::string RenameTemplateDocument(const std::string& document, const std::string& name) {
    XmlDocument doc = XmlDocument::LoadMemory(document);
    if (!doc.root().hasAttr("name")) return document;
    doc.root().setAttr("name", name);
    return doc.saveMemory();
}

}  // namespace kx
