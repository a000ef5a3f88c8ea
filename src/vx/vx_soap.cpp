#include "vx/vx_soap.h"

#include <libxml/tree.h>

namespace vx {
namespace {

const xmlChar* SX(const char* s) { return reinterpret_cast<const xmlChar*>(s); }

kx::XmlNode FirstElement(const kx::XmlNode& node) {
    for (_xmlNode* c = node.raw()->children; c != nullptr; c = c->next)
        if (c->type == XML_ELEMENT_NODE)
            return kx::XmlNode(c);
    return {};
}

std::string NsOf(const kx::XmlNode& node) {
    _xmlNode* n = node.raw();
    return n->ns != nullptr && n->ns->href != nullptr ? reinterpret_cast<const char*>(n->ns->href) : "";
}

bool Is(const kx::XmlNode& node, const char* ns, const std::string& name) {
    return node && node.name() == name && NsOf(node) == ns;
}

}  // namespace

const char* ServicePath(TVXService service) {
    switch (service) {
    case TVXService::Search:
        return "/VX/df";
    case TVXService::Info:
        return "/VX/dx";
    case TVXService::Operations:
        break;
    }
    return "/VX/dz";
}

const char* ServiceIniKey(TVXService service) {
    switch (service) {
    case TVXService::Search:
        return "Mailvault";
    case TVXService::Info:
        return "Info";
    case TVXService::Operations:
        break;
    }
    return "Operations";
}

TSoapRequest::TSoapRequest(const char* operation) : name_(operation) {
    xmlDocPtr doc = doc_.raw();
    xmlNodePtr envelope = xmlNewDocNode(doc, nullptr, SX("Envelope"), nullptr);
    if (envelope == nullptr)
        throw EVXError("Cannot create the SOAP request.");
    xmlDocSetRootElement(doc, envelope);
    xmlNsPtr soap = xmlNewNs(envelope, SX(kSoapEnvNs), SX("soapenv"));
    xmlNsPtr service = xmlNewNs(envelope, SX(kServiceNs), SX("v20"));
    xmlNewNs(envelope, SX("http://www.w3.org/2001/XMLSchema-instance"), SX("xsi"));
    xmlSetNs(envelope, soap);
    xmlNodePtr body = xmlNewChild(envelope, soap, SX("Body"), nullptr);
    xmlNodePtr op = xmlNewChild(body, service, SX(operation), nullptr);
    if (soap == nullptr || service == nullptr || body == nullptr || op == nullptr)
        throw EVXError("Cannot create the SOAP request.");
    operation_ = kx::XmlNode(op);
    writer_.ns = service;
    writer_.soap = true;
}

std::string TSoapRequest::Text() const { return doc_.saveMemory({.encoding = "UTF-8"}); }

kx::XmlNode ResponseElement(const TSoapAnswer& reply, const std::string& operation) {
    kx::XmlNode envelope = reply.Root();
    if (!Is(envelope, kSoapEnvNs, "Envelope"))
        throw EVXSoapFault("The answer of " + operation + " is no SOAP envelope.");
    kx::XmlNode body = FindChild(envelope, "Body", kSoapEnvNs);
    kx::XmlNode first = body ? FirstElement(body) : kx::XmlNode();
    if (Is(first, kSoapEnvNs, "Fault")) {
        kx::XmlNode text = FindChild(first, "faultstring", "");
        std::string message = text ? text.text() : std::string();
        throw EVXSoapFault(message.empty() ? "The service answered " + operation + " with a fault." : message);
    }
    if (!Is(first, kServiceNs, operation + "Response"))
        throw EVXSoapFault("The answer of " + operation + " holds no " + operation + "Response.");
    return first;
}

}  // namespace vx
