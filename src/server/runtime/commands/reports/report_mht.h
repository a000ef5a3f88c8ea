#pragma once
// A report run on the server given back as one MIME HTML message: the
// report's page (its HTML, or its XML transformed by its style sheet) with
// the container's other files as related parts.
#include <string>

namespace kx {

class TPlatform;

// templateStream: the report itself, or null for the stored one the
// parameters name. False with the run's error text in error.
// headers: the mail headers (subject, recipient, sender) the message gets.
struct TMHTInput;
bool InlineReportAsMHT(TPlatform& platform, const std::string& params, const std::string* templateStream,
                       std::string& mht, std::string& error, const TMHTInput* headers = nullptr);

}  // namespace kx
