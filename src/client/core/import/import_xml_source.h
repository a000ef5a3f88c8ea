#pragma once
// XML sources of the universal import: the record elements a path selects
// become rows, their attributes or child elements the columns (in order of
// first appearance).
#include <string>
#include <vector>

#include "client/core/import/import_table.h"
#include "common/xml/xml_document.h"

namespace kx {

enum class TXmlValueMode {
    Attributes,      // the record element's attributes
    ChildText,       // each child element's text (or its CDATA section)
    ChildAttribute,  // the named attribute of each child element (or its CDATA section)
};

struct TXmlSourceOptions {
    std::string path;  // XPath of the record elements
    TXmlValueMode mode = TXmlValueMode::ChildText;
    std::string attribute;  // for ChildAttribute
    bool trim = true;
    bool base64 = false;  // CDATA sections hold Base64 data
};

// The paths offered for the record elements: from each top-level child of
// the root the chain of first element children ("R/X", "R/X/F"); a
// top-level child named as the one before it ends the walk.
std::vector<std::string> XmlCandidatePaths(const XmlDocument& document);

// Raises EXmlError for a path that is no valid expression and
// EImportSourceError for a CDATA section that is no Base64 in Base64 mode.
TImportSourceTable ReadImportXml(const XmlDocument& document, const TXmlSourceOptions& options);

}  // namespace kx
