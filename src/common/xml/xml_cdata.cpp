/*
 * Reads and replaces an element's CDATA directly on its libxml2 child list.
 */
#include "common/xml/xml_cdata.h"

#include <libxml/tree.h>

namespace kx {

// Joining stops at the first child of another type: sections "ab" and "cd" followed by plain text
// "x" give "abcd". A null element gives false.
bool GetCDataText(const XmlNode& element, std::string& text) {
    xmlNode* child = element ? element.raw()->children : nullptr;
    if (!child || child->type != XML_CDATA_SECTION_NODE) return false;
    text.clear();
    for (; child && child->type == XML_CDATA_SECTION_NODE; child = child->next)
        if (child->content) text += reinterpret_cast<const char*>(child->content);
    return true;
}

void SetCDataText(const XmlNode& element, std::string_view text, bool remove) {
    xmlNode* node = element.raw();
    if (!node) throw EXmlError("SetCDataText on a null node");
    for (xmlNode* child = node->children; child;) {
        // The link is read first because xmlFreeNode releases child along with its next pointer.
        xmlNode* next = child->next;
        if (child->type == XML_CDATA_SECTION_NODE || child->type == XML_TEXT_NODE) {
            xmlUnlinkNode(child);
            xmlFreeNode(child);
        }
        child = next;
    }
    if (remove) return;
    xmlNode* cdata = xmlNewCDataBlock(node->doc, reinterpret_cast<const xmlChar*>(text.data()),
                                      static_cast<int>(text.size()));
    if (!cdata || !xmlAddChild(node, cdata)) {
        // A section that could not be attached still belongs to this function; xmlFreeNode accepts
        // null.
        xmlFreeNode(cdata);
        throw EXmlError("Cannot add a CDATA section");
    }
}

}  // namespace kx
