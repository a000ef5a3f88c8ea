#pragma once
// Home page actions with the client's system command table: a sub-command
// of kind "system" takes the parameter names of its system command.
#include <string_view>

#include "common/templates/homepage/hp_commands.h"

namespace kx {

void ParseHomeAction(std::string_view text, THEAction& action);

}  // namespace kx
