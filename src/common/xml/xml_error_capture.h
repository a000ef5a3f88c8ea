#pragma once
// Internal to the XML layer: libxml2 set-up and the capture of its error
// reports. Not for use outside xml_*.cpp.
#include <libxml/xmlerror.h>

#include <string>

namespace kx {

// Initialises libxml2 once per process (its own set-up is not thread-safe).
void InitXmlLibrary();

// Collects libxml2's reports for the current thread while alive (libxml2
// keeps its error handlers per thread), so that nothing reaches stderr and
// the first report becomes the exception's text.
class XmlErrorCapture {
public:
    XmlErrorCapture();
    ~XmlErrorCapture();
    XmlErrorCapture(const XmlErrorCapture&) = delete;
    XmlErrorCapture& operator=(const XmlErrorCapture&) = delete;

    bool any() const { return !first_.empty(); }
    // Raises EXmlError "what: first report", or just "what".
    [[noreturn]] void raise(const std::string& what) const;

private:
    static void OnError(void* self, xmlErrorPtr error);
    static void OnGeneric(void* self, const char* msg, ...);

    std::string first_;
    xmlStructuredErrorFunc prevStructured_;
    void* prevStructuredCtx_;
    xmlGenericErrorFunc prevGeneric_;
    void* prevGenericCtx_;
};

}  // namespace kx
