#include "server/runtime/read_only_commands.h"

#include <algorithm>
#include <array>

namespace kx {
namespace {

// Each of these reads through the platform and writes nothing (no history,
// no counters, no log rows); checked against its handler and operations.
constexpr std::array<std::string_view, 3> kReadOnly = {
    "sqlSelect",
    "sqlSelectAsTXT",
    "sqlSelectParams",
};

}  // namespace

bool IsReadOnlyCommand(std::string_view command) {
    return std::find(kReadOnly.begin(), kReadOnly.end(), command) != kReadOnly.end();
}

bool IsReadOnlyRefusal(std::string_view errorText) {
    return errorText.find("read-only transaction") != std::string_view::npos;
}

}  // namespace kx
