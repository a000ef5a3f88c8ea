/*
 * Wraps the XML classes, libxml2 and libxslt in free functions that load, save, transform and edit
 * documents. A file load reads the whole file into memory and continues as a stream load, which
 * turns EXmlError into an error text and a document without root; TransformXML() lets its
 * exceptions out, while TransformXMLFiles() reports them as text. The encoding name is shared by
 * all threads behind a mutex and is looked up at each save. Node helpers change the caller's tree
 * in place, and a node created here belongs to that tree once it is linked.
 */
#include "common/xml/xml_utils.h"

#include <libxml/tree.h>
#include <libxslt/transform.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <charconv>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>

#include "common/files/atomic_file.h"
#include "common/text/base64.h"
#include "common/text/code_pages.h"
#include "common/records/dataset_writer.h"
#include "common/text/str_utils.h"

namespace kx {
namespace {

std::mutex gEncodingMutex;
// Callers must hold gEncodingMutex while they use the reference; XmlEncoding() therefore hands out
// a copy.
std::string& EncodingSetting() {
    static std::string encoding = "windows-1250";
    return encoding;
}

bool ReadWholeFile(const std::filesystem::path& file, std::string& bytes, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "Cannot open file " + file.string();
        return false;
    }
    std::ostringstream buffer;
    // For an empty file this inserts nothing and sets failbit on buffer, which is not checked:
    // bytes ends up empty and the read counts as a success.
    buffer << in.rdbuf();
    bytes = buffer.str();
    return true;
}

// Looks at direct children only; a CDATA section deeper in the tree is not found.
xmlNode* FirstCData(const XmlNode& element) {
    if (!element) return nullptr;
    for (xmlNode* child = element.raw()->children; child; child = child->next)
        if (child->type == XML_CDATA_SECTION_NODE) return child;
    return nullptr;
}

// Removes node and the CDATA sections right after it (one value written in
// several sections).
void RemoveCDataRun(xmlNode* node) {
    while (node && node->type == XML_CDATA_SECTION_NODE) {
        // The successor has to be read before the node is unlinked and freed, as both steps make
        // node->next useless.
        xmlNode* next = node->next;
        xmlUnlinkNode(node);
        xmlFreeNode(node);
        node = next;
    }
}

struct StyleSheetFree {
    void operator()(xsltStylesheet* s) const { xsltFreeStylesheet(s); }
};
struct DocFree {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};

}  // namespace

std::string XmlEncoding() {
    std::lock_guard lock(gEncodingMutex);
    return EncodingSetting();
}

void SetXmlEncoding(std::string encoding) {
    std::lock_guard lock(gEncodingMutex);
    // An empty name restores the default, so the setting is never empty.
    EncodingSetting() = encoding.empty() ? std::string("windows-1250") : std::move(encoding);
}

// ---------------------------------------------------------------------------

XmlDocument CreateXMLDocument() { return XmlDocument(); }

XmlDocument LoadXMLDocumentFromStreamEx(std::string_view bytes, std::string& error,
                                        const XmlLoadOptions& options) {
    error.clear();
    try {
        return XmlDocument::LoadMemory(bytes, "stream", options);
    } catch (const EXmlError& e) {
        error = e.what();
        return XmlDocument();
    }
}

XmlDocument LoadXMLDocumentFromStream(std::string_view bytes) {
    std::string error;
    return LoadXMLDocumentFromStreamEx(bytes, error);
}

XmlDocument LoadXMLDocumentFromText(std::string_view text) { return LoadXMLDocumentFromStream(text); }

XmlDocument LoadXMLDocumentFromFileEx(const std::filesystem::path& file, std::string& error,
                                      const XmlLoadOptions& options) {
    std::string bytes;
    if (!ReadWholeFile(file, bytes, error)) return XmlDocument();
    return LoadXMLDocumentFromStreamEx(bytes, error, options);
}

XmlDocument LoadXMLDocumentFromFile(const std::filesystem::path& file) {
    std::string error;
    return LoadXMLDocumentFromFileEx(file, error);
}

TXMLParseErrorRec ReadXMLParseError(std::string_view bytes) {
    TXMLParseErrorRec rec;
    try {
        // Parses the bytes afresh and discards the document; only the exception matters. When none
        // comes, the record keeps its initial ErrorCode of 0, which callers take as success.
        XmlDocument::LoadMemory(bytes, "stream");
    } catch (const EXmlError& e) {
        rec.ErrorCode = 1;
        rec.Reason = e.what();
        // The wrapper's messages name the line as "line N".
        const size_t at = rec.Reason.find("line ");
        if (at != std::string::npos) {
            const char* begin = rec.Reason.data() + at + 5;
            std::from_chars(begin, rec.Reason.data() + rec.Reason.size(), rec.Line);
        }
        rec.SrcText = std::string(bytes.substr(0, 255));
    }
    return rec;
}

bool HasDocumentElement(const XmlDocument& doc) { return static_cast<bool>(doc.root()); }

void SaveXMLDocumentToStream(const XmlDocument& doc, std::string& out, bool indent) {
    // Appends, so whatever out already holds stays in front. Passing indent as false does not
    // forbid indenting, it leaves the choice to XmlIndent().
    out += doc.saveMemory({.encoding = XmlEncoding(), .indent = indent || XmlIndent(), .declaration = true});
}

void SaveXMLDocumentToFile(const XmlDocument& doc, const std::filesystem::path& file, bool indent) {
    doc.saveFile(file, {.encoding = XmlEncoding(), .indent = indent || XmlIndent(), .declaration = true});
}

// ---------------------------------------------------------------------------

std::string TransformXML(const XmlDocument& doc, const XmlDocument& styleSheet) {
    if (!doc.raw() || !styleSheet.raw()) throw EXmlError("Nothing to transform");
    // The style sheet takes over the document it is parsed from: give it a copy.
    xmlDoc* styleCopy = xmlCopyDoc(styleSheet.raw(), 1);
    if (!styleCopy) throw EXmlError("Cannot copy the style sheet");
    std::unique_ptr<xsltStylesheet, StyleSheetFree> sheet(xsltParseStylesheetDoc(styleCopy));
    if (!sheet) {
        // The style sheet owns the copy only after a successful parse, when xsltFreeStylesheet()
        // frees both. On failure the copy is still ours to free.
        xmlFreeDoc(styleCopy);
        throw EXmlError("The style sheet is not valid XSLT");
    }
    std::unique_ptr<xmlDoc, DocFree> result(xsltApplyStylesheet(sheet.get(), doc.raw(), nullptr));
    if (!result) throw EXmlError("The transformation failed");
    xmlChar* bytes = nullptr;
    int size = 0;
    // The sheet is needed again here because its output settings decide how the result is written.
    // An empty result can succeed with bytes still null, hence the test below.
    if (xsltSaveResultToString(&bytes, &size, result.get(), sheet.get()) != 0) throw EXmlError("Cannot write the result");
    std::string out = bytes ? std::string(reinterpret_cast<const char*>(bytes), static_cast<size_t>(size)) : std::string();
    xmlFree(bytes);
    return out;
}

bool TransformXMLFiles(const std::filesystem::path& xmlFile, const std::filesystem::path& xslFile,
                       const std::filesystem::path& outputFile, std::string& error) {
    error.clear();
    XmlDocument docs[2];
    const std::filesystem::path files[2] = {xmlFile, xslFile};
    for (int i = 0; i < 2; ++i) {
        std::string bytes;
        if (!ReadWholeFile(files[i], bytes, error)) return false;
        // Checking first gives the caller the reason together with the start of the source. The
        // document file comes before the style sheet, so when both are malformed only the first is
        // reported.
        const TXMLParseErrorRec parse = ReadXMLParseError(bytes);
        if (parse.ErrorCode != 0) {
            error = "XML: " + std::to_string(parse.ErrorCode) + " " + parse.Reason + "\r\n" + parse.SrcText;
            return false;
        }
        docs[i] = XmlDocument::LoadMemory(bytes, files[i].string());
    }
    try {
        // The transform finishes before the write starts, so a failing style sheet leaves an
        // existing output file as it was.
        WriteFileAtomic(outputFile, TransformXML(docs[0], docs[1]));
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------

std::string WriteNodeXMLToStream(const XmlNode& node) {
    // A null node gives an empty string; going on would dereference raw() for its document.
    if (!node) return {};
    xmlBuffer* buffer = xmlBufferCreate();
    xmlNodeDump(buffer, node.raw()->doc, node.raw(), 0, 0);
    std::string utf8(reinterpret_cast<const char*>(xmlBufferContent(buffer)), static_cast<size_t>(xmlBufferLength(buffer)));
    xmlBufferFree(buffer);
    // The dump is UTF-8, and the target code page is fixed here: SetXmlEncoding() does not change
    // it.
    return Utf8ToCp1250(utf8);
}

bool GetNodeText(const XmlNode& node, bool base64, std::string& text) {
    if (!node) return false;
    if (!base64) {
        text = node.text();
        return true;
    }
    return TryDecodeBase64(node.text(), text);
}

bool ReadElementTextToStream(const XmlNode& element, std::string& out, bool base64) {
    // Decoding goes to a local string first, so out is untouched when the element is null or its
    // Base64 is bad.
    std::string text;
    if (!GetNodeText(element, base64, text)) return false;
    out += text;
    return true;
}

bool ReadElementTextToFile(const XmlNode& element, const std::filesystem::path& file, bool base64) {
    std::string text;
    if (!GetNodeText(element, base64, text)) return false;
    WriteFileAtomic(file, text);
    return true;
}

XmlNode SelectOrCreateElement(const XmlNode& node, std::string_view xpath, std::string_view name) {
    if (XmlNode found = node.selectOne(xpath)) return found;
    XmlNode parent = node;
    // Falling back to the XPath suits a bare element name such as "item". For "a/b" appendChild()
    // would be handed that whole string, so pass a name with any longer path.
    return parent.appendChild(name.empty() ? xpath : name);
}

bool RemoveSelectedNode(const XmlNode& node, std::string_view xpath) {
    // Removes one match per call, even if the XPath selects several nodes.
    if (XmlNode found = node.selectOne(xpath)) found.remove();
    return true;
}

bool TryRemoveSelectedNode(const XmlNode& node, std::string_view xpath) {
    if (xpath.empty()) return false;
    return RemoveSelectedNode(node, xpath);
}

XmlNode AppendClone(const XmlNode& node, const XmlNode& target) {
    if (!node || !target) throw EXmlError("AppendClone on a null node");
    // Copying with the target's document makes the new subtree belong there, so it does not depend
    // on the source document staying alive.
    xmlNode* copy = xmlDocCopyNode(node.raw(), target.raw()->doc, 1);
    if (!copy || !xmlAddChild(target.raw(), copy)) {
        xmlFreeNode(copy);
        throw EXmlError("Cannot copy the node");
    }
    return XmlNode(copy);
}

void CopySelectedNodes(const XmlNode& source, const XmlNode& target, std::string_view xpath) {
    for (const XmlNode& node : source.select(xpath)) AppendClone(node, target);
}

// ---------------------------------------------------------------------------

std::optional<std::string> FindCDATASection(const XmlNode& element) {
    xmlNode* cdata = FirstCData(element);
    // No section gives nullopt, while a section without content gives an empty string; callers can
    // tell the two apart.
    if (!cdata) return std::nullopt;
    std::string text;
    // The run ends at the first sibling of another type, so even a blank text node between two
    // sections cuts off the second.
    for (; cdata && cdata->type == XML_CDATA_SECTION_NODE; cdata = cdata->next)
        if (cdata->content) text += reinterpret_cast<const char*>(cdata->content);
    return text;
}

void SetCDATAText(const XmlNode& element, std::string_view text, bool remove) {
    if (!element) return;
    xmlNode* cdata = FirstCData(element);
    if (cdata) {
        // The following sections go first, because they are part of the same value. With "a]]" and
        // ">b" stored as two sections, changing only the first would leave ">b" behind the new
        // text.
        RemoveCDataRun(cdata->next);
        if (remove) {
            RemoveCDataRun(cdata);
        } else {
            xmlNodeSetContentLen(cdata, reinterpret_cast<const xmlChar*>(text.data()), static_cast<int>(text.size()));
        }
        return;
    }
    // Nothing to remove, and without this test a removal would add a section instead.
    if (remove) return;
    xmlNode* node = xmlNewCDataBlock(element.raw()->doc, reinterpret_cast<const xmlChar*>(text.data()),
                                     static_cast<int>(text.size()));
    if (!node || !xmlAddChild(element.raw(), node)) {
        // The block is not yet part of the tree when linking fails, so it must be freed here.
        xmlFreeNode(node);
        throw EXmlError("Cannot add a CDATA section");
    }
}

std::string LFToCRLF(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // An LF already preceded by CR is left alone: "a\nb\r\nc" becomes "a\r\nb\r\nc", and
        // converting twice changes nothing more.
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
        out += text[i];
    }
    return out;
}

// XML parsers reduce CR LF to LF on reading, so the line ends are widened again here.
std::string ReadCDATAText(const XmlNode& element) { return LFToCRLF(FindCDATASection(element).value_or("")); }

// ---------------------------------------------------------------------------

std::string SaxAttributeValue(const unsigned char* begin, const unsigned char* end) {
    const std::string_view raw(reinterpret_cast<const char*>(begin), static_cast<size_t>(end - begin));
    std::string value;
    value.reserve(raw.size());
    size_t from = 0;
    for (size_t at = raw.find("&#38;"); at != std::string_view::npos; at = raw.find("&#38;", from)) {
        value.append(raw, from, at - from).push_back('&');
        // Continues behind the five characters just replaced: in "a&#38;b" the match is at 1,
        // copying resumes at 6 and the result is "a&b". The new "&" is not scanned again, so each
        // reference is decoded once.
        from = at + 5;
    }
    return value.append(raw, from);
}

bool HasAttribute(const XmlNode& element, std::string_view name) { return element && element.hasAttr(name); }

std::string GetAttribute(const XmlNode& element, std::string_view name) {
    return element ? element.attr(name) : std::string();
}

std::string GetAttributeBase64(const XmlNode& element, std::string_view name) {
    std::string bytes;
    return TryDecodeBase64(GetAttribute(element, name), bytes) ? bytes : std::string();
}

std::string EncodeBase64Text(std::string_view text) { return EncodeBase64(text); }

int GetAttributeInt(const XmlNode& element, std::string_view name, int def) {
    // The trimmed view points into GetAttribute()'s temporary, which dies at the end of this
    // statement, so it is copied into text.
    const std::string text(TrimControlsView(GetAttribute(element, name)));
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the whole text: "42" gives 42, but "42x", "+42" and values outside the
    // range of int give def.
    return !text.empty() && ec == std::errc() && end == text.data() + text.size() ? value : def;
}

bool GetAttributeBool(const XmlNode& element, std::string_view name, bool def) {
    if (!HasAttribute(element, name)) return def;
    return ParseDataSetBool(GetAttribute(element, name), def);
}

void RemoveAttribute(const XmlNode& element, std::string_view name) {
    XmlNode node = element;
    if (HasAttribute(node, name)) node.removeAttr(name);
}

void SetOrRemoveAttribute(const XmlNode& element, std::string_view name, std::string_view value) {
    XmlNode node = element;
    // An empty value removes the attribute, so this function cannot write one that is present but
    // empty.
    if (value.empty()) node.removeAttr(name);
    else node.setAttr(name, value);
}

void RemoveAllAttributes(const XmlNode& element) {
    if (!element) return;
    // The list is fetched once, before the first removal, and then walked from its last entry to
    // its first.
    auto attributes = element.attributes();
    for (auto it = attributes.rbegin(); it != attributes.rend(); ++it) RemoveAttribute(element, it->first);
}

}  // namespace kx
