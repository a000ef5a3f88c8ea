/*
 * Parses an answer from memory with libxml2 and keeps the tree in an object that frees it.
 * Failures in Read, from size to syntax, leave it as EVXSoapFault.
 */
#include "vx/vx_answer.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <climits>

#include "common/xml/xml_error_capture.h"
#include "vx/vx_soap.h"

namespace vx {

void TSoapAnswer::Free::operator()(_xmlDoc* doc) const { xmlFreeDoc(doc); }

TSoapAnswer TSoapAnswer::Read(std::string_view text) {
    const std::string where = "XML document SOAP answer";
    // The reader takes the length as an int.
    if (text.size() > INT_MAX)
        throw EVXSoapFault(where + " is too large.");
    kx::XmlErrorCapture errors;
    // No network, no external entities; no bound on the length of one text.
    const int flags = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_HUGE;
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (ctxt == nullptr)
        throw EVXSoapFault("Out of memory for the XML reader.");
    xmlDocPtr doc = xmlCtxtReadMemory(ctxt, text.data(), static_cast<int>(text.size()), "SOAP answer", nullptr, flags);
    // Read before the context is freed; the document outlives the context.
    const bool wellFormed = ctxt->wellFormed != 0;
    xmlFreeParserCtxt(ctxt);
    TSoapAnswer answer;
    // Owned from here on, so the throw below frees a partial tree.
    answer.doc_.reset(doc);
    if (doc == nullptr || !wellFormed || xmlDocGetRootElement(doc) == nullptr) {
        try {
            errors.raise(where + " is not well-formed");
        } catch (const kx::EXmlError& e) {
            // Callers then have one exception type to handle.
            throw EVXSoapFault(e.what());
        }
    }
    return answer;
}

kx::XmlNode TSoapAnswer::Root() const {
    // The root lies inside the tree, which is freed with this answer.
    return doc_ ? kx::XmlNode(xmlDocGetRootElement(doc_.get())) : kx::XmlNode();
}

}  // namespace vx
