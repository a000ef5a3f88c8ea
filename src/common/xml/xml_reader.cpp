#include "common/xml/xml_reader.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/SAX2.h>

#include <climits>
#include <cstring>
#include <exception>

#include "common/xml/xml_error_capture.h"

namespace kx {
namespace {

// Parser state reachable from the callbacks through the context's _private
// (its userData must stay the context for libxml2's own helpers).
struct State {
    const std::function<bool(const XmlStartTag&)>* onTag;
    bool any = false;
    bool stopped = false;
    std::exception_ptr error;  // raised by the callback, rethrown after the parse
};

std::string QName(const xmlChar* prefix, const xmlChar* local) {
    std::string name = prefix ? reinterpret_cast<const char*>(prefix) + std::string(":") : std::string();
    return name + reinterpret_cast<const char*>(local);
}

void OnStartElement(void* ctx, const xmlChar* localname, const xmlChar* prefix, const xmlChar*, int, const xmlChar**,
                    int nbAttributes, int, const xmlChar** attrs) {
    auto* ctxt = static_cast<xmlParserCtxtPtr>(ctx);
    auto* state = static_cast<State*>(ctxt->_private);
    if (state->stopped) return;
    state->any = true;
    XmlStartTag tag;
    tag.name = QName(prefix, localname);
    tag.line = xmlSAX2GetLineNumber(ctx);
    // Five pointers per attribute: local name, prefix, URI, value, value end.
    for (int i = 0; i < nbAttributes; ++i) {
        const xmlChar** a = attrs + 5 * i;
        tag.attributes.emplace_back(QName(a[1], a[0]),
                                    std::string(reinterpret_cast<const char*>(a[3]), static_cast<size_t>(a[4] - a[3])));
    }
    try {
        if ((*state->onTag)(tag)) return;
    } catch (...) {
        state->error = std::current_exception();
    }
    state->stopped = true;
    xmlStopParser(ctxt);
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
    // Only start tags are handled: no tree, no entity declarations (so an
    // entity can never pull in another file), predefined entities and
    // character references decoded in attribute values.
    xmlSAXHandler sax;
    std::memset(&sax, 0, sizeof sax);
    sax.initialized = XML_SAX2_MAGIC;
    sax.startElementNs = &OnStartElement;
    xmlParserCtxtPtr ctxt = xmlCreateMemoryParserCtxt(bytes.data(), static_cast<int>(bytes.size()));
    if (ctxt == nullptr) errors.raise(where + " cannot be read");
    if (ctxt->sax != reinterpret_cast<xmlSAXHandlerPtr>(&xmlDefaultSAXHandler)) xmlFree(ctxt->sax);
    ctxt->sax = &sax;
    State state{&onTag, false, false, nullptr};
    ctxt->_private = &state;
    xmlCtxtUseOptions(ctxt, XML_PARSE_NOENT | XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    xmlParseDocument(ctxt);
    const bool wellFormed = ctxt->wellFormed != 0;
    ctxt->sax = nullptr;
    if (ctxt->myDoc) xmlFreeDoc(ctxt->myDoc);
    xmlFreeParserCtxt(ctxt);
    if (state.error) std::rethrow_exception(state.error);
    if (!state.stopped && (!wellFormed || !state.any)) errors.raise(where + " is not well-formed");
}

}  // namespace kx
