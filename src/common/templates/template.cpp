/*
 * Loads, changes and saves the XML document of one template and keeps its storage beside it. Each
 * load clears the remembered storage, replaces the document and resets the parse error, so a
 * caller should look at ParseError before using the root. The remembered storage takes precedence
 * over the root's attributes as long as it has a location.
 */
#include "common/templates/template.h"

#include <libxml/tree.h>

namespace kx {

namespace {

// Templates are always written indented, so the blanks between elements are
// the writer's layout, not content: dropped on loading, they leave the
// indented save to lay out rewritten parts like the rest, and an unchanged
// template saves byte for byte the same.
const XmlLoadOptions kTemplateLoad{.dropBlanks = true};

}  // namespace

// The attribute is taken from the virtual GetLastUpdate, so an override decides what is written.
void TTemplate::SetLastUpdate(const std::string& text) {
    if (text == lastUpdate_) return;
    lastUpdate_ = text;
    if (HasRoot()) doc_.root().setAttr("last_update", GetLastUpdate());
}

void TTemplate::Clear() {
    if (XmlNode root = doc_.root()) root.remove();
    ClearTemplateStorage(storage_, true);
}

void TTemplate::LoadDocument(std::string_view bytes) {
    std::string error;
    doc_ = LoadXMLDocumentFromStreamEx(bytes, error, kTemplateLoad);
    // The bytes are parsed a second time only after a failure, to get the details. If that finds
    // no code, -1 is set, so a failed load never shows code 0.
    parseError_ = error.empty() ? TXMLParseErrorRec() : ReadXMLParseError(bytes);
    if (!error.empty() && parseError_.ErrorCode == 0) {
        parseError_.ErrorCode = -1;
        parseError_.Reason = error;
    }
}

void TTemplate::LoadFromStream(std::string_view stream, bool clearLocation) {
    ClearTemplateStorage(storage_, clearLocation);
    LoadDocument(stream);
}

void TTemplate::LoadFromFile(const std::string& fileName) {
    ClearTemplateStorage(storage_, true);
    std::string error;
    doc_ = LoadXMLDocumentFromFileEx(fileName, error, kTemplateLoad);
    parseError_ = TXMLParseErrorRec();
    if (!error.empty()) {
        parseError_.ErrorCode = -1;
        parseError_.Reason = error;
        parseError_.Url = fileName;
    }
    // Set even after a failed load, so the file can still be named.
    storage_.Location = fileName;
}

void TTemplate::LoadFromNode(const XmlNode& node, bool clearLocation) {
    ClearTemplateStorage(storage_, clearLocation);
    doc_ = XmlDocument();
    parseError_ = TXMLParseErrorRec();
    // A deep copy made for doc_, so the caller's document keeps its node and may be freed
    // independently.
    if (node) xmlDocSetRootElement(doc_.raw(), xmlDocCopyNode(node.raw(), doc_.raw(), 1));
}

XmlNode TTemplate::ForceRoot(TTemplateKind kind) {
    if (XmlNode root = doc_.root()) return root;
    return doc_.setRoot(TemplateKindDescs(kind).rootElement);
}

TTemplateHeader TTemplate::GetHeader() const { return ReadTemplateHeader(doc_.root()); }

void TTemplate::SetHeader(const TTemplateHeader& header) {
    XmlNode root = ForceRoot(header.Kind);
    WriteTemplateHeader(root, header);
    const std::string lastUpdate = GetLastUpdate();
    if (lastUpdate.empty()) root.removeAttr("last_update");
    else root.setAttr("last_update", lastUpdate);
}

TTemplateStorage TTemplate::GetStorage() const {
    if (!storage_.Location.empty()) return storage_;
    return ReadTemplateStorage(doc_.root());
}

void TTemplate::SetStorage(const TTemplateStorage& storage) {
    if (!HasRoot()) throw ETemplateError("No template kind specified.");
    // Written to the root and then remembered, so GetStorage and the saved document agree.
    WriteTemplateStorage(doc_.root(), storage);
    storage_ = storage;
}

XmlNode TTemplate::NextElement(_xmlNode* node) {
    while (node && node->type != XML_ELEMENT_NODE) node = node->next;
    return XmlNode(node);
}

std::string TTemplate::SaveToStream() const {
    std::string out;
    SaveXMLDocumentToStream(doc_, out, true);
    return out;
}

void TTemplate::SaveToFile(const std::string& fileName) const { SaveXMLDocumentToFile(doc_, fileName, true); }

}  // namespace kx
