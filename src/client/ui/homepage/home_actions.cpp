/*
 * Parses an action with a callback that finds a name in the system command table and hands back
 * its ParamNames, or false when the name is unknown.
 */
#include "client/ui/homepage/home_actions.h"

#include "client/core/net/system_commands.h"

namespace kx {

void ParseHomeAction(std::string_view text, THEAction& action) {
    ParseAction(text, action, [](std::string_view name, std::string& parameters) {
        const int index = FindSystemCommand(name);
        if (index < 0) return false;
        parameters = std::string(SystemCommand(index).ParamNames);
        return true;
    });
}

}  // namespace kx
