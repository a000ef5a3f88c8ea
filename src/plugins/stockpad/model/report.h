#pragma once
// A report template offered for the documents, with its text once fetched.
#include <string>
#include <string_view>

#include "common/templates/template_header.h"
#include "plugins/stockpad/model/model_object.h"

namespace kx::stockpad {

class TReport : public TModelObject {
public:
    TReport(const TTemplateHeader& header, const TTemplateStorage& storage) : Header(header), Storage(storage) {}

    TTemplateHeader Header;
    TTemplateStorage Storage;
    std::string TemplateText;  // the whole template document; empty until fetched
    std::string Kind;  // kind of its MAIN element: the extension of its style sheet

    // The fetched template: its text, and the kind of its first MAIN element
    // (empty when there is none or the text is no XML).
    void LoadTemplate(std::string_view stream);
};

}  // namespace kx::stockpad
