#pragma once
// The small helpers every reader and writer of the system's XML documents
// uses on top of the XML wrapper (xml_document.h): documents in the
// system's encoding, loading that reports instead of raising, saving
// indented when the setting XMLIndent asks for it, XSL transforms, and
// XPath, attribute and CDATA helpers. Texts are UTF-8 in memory; the
// encoding applies to files and streams only.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "common/xml/xml_document.h"

namespace kx {

// The character-set name every XML declaration we write names: the ANSI
// code page of the target systems, "windows-1250" unless set otherwise at
// start-up.
std::string XmlEncoding();
void SetXmlEncoding(std::string encoding);

// A parse error as a caller may show it.
struct TXMLParseErrorRec {
    int ErrorCode = 0;
    int FilePos = 0;
    int Line = 0;
    int LinePos = 0;
    std::string Reason;
    std::string SrcText;
    std::string Url;
};

// --- Documents ---
// An empty document (no root); saving declares XmlEncoding().
XmlDocument CreateXMLDocument();
// Loads; a document that cannot be read or parsed gives a document without
// root (check HasDocumentElement), never an exception.
XmlDocument LoadXMLDocumentFromText(std::string_view text);
XmlDocument LoadXMLDocumentFromStream(std::string_view bytes);
XmlDocument LoadXMLDocumentFromFile(const std::filesystem::path& file);
// The same with the failure's text (empty on success).
XmlDocument LoadXMLDocumentFromFileEx(const std::filesystem::path& file, std::string& error,
                                      const XmlLoadOptions& options = {});
XmlDocument LoadXMLDocumentFromStreamEx(std::string_view bytes, std::string& error,
                                        const XmlLoadOptions& options = {});
// The details of the last failure of a load of bytes: Reason and Line.
TXMLParseErrorRec ReadXMLParseError(std::string_view bytes);
bool HasDocumentElement(const XmlDocument& doc);

// Saves in XmlEncoding() with its declaration; indented when indent is set
// or the setting XMLIndent is on. The file is replaced atomically.
void SaveXMLDocumentToFile(const XmlDocument& doc, const std::filesystem::path& file, bool indent = false);
void SaveXMLDocumentToStream(const XmlDocument& doc, std::string& out, bool indent = false);

// --- XSL transforms ---
// The result of the style sheet on the document, as the style sheet's
// output method writes it. Raises EXmlError on a bad style sheet.
std::string TransformXML(const XmlDocument& doc, const XmlDocument& styleSheet);
// Loads both files and writes the result to outputFile; false with the
// error text on any failure ("XML: " + code + " " + reason + CR LF + the
// start of the source for a document that does not parse).
bool TransformXMLFiles(const std::filesystem::path& xmlFile, const std::filesystem::path& xslFile,
                       const std::filesystem::path& outputFile, std::string& error);

// --- Nodes ---
// The node's markup in the system's code page (windows-1250).
std::string WriteNodeXMLToStream(const XmlNode& node);
// The node's text, Base64-decoded when asked (false for bad Base64).
bool GetNodeText(const XmlNode& node, bool base64, std::string& text);
bool ReadElementTextToStream(const XmlNode& element, std::string& out, bool base64);
bool ReadElementTextToFile(const XmlNode& element, const std::filesystem::path& file, bool base64);
// The element the XPath selects under node, or a new one (named name, or
// the XPath itself when name is empty) appended to node.
XmlNode SelectOrCreateElement(const XmlNode& node, std::string_view xpath, std::string_view name = {});
// Removes the selected node (nothing when none); always true.
bool RemoveSelectedNode(const XmlNode& node, std::string_view xpath);
// The same only for a non-empty XPath.
bool TryRemoveSelectedNode(const XmlNode& node, std::string_view xpath);
// Deep copies of every selected node appended to target, in order.
void CopySelectedNodes(const XmlNode& source, const XmlNode& target, std::string_view xpath);
// A deep copy of node appended to target (which may be in another document).
XmlNode AppendClone(const XmlNode& node, const XmlNode& target);

// --- CDATA ---
// The first CDATA child (with the ones right after it, joined), or nothing.
std::optional<std::string> FindCDATASection(const XmlNode& element);
// With a CDATA section: removes it (remove) or replaces its text; without
// one and remove false: appends one.
void SetCDATAText(const XmlNode& element, std::string_view text, bool remove = false);
// The first CDATA section's text with every LF as CR LF; empty when none.
std::string ReadCDATAText(const XmlNode& element);
inline std::string GetCDATAText(const XmlNode& element) { return ReadCDATAText(element); }
std::string LFToCRLF(std::string_view text);

// --- Attributes ---
bool HasAttribute(const XmlNode& element, std::string_view name);
std::string GetAttribute(const XmlNode& element, std::string_view name);
inline std::string GetNamedAttribute(const XmlNode& node, std::string_view name) { return GetAttribute(node, name); }
// The value Base64-decoded; empty for a missing or malformed value.
std::string GetAttributeBase64(const XmlNode& element, std::string_view name);
std::string EncodeBase64Text(std::string_view text);
// The integer value; def when missing, empty or not a number.
int GetAttributeInt(const XmlNode& element, std::string_view name, int def);
// "1", "true", "yes" and "0", "false", "no"; def for anything else.
bool GetAttributeBool(const XmlNode& element, std::string_view name, bool def);
void RemoveAttribute(const XmlNode& element, std::string_view name);
// Sets the attribute, or removes it when value is empty.
void SetOrRemoveAttribute(const XmlNode& element, std::string_view name, std::string_view value);
void RemoveAllAttributes(const XmlNode& element);
// An attribute value as the event-driven (SAX2) reader hands it over (from
// begin to end, its "&" written "&#38;"), with those made "&" again.
std::string SaxAttributeValue(const unsigned char* begin, const unsigned char* end);

}  // namespace kx
