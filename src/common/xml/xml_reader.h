#pragma once
// Streaming pass over an XML document for readers that only need start tags
// and their attributes in document order (no tree is built, and the pass can
// stop early, e.g. after a header element).
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/xml/xml_document.h"

namespace kx {

struct XmlStartTag {
    std::string name;  // qualified name as written
    std::vector<std::pair<std::string, std::string>> attributes;  // UTF-8 values
    int line = 0;

    // Attribute names compare with case, as XML says.
    const std::string* find(std::string_view attr) const;
    std::string get(std::string_view attr) const;  // empty when missing
};

// Calls onTag for every start tag (and empty-element tag) until it returns
// false or the document ends. A malformed document raises EXmlError after
// the tags before the fault were delivered. Same safety rules as
// XmlDocument::LoadMemory (no network, no external entities).
void ReadXmlStartTags(std::string_view bytes, std::string_view source,
                      const std::function<bool(const XmlStartTag&)>& onTag);

}  // namespace kx
