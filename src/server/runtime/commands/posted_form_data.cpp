#include "server/runtime/commands/posted_form_data.h"

#include "common/text/http_form_data.h"
#include "common/text/quoted_pair.h"
#include "common/text/text_case.h"

namespace kx {

TReportRequest ReportRequestOf(const std::string& paramText, const std::string* data) {
    TReportRequest request{paramText, data && !data->empty() ? data : nullptr};
    constexpr std::string_view header = "Content-Type:";
    if (!request.Template || request.Template->size() < header.size() ||
        !SameTextAscii(std::string_view(*request.Template).substr(0, header.size()), header))
        return request;
    THttpFormData form;
    form.Parse(*request.Template);
    request.Template = nullptr;
    // The request's own parameters come first and so win over a field of the
    // same name; files stay out of the parameter text.
    for (const THttpFormContentField& field : form.Fields)
        if (!field.Name.empty() && field.FileName.empty())
            request.Params += (request.Params.empty() ? "" : ",") + QuotedPair(field.Name + "=" + field.Value);
    return request;
}

}  // namespace kx
