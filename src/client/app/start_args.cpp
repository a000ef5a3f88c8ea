#include "start_args.h"

#include <algorithm>
#include <array>

#include "common/text/text_case.h"

namespace kx {

bool IsCmdLineSwitch(std::string_view arg, std::string_view name) {
    return arg.size() == name.size() + 1 && (arg[0] == '-' || arg[0] == '/') &&
           AsciiLowerCase(arg.substr(1)) == AsciiLowerCase(name);
}

bool HasCmdLineSwitch(const std::vector<std::string>& args, std::string_view name) {
    return std::any_of(args.begin(), args.end(), [name](const std::string& arg) { return IsCmdLineSwitch(arg, name); });
}

bool CarriesCommand(const std::vector<std::string>& args) {
    return args.size() >= 2 && HasCmdLineSwitch(args, "C");
}

bool ShouldSearchRunningClient(const std::vector<std::string>& args, bool closeToTray) {
    return closeToTray || (CarriesCommand(args) && !HasCmdLineSwitch(args, "NW"));
}

std::string HandOverText(const std::vector<std::string>& args) {
    static constexpr std::array<std::string_view, 4> kCommandSwitches = {"-C", "/C", "-c", "/c"};
    std::string text;
    for (const std::string& arg : args)
        if (std::find(kCommandSwitches.begin(), kCommandSwitches.end(), arg) == kCommandSwitches.end())
            text += arg + ' ';
    return text;
}

TRemoteCommand SplitRemoteCommand(std::string_view text) {
    const size_t blank = text.find(' ');
    if (blank == std::string_view::npos) return {std::string(text), {}};
    std::string_view params = text.substr(blank + 1);
    // The blank that the sender puts after the last argument is no part of its value.
    while (!params.empty() && params.back() == ' ') params.remove_suffix(1);
    return {std::string(text.substr(0, blank)), std::string(params)};
}

}  // namespace kx
