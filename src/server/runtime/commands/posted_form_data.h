#pragma once
// The data stream of a report command: a report template, or the data of a
// form posted to an in-program link (the client's form-data writer puts the
// header block first), whose named fields join the request's parameters.
#include <string>

namespace kx {

struct TReportRequest {
    std::string Params;
    const std::string* Template = nullptr;  // none: the stored report the parameters name
};

TReportRequest ReportRequestOf(const std::string& paramText, const std::string* data);

}  // namespace kx
