#include "common/xml_reader.h"

#include <libxml/tree.h>
#include <libxml/xmlreader.h>

#include <climits>
#include <memory>

#include "common/xml_error_capture.h"

namespace kx {
namespace {

std::string Str(const xmlChar* s) { return s ? reinterpret_cast<const char*>(s) : std::string(); }

struct FreeReader {
    void operator()(xmlTextReaderPtr r) const { xmlFreeTextReader(r); }
};

XmlStartTag ReadTag(xmlTextReaderPtr r) {
    XmlStartTag tag;
    tag.name = Str(xmlTextReaderConstName(r));
    tag.line = static_cast<int>(xmlGetLineNo(xmlTextReaderCurrentNode(r)));
    while (xmlTextReaderMoveToNextAttribute(r) == 1)
        tag.attributes.emplace_back(Str(xmlTextReaderConstName(r)), Str(xmlTextReaderConstValue(r)));
    xmlTextReaderMoveToElement(r);
    return tag;
}

}  // namespace

const std::string* XmlStartTag::find(std::string_view attr) const {
    for (const auto& [name, value] : attributes)
        if (name == attr) return &value;
    return nullptr;
}

std::string XmlStartTag::get(std::string_view attr) const {
    const std::string* v = find(attr);
    return v ? *v : std::string();
}

void ReadXmlStartTags(std::string_view bytes, std::string_view source,
                      const std::function<bool(const XmlStartTag&)>& onTag) {
    const std::string where = "XML document " + std::string(source);
    if (bytes.size() > INT_MAX) throw EXmlError(where + " is too large");
    XmlErrorCapture errors;
    const std::string url(source);
    std::unique_ptr<xmlTextReader, FreeReader> reader(xmlReaderForMemory(
        bytes.data(), static_cast<int>(bytes.size()), url.c_str(), nullptr,
        XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    if (!reader) errors.raise(where + " cannot be read");
    int ret;
    bool any = false;
    while ((ret = xmlTextReaderRead(reader.get())) == 1) {
        if (xmlTextReaderNodeType(reader.get()) != XML_READER_TYPE_ELEMENT) continue;
        any = true;
        if (!onTag(ReadTag(reader.get()))) return;
    }
    if (ret < 0 || !any) errors.raise(where + " is not well-formed");
}

}  // namespace kx
