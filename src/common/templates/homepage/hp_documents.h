#pragma once
// The documents of home page buttons: parsing with the error text the
// editor shows, the fixed texts new documents start from, the XSL helpers
// their readers and writers share, and the categories of a layout.
//
// Documents and style sheets travel as bytes in windows-1250 (their
// declaration says so); texts in memory are UTF-8.
#include <string>
#include <string_view>
#include <vector>

#include "common/logging/errors.h"
#include "common/xml/xml_document.h"

namespace kx {

class EHomePageError : public EKxError {
public:
    using EKxError::EKxError;
};

// "XML PARSE ERROR: " + reason, CR LF "line: " N, CR LF "pos: " N, CR LF and
// the source line. Raises EHomePageError with that text when the bytes hold
// no document element.
XmlDocument ParseHomePageDocument(std::string_view bytes);
// The same text for bytes that do not parse (empty when they do).
std::string HomePageParseErrorText(std::string_view bytes);

// Saves a document or a style sheet as windows-1250 bytes with the declaration.
std::string SaveHomePageDocument(const XmlDocument& doc);

// The fixed texts (windows-1250 bytes, CR LF line ends).
std::string HPEEmptyButtonsDocument();   // 1
std::string HPELayoutStart();            // 2
std::string HPEIncludeLine(std::string_view location);  // 3
std::string HPECreateButtonsStart();     // 4
std::string HPECallDefaultButtons();     // 5
std::string HPELayoutEnd();              // 6
// Fixed text 2, the include lines of D and of U (when not empty and not D) and text 4.
std::string HPELayoutHead(std::string_view defaults, std::string_view user);
// The layout the editor holds before one is loaded.
std::string HPELayoutSkeleton(std::string_view defaults, std::string_view user);

// XSLT 1.0 namespace and the helpers over xsl: elements.
inline constexpr std::string_view kXslNamespace = "http://www.w3.org/1999/XSL/Transform";
bool IsXslElement(const XmlNode& node, std::string_view localName);
// A new xsl:localName element appended to parent.
XmlNode AppendXslElement(const XmlNode& parent, std::string_view localName);
// The markup of a node's children (UTF-8), as written in its document.
std::string InnerMarkup(const XmlNode& node);
// The text of an element's CDATA or text content as windows-1250 bytes,
// and the reverse: bytes set as the element's only CDATA section.
std::string ElementBytes(const XmlNode& element);
void SetElementBytes(const XmlNode& element, std::string_view cp1250);

// One category of a layout.
class THPCategory {
public:
    std::string Caption;      // empty: a hidden category
    void* Tab = nullptr;      // the editor's tab (not owned)
    std::vector<std::string> Items;

    void Add(const std::string& name) { Items.push_back(name); }
    void Delete(int index);
    void Remove(std::string_view name);
    int Count() const { return static_cast<int>(Items.size()); }
    std::string Get(int index) const;
    void Exchange(int a, int b);
};

// The information messages of a layout that cannot hold buttons.
inline constexpr std::string_view kLayoutNoMain = "Vybraná už. šablona nemá <MAIN kind=\"xsl\">,\\n co budeme dělat?";
inline constexpr std::string_view kLayoutNoButtons = "Vybraná šablona nepodporuje volbu tlačítek,\\n co budeme dělat?";

// Reads the categories of a layout document. False with message set to one
// of the two texts above when the layout has no place for buttons; raises
// EHomePageError on a parse error and on markup other than div pairs (its
// text then the language text ERR_NOT_SUPPORTED_TEMPLATE).
bool ReadLayout(std::string_view bytes, std::vector<THPCategory>& categories, std::string& message);
// Rewrites the "createButtons" template of every MAIN from the categories.
std::string WriteLayout(std::string_view bytes, const std::vector<THPCategory>& categories);

}  // namespace kx
