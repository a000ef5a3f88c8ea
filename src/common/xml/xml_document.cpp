/*
 * Maps node handles and documents onto libxml2 calls and reports the failures it detects as
 * EXmlError. Names and text to be stored are checked before they reach the tree, and strings the
 * library allocates are copied and freed by one helper. Node and document queries share the same
 * XPath helpers, differing only in the context node. The document's unique_ptr owns the tree, so
 * handles must not outlive it. File loading and saving add only file access around the memory
 * versions.
 */
#include "common/xml/xml_document.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <climits>

#include "common/files/atomic_file.h"
#include "common/text/code_pages.h"
#include "common/xml/xml_error_capture.h"

namespace kx {
namespace {

// The result borrows the string's buffer. A temporary argument is enough for a call in the same
// expression, but the pointer must not be kept after it.
const xmlChar* X(const std::string& s) { return reinterpret_cast<const xmlChar*>(s.c_str()); }

// For strings the caller must release with xmlFree; those still owned by the tree go through
// FromXmlChars instead.
std::string Own(xmlChar* s) {
    if (s == nullptr) return {};
    std::string out(reinterpret_cast<const char*>(s));
    xmlFree(s);
    return out;
}

std::string FromXmlChars(const xmlChar* s) { return s ? reinterpret_cast<const char*>(s) : std::string(); }

// The copy also supplies the terminating zero that a string_view need not have and that X() relies
// on.
std::string Utf8Checked(std::string_view text, const char* what) {
    if (!IsValidUtf8(text)) throw EXmlError(std::string("invalid UTF-8 in ") + what);
    return std::string(text);
}

// xmlValidateName returns 0 for a valid name, and its second argument of 0 forbids surrounding
// spaces: "item1" passes, while "1item" and " item" raise.
std::string NameChecked(std::string_view name) {
    std::string n = Utf8Checked(name, "an XML name");
    if (n.empty() || xmlValidateName(X(n), 0) != 0)
        throw EXmlError("invalid XML name \"" + n + "\"");
    return n;
}

// The type test keeps a search for "text" from matching text nodes, which libxml2 also names
// "text".
bool Matches(xmlNodePtr n, std::string_view name) {
    return n->type == XML_ELEMENT_NODE &&
           (name.empty() || std::string_view(reinterpret_cast<const char*>(n->name)) == name);
}

// The starting node itself is a candidate, followed by its later siblings; there is no descent.
// Callers therefore pass children or next, not the node they start from.
xmlNodePtr FirstElement(xmlNodePtr n, std::string_view name) {
    for (; n != nullptr; n = n->next)
        if (Matches(n, name)) return n;
    return nullptr;
}

// The node comes back unattached, so the caller must link it into a tree or free it.
xmlNodePtr NewText(xmlDocPtr doc, std::string_view text) {
    const std::string t = Utf8Checked(text, "XML text");
    if (t.size() > INT_MAX) throw EXmlError("XML text too long");
    return xmlNewDocTextLen(doc, X(t), static_cast<int>(t.size()));
}

// Both free functions accept null, so cleanup also works when Evaluate raises halfway through
// filling the struct.
struct XPathResult {
    xmlXPathContextPtr ctx = nullptr;
    xmlXPathObjectPtr obj = nullptr;
    ~XPathResult() {
        xmlXPathFreeObject(obj);
        xmlXPathFreeContext(ctx);
    }
};

// Evaluates xpath with node as the context node; raises on a bad expression.
void Evaluate(XPathResult& r, xmlNodePtr node, std::string_view xpath, const XmlNamespaces& ns) {
    const std::string expr = Utf8Checked(xpath, "an XPath expression");
    XmlErrorCapture errors;
    r.ctx = xmlXPathNewContext(node->doc);
    if (r.ctx == nullptr) throw EXmlError("out of memory for XPath");
    // Relative paths start from this node, while a path with a leading slash still starts from the
    // document.
    r.ctx->node = node;
    // Prefixes declared in the document are not picked up by themselves; an expression can use the
    // ones registered here.
    for (const auto& [prefix, uri] : ns)
        if (xmlXPathRegisterNs(r.ctx, X(prefix), X(uri)) != 0)
            throw EXmlError("cannot register XML namespace prefix \"" + prefix + "\"");
    r.obj = xmlXPathEvalExpression(X(expr), r.ctx);
    if (r.obj == nullptr) errors.raise("bad XPath expression \"" + expr + "\"");
}

std::vector<XmlNode> SelectNodes(xmlNodePtr node, std::string_view xpath,
                                 const XmlNamespaces& ns) {
    XPathResult r;
    Evaluate(r, node, xpath, ns);
    // An expression such as count(x) yields a number and raises here, whereas a path that matches
    // nothing is still a node set and gives an empty vector.
    if (r.obj->type != XPATH_NODESET)
        throw EXmlError("XPath expression \"" + std::string(xpath) + "\" does not select nodes");
    std::vector<XmlNode> out;
    if (const xmlNodeSetPtr set = r.obj->nodesetval) {
        out.reserve(static_cast<size_t>(set->nodeNr));
        for (int i = 0; i < set->nodeNr; ++i) out.emplace_back(set->nodeTab[i]);
    }
    return out;
}

// The cast takes any result type: a node set gives the string value of its first node, an empty
// set gives an empty string, and a count of 3 gives "3".
std::string EvalNodeString(xmlNodePtr node, std::string_view xpath, const XmlNamespaces& ns) {
    XPathResult r;
    Evaluate(r, node, xpath, ns);
    return Own(xmlXPathCastToString(r.obj));
}

}  // namespace

// ---- XmlNode -------------------------------------------------------------

xmlNodePtr XmlNode::checked() const {
    if (node_ == nullptr) throw EXmlError("use of a null XML node");
    return node_;
}

xmlNodePtr XmlNode::checkedElement() const {
    if (checked()->type != XML_ELEMENT_NODE) throw EXmlError("XML node is not an element");
    return node_;
}

bool XmlNode::isElement() const { return checked()->type == XML_ELEMENT_NODE; }

bool XmlNode::isText() const {
    const auto t = checked()->type;
    return t == XML_TEXT_NODE || t == XML_CDATA_SECTION_NODE;
}

std::string XmlNode::name() const { return FromXmlChars(checked()->name); }

std::string XmlNode::text() const { return Own(xmlNodeGetContent(checked())); }

void XmlNode::setText(std::string_view text) {
    xmlNodePtr n = checked();
    if (n->type != XML_ELEMENT_NODE) {
        const std::string t = Utf8Checked(text, "XML text");
        // On text and CDATA nodes libxml2 stores these bytes as they are, without entity parsing.
        xmlNodeSetContentLen(n, X(t), static_cast<int>(t.size()));
        return;
    }
    // xmlNodeSetContent would parse entity references in the text; a text
    // node built by hand keeps "&amp;" as the five characters it is.
    xmlNodePtr t = NewText(n->doc, text);
    // The old content goes only after the new text has been built, so text rejected by NewText
    // leaves the element unchanged. Handles to the former children become invalid here.
    xmlNodeSetContent(n, nullptr);
    xmlAddChild(n, t);
}

int XmlNode::line() const { return static_cast<int>(xmlGetLineNo(checked())); }

std::string XmlNode::path() const { return Own(xmlGetNodePath(checked())); }

bool XmlNode::hasAttr(std::string_view name) const {
    return xmlHasProp(checkedElement(), X(std::string(name))) != nullptr;
}

// An absent attribute gives nullopt and an empty one gives an empty string, which lets attr() use
// its fallback only for absence: a="" with fallback "x" yields "".
std::optional<std::string> XmlNode::findAttr(std::string_view name) const {
    xmlAttrPtr a = xmlHasProp(checkedElement(), X(std::string(name)));
    if (a == nullptr) return std::nullopt;
    // xmlAttr begins with the same fields as xmlNode, and xmlNodeGetContent branches on the type,
    // so the cast is the usual way to read a whole attribute value.
    return Own(xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(a)));
}

std::string XmlNode::attr(std::string_view name, std::string_view fallback) const {
    auto v = findAttr(name);
    return v ? std::move(*v) : std::string(fallback);
}

// Name and value are both checked before the tree is touched, so a rejected value leaves an
// existing attribute as it was.
void XmlNode::setAttr(std::string_view name, std::string_view value) {
    xmlNodePtr n = checkedElement();
    const std::string nm = NameChecked(name);
    const std::string v = Utf8Checked(value, "an XML attribute");
    // xmlSetProp stores the value as given (no entity parsing).
    if (xmlSetProp(n, X(nm), X(v)) == nullptr) throw EXmlError("cannot set attribute " + nm);
}

void XmlNode::removeAttr(std::string_view name) {
    if (xmlAttrPtr a = xmlHasProp(checkedElement(), X(std::string(name)))) xmlRemoveProp(a);
}

// Names lose their prefix, so a:id and b:id on one element give two pairs named "id".
std::vector<std::pair<std::string, std::string>> XmlNode::attributes() const {
    std::vector<std::pair<std::string, std::string>> out;
    for (xmlAttrPtr a = checkedElement()->properties; a != nullptr; a = a->next)
        out.emplace_back(FromXmlChars(a->name), Own(xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(a))));
    return out;
}

XmlNode XmlNode::parent() const {
    xmlNodePtr p = checked()->parent;
    // The root element's parent is the document node, which is not an element, so the walk upwards
    // ends in a null handle.
    return XmlNode(p != nullptr && p->type == XML_ELEMENT_NODE ? p : nullptr);
}

XmlNode XmlNode::child(std::string_view name) const {
    return XmlNode(FirstElement(checked()->children, name));
}

XmlNode XmlNode::nextSibling(std::string_view name) const {
    return XmlNode(FirstElement(checked()->next, name));
}

// The list is complete before the caller sees it, so removing one listed child while looping does
// not disturb the others.
std::vector<XmlNode> XmlNode::children(std::string_view name) const {
    std::vector<XmlNode> out;
    for (xmlNodePtr n = FirstElement(checked()->children, name); n != nullptr;
         n = FirstElement(n->next, name))
        out.emplace_back(n);
    return out;
}

// The element is filled while still unattached, so invalid text leaves the parent unchanged. Empty
// text adds no text node at all.
XmlNode XmlNode::appendChild(std::string_view name, std::string_view text) {
    xmlNodePtr n = checkedElement();
    const std::string nm = NameChecked(name);
    xmlNodePtr c = xmlNewDocNode(n->doc, nullptr, X(nm), nullptr);
    if (c == nullptr) throw EXmlError("cannot create element " + nm);
    if (!text.empty()) {
        try {
            xmlAddChild(c, NewText(n->doc, text));
        } catch (...) {
            // Nothing owns the new element until it is linked to its parent, so it has to be freed
            // before the error goes on.
            xmlFreeNode(c);
            throw;
        }
    }
    return XmlNode(xmlAddChild(n, c));
}

XmlNode XmlNode::appendText(std::string_view text) {
    xmlNodePtr n = checkedElement();
    // When the last child is already a text node, libxml2 merges the new text into it and frees
    // the new node. Appending "cd" after "ab" leaves one node "abcd", and the returned handle is
    // the earlier node.
    return XmlNode(xmlAddChild(n, NewText(n->doc, text)));
}

void XmlNode::remove() {
    xmlNodePtr n = checked();
    // xmlFreeNode does not detach the node, so without the unlink the parent and siblings would
    // keep pointers to freed memory.
    xmlUnlinkNode(n);
    xmlFreeNode(n);
    node_ = nullptr;
}

std::vector<XmlNode> XmlNode::select(std::string_view xpath, const XmlNamespaces& ns) const {
    return SelectNodes(checked(), xpath, ns);
}

XmlNode XmlNode::selectOne(std::string_view xpath, const XmlNamespaces& ns) const {
    auto nodes = select(xpath, ns);
    return nodes.empty() ? XmlNode() : nodes.front();
}

std::string XmlNode::evalString(std::string_view xpath, const XmlNamespaces& ns) const {
    return EvalNodeString(checked(), xpath, ns);
}

// ---- XmlDocument ---------------------------------------------------------

void XmlDocument::Free::operator()(xmlDocPtr doc) const { xmlFreeDoc(doc); }

XmlDocument::XmlDocument(xmlDocPtr doc) : doc_(doc) {}

XmlDocument::XmlDocument() {
    InitXmlLibrary();
    // No encoding is set on a new document, so encoding() is empty and saving falls back to UTF-8.
    doc_.reset(xmlNewDoc(BAD_CAST "1.0"));
    if (!doc_) throw EXmlError("out of memory for an XML document");
}

// A move hands over the tree pointer while the nodes stay in place, so existing handles remain
// valid under the new owner. The source is left without a tree.
XmlDocument::XmlDocument(XmlDocument&&) noexcept = default;
XmlDocument& XmlDocument::operator=(XmlDocument&&) noexcept = default;
XmlDocument::~XmlDocument() = default;

XmlDocument XmlDocument::Create(std::string_view rootName) {
    XmlDocument doc;
    doc.setRoot(rootName);
    return doc;
}

XmlDocument XmlDocument::LoadMemory(std::string_view bytes, std::string_view source,
                                    const XmlLoadOptions& options) {
    const std::string where = "XML document " + std::string(source);
    // The parser takes the length as an int, so a larger size could not be passed on intact.
    if (bytes.size() > INT_MAX) throw EXmlError(where + " is too large");
    XmlErrorCapture errors;
    // No network, no external entities or DTDs: a document cannot make us
    // read other files or hosts.
    int flags = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    if (options.dropBlanks) flags |= XML_PARSE_NOBLANKS;
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (ctxt == nullptr) throw EXmlError("out of memory for the XML parser");
    const std::string url(source);
    xmlDocPtr doc = xmlCtxtReadMemory(ctxt, bytes.data(), static_cast<int>(bytes.size()),
                                      url.c_str(),
                                      options.encoding.empty() ? nullptr : options.encoding.c_str(),
                                      flags);
    // The flag has to be read before the context is freed; the parsed document is separate and
    // survives that.
    const bool wellFormed = ctxt->wellFormed != 0;
    xmlFreeParserCtxt(ctxt);
    // A tree may exist although the input was malformed, so the pointer alone does not prove
    // success. After the free, errors.raise must not return, or the freed tree would be wrapped
    // below.
    if (doc == nullptr || !wellFormed || xmlDocGetRootElement(doc) == nullptr) {
        xmlFreeDoc(doc);
        errors.raise(where + " is not well-formed");
    }
    return XmlDocument(doc);
}

XmlDocument XmlDocument::LoadFile(const std::filesystem::path& file,
                                  const XmlLoadOptions& options) {
    std::string bytes;
    try {
        bytes = ReadFileBytes(file);
    } catch (const EFileError& e) {
        // Callers then have a single error type to handle for unreadable and malformed files
        // alike.
        throw EXmlError(e.what());
    }
    return LoadMemory(bytes, file.string(), options);
}

std::string XmlDocument::saveMemory(const XmlSaveOptions& options) const {
    // The option wins, then the document's own encoding, then UTF-8: a document loaded as
    // windows-1250 is saved as windows-1250 unless the caller asks otherwise.
    std::string enc = options.encoding.empty() ? encoding() : options.encoding;
    if (enc.empty()) enc = "UTF-8";
    XmlErrorCapture errors;
    xmlBufferPtr buf = xmlBufferCreate();
    if (buf == nullptr) throw EXmlError("out of memory for XML output");
    int flags = 0;
    if (options.indent) flags |= XML_SAVE_FORMAT;
    if (!options.declaration) flags |= XML_SAVE_NO_DECL;
    xmlSaveCtxtPtr save = xmlSaveToBuffer(buf, enc.c_str(), flags);
    if (save == nullptr) {
        xmlBufferFree(buf);
        errors.raise("cannot write XML in encoding \"" + enc + "\"");
    }
    const long written = xmlSaveDoc(save, doc_.get());
    // Closing flushes the remaining output into buf and frees the save context, so it must come
    // before buf is read and must also run when xmlSaveDoc has failed.
    const int closed = xmlSaveClose(save);
    if (written < 0 || closed < 0 || errors.any()) {
        xmlBufferFree(buf);
        errors.raise("cannot write XML document in encoding \"" + enc + "\"");
    }
    // Taking the length from the buffer keeps zero bytes, which encodings such as UTF-16 produce.
    std::string out(reinterpret_cast<const char*>(xmlBufferContent(buf)),
                    static_cast<size_t>(xmlBufferLength(buf)));
    xmlBufferFree(buf);
    return out;
}

void XmlDocument::saveFile(const std::filesystem::path& file,
                           const XmlSaveOptions& options) const {
    // The whole output is built before the file is touched, so an encoding error cannot affect the
    // existing file.
    const std::string bytes = saveMemory(options);
    try {
        WriteFileAtomic(file, bytes);
    } catch (const EFileError& e) {
        throw EXmlError(e.what());
    }
}

std::string XmlDocument::encoding() const { return FromXmlChars(doc_->encoding); }

// A document without a root element gives a null handle.
XmlNode XmlDocument::root() const { return XmlNode(xmlDocGetRootElement(doc_.get())); }

XmlNode XmlDocument::setRoot(std::string_view name) {
    const std::string nm = NameChecked(name);
    xmlNodePtr n = xmlNewDocNode(doc_.get(), nullptr, X(nm), nullptr);
    if (n == nullptr) throw EXmlError("cannot create element " + nm);
    // xmlDocSetRootElement returns the previous root unlinked but not freed, or null when there
    // was none. Handles into the old tree become invalid here.
    xmlFreeNode(xmlDocSetRootElement(doc_.get(), n));
    return XmlNode(n);
}

std::vector<XmlNode> XmlDocument::select(std::string_view xpath, const XmlNamespaces& ns) const {
    // xmlDoc shares its leading fields with xmlNode, so the document can serve as context node;
    // from there "a" and "/a" select the same elements.
    return SelectNodes(reinterpret_cast<xmlNodePtr>(doc_.get()), xpath, ns);
}

XmlNode XmlDocument::selectOne(std::string_view xpath, const XmlNamespaces& ns) const {
    // No match gives a null handle, but an expression that does not yield nodes still raises.
    auto nodes = select(xpath, ns);
    return nodes.empty() ? XmlNode() : nodes.front();
}

std::string XmlDocument::evalString(std::string_view xpath, const XmlNamespaces& ns) const {
    return EvalNodeString(reinterpret_cast<xmlNodePtr>(doc_.get()), xpath, ns);
}

}  // namespace kx
