#pragma once
// TTemplateParser reads the header and storage of a template file, stream or
// element without loading the document: an event-driven reader that stops at
// the root element, so that the cost does not depend on the template's size.
#include <string>
#include <string_view>

#include "common/logging/errors.h"
#include "common/templates/template_header.h"
#include "common/xml/xml_document.h"

namespace kx {

class ETemplateError : public EKxError {
public:
    using EKxError::EKxError;
};

// Reads the root element of an XML template document: kind (0 for an unknown
// root; then nothing else is read), header and storage attributes. Returns
// the error text of a report that came before the root ("Error code <n>:
// <message>"), empty otherwise; what follows the root's start tag is never
// parsed.
std::string ReadTemplateRoot(std::string_view document, TTemplateHeader& header, TTemplateStorage& storage);
// The header alone, as the server stores and lists it; kind 0 for a broken
// document.
TTemplateHeader ReadTemplateHeader(std::string_view document);
// The same from a file, read in chunks until the root.
std::string ReadTemplateRootFile(const std::string& fileName, TTemplateHeader& header, TTemplateStorage& storage);

// The header of a pass plug-in library from its version information
// (PASS_PLUGIN=YES): kind 13; any failure leaves kind 0.
void ReadPassPlugInHeader(const std::string& fileName, TTemplateHeader& header);

class TTemplateParser {
public:
    TTemplateParser() = default;
    static TTemplateParser ForFile(std::string fileName);
    // The stream is not copied: it must live as long as the parser.
    static TTemplateParser ForStream(std::string_view stream);
    static TTemplateParser ForElement(const XmlNode& element);

    void Clear();
    // Raises ETemplateError "No template source specified." without a
    // source, and the recorded error text when reading failed.
    TTemplateHeader GetHeader();
    // For a file source an empty location becomes the file name without
    // folder and extension.
    TTemplateStorage GetStorage();

private:
    void ReadSource();
    void ReadStream();

    TTemplateHeader header_;
    TTemplateStorage storage_;
    bool done_ = false;
    std::string error_;
    std::string fileName_;
    std::string_view stream_;
    bool hasStream_ = false;
    XmlNode element_;
};

}  // namespace kx
