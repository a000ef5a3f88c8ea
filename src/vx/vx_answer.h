#pragma once
// A service's answer read into a tree. Message downloads carry whole
// attachments as one Base64 text, far beyond the XML reader's default bound
// of 10 MB for one text node; the size of the whole answer is bounded by
// the transport instead (MaxAnswerMB in VX.ini).
#include <memory>
#include <string_view>

#include "common/xml/xml_document.h"

struct _xmlDoc;

namespace vx {

class TSoapAnswer {
public:
    TSoapAnswer() = default;
    // Raises EVXSoapFault with the reader's message when the text is not
    // well-formed XML.
    static TSoapAnswer Read(std::string_view text);

    kx::XmlNode Root() const;

private:
    struct Free {
        void operator()(_xmlDoc* doc) const;
    };
    std::unique_ptr<_xmlDoc, Free> doc_;
};

}  // namespace vx
