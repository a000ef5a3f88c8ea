#pragma once
// The command line of Handcom32: tokens separated by single blanks, in any
// order: an action identity to start at once, "r" or "m", "#settings file",
// and the action file.
#include <cstdint>
#include <string>
#include <string_view>

namespace kx::handcom {

inline constexpr size_t kMaxHandcomCommandLine = 1024;

struct THandcomCommandLine {
    int32_t DirectStart = 0;   // 1 to 9999, 0 none
    char Restore = 0;          // 'r', 'm' or 0
    std::string SettingsFile;  // empty: the default file
    std::string ActionFile;    // empty: Handcom32.dfn in the current folder
};

// "__" stands for "_", a single "_" for a blank.
std::string DecodeBlanks(std::string_view path);
THandcomCommandLine ParseCommandLine(std::string_view line);

}  // namespace kx::handcom
