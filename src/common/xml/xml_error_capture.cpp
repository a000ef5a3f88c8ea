/*
 * Routes libxml2's error reports into an object for as long as it lives. The constructor saves the
 * handlers in force and installs its own; the destructor puts the saved ones back, so nested
 * captures must end in reverse order of creation. In between, the callbacks keep the first report,
 * which raise() adds to its exception.
 */
#include "common/xml/xml_error_capture.h"

#include <libxml/parser.h>

#include <mutex>

#include "common/xml/xml_document.h"

namespace kx {

void InitXmlLibrary() {
    static std::once_flag once;
    std::call_once(once, [] { xmlInitParser(); });
}

XmlErrorCapture::XmlErrorCapture() {
    InitXmlLibrary();
    prevStructured_ = xmlStructuredError;
    prevStructuredCtx_ = xmlStructuredErrorContext;
    prevGeneric_ = xmlGenericError;
    prevGenericCtx_ = xmlGenericErrorContext;
    xmlSetStructuredErrorFunc(this, &XmlErrorCapture::OnError);
    xmlSetGenericErrorFunc(this, &XmlErrorCapture::OnGeneric);
}

XmlErrorCapture::~XmlErrorCapture() {
    xmlSetStructuredErrorFunc(prevStructuredCtx_, prevStructured_);
    xmlSetGenericErrorFunc(prevGenericCtx_, prevGeneric_);
}

void XmlErrorCapture::raise(const std::string& what) const {
    throw EXmlError(first_.empty() ? what : what + ": " + first_);
}

void XmlErrorCapture::OnError(void* self, xmlErrorPtr error) {
    auto* me = static_cast<XmlErrorCapture*>(self);
    // Warnings rank below XML_ERR_ERROR and are skipped, so they can neither fill first_ nor hide
    // a later error.
    if (!me->first_.empty() || error == nullptr || error->level < XML_ERR_ERROR) return;
    std::string msg = error->message ? error->message : "";
    while (!msg.empty() && (msg.back() == '\n' || msg.back() == ' ')) msg.pop_back();
    for (char& c : msg)
        if (c == '\n') c = ' ';
    if (msg.empty()) msg = "unknown error";
    if (error->line > 0) msg = "line " + std::to_string(error->line) + ": " + msg;
    me->first_ = msg;
}

// Old-style reports come in printf-like pieces; they are rare and only worth
// a generic note.
void XmlErrorCapture::OnGeneric(void* self, const char*, ...) {
    auto* me = static_cast<XmlErrorCapture*>(self);
    if (me->first_.empty()) me->first_ = "libxml2 reported an error";
}

}  // namespace kx
