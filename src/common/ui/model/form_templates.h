#pragma once
// The built-in templates of new user forms ("NEW_SIMPLE_FORM",
// "NEW_ELEGANT_FORM"): stored component texts that travel with the programs
// in the installation's Forms folder (<name>.dfm), translated after loading
// through the language blocks "NewSimpleForm" and "NewElegantForm".
#include <string>
#include <string_view>

namespace kx {

// <installation root>/Forms/
std::string FormTemplatesFolder();
// The text of the named template. A name that is not a plain identifier or
// a template that is not there raises EKxError.
std::string FormTemplateText(std::string_view name);

}  // namespace kx
