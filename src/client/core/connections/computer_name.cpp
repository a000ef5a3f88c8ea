#include "client/core/connections/computer_name.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>

#include "common/text/str_utils.h"
#include "common/text/text_case.h"

namespace kx {

std::string CapitaliseComputerName(std::string_view name) {
    const bool hasLower = std::any_of(name.begin(), name.end(), [](unsigned char c) { return std::islower(c); });
    if (hasLower || name.empty()) return std::string(name);
    std::string out = AsciiLowerCase(name);
    out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
    return out;
}

std::string GetComputerNameText(bool capitalise) {
    char buffer[256] = {};
    if (gethostname(buffer, sizeof buffer - 1) != 0 || buffer[0] == '\0') return "localhost";
    const std::string name = TrimWhiteSpace(std::string_view(buffer).substr(0, 15));
    if (name.empty()) return "localhost";
    return capitalise ? CapitaliseComputerName(name) : name;
}

bool IsLocalServerName(std::string_view server) {
    const std::string name = TrimWhiteSpace(server);
    return SameTextAscii(name, "localhost") || SameTextAscii(name, GetComputerNameText(false));
}

}  // namespace kx
