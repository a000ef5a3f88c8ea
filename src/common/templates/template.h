#pragma once
// TTemplate: the base of every template kind. It owns the XML document of
// one template and reads and writes the header and storage on its root.
#include <string>
#include <string_view>

#include "common/templates/template_header.h"
#include "common/templates/template_parser.h"
#include "common/xml/xml_document.h"
#include "common/xml/xml_utils.h"

namespace kx {

class TTemplate {
public:
    TTemplate() = default;
    virtual ~TTemplate() = default;
    TTemplate(const TTemplate&) = delete;
    TTemplate& operator=(const TTemplate&) = delete;

    virtual std::string GetLastUpdate() const { return lastUpdate_; }
    // A changed text is kept and, with a root, written as last_update.
    virtual void SetLastUpdate(const std::string& text);
    // Removes the root and clears the storage, location included.
    virtual void Clear();
    // Loads never raise for bad XML: ParseError tells the caller.
    virtual void LoadFromStream(std::string_view stream, bool clearLocation = true);
    // Location becomes the file name.
    virtual void LoadFromFile(const std::string& fileName);
    virtual void LoadFromNode(const XmlNode& node, bool clearLocation = true);

    bool HasRoot() const { return static_cast<bool>(doc_.root()); }
    XmlNode Root() const { return doc_.root(); }
    // The root, created after the kind's root element when missing; an
    // existing root is returned whatever its name.
    XmlNode ForceRoot(TTemplateKind kind);

    TTemplateHeader GetHeader() const;
    void SetHeader(const TTemplateHeader& header);
    // The remembered storage when it has a location, else the root's.
    TTemplateStorage GetStorage() const;
    // Raises ETemplateError "No template kind specified." without a root.
    void SetStorage(const TTemplateStorage& storage);
    // Remembers a storage without touching the document.
    void RememberStorage(const TTemplateStorage& storage) { storage_ = storage; }

    // The first element among node and its following siblings.
    static XmlNode NextElement(_xmlNode* node);

    // Indented, windows-1250 (the system's XML encoding).
    std::string SaveToStream() const;
    void SaveToFile(const std::string& fileName) const;

    const TXMLParseErrorRec& ParseError() const { return parseError_; }
    XmlDocument& Document() { return doc_; }
    const XmlDocument& Document() const { return doc_; }

protected:
    void LoadDocument(std::string_view bytes);

    XmlDocument doc_;
    std::string lastUpdate_;
    TTemplateStorage storage_;
    TXMLParseErrorRec parseError_;
};

}  // namespace kx
