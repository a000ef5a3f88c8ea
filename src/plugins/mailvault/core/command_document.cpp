#include "plugins/mailvault/core/command_document.h"

#include <libxml/tree.h>

namespace mailvault {
namespace {

kx::XmlNode NewStep(const kx::XmlNode& parent, const char* tag) {
    if (!parent || parent.raw()->doc == nullptr)
        throw kx::EXmlError(std::string("No document to add the step ") + tag + " to.");
    return const_cast<kx::XmlNode&>(parent).appendChild(tag);
}

void AddCDataSection(const kx::XmlNode& element, std::string_view text) {
    xmlNodePtr cdata =
        xmlNewCDataBlock(element.raw()->doc, reinterpret_cast<const xmlChar*>(text.data()), static_cast<int>(text.size()));
    if (cdata == nullptr || xmlAddChild(element.raw(), cdata) == nullptr) {
        xmlFreeNode(cdata);
        throw kx::EXmlError("Cannot add a CDATA section.");
    }
}

void SetValue(kx::XmlNode& element, std::string_view value, bool asCData) {
    if (asCData)
        AppendCData(element, value);
    else
        element.setText(value);
}

}  // namespace

void AppendCData(const kx::XmlNode& element, std::string_view text) {
    // "]]>" would end the section: the first section takes "]]", the next
    // starts with ">", and a reader joins adjacent sections back.
    size_t start = 0;
    for (size_t at = text.find("]]>"); at != std::string_view::npos; at = text.find("]]>", at + 1)) {
        AddCDataSection(element, text.substr(start, at + 2 - start));
        start = at + 2;
    }
    AddCDataSection(element, text.substr(start));
}

kx::XmlNode AddIfElement(const kx::XmlNode& parent, std::string_view condition) {
    kx::XmlNode e = NewStep(parent, "IF");
    e.setAttr("expr", condition);
    return e;
}

kx::XmlNode AddSelectElement(const kx::XmlNode& parent, std::string_view name, std::string_view sql) {
    kx::XmlNode e = NewStep(parent, "SELECT");
    e.setAttr("name", name);
    AppendCData(e, sql);
    return e;
}

kx::XmlNode AddExpressionElement(const kx::XmlNode& parent, std::string_view name, std::string_view value,
                                 bool asCData) {
    kx::XmlNode e = NewStep(parent, "EXPRESSION");
    e.setAttr("name", name);
    SetValue(e, value, asCData);
    return e;
}

kx::XmlNode AddForSelectElement(const kx::XmlNode& parent, std::string_view sql) {
    kx::XmlNode e = NewStep(parent, "FOR_SELECT");
    AppendCData(e, sql);
    return e;
}

kx::XmlNode AddInsertElement(const kx::XmlNode& parent, std::string_view sql) {
    kx::XmlNode e = NewStep(parent, "INSERT");
    AppendCData(e, sql);
    return e;
}

kx::XmlNode AddUpdateElement(const kx::XmlNode& parent, std::string_view sql) {
    kx::XmlNode e = NewStep(parent, "UPDATE");
    AppendCData(e, sql);
    return e;
}

kx::XmlNode AddDataElement(const kx::XmlNode& parent, std::string_view name, bool encoded, bool asExpression,
                           std::string_view value, bool asCData) {
    kx::XmlNode e = NewStep(parent, "DATA");
    e.setAttr("name", name);
    if (encoded)
        e.setAttr("encoded", "1");
    if (asExpression)
        e.setAttr("expression", "1");
    SetValue(e, value, asCData);
    return e;
}

}  // namespace mailvault
