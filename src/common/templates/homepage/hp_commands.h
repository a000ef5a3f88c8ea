#pragma once
// The commands a home page button may run ("app:" links), and the record an
// action text splits into.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kx {

struct TGenHomeExCommand {
    std::string_view Command;
    std::string_view Parameters;  // comma-separated names
    bool Named = false;           // name=value pairs rather than bare values
};

inline constexpr int kHomeExCommandCount = 24;
inline constexpr int kHomeExOMSCommand = 17;
inline constexpr int kHomeExClientRequest = 18;

const TGenHomeExCommand& HomeExCommand(int index);
int FindHomeExCommand(std::string_view command);
// The head up to the first delimiter; text keeps what follows it.
std::string CutToken(std::string& text, std::string_view delimiter);

struct THEParam {
    std::string Name, Value;
    bool operator==(const THEParam&) const = default;
};

struct THEAction {
    std::string Command, Kind, Name;
    std::vector<THEParam> Params;
};

// The parameter names of a system command ("" when the name is none), so
// that the sub-commands of kind "system" take theirs.
using TSystemCommandParams = std::function<bool(std::string_view name, std::string& parameters)>;

// An empty text leaves the record as it is. Values beyond the last name of
// a positional list are dropped.
void ParseAction(std::string_view text, THEAction& action, const TSystemCommandParams& systemParams = {});
std::string BuildAction(const THEAction& action);

}  // namespace kx
