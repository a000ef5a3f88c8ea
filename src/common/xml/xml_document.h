#pragma once
// A small C++ layer over libxml2: documents own their tree (RAII), nodes are
// light handles into it. Every text that goes in or comes out is UTF-8; the
// file's own encoding (UTF-8, windows-1250, ...) matters only at load/save.
//
//   XmlDocument doc = XmlDocument::LoadFile("conn_srv.xml");
//   for (XmlNode c : doc.select("/connections/connection[@enabled='1']"))
//       use(c.attr("name"), c.child("path").text());
//   XmlNode n = doc.root().appendChild("connection");
//   n.setAttr("name", "Účetní");
//   doc.saveFile("conn_srv.xml", {.encoding = "windows-1250", .indent = true});
//
// Errors (malformed document, unreadable file, bad XPath, unknown encoding,
// invalid names or UTF-8) raise EXmlError; nothing is printed to stderr.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/logging/errors.h"

struct _xmlDoc;
struct _xmlNode;

namespace kx {

class EXmlError : public EKxError {
public:
    using EKxError::EKxError;
};

// Prefix -> namespace URI pairs that an XPath expression may use.
using XmlNamespaces = std::vector<std::pair<std::string, std::string>>;

// A handle to one node of an XmlDocument. It does not own the node: it stays
// valid while its document lives and the node is not removed. A default
// handle is null (false in a boolean context); lookups that find nothing
// return a null handle. Calling anything but the boolean test on a null
// handle raises EXmlError.
class XmlNode {
public:
    XmlNode() = default;
    explicit XmlNode(_xmlNode* node) : node_(node) {}

    explicit operator bool() const { return node_ != nullptr; }
    bool operator==(const XmlNode& other) const { return node_ == other.node_; }

    bool isElement() const;
    bool isText() const;  // text or CDATA
    // Element name without its namespace prefix; "text" for text nodes.
    std::string name() const;
    // Concatenated text of the node and all its descendants.
    std::string text() const;
    // Replaces the node's content by one text node (markup characters are
    // stored as text, not parsed).
    void setText(std::string_view text);
    // Source line of the node when it came from a parsed document, else 0.
    int line() const;
    // XPath-like location, e.g. "/language/texts/text[3]", for messages.
    std::string path() const;

    // Attributes (of elements; names without namespace prefix).
    bool hasAttr(std::string_view name) const;
    std::optional<std::string> findAttr(std::string_view name) const;
    std::string attr(std::string_view name, std::string_view fallback = {}) const;
    void setAttr(std::string_view name, std::string_view value);
    void removeAttr(std::string_view name);
    std::vector<std::pair<std::string, std::string>> attributes() const;

    // Navigation over element nodes only (text, comments, ... are skipped).
    // An empty name means any element.
    XmlNode parent() const;
    XmlNode child(std::string_view name = {}) const;        // first such child
    XmlNode nextSibling(std::string_view name = {}) const;  // next such sibling
    std::vector<XmlNode> children(std::string_view name = {}) const;

    // Building. Returns the new node, appended as the last child.
    XmlNode appendChild(std::string_view name, std::string_view text = {});
    XmlNode appendText(std::string_view text);
    // Unlinks and frees the node with its subtree; this and every other
    // handle to it or below it become invalid.
    void remove();

    // XPath 1.0 relative to this node. select() needs a node-set result;
    // selectOne() gives its first node or a null handle; evalString() gives
    // the string value of any result ("count(x)", "string(@a)", ...).
    std::vector<XmlNode> select(std::string_view xpath, const XmlNamespaces& ns = {}) const;
    XmlNode selectOne(std::string_view xpath, const XmlNamespaces& ns = {}) const;
    std::string evalString(std::string_view xpath, const XmlNamespaces& ns = {}) const;

    _xmlNode* raw() const { return node_; }

private:
    _xmlNode* checked() const;
    _xmlNode* checkedElement() const;

    _xmlNode* node_ = nullptr;
};

struct XmlLoadOptions {
    // Encoding to assume when the document does not declare one (default:
    // what the XML rules give, UTF-8 or UTF-16 by BOM).
    std::string encoding = {};
    // Drop whitespace-only text between elements, so that an indented save
    // re-indents the whole tree. Off by default: saving then reproduces the
    // layout of the source byte for byte.
    bool dropBlanks = false;
};

struct XmlSaveOptions {
    // Output encoding, e.g. "UTF-8" or "windows-1250". Empty: the encoding
    // the document declared when it was loaded, else UTF-8. Characters the
    // encoding lacks are written as character references.
    std::string encoding = {};
    bool indent = false;       // two spaces per level
    bool declaration = true;   // <?xml version="1.0" encoding="..."?>
};

class XmlDocument {
public:
    // An empty document (no root element yet).
    XmlDocument();
    // A new document with a root element of that name.
    static XmlDocument Create(std::string_view rootName);
    // source names the input in error messages (a file name, "request", ...).
    static XmlDocument LoadMemory(std::string_view bytes, std::string_view source = "memory",
                                  const XmlLoadOptions& options = {});
    static XmlDocument LoadFile(const std::filesystem::path& file,
                                const XmlLoadOptions& options = {});

    XmlDocument(XmlDocument&&) noexcept;
    XmlDocument& operator=(XmlDocument&&) noexcept;
    ~XmlDocument();

    std::string saveMemory(const XmlSaveOptions& options = {}) const;
    // Writes a temporary file next to the target and renames it over the
    // target, so a failed save leaves the old file untouched.
    void saveFile(const std::filesystem::path& file, const XmlSaveOptions& options = {}) const;

    // Encoding declared by the loaded document ("windows-1250"), else empty.
    std::string encoding() const;

    XmlNode root() const;
    // Creates the root element, replacing any previous root and its tree.
    XmlNode setRoot(std::string_view name);

    // XPath from the document node (absolute and relative paths both work).
    std::vector<XmlNode> select(std::string_view xpath, const XmlNamespaces& ns = {}) const;
    XmlNode selectOne(std::string_view xpath, const XmlNamespaces& ns = {}) const;
    std::string evalString(std::string_view xpath, const XmlNamespaces& ns = {}) const;

    _xmlDoc* raw() const { return doc_.get(); }

private:
    struct Free {
        void operator()(_xmlDoc* doc) const;
    };
    explicit XmlDocument(_xmlDoc* doc);

    std::unique_ptr<_xmlDoc, Free> doc_;
};

}  // namespace kx
