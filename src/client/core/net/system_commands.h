#pragma once
// The command text's identifier grammar and the fixed table of system
// commands. A command's index in the table is the number the command
// executor dispatches by, so the order is part of the interface.
#include <string>
#include <string_view>

namespace kx {

struct TGenSystemCommand {
    std::string_view Name;
    std::string_view ParamNames;  // comma-separated, in the order editors offer them
};

inline constexpr int kSystemCommandCount = 43;

// The entry at index 0 .. kSystemCommandCount - 1.
const TGenSystemCommand& SystemCommand(int index);
// Index of the first entry whose name equals name without regard to case; -1 when none.
int FindSystemCommand(std::string_view name);
// A parameter list beginning "server,dbalias": the command runs on one chosen connection.
bool RunsOnConnection(const TGenSystemCommand& command);

// Splits kind.module.name. No point means a system command. The kind is
// ASCII-lowered, the module lowered with the user's case rules, the name
// keeps its case and any further points.
void SplitCommandName(std::string_view identifier, std::string& kind, std::string& module, std::string& name);

}  // namespace kx
