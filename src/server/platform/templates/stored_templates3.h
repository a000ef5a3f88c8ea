#pragma once
// Shared pieces of the 3.x template operations.
#include <cstdint>
#include <string>
#include <string_view>

#include "common/text/param_list.h"

namespace kx {

class TPlatform;

// " AND USER_NAME=:USER_NAME", or " AND USER_NAME IS NULL" for a common template.
std::string TemplateOwnerCondition3(const std::string& user);
// A parameter's value with the blanks around it removed.
std::string TrimmedParam(const StringList& params, std::string_view name);
// A solution id parameter; fallback when missing or no number.
int64_t SolutionParam(const StringList& params, std::string_view name, int64_t fallback);
// Whether the template of that owner exists. Raises on failure.
bool TemplateRowExists3(TPlatform& platform, const std::string& location, const std::string& extension,
                        const std::string& user);

}  // namespace kx
