#pragma once
// The client's command line as the program block reads it: its switches,
// whether to look for a client that already runs, and the command text
// handed over to that client.
#include <string>
#include <string_view>
#include <vector>

namespace kx {

// A switch is "-" or "/" and the name, the name compared without regard to case.
bool IsCmdLineSwitch(std::string_view arg, std::string_view name);
bool HasCmdLineSwitch(const std::vector<std::string>& args, std::string_view name);

// At least two arguments, one of them the switch C: a command for a client.
bool CarriesCommand(const std::vector<std::string>& args);
// With CloseToTray always; otherwise only for a command without the switch NW.
bool ShouldSearchRunningClient(const std::vector<std::string>& args, bool closeToTray);

// The arguments in order, each followed by one blank, without the four
// spellings of the C switch.
std::string HandOverText(const std::vector<std::string>& args);

// A handed-over text: the command before the first blank, the rest its
// parameters (";"-separated items, as typed) without the closing blanks.
struct TRemoteCommand {
    std::string Command;
    std::string Params;
};
TRemoteCommand SplitRemoteCommand(std::string_view text);

}  // namespace kx
